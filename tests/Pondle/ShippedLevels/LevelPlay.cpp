/*
 * Plays shipped levels on the real gameplay screen by scripted touches, one fixed frame at a time,
 * and reports how each play went. shippedLevels lists the levels, and a ScriptedLevelPlay starts
 * one, feeds it the touches due in each frame and updates the screen. playStarted runs that loop
 * for the three play functions, while a WaterCount watches the particles, and finally asks the
 * save which collectibles were found. The game keeps its state in globals and in one save
 * database, so plays need ShippedLevelFixture, which sets these up and puts them back.
 */
#include "LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <sqlite3.h>

#include <ContentSave.h>
#include <NavigationState.h>
#include <ScreenManagerState.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Screens/Boot/BootSteps.h>
#include <Pondle/Screens/Gameplay/FluidTextures.h>
#include <Pondle/Screens/Gameplay/GameWorldServices.h>
#include <Pondle/Screens/Boot/Screen_Loading.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

#include "LevelAchievements.h"
#include "LevelContent.h"

using Kelvane::Vector2;
using Pondle::GameSettings;

namespace PondleTest
{
    namespace
    {
        const int SAVE_DATABASE = 1000;
        // Heights reached before this frame are not counted in the highest water.
        const int FIRST_SECOND = 60;
        const int BONUS_RESULTS_FRAMES = 4 * 60;
        const char* const TEXTURE_SETTINGS = "/Pondle/Data/textureSettings.xml";

        /// Counts the water the level holds and has been given, from one frame to the next.
        class WaterCount
        {
        public:
            explicit WaterCount(Pondle::World& world) : mWorld(world), mBounds(world.getLevelBounds())
            {
                Pondle::FluidParticleSet& water = _water();
                // All slots start as not alive, so the first look counts the water already in the
                // level as supply.
                mAlive.assign(water.mParticles.size(), false);
                observe(0);
                // The source is the greatest height water starts from: the highest particle
                // present at the start or the highest mouth of a water spout.
                for (const Pondle::FluidParticle& particle : water.mParticles)
                    if (particle.mAlive)
                        mSource = std::max(mSource, particle.mPosition.y);
                for (Pondle::InteractiveObject* object : world.levelObjects().mSpouts)
                {
                    auto* spout = static_cast<Pondle::Spout*>(object);
                    // This compares the order of the enumerators: spout types after SPT_TouchSpout
                    // do not count as sources.
                    if (spout->mSpoutType <= Pondle::Spout::SPT_TouchSpout &&
                        spout->mFluidType == PondleConstants::FT_Water)
                        mSource = std::max(mSource, spout->getWorldMouthPosition(0.0f).y);
                }
            }

            /// Takes in the frame's water: every particle that was not alive at the last look is newly given.
            void observe(int frame)
            {
                // Kept water is counted afresh at each look, while the supply only grows. Looks
                // must come every frame, since a particle that dies and is given again between two
                // looks would not be noticed.
                mKept = 0;
                Pondle::FluidParticleSet& water = _water();
                for (size_t i = 0; i < water.mParticles.size(); ++i)
                {
                    const Pondle::FluidParticle& particle = water.mParticles[i];
                    // A slot counts each time it comes alive: alive, dead and alive again makes
                    // two. Slots are matched by index, so the particle array must keep the size it
                    // had at construction.
                    if (particle.mAlive && !mAlive[i])
                        ++mSupply;
                    mAlive[i] = particle.mAlive;
                    if (!particle.mAlive)
                        continue;
                    // Water that has left the level's bounds may still be alive; it stays in the
                    // supply but not in what is kept.
                    mKept += mBounds.contains(particle.mPosition);
                    if (frame >= FIRST_SECOND)
                        mHighest = std::max(mHighest, particle.mPosition.y);
                }
            }

            int supply() const { return mSupply; }
            int kept() const { return mKept; }
            float source() const { return mSource; }
            float highest() const { return mHighest; }

        private:
            Pondle::FluidParticleSet& _water()
            {
                return mWorld.getFluidSimulation()->getParticlesForFluid(PondleConstants::FT_Water);
            }

            Pondle::World& mWorld;
            Kelvane::AABB mBounds;
            std::vector<bool> mAlive;
            int mSupply = 0;
            int mKept = 0;
            // Far below any level, so the first real height replaces it. It remains when there is
            // no water source, and mHighest keeps it when no water is seen from frame 60 on.
            float mSource = -1e9f;
            float mHighest = -1e9f;
        };

