// The results screen's social posts through the shell's social bridge onto this machine's social record: what
// is posted when posting is allowed, when it is not, and when the player is asked and declines or agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <ContentSave.h>
#include <GLTestFixture.h>
#include <ScreenManagerState.h>
#include <TempDir.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/ViewController/SocialBridge.h>
#include <Pondle/Platform/Services/SocialRecord.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>
#include <Pondle/Screens/Boot/BootSteps.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>

using Kelvane::Property;
using Pondle::GameSettings;

namespace
{
    /// The shell's answers the results rely on: the network is there, and the social messages go to the bridge.
    class ShellSocialAnswers : public Kelvane::MessageReceiver
    {
    public:
        // Holds the bridge by reference, so the bridge has to outlive this object; endCase
        // releases them in that order.
        explicit ShellSocialAnswers(Pondle::SocialBridge& bridge) : MessageReceiver(Kelvane::MC_Game), mBridge(bridge) {}
        // Each id is noted before anything is decided, so the list also holds messages that nobody
        // consumes. A connection test is answered with a yes before the call returns; everything
        // else gets the bridge's own verdict on whether it was consumed.
        bool messageRx(const Kelvane::Message& message) override
        {
            sent.push_back(message.mID);
            if (message.mID == Pondle::MID_RequestConnectionTest)
            {
                Kelvane::Message answer(Kelvane::MC_Game, Pondle::MID_NotifyConnectionTest);
                answer.setValueForKey("IsConnected", Property(1));
                Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
                return true;
            }
            return mBridge.handleMessage(message);
        }
        std::vector<int> sent;

    private:
        Pondle::SocialBridge& mBridge;
    };

    // Runs the results screen against real social objects instead of mocks. A message goes from
    // the screen through ShellSocialAnswers to the bridge, the manager and at last the record,
    // where the tests read the posts back. startCase rebuilds that chain, so one test can go
    // through several cases.
    class ResultsSocialTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            // The screen size, like the logger level and the feature switch below, is global.
            // TearDown sets all three back so that later tests don't inherit them.
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
            PondleTest::useGameContent();
            GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = true;
            GameSettings::currentLevelName = "varore_02";
            GameSettings::currentLevelPackName = "LP_VARORE";
            startCase();
        }

        /// A fresh save database, social record, manager and bridge.
        void startCase()
        {
            // SetUp has already started a case when a table-driven test starts its own, so the
            // previous one is ended first. On the very first call the pointers are empty and
            // resetting them does nothing.
            endCase();
            // The counter gives each case a new file: SetUp makes brisko1.db and a table of four
            // cases goes on with 2 to 5. No stored switch or achievement carries over from one
            // case to the next.
            ASSERT_TRUE(PondleTest::openContentSaveDatabase(mDir.file("brisko" + std::to_string(++mCases) + ".db")));
            // The fresh save's achievements, as the boot loads them: none earned, none waiting to be posted.
            Pondle::BootSteps::loadAchievements();
            // Built from the bottom up, as each object takes a reference to one made before it:
            // the manager to the record, the bridge to the manager, the answers to the bridge.
            record.reset(new Pondle::SocialRecord());
            manager.reset(new Pondle::FacebookManager(Pondle::FacebookManager::Configuration(), *record, tokens, nullptr));
            bridge.reset(new Pondle::SocialBridge(*manager, nullptr, Pondle::SocialBridge::Configuration()));
            answers.reset(new ShellSocialAnswers(*bridge));
        }

        // Takes the chain down in the reverse order of startCase, so nothing refers to an object
        // that is already gone. The database is closed last, when the screen and the social
        // objects that might use it no longer exist.
        void endCase()
        {
            results.reset();
            answers.reset();
            bridge.reset();
            manager.reset();
            record.reset();
            PondleTest::resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(1000);
        }

        void TearDown() override
        {
            // Ends the case while the GL fixture is still up, so the results screen is destroyed
            // before the fixture's own teardown runs.
            endCase();
            GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = false;
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        /// The results of a first three-star win with a first collectible, shown on a fresh results screen.
        void showResults()
        {
            // The screen is loaded and entered before it is given the win. The two first-time
            // flags are what the tri_star and find posts come from, and the frames at the end let
            // the screen work through what the win set off.
            results.reset(new Pondle::Screen_ResultsPortal());
            results->loadPropertyList(Kelvane::PropertyList());
            results->enter();
            Kelvane::PropertyList won;
            won.setValueForKey("Stars", Property(3));
            won.setValueForKey("IsFirstTristar", Property(1));
            won.setValueForKey("IsFirstCollectible", Property(1));
            won.setValueForKey("CollectibleID", Property("shell"));
            results->updateUI(won);
            frames(5);
        }

        // Steps the results screen directly, at sixty frames a second and without the screen
        // manager.
        void frames(int count)
        {
            for (int i = 0; i < count; ++i)
                results->update(1.0f / 60.0f, true);
        }

        // Stands in for the dialogue: it broadcasts the player's choice as a message and then runs
        // a few frames so the screen can act on it.
        void answerPrompt(bool agree)
        {
            Kelvane::Message answer(Kelvane::MC_Game, agree ? Pondle::MID_DialogueAccepted : Pondle::MID_DialogueDeclined);
            // Names the prompt being answered, so the screen can tell this answer from that of
            // another dialogue.
            answer.setValueForKey("ID", Property(Pondle::Screen_ResultsPortal::DIALOGUE_POST_PROMPT));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
            frames(5);
        }

        /// The posts on the record, oldest first, as "action object".
        std::vector<std::string> posts() const
        {
            // Gives one entry for each parameter of a post, by name and without its value. A post
            // with no parameters would not show up here.
            std::vector<std::string> out;
            for (const Pondle::SocialRecord::Post& post : record->getPosts())
                for (const auto& parameter : post.parameters)
                    out.push_back(post.graphPath + " " + parameter.first);
            return out;
        }

        // Declared first and so destroyed last, after everything that works with the files in it.
        PondleTest::TempDir mDir;
        Kelvane::Vector2 savedScreen;
        int mCases = 0;
        std::unique_ptr<Pondle::SocialRecord> record;
        Pondle::NoSocialTokenStore tokens;
        std::unique_ptr<Pondle::FacebookManager> manager;
        std::unique_ptr<Pondle::SocialBridge> bridge;
        std::unique_ptr<ShellSocialAnswers> answers;
        std::unique_ptr<Pondle::Screen_ResultsPortal> results;
    };
}

