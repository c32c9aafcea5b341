// Navigation: what each operation queues on the screen manager and how it commits, read back from the real
// manager with a transition factory that records what it is set up with.
#include <Pondle/Screens/Boot/ScreenSettings.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Boot/ScreenLoader.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "ContentSave.h"
#include "DatabaseBuilder.h"
#include "GLTestFixture.h"
#include "LogCapture.h"
#include "NavigationState.h"
#include "ScreenManagerState.h"
#include "StandInScreen.h"
#include "TempDir.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Pondle::ScreenSettings;

namespace PondleTest
{
    /// A transition that keeps what it was made and set up with and is done at its first update.
    class SetupRecordingTransition : public Kelvane::Transition
    {
    public:
        // The id is the name the transition loader was asked for; commitText() tells a fade from a
        // slide by comparing these ids.
        explicit SetupRecordingTransition(unsigned int id) : mId(id) {}
        // Keeps a copy of the properties, so a test can read them after the navigation call that
        // built them has returned.
        void setup(float duration, const PropertyList& properties) override
        {
            mDuration = duration;
            mProperties = properties;
        }
        unsigned int mId;
        // A transition that was made but not set up still holds -1 here, which commitText()
        // reports as "unexpected duration" because it is not 0.5.
        float mDuration = -1.0f;
        PropertyList mProperties;
    };

    // Answers a request whatever its name, so transitions of different kinds all arrive as the
    // recording class. The parameter is untyped because the loader's callbacks take a plain
    // pointer; the new transition goes back through the request itself.
    void setupRecordingFactory(void* request)
    {
        auto* params = static_cast<Kelvane::TransitionLoader::TransitionParams*>(request);
        params->transition = new SetupRecordingTransition(params->name);
    }

    // Writes a list as " {key=value, key=value}" with a leading space, so it can be appended
    // straight after a screen id: oneProperty("X", 1) gives " {X=1}". An empty list gives no text
    // at all, which keeps "push 526" free of trailing braces. Entries come in the list's own
    // iteration order, and the expected texts depend on that order.
    std::string propertiesText(const PropertyList& properties)
    {
        std::string text;
        for (const auto& entry : properties)
            text += (text.empty() ? "" : ", ") + entry.first + "=" + entry.second.asString();
        return text.empty() ? text : " {" + text + "}";
    }

    /// The queued operations, e.g. "pop*2 push 526 {FirstLoad=1}".
    std::string queueText()
    {
        std::string text;
        // Reads the queue without changing it, in the order the operations were added, so a wrong
        // order fails a test just as a wrong operation does.
        for (const ScreenManager::ScreenOperationDetails& operation : ScreenManager::mPrepList)
        {
            std::string one;
            // Only a push has a screen id and properties worth showing. Anything else is written
            // as a pop: a forced one as "pop", the rest as "soft pop". A count other than 1 is
            // appended, so one operation removing two screens reads "pop*2", while two single
            // operations read "pop pop". The tables tell the two apart.
            if (operation.operation == ScreenManager::SO_Push)
                one = "push " + std::to_string(operation.screenName) + propertiesText(operation.properties);
            else
                one = std::string(operation.operation == ScreenManager::SO_ForcedPop ? "pop" : "soft pop") +
                      (operation.count == 1 ? "" : "*" + std::to_string(operation.count));
            text += (text.empty() ? "" : " ") + one;
        }
        return text;
    }

    // The cast is unchecked and holds only while the transitions come from
    // setupRecordingFactory(), so that factory has to be in place before a commit. An index past
    // the end throws from at() instead of reading beyond the list.
    const SetupRecordingTransition& transitionAt(std::size_t index)
    {
        return *static_cast<const SetupRecordingTransition*>(ScreenManager::mTransitions.at(index));
    }