        // The type check is what makes the downcast valid, as the world's object list mixes kinds.
        std::vector<std::string> collectibleIds(Pondle::World& world)
        {
            std::vector<std::string> ids;
            for (Pondle::InteractiveObject* object : world.levelObjects().mObjects)
                if (object->mInteractiveType == Pondle::IT_Collectible)
                    ids.push_back(static_cast<Pondle::Collectible*>(object)->mCollectibleID);
            return ids;
        }

        /// The collectibles of `ids` the save records as found: the collection's row unlocked (the main and second
        /// storylines' album) or the level's row naming it (every storyline, the Vexo storyline's only record).
        int foundInSave(const std::vector<std::string>& ids, const std::string& levelFile)
        {
            int found = 0;
            for (const std::string& id : ids)
            {
                Kelvane::DatabaseIterator album(SAVE_DATABASE,
                                                "SELECT Unlocked FROM CollectibleInfo WHERE BaseName = ?",
                                                {Kelvane::DatabaseValue(id)});
                Kelvane::DatabaseIterator level(SAVE_DATABASE,
                                                "SELECT 1 FROM LevelInfo WHERE Filename = ? AND CollectibleFound = ?",
                                                {Kelvane::DatabaseValue(levelFile), Kelvane::DatabaseValue(id)});
                // Each id adds at most one, even when both the album and the level's row record
                // it.
                found += (album.next() && album.getIntAtIndex(0) != 0) || level.next();
            }
            return found;
        }
    } // namespace