// Covers the three states of the stored switch: 1 allowed, 0 refused and -1 not asked yet. With 1
// both posts go out at once. Otherwise nothing may be queued or posted after the results, nor
// after the share button is pressed; only agreeing to the prompt sends both.
TEST_F(ResultsSocialTest, PostsGoOutOnlyOnceThePlayerHasAgreed)
{
    const std::vector<std::string> both = {"me/:tri_star level", "me/:find collectible"};
    const struct
    {
        const char* name;
        int allowed;         ///< the stored switch before the results
        int answer;          ///< 0 no prompt is answered, 1 agreed, 2 declined
        std::vector<std::string> expected;
        int allowedAfter;
    } cases[] = {
        {"allowed", 1, 0, both, 1},
        {"not allowed", 0, 0, {}, 0},
        {"asked and declined", -1, 2, {}, 0},
        {"asked and agreed", -1, 1, both, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        startCase();
        // For -1 nothing is written, so the switch keeps the value of a fresh save. The check
        // after the button press confirms that this is -1.
        if (c.allowed >= 0)
            GameSettings::setAllowFacebookPublishing(c.allowed);
        showResults();
        if (c.allowed != 1)
        {
            EXPECT_TRUE(record->getPosts().empty()) << "nothing is queued or posted without consent";
            EXPECT_TRUE(results->mPendingPosts.empty());
            // Presses the share button by hand. The lambda is called on the spot and builds the
            // widget result of a press, with its bool set to true.
            results->handleEvent(Pondle::Screen_ResultsPortal::W_SHARE, [] {
                Kelvane::Widget::WidgetActionRet pressed;
                pressed.valBool = true;
                return pressed;
            }(), nullptr);
            frames(5);
            EXPECT_TRUE(record->getPosts().empty()) << "logging in does not post either";
            EXPECT_EQ(c.allowed, GameSettings::getAllowFacebookPublishing()) << "nor switch posting on";
        }
        // With 0 no answer is sent at all; 1 becomes agreed and 2 declined. Either answer is also
        // stored, so the -1 ends as 1 or 0.
        if (c.answer)
            answerPrompt(c.answer == 1);
        EXPECT_EQ(c.expected, posts());
        EXPECT_EQ(c.allowedAfter, GameSettings::getAllowFacebookPublishing());
    }
}

// Stops earlier than the posts: with the switch at 0 the screen must not even ask whether there is
// a network. The achievements to publish must also keep their number, since dropping them here
// would lose them for a player who agrees later.
TEST_F(ResultsSocialTest, ResultsWhenPostingIsNotAllowedSendNothingAndKeepTheAchievementsToPublish)
{
    GameSettings::setAllowFacebookPublishing(0);
    Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
    const size_t before = achievements->getAchievementsToPublish().size();
    showResults();
    // The list covers all game messages since the case began, including those sent while the
    // screen was entered. The cast makes the searched value an int like the list's elements.
    EXPECT_EQ(std::count(answers->sent.begin(), answers->sent.end(), int(Pondle::MID_RequestConnectionTest)), 0);
    EXPECT_EQ(before, achievements->getAchievementsToPublish().size());
}