    /// "plain", "fade", "fade without text", "slide" or "none", from the transitions the commit started.
    std::string commitText()
    {
        // With no transition started, the flush method decides: a commit for the next update is
        // "plain". Anything else is "none", which is what remains when an operation commits
        // nothing after stack() has put the manager on hold.
        if (ScreenManager::mTransitions.empty())
            return ScreenManager::mFlushMethod == ScreenManager::SCM_NextUpdate ? "plain" : "none";
        std::string ids;
        // Joins the ids in starting order, e.g. "1+5" for a slide. A duration other than half a
        // second ends the check at once, so a wrong duration fails any row that expects a named
        // commit.
        for (std::size_t i = 0; i < ScreenManager::mTransitions.size(); ++i)
        {
            ids += (ids.empty() ? "" : "+") + std::to_string(transitionAt(i).mId);
            if (transitionAt(i).mDuration != 0.5f)
                return "unexpected duration";
        }
        // The caption is looked for on the first transition only, and the presence of the key is
        // enough; its text is checked in a separate test.
        const bool text = transitionAt(0).mProperties.keyExists(Kelvane::Transition::tk_fontText);
        if (ids == "1")
            return text ? "fade" : "fade without text";
        // A slide is accepted only with its caption. Without one it falls through to "transitions
        // 1+5", which matches no table row and shows the ids in the failure message.
        if (ids == "1+5" && text)
            return "slide";
        return "transitions " + ids;
    }

    /// Builds a stand-in for the gameplay screen, whose own enter would load a level and stack the results
    /// screen, and for the debug menu, the object editor and the level browser, which only a developer build's
    /// loader makes: these tests look at the navigation only.
    void placeholderGameScreen(void* parameters)
    {
        auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        // For other ids the request is left untouched, so the game's own loader can still answer
        // it.
        if (request->name == Pondle::ST_GAME || request->name == Pondle::ST_DEBUG_MENU ||
            request->name == Pondle::ST_EDITOR_OBJECT_EDITOR || request->name == Pondle::ST_EDITOR_LEVEL_SELECT)
            request->screen = new PondleTest::StandInScreen(request->name);
    }

    /// The game's screen loader behind the gameplay screen's stand-in.
    void registerNavigationLoaders()
    {
        ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&placeholderGameScreen),
                                       Pondle::ScreenLoader::PRIORITY - 1);
        Pondle::ScreenLoader::registerWithScreenManager();
    }

    /// On the program's GL context: the screens entered upload their pictures, and a picture cached without a
    /// context would draw as nothing in every later drawing test.
    class NavigationTest : public GLTestFixture
    {
    protected:
        // The order matters: the GL context and the content come first because screens are built
        // on them, and the factories are saved before the recording one is added, so that
        // TearDown() can put the list back without it.
        void SetUp() override
        {
            GLTestFixture::SetUp();
            // The menus' screens read their layouts and curves from the content; the engine keeps a miss.
            useGameContent();
            resetScreenManagerState();
            mFactories = Kelvane::TransitionLoader::mTransitionFunctions;
            // Placed at the front so that the recording factory is asked before those already
            // registered; transitionAt() depends on the transitions being of its class.
            Kelvane::TransitionLoader::mTransitionFunctions.insert(Kelvane::TransitionLoader::mTransitionFunctions.begin(),
                                                                   Kelvane::CreateCallbackPtr(&setupRecordingFactory));
            registerNavigationLoaders();
            // The width also fixes the caption size the tests expect: transitionTextScale(320) is
            // 0.5, the fontScale in the recorded slide properties.
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
            resetNavigationState();
        }
        void TearDown() override
        {
            // The screens and transitions of the test are cleared while the recording factory is
            // still registered; the saved list goes back afterwards.
            resetScreenManagerState();
            Kelvane::TransitionLoader::mTransitionFunctions = mFactories;
            resetNavigationState();
            // The menus entered load the game's fonts; a later test's labels would draw their text with them.
            Kelvane::FontManager::getInstancePtr()->removeAllFonts();
            GLTestFixture::TearDown();
        }

        /// Stacks placeholder screens of these ids, bottom first, and leaves the queue held.
        void stack(const std::vector<unsigned int>& ids)
        {
            // The pushes are only queued here. The commit and the update that follow build the
            // screens, so the operation under test finds a real stack to inspect.
            for (unsigned int id : ids)
                ScreenManager::pushScreen(id);
            ScreenManager::commitScreenChanges();
            ScreenManager::update(0.0f);
            // Checks that each id gave a screen. A leftover from an earlier row, or an id that no
            // loader answers, would otherwise show up only as a puzzling number of pops.
            ASSERT_EQ(ScreenManager::mScreenStack.size(), ids.size());
            ScreenManager::beginScreenChanges(ScreenManager::SCM_Hold);
        }

        // The factories as they were before the test, restored in TearDown() because the loader's
        // list is shared by the whole program.
        std::vector<Kelvane::SharedPtr<Kelvane::Callback>> mFactories;
    };

    // One row of the navigation table: the stack to start from, the call to make, and the texts
    // expected from queueText() and commitText().
    struct NavigationCase
    {
        const char* what;
        // Bottom first, so the last id is the screen on top when the operation runs.
        std::vector<unsigned int> stack;
        std::function<void()> operation;
        const char* queue;
        const char* commit;
    };

    // Builds the smallest list that can be recognised in the queue text, to show whether an
    // operation passes its caller's properties on.
    PropertyList oneProperty(const char* key, int value)
    {
        PropertyList properties;
        properties.setValueForKey(key, Property(value));
        return properties;
    }
}