    std::vector<ShippedLevel> shippedLevels()
    {
        // Read straight from the content's database: the list is wanted before any test has opened a save.
        std::vector<ShippedLevel> levels;
        sqlite3* database = nullptr;
        const std::string path = std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db";
        // When the database cannot be opened, the list holds only the hidden levels found below.
        if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* rows = nullptr;
            // If the statement cannot be prepared, `rows` stays null and the loop is skipped. The
            // ordering matters: it brings the levels of a pack together and the packs in sequence,
            // which the pack counting below relies on.
            sqlite3_prepare_v2(database,
                               "SELECT l.Name, l.Filename, l.PackName, p.Storyline, p.IsLevelPack = 1 AND p.ID >= 0 "
                               "FROM LevelInfo l JOIN LevelPackInfo p ON p.PackName = l.PackName "
                               "ORDER BY p.Storyline, p.ID, l.ID",
                               -1, &rows, nullptr);
            std::map<std::string, int> positions;
            std::map<int, std::vector<std::string>> levelPacks;
            while (rows && sqlite3_step(rows) == SQLITE_ROW)
            {
                ShippedLevel level;
                // The column text belongs to SQLite and is valid only until the next step, so it
                // is copied into the level here.
                level.name = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                level.file = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                level.pack = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
                level.storyline = sqlite3_column_int(rows, 3);
                level.inLevelPack = sqlite3_column_int(rows, 4) != 0;
                // Counts up from 0 within each pack, in the order of the level ids.
                level.indexInPack = positions[level.pack]++;
                std::vector<std::string>& packs = levelPacks[level.storyline];
                // A new pack is noticed by comparing with the last one of the same storyline:
                // levels of packs A, A, B get the pack indexes 0, 0, 1. Packs that are no level
                // packs take no index.
                if (level.inLevelPack && (packs.empty() || packs.back() != level.pack))
                    packs.push_back(level.pack);
                if (level.inLevelPack)
                    level.packIndex = static_cast<int>(packs.size()) - 1;
                levels.push_back(level);
            }
            sqlite3_finalize(rows);
        }
        // Closed even after a failed open, since SQLite usually hands out a handle then too;
        // closing null does nothing.
        sqlite3_close(database);
        // Then the hidden levels, which no pack holds and the menus open by their paths.
        const std::string folder = std::string(PONDLE_CONTENT_DIR) + "/Pondle/Levels";
        const std::string suffix = "_win.touches";
        std::vector<std::string> hidden;
        // Not recursive: only scripts lying directly in the levels folder mark hidden levels, not
        // those in its subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string file = entry.path().filename().string();
            // The strict size test keeps a file named just "_win.touches" from becoming a level
            // without a name. "abc_win.touches" gives "abc".
            if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
                hidden.push_back(file.substr(0, file.size() - suffix.size()));
        }
        std::sort(hidden.begin(), hidden.end());
        for (const std::string& name : hidden)
        {
            // No pack name is set, and storylineOf recognises hidden levels by that.
            ShippedLevel level;
            level.name = name;
            level.file = "/Pondle/Levels/" + name;
            levels.push_back(level);
        }
        return levels;
    }

    // The first level of a level pack in the list's order, or an empty ShippedLevel when there is
    // none.
    ShippedLevel firstLevel()
    {
        const std::vector<ShippedLevel> levels = shippedLevels();
        const auto first = std::find_if(levels.begin(), levels.end(),
                                        [](const ShippedLevel& level) { return level.inLevelPack; });
        return first != levels.end() ? *first : ShippedLevel();
    }

    // Reads the whole list anew at each call. An unknown name gives a level whose file is empty,
    // which callers test for.
    ShippedLevel shippedLevel(const std::string& name)
    {
        for (const ShippedLevel& level : shippedLevels())
            if (level.name == name)
                return level;
        return ShippedLevel();
    }

    int storylineOf(const ShippedLevel& level)
    {
        return level.pack.empty() ? PondleConstants::ST_Pondle : level.storyline;
    }

    void loadBootContent()
    {
        // Loaded once per process and kept, so later tests do not pay for the atlases again.
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        Kelvane::TextureManager::getManager()->loadTextureSettings(TEXTURE_SETTINGS);
        int atlas = 0;
        int steps = 0;
        const auto imageList = [](int index) { return Pondle::Screen_Loading::mAtlasesToLoad[index].imageList; };
        // Each call does a part of the work and keeps its progress in `atlas` and `steps`, so it
        // is repeated until it reports that all atlases are done.
        while (!Pondle::BootSteps::loadAtlases(atlas, Pondle::Screen_Loading::mAtlasesToLoadCount, imageList,
                                               Kelvane::SharedPtr<Kelvane::Callback>(), steps))
        {
        }
        Pondle::FluidTextures::loadFluidTextures();
        Pondle::GameFonts::reloadGameFonts();
    }

    std::vector<ScriptedTouch> winningScript(const ShippedLevel& level)
    {
        return readTouchScript(levelContentFile(level.file + "_win.touches"));
    }

    // Stretches each finger's gesture from its own touch-down, which keeps its frame. With factor
    // 2, a finger down at 100 that moves at 110 and lifts at 130 moves at 120 and lifts at 160.
    std::vector<ScriptedTouch> slowed(const std::vector<ScriptedTouch>& script, float factor)
    {
        std::map<int, int> downAt;
        std::vector<ScriptedTouch> touches = script;
        for (ScriptedTouch& touch : touches)
        {
            // Holds the unstretched frame of the finger's latest touch-down, so a finger used
            // twice stretches each gesture separately.
            if (touch.phase == 'd')
                downAt[touch.finger] = touch.frame;
            // A touch with no touch-down before it counts from itself and so keeps its frame.
            const int start = downAt.count(touch.finger) ? downAt[touch.finger] : touch.frame;
            touch.frame = start + static_cast<int>(std::lround(static_cast<float>(touch.frame - start) * factor));
        }
        // Stretching can reorder fingers: a move put off from 110 to 120 now falls after another
        // finger's touch-down at 115. frame() needs ascending frames, and the stable sort keeps
        // touches of one frame in script order.
        std::stable_sort(touches.begin(), touches.end(),
                         [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
        return touches;
    }

    PlayedScreen::PlayedScreen() : Screen_Game_PondleStory(new Pondle::GameWorldServices())
    {
        // Off until stackResults turns it on.
        mResultsPortalWanted = false;
    }

    std::string PlayedScreen::labelText(int id) const
    {
        // The cast gives null for a missing widget as well as for one that is no label, so both
        // read as empty text.
        const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(_widget(id));
        return label ? label->mText : std::string();
    }

    // Puts a results screen above this one, as the whole screen stack. The results are loaded and
    // entered before they are stacked, and the flag is set before the portal positions are worked
    // out.
    Pondle::Screen_ResultsPortal& PlayedScreen::stackResults()
    {
        auto* results = new Pondle::Screen_ResultsPortal();
        results->loadPropertyList(Kelvane::PropertyList());
        results->enter();
        Kelvane::ScreenManager::mScreenStack = {this, results};
        mResultsPortalWanted = true;
        _onSetPortalPositions();
        return *results;
    }

    // The delay shifts the whole script: with a delay of 5, a touch written for frame 30 is played
    // in frame 35.
    ScriptedLevelPlay::ScriptedLevelPlay(std::vector<ScriptedTouch> script, int delay)
        : mScript(std::move(script)), mDelay(delay)
    {
    }

    bool ScriptedLevelPlay::start(const ShippedLevel& level)
    {
        // As a level button, a menu's hidden-level button or the album starts it: the game fills the current
        // level's state from the save database (with no navigation installed, it goes to no screen itself).
        GameSettings::goPlayLevel(level.file, true, -1, false, false);
        Kelvane::PropertyList properties;
        // ShippedLevel::file has no extension, while the screen is given the grid image's path.
        properties.setValueForKey("Level", Kelvane::Property(level.file + ".png"));
        mScreen.loadPropertyList(properties);
        mScreen.enter();
        // False means the level did not finish loading; the play functions then return a default
        // outcome without running a frame.
        return mScreen.finishedLoading();
    }

    bool ScriptedLevelPlay::startChallenge(const ShippedLevel& level, int challengeID)
    {
        // Set before goPlayLevel, so that the level is started as a challenge. It is a global that
        // outlives this object, and playChallenge clears it afterwards.
        GameSettings::currentLevelIsChallenge = true;
        GameSettings::goPlayLevel(level.file, true, challengeID, false, false);
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(level.file + ".png"));
        properties.setValueForKey("LevelRequirements",
                                  Kelvane::Property(GameSettings::getChallengeRequirements(-1, level.file)));
        mScreen.loadPropertyList(properties);
        mScreen.enter();
        return mScreen.finishedLoading();
    }

    void ScriptedLevelPlay::setScript(std::vector<ScriptedTouch> script)
    {
        mScript = std::move(script);
        mNext = 0;
        // Skips touches whose frame has passed: at frame 10 without delay, those for 8 and 9 are
        // dropped and one for 10 stays. frame() plays a touch only on its exact frame, so a stale
        // one at the front would hold back all those after it.
        while (mNext < mScript.size() && mScript[mNext].frame + mDelay < mFrame)
            ++mNext;
    }

    void ScriptedLevelPlay::frame()
    {
        // Touches go in before the update, so the frame they are written for already reacts to
        // them. Several touches may share a frame; the script must be sorted by frame.
        for (; mNext < mScript.size() && mScript[mNext].frame + mDelay == mFrame; ++mNext)
            _touch(mScript[mNext]);
        mScreen.update(FRAME, true);
        ++mFrame;
    }

    void ScriptedLevelPlay::_touch(const ScriptedTouch& touch)
    {
        const Vector2 view = Kelvane::ScreenCoord::sScreenSize;
        // Scripts hold fractions of the view, so (0.5, 0.25) on the fixture's 320 by 480 screen is
        // the point (160, 120).
        const Vector2 at(touch.fraction.x * view.x, touch.fraction.y * view.y);
        if (touch.phase == 'd')
            mScreen.touchDown(touch.finger, at);
        else if (touch.phase == 'm')
            mScreen.touchMoved(touch.finger, at, mLast[touch.finger]);
        else
            mScreen.touchUp(touch.finger, at);
        mLast[touch.finger] = at;
    }

    void ShippedLevelFixture::SetUp()
    {
        GLTestFixture::SetUp();
        // Saved before the assertion below can end the set-up, because TearDown runs even then and
        // restores these values.
        mSavedScreen = Kelvane::ScreenCoord::sScreenSize;
        mSavedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        useGameContent();
        useLevelContent();
        resetNavigationState();
        // The levels' state and the achievements are read from this save, so it is opened before
        // either is loaded.
        ASSERT_TRUE(openContentSaveDatabase(save()));
        GameSettings::musicOn = false;
        GameSettings::gamePaused = false;
        // No level has been played before: a level the save database does not list finds nothing left over.
        GameSettings::currentLevelName = "NULL";
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelIndex = -1;
        GameSettings::currentLevelChallengeID = -1;
        loadSaveAchievements();
    }

    void ShippedLevelFixture::TearDown()
    {
        // A won bonus level asks the screen manager for its results behind a fade; the played screen is not on
        // the stack, so nothing runs that fade to its end: the manager's screens and transitions are put down.
        resetScreenManagerState();
        // The achievements must be dropped while the save is still open, hence before the database
        // is closed.
        forgetAchievements();
        Kelvane::DatabaseManager::closeDatabase(SAVE_DATABASE);
        resetNavigationState();
        Kelvane::ScreenCoord::sScreenSize = mSavedScreen;
        Kelvane::Logger::mMinimalSeverityToLog = mSavedSeverity;
        GLTestFixture::TearDown();
    }

    namespace
    {
        /// Plays the started level of `levelFile` frame by frame to its end or `frames`, whichever comes first;
        /// with `stopOnLostStar`, also until a star seed is lost.
        LevelOutcome playStarted(ScriptedLevelPlay& play, const std::string& levelFile, int frames, int checkFrame,
                                 bool stopOnLostStar)
        {
            LevelOutcome outcome;
            outcome.loaded = true;
            PlayedScreen& screen = play.screen();
            Pondle::World& world = *screen.getWorld();
            // Counted at the start: a full seed fades out and leaves the world, a found collectible too.
            outcome.seeds = static_cast<int>(world.levelObjects().mStarSeeds.size());
            const std::vector<std::string> collectibles = collectibleIds(world);
            outcome.collectibles = static_cast<int>(collectibles.size());
            WaterCount water(world);
            while (play.frames() < frames && outcome.endFrame < 0)
            {
                // Taken before the frame runs, as play.frame() moves the count on; it names the
                // frame that the water and the ending belong to.
                const int frame = play.frames();
                play.frame();
                water.observe(frame);
                if (frame == checkFrame)
                {
                    outcome.waterKept = water.kept();
                    outcome.waterSupply = water.supply();
                }
                Pondle::GameState* rules = world.getGameState();
                // The ending is recorded once, since a set endFrame stops the loop.
                if (screen.mGameEnded)
                {
                    // A level that counts as both won and over is not a win.
                    outcome.won = rules && rules->isGameWon() && !rules->isGameOver();
                    outcome.endFrame = frame;
                    outcome.stars = screen.mStars;
                }
                else if (stopOnLostStar && rules && rules->getNumSecondaryGoalFailures(-1) > 0)
                    break;
            }
            // A won bonus level shows its merged cloud for a while before its results are written.
            if (outcome.won && world.mIsBonusLevel)
                for (int frame = 0; frame < BONUS_RESULTS_FRAMES; ++frame)
                    play.frame();
            // A play that ended before the check frame reports the water at its end: with a check
            // at 4200 and an ending at 900, the counts are those of frame 900. When checkFrame
            // equals `frames`, the loop stops short of it, so the counts can only come from here.
            if (outcome.endFrame >= 0 && outcome.endFrame < checkFrame)
            {
                outcome.waterKept = water.kept();
                outcome.waterSupply = water.supply();
            }
            outcome.waterSource = water.source();
            outcome.waterHighest = water.highest();
            // Asked last, so that anything the play wrote to the save up to now is seen.
            outcome.found = foundInSave(collectibles, levelFile);
            return outcome;
        }
    } // namespace

    LevelOutcome playLevel(const ShippedLevel& level, const std::vector<ScriptedTouch>& script, int delay, int frames,
                           int checkFrame)
    {
        ScriptedLevelPlay play(script, delay);
        // The default outcome differs from that of a played level in `loaded`, which only
        // playStarted sets.
        if (!play.start(level))
            return LevelOutcome();
        return playStarted(play, level.file, frames, checkFrame, false);
    }

    LevelOutcome playChallenge(const ShippedLevel& level, int challengeID, const std::vector<ScriptedTouch>& script,
                               int frames)
    {
        ScriptedLevelPlay play(script, 0);
        const bool started = play.startChallenge(level, challengeID);
        // There is no early return when the start fails, because the challenge flag must be
        // cleared on that path too.
        const LevelOutcome outcome = started ? playStarted(play, level.file, frames, frames, false) : LevelOutcome();
        GameSettings::currentLevelIsChallenge = false;
        return outcome;
    }

    LevelOutcome playLevelForEveryStar(const ShippedLevel& level, const PlanMaker& plan, int frames)
    {
        ScriptedLevelPlay play({}, 0);
        if (!play.start(level))
            return LevelOutcome();
        // The plan is made from the loaded screen, so it can only be asked for after the start. No
        // frame has run yet, so a touch for frame 0 is still played.
        play.setScript(plan(play.screen()));
        // Stops at the first lost star seed, as the aim of gaining all of them is then out of
        // reach.
        return playStarted(play, level.file, frames, frames, true);
    }
} // namespace PondleTest