using PondleTest::NavigationTest;

TEST_F(NavigationTest, EveryOperationQueuesAndCommitsAsItsTableSays)
{
    const PropertyList x = PondleTest::oneProperty("X", 1);
    // The lambdas that take x capture it by reference, so the rows must stay within this function.
    // Two things are easy to miss when editing: "pop*2" and "pop pop" are different queues, and
    // popToRevealScreen() uses its properties only if it has to push. With 526 on the stack the
    // screens above it go and x is not passed on; without it, 521 is popped and 526 is pushed with
    // X=1.
    const PondleTest::NavigationCase cases[] = {
        {"loading screen", {526}, [] { ScreenSettings::goLoadingScreen(); }, "pop push 547", "plain"},
        {"hub on first load", {547}, [] { ScreenSettings::goMainMenu(true); }, "pop push 526 {FirstLoad=1}", "plain"},
        {"hub later", {521, 528}, [] { ScreenSettings::goMainMenu_v2(false); }, "pop*2 push 526", "fade"},
        {"first-generation hub", {526}, [&] { ScreenSettings::goHub(true, x); }, "pop push 521 {X=1}", "fade"},
        {"pack select", {526}, [&] { ScreenSettings::goChapterSelect(false, x); }, "pop push 541 {X=1}", "fade"},
        {"inspired-by levels", {526, 528}, [] { ScreenSettings::goInspiredByLevelSelect(); }, "pop*2 push 548", "fade"},
        {"collection over", {518}, [] { ScreenSettings::goCollectibles(3, false); }, "push 504", "fade"},
        {"collection alone", {518}, [] { ScreenSettings::goCollectibles(3, true); }, "pop push 504", "fade"},
        {"achievements", {526}, [] { ScreenSettings::goAchievements(0); }, "pop push 500", "fade"},
        {"results", {518}, [&] { ScreenSettings::goLevelResults(x); }, "pop push 531 {X=1}", "fade"},
        {"challenges", {518},
         [] { ScreenSettings::goChallenges(7); },
         "push 533 {BackgroundColor=0 95 99 255, CurrentScreen=518, IsChallengeScreen=1, NextScreen=545, WidgetPressed=7}",
         "plain"},
        {"game menu", {518}, [&] { ScreenSettings::goGameMenu(x); }, "push 529 {X=1}", "plain"},
        {"dialogue", {526}, [&] { ScreenSettings::goDialogue(x); }, "push 509 {X=1}", "plain"},
        {"no network", {526},
         [] { ScreenSettings::goNoInternetDialogue(); },
         "push 509 {Body=ERROR_NETWORK*L*, DialogueType=1, Header=WHOOPS*L*, Layout=/Pondle/Data/SN_Dialogue_Checkmark.xml}",
         "plain"},
        {"no network for a download", {526},
         [] { ScreenSettings::goNoInternetDownloadRequiredDialogue(); },
         "push 509 {Body=RE_DOWNLOAD_ALT*L*, DialogueType=1, Header=ERROR_NETWORK*L*, "
         "Layout=/Pondle/Data/SN_Dialogue_Checkmark.xml}",
         "plain"},
        {"weekly level processing", {526}, [] { ScreenSettings::goLOTWProcessing(); }, "push 510", "plain"},
        {"bonus download", {526}, [&] { ScreenSettings::goVexoDownload(x); }, "push 544 {X=1}", "plain"},
        {"editor browser anew", {506}, [&] { ScreenSettings::goEditorLevelSelect(x); }, "pop push 514 {X=1}", "fade"},
        {"editor browser again", {514, 515}, [&] { ScreenSettings::goEditorLevelSelect(x); }, "pop*2 push 514 {X=1}", "plain"},
        {"debug menu", {526}, [] { ScreenSettings::goDebugMenu(true); }, "push 506 {ShowVersion=1}", "plain"},
        {"performance test", {506}, [] { ScreenSettings::goPerformanceTest(); }, "push 530", "plain"},
        {"settings from the hub", {526, 528}, [&] { ScreenSettings::goSettings(false, x); }, "pop pop push 535 push 534 {X=1}", "fade"},
        {"settings over the backdrop", {526, 535, 536},
         [&] { ScreenSettings::goSettings(true, x); }, "pop push 534 {X=1}", "fade"},
        {"reset screen", {526, 535, 534}, [] { ScreenSettings::goSettingsReset(false); }, "pop push 537", "fade"},
        {"credits", {526}, [] { ScreenSettings::goCredits(false); }, "pop push 535 push 505", "fade"},
        {"reveal", {526, 509, 506}, [&] { ScreenSettings::popToRevealScreen(526, x); }, "pop pop", "plain"},
        {"reveal turned push", {521}, [&] { ScreenSettings::popToRevealScreen(526, x); }, "pop push 526 {X=1}", "plain"},
    };
    for (const auto& c : cases)
    {
        // Each row starts from an emptied manager with the loaders registered again, so nothing
        // left by the row before can appear in its texts.
        PondleTest::resetScreenManagerState();
        PondleTest::registerNavigationLoaders();
        stack(c.stack);
        // The operation runs inside the log capture and the captured text is dropped, since only
        // the queue and the commit matter here.
        PondleTest::loggedDuring(c.operation);
        // No update runs between the operation and this line. An update would carry the queue out,
        // and there would be nothing left to compare.
        EXPECT_EQ(PondleTest::queueText(), c.queue) << c.what;
        EXPECT_EQ(PondleTest::commitText(), c.commit) << c.what;
    }
}

TEST_F(NavigationTest, TheGameplayScreenIsRevealedAndEnteredByFadeOrBySlideFromTheMenus)
{
    const PropertyList level = PondleTest::oneProperty("Level", 2);
    const struct
    {
        // Names the row in a failure message, as all rows share the same checks.
        const char* what;
        std::vector<unsigned int> stack;
        // The two flags are global settings that goGame() reads. Both are written for each row, so
        // a value from the row before does not carry over.
        bool challenge;
        bool changeStoryline;
        const char* queue;
        const char* commit;
    } cases[] = {
        {"from the menus", {526, 528}, false, false, "pop pop push 518 {Level=2}", "slide"},
        {"from the settings backdrop", {526, 535}, false, false, "pop pop push 518 {Level=2}", "slide"},
        {"from a screen without backdrop", {531}, false, false, "pop push 518 {Level=2}", "fade"},
        {"a challenge always fades", {526, 528}, true, false, "pop pop push 518 {Level=2}", "fade"},
        {"already playing: only the screens above go", {528, 518, 529, 509}, false, false, "pop pop", "slide"},
        {"storyline changed: rebuilt", {528, 518, 529}, false, true, "pop pop pop push 518 {Level=2}", "slide"},
    };
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        PondleTest::registerNavigationLoaders();
        stack(c.stack);
        Pondle::GameSettings::challenge2game = c.challenge;
        Pondle::GameSettings::changeStoryline = c.changeStoryline;
        PondleTest::loggedDuring([&] { ScreenSettings::goGame(level); });
        EXPECT_EQ(PondleTest::queueText(), c.queue) << c.what;
        EXPECT_EQ(PondleTest::commitText(), c.commit) << c.what;
        // goGame() has to use up the storyline flag. Left set, it would make the next call rebuild
        // the gameplay screen again.
        EXPECT_FALSE(Pondle::GameSettings::changeStoryline) << c.what;
    }
}

TEST_F(NavigationTest, AFadeCarriesTheLoadingCaptionAndASlideItsDirection)
{
    stack({526, 528});
    ScreenSettings::goGame(PropertyList());
    // Must stop the test on failure: the next check reads the second transition, which exists only
    // when a slide was started.
    ASSERT_EQ(PondleTest::commitText(), "slide");
    EXPECT_EQ(PondleTest::propertiesText(PondleTest::transitionAt(1).mProperties),
              " {fontColor=255 255 255 255, fontName=outlined, fontPosition=0.5 0.8, fontScale=0.5, "
              "fontText=LOADING*L*, numScreensInStack=1, pauseLength=0, slideDirection=0 -1, widgetSlideOut=0}");

    PondleTest::resetScreenManagerState();
    Pondle::ScreenLoader::registerWithScreenManager();
    stack({526});
    // The last argument decides on the caption: false gives a fade that carries nothing but its
    // pause length, while the refresh test passes true and expects the text.
    ScreenSettings::refreshStack(PropertyList(), 0, false);
    ASSERT_EQ(PondleTest::commitText(), "fade without text");
    EXPECT_EQ(PondleTest::propertiesText(PondleTest::transitionAt(0).mProperties), " {pauseLength=0}");
}

TEST_F(NavigationTest, TheCaptionGrowsWithTheScreenWidth)
{
    const struct
    {
        float width;
        float scale;
    } cases[] = {{200.0f, 0.5f}, {320.0f, 0.5f}, {544.0f, 0.75f}, {768.0f, 1.0f}, {1024.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScreenSettings::transitionTextScale(c.width), c.scale) << c.width;
}

TEST_F(NavigationTest, RefreshingReCreatesTheKeptScreensBottomUpAfterTheCommit)
{
    const PropertyList x = PondleTest::oneProperty("X", 1);
    const struct
    {
        const char* what;
        std::vector<unsigned int> stack;
        std::function<void()> operation;
        const char* queue;
        // In the first two rows the number is how many top screens to leave out: of four screens,
        // 1 keeps the lower three, and each is pushed again with the caller's properties. With
        // goChallenges set the number no longer decides. Given 3, both 521 and 540 return, where
        // leaving out three would keep only 521; given 0, only 521 returns although nothing was to
        // be left out.
        const char* commit;
    } cases[] = {
        {"all but the top", {521, 528, 541, 509}, [&] { ScreenSettings::refreshStack(x, 1, true); },
         "pop*4 push 521 {X=1} push 528 {X=1} push 541 {X=1}", "fade"},
        {"after a download", {521, 528, 541, 544}, [&] { ScreenSettings::refreshStackAfterDownload(x, 1); },
         "pop*4 push 521 {X=1} push 528 {X=1} push 541 {X=1}", "fade"},
        {"to the pack select for challenges", {521, 540, 541, 544},
         [] { ScreenSettings::refreshStackAfterDownload(PondleTest::oneProperty("goChallenges", 1), 3); },
         "pop*4 push 521 {goChallenges=1} push 540 {goChallenges=1}", "fade"},
        {"challenges without a pack select", {521, 541, 544},
         [] { ScreenSettings::refreshStackAfterDownload(PondleTest::oneProperty("goChallenges", 1), 0); },
         "pop*3 push 521 {goChallenges=1}", "fade"},
    };
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        PondleTest::registerNavigationLoaders();
        stack(c.stack);
        c.operation();
        EXPECT_EQ(PondleTest::queueText(), c.queue) << c.what;
        EXPECT_EQ(PondleTest::commitText(), c.commit) << c.what;
    }
}

namespace PondleTest
{
    /// A save database holding the packs' sandbox levels, and a content folder for the pack movies.
    class PackNavigationTest : public NavigationTest
    {
    protected:
        // Runs after the base set-up, so the database and the folder are added to an environment
        // that already has the game's content and the navigation loaders.
        void SetUp() override
        {
            NavigationTest::SetUp();
            // LP_ARTIST has two rows on purpose: the test expects the level of the later one, not
            // 'old'. LP_PLAIN and a pack absent from the table are both expected to end with
            // nothing queued.
            ASSERT_TRUE(makeDatabase(mDir.file("save.db"),
                                     "CREATE TABLE LevelPackInfo (PackName TEXT, Sandbox_Level TEXT);"
                                     "INSERT INTO LevelPackInfo VALUES ('LP_ARTIST', 'old');"
                                     "INSERT INTO LevelPackInfo VALUES ('LP_ARTIST', '/Pondle/Levels/artist_sandbox');"
                                     "INSERT INTO LevelPackInfo VALUES ('LP_PLAIN', '')"));
            // Opened under the game's own save key, because the navigation code looks the database
            // up by that key.
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDir.file("save.db"), Pondle::PondleGame::SAVE_DATABASE_KEY));
            mContent.addBasePath(mDir.path(), 0);
            // The file manager is given the address of a member of this fixture, so the handler
            // has to be removed before the fixture is destroyed; TearDown() does that first.
            Kelvane::FileManager::getInstancePtr()->addFileHandler(-1000, &mContent);
            mSavedPack = Pondle::GameSettings::currentLevelPackName;
        }
        void TearDown() override
        {
            Kelvane::FileManager::getInstancePtr()->removeFileHandler(&mContent);
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Pondle::GameSettings::currentLevelPackName = mSavedPack;
            // goLevelSelect() turns this global on for a pack with a sandbox level, and it must
            // not stay on for later tests.
            Pondle::GameSettings::mPlaySandbox = false;
            NavigationTest::TearDown();
        }

        TempDir mDir;
        // Serves the temporary folder to the engine's file lookups, so a test can add game files
        // by writing them into that folder.
        Kelvane::FileManager::FH_StandardFileSystem mContent;
        std::string mSavedPack;
    };
}

using PondleTest::PackNavigationTest;

TEST_F(PackNavigationTest, TheSandboxLevelOfThePackIsRevealedOrNothingHappensWithoutOne)
{
    const struct
    {
        const char* pack;
        const char* queue;
        const char* commit;
        bool sandbox;
    } cases[] = {
        {"LP_ARTIST",
         "pop pop push 519 {CameraPos=0 0, CameraSize=64 96, Level=/Pondle/Levels/artist_sandbox.png, X=1}", "slide",
         true},
        {"LP_PLAIN", "", "none", false},
        {"LP_UNKNOWN", "", "none", false},
    };
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        PondleTest::registerNavigationLoaders();
        stack({526, 528});
        // Chosen after the stack is built and right before the call, since goLevelSelect() takes
        // its pack from this setting and not from an argument.
        Pondle::GameSettings::currentLevelPackName = c.pack;
        ScreenSettings::goLevelSelect(PondleTest::oneProperty("X", 1));
        EXPECT_EQ(PondleTest::queueText(), c.queue) << c.pack;
        EXPECT_EQ(PondleTest::commitText(), c.commit) << c.pack;
        // The flag has to follow the pack: true for the row that queues a push, false for the two
        // where nothing happens.
        EXPECT_EQ(Pondle::GameSettings::mPlaySandbox, c.sandbox) << c.pack;
    }
}

TEST_F(PackNavigationTest, APackMovieIsPlayedWhenThePackHasOneElseThePackSelectMovesOn)
{
    // A few bytes will do as a movie: the test reads the queue and does not run it, so the file
    // only has to be found.
    mDir.write("Pondle/Movies/LP_ONE_pack_outro.mp4", "movie");
    mDir.write("Pondle/Movies/LP_ONE_pack_intro.mp4", "movie");
    // The files were written after the handler was added, so the mapper is told to look through
    // the folder before any lookup by name.
    Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mDir.path());
    // The expected MovieURL is the file's path on disk, not the path inside the game's content, so
    // it is put together from the temporary folder.
    const std::string moviePath = mDir.path() + "/Pondle/Movies/LP_ONE_pack_";
    const struct
    {
        const char* what;
        const char* pack;
        std::function<void()> operation;
        // A string of its own, unlike the literals of the other tables: the rows join in moviePath
        // at run time, and a plain pointer to that temporary text would dangle.
        std::string queue;
    } cases[] = {
        {"outro", "LP_ONE", [] { ScreenSettings::goPayoff(2); },
         "pop*2 push 546 {Intro=0, MovieURL=" + moviePath + "outro.mp4, PackIndex=2}"},
        {"intro", "LP_ONE", [] { ScreenSettings::goPreoff(0, "/Pondle/Levels/one_01"); },
         "pop*2 push 546 {Intro=1, MovieURL=" + moviePath + "intro.mp4, NextLevelName=/Pondle/Levels/one_01, PackIndex=0}"},
        {"no outro", "LP_TWO", [] { ScreenSettings::goPayoff(2); }, "pop*2 push 541 {DollyToPackIndex=3}"},
    };
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        PondleTest::registerNavigationLoaders();
        stack({526, 528});
        // The pack name is the start of the movie's file name, e.g. LP_ONE gives
        // LP_ONE_pack_outro.mp4. LP_TWO has no such file, so goPayoff(2) goes to 541 with
        // DollyToPackIndex=3, the index after the pack just finished.
        Pondle::GameSettings::currentLevelPackName = c.pack;
        PondleTest::loggedDuring(c.operation);
        EXPECT_EQ(PondleTest::queueText(), c.queue) << c.what;
        EXPECT_EQ(PondleTest::commitText(), "fade") << c.what;
    }
}
