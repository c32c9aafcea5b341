// The level's rules: requirement tokens, and the win and loss verdicts step by step.

#include <gtest/gtest.h>

#include <functional>

#include <LogCapture.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/GameState.h>

#include "../Interactive/GoalScreenDouble.h"
#include "LevelTestSupport.h"

using Kelvane::Vector2;
using Pondle::GameState;
using Pondle::InteractiveObject;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    const float STEP = PhysicsUpdateRate;

    // A 10 x 10 level with water on its diagonals and one portal whose one door takes water through a generator.
    struct RulesLevel
    {
        // The generator gets its fluids here, before start() runs, because init() collects the
        // acceptable fluids from the doors' generators. Changing them later has no effect on the
        // rules until init() is called again.
        RulesLevel()
        {
            const std::vector<Kelvane::Color> image = WorldTest::paintedImage(10, 10, PE_Water);
            mWorld.createGridFromPixels(image.data(), 10, 10, 10);
            mGenerator = own(new Pondle::Generator(Vector2(), 0.0f, Vector2(1, 1)));
            mGenerator->mAllowedFluids = {FT_Water};
            mDoor = own(new Pondle::Door(Vector2(), 0.0f, Vector2(1, 1)));
            mDoor->addGenerator(mGenerator);
            mPortal = own(new Pondle::Portal(Vector2(), 0.0f, Vector2(1, 1)));
            mPortal->mDoors.push_back(mDoor);
            mLevelSeams.mCloudCount = 2;
            // The world holds a pointer to this level's own seams, so a test can change the cloud
            // count or visibility after construction and the next step sees it.
            mWorld.mLevelSeams = &mLevelSeams;
        }

        // Registers an object in the world's list and hands back the typed pointer. Objects must
        // come from new; nothing in this struct deletes them.
        template <class T> T* own(T* object)
        {
            mWorld.levelObjects().mObjects.push_back(object);
            return object;
        }

        // Rules for the level with `requirements`, `seeds` star seeds and the portal (none under "Bonus").
        GameState& start(const std::string& requirements, int seeds = 0, const std::string& preset = "Pondle")
        {
            for (int i = 0; i < seeds; ++i)
                mSeeds.push_back(own(new Pondle::StarSeed(Vector2(), 0.0f, Vector2(1, 1))));
            GameState& rules = *mWorld.getGameState();
            std::vector<Pondle::Portal*> portals;
            if (preset != "Bonus")
                portals.push_back(mPortal);
            // The preset comes first and the tokens are laid over it. Cases that call init() again
            // themselves start with no requirements, so they have no tokens to apply a second
            // time.
            rules.init(preset, portals, mSeeds);
            rules.setAdditionalRequirements(requirements);
            return rules;
        }

        // Takes one fluid out of play at once. Slots up to mHighestIndex may be dead, hence the
        // mAlive test, and the bound is read again on each pass because a particle is removed
        // inside the loop.
        void drain(int fluid)
        {
            Pondle::FluidParticleSet& set = mWorld.getFluidSimulation()->getParticlesForFluid(fluid);
            for (int i = 0; i <= set.mHighestIndex; ++i)
                if (set.at(i).mAlive)
                    mWorld.getFluidSimulation()->removeParticle(set.at(i));
        }

        // Reports a seed's result straight to the rules through the callback, without filling the
        // seed itself. The index must be below the seed count given to start(); the cast holds
        // because start() puts nothing but star seeds into mSeeds. A seed that did not succeed is
        // reported as failed.
        void fillSeed(GameState& rules, int index, bool succeeded = true)
        {
            Pondle::StarSeedGoalParameters change{static_cast<Pondle::StarSeed*>(mSeeds[static_cast<size_t>(index)]),
                                                  succeeded, !succeeded};
            rules._starChangeCallback(&change);
        }

        // Steps `seconds` of fixed steps; the first step in which the screen sees an end: 'W' won, 'L' lost,
        // '-' none by then.
        char run(GameState& rules, float seconds)
        {
            // The small margin keeps rounding in the summed t from adding a step at the end.
            // run(rules, STEP) makes exactly one update: t = 0 passes, t = STEP does not.
            for (float t = 0.0f; t < seconds - 1e-4f; t += STEP)
            {
                rules.update(STEP);
                // Loss is asked first, so a step that showed both ends would read as 'L' and a 'W'
                // also proves that the level was not lost.
                if (rules.isGameOver())
                    return 'L';
                if (rules.isGameWon())
                    return 'W';
            }
            return '-';
        }

        World mWorld{0.8f, 90};
        LevelTest::RecordingSeams mLevelSeams;
        Pondle::Generator* mGenerator = nullptr;
        Pondle::Door* mDoor = nullptr;
        Pondle::Portal* mPortal = nullptr;
        std::vector<InteractiveObject*> mSeeds;
    };
}

TEST(GameStateTest, RequirementTokensSetTheirFields)
{
    struct TokenCase
    {
        const char* requirements;
        std::function<bool(const GameState&)> holds;
    };
    // Numbers follow C prefixes: 0x3 is 3, 010 is octal 8, and x, having no digits, is 0. Only the
    // first value after the name counts, so seeds:1:9 gives 1, and double spaces are skipped. Of
    // onlybombs and onlymixing the later one switches the other off. The last row holds tokens
    // that act on loading: they are accepted here but leave the seed count at -1, its unset value.
    const TokenCase cases[] = {
        {"seeds:0x3", [](const GameState& r) { return r.mRequiredSeeds == 3; }},
        {"seeds:010", [](const GameState& r) { return r.mRequiredSeeds == 8; }},
        {"seeds:x", [](const GameState& r) { return r.mRequiredSeeds == 0; }},
        {"explosions:2", [](const GameState& r) { return r.mRequiredPops == 2; }},
        {"nospout:A,B",
         [](const GameState& r) {
             return r.mForbiddenSpouts == std::vector<std::string>{"A", "B"};
         }},
        {"noswitch:S nospout:A noswitch:T,U",
         [](const GameState& r) {
             // A repeated noswitch replaces the earlier list, so S is gone; the nospout between
             // them does not matter.
             return r.mForbiddenSwitches == std::vector<std::string>{"T", "U"};
         }},
        {"waitforwin:0", [](const GameState& r) { return !r.mWaitForWin; }},
        {"waitforwin:2", [](const GameState& r) { return !r.mWaitForWin; }},
        {"losefluid:steam losefluid:acidwater,mud",
         [](const GameState& r) {
             // Unlike noswitch, a repeated losefluid adds to the set. The name mud is no fluid of
             // its own and comes out as water.
             return r.mLoseFluids == std::set<FluidType>{FT_Steam, FT_Water, FT_AcidWater};
         }},
        {"nofingerpop:a,b", [](const GameState& r) { return r.mNoFingerPop.size() == 2; }},
        {"nopop:a", [](const GameState& r) { return r.mNoPop.size() == 1; }},
        {"onlybombs onlymixing", [](const GameState& r) { return r.mOnlyMixing && !r.mOnlyBombs; }},
        {"onlymixing onlybombs", [](const GameState& r) { return r.mOnlyBombs && !r.mOnlyMixing; }},
        {"ignoremixing ignorebombs", [](const GameState& r) { return r.mIgnoreMixing && r.mIgnoreBombs; }},
        {"winwait:1.5", [](const GameState& r) { return r.mWinWait == 1.5f; }},
        {"nomakeice", [](const GameState& r) { return r.mNoMakeIce; }},
        {"touches:3", [](const GameState& r) { return r.mMaxTouches == 3; }},
        {"nosteamtouchice", [](const GameState& r) { return r.mNoSteamTouchIce; }},
        {"seeds:1:9  touches:4", [](const GameState& r) { return r.mRequiredSeeds == 1 && r.mMaxTouches == 4; }},
        {"steamgnomes allowedFluids:water", [](const GameState& r) { return r.mRequiredSeeds == -1; }},
    };
    for (const TokenCase& c : cases)
    {
        SCOPED_TRACE(c.requirements);
        World world(0.8f, 90);
        GameState rules(&world);
        const std::string log = PondleTest::loggedDuring([&] { rules.setAdditionalRequirements(c.requirements); });
        EXPECT_TRUE(c.holds(rules));
        // A token the parser knows must not be reported as ignored, even when it changes no field
        // of the rules.
        EXPECT_EQ(log.find("ignored"), std::string::npos) << log;
    }

    // The return value counts the tokens that took effect. Of the five here two lack a value,
    // Seeds and bogus are unknown, and nomakeice alone is applied, giving 1. A bad token does not
    // stop the ones after it. No world is needed to read these.
    GameState rules(nullptr);
    const std::string log = PondleTest::loggedDuring(
        [&] { EXPECT_EQ(rules.setAdditionalRequirements("seeds touches: Seeds:2 bogus nomakeice"), 1); });
    EXPECT_EQ(rules.mRequiredSeeds, -1);
    EXPECT_EQ(rules.mMaxTouches, -1);
    EXPECT_TRUE(rules.mNoMakeIce);
    EXPECT_NE(log.find("'seeds' has no value"), std::string::npos) << log;
    EXPECT_NE(log.find("'touches' has no value"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown level requirement 'Seeds'"), std::string::npos) << "case matters: " << log;
    EXPECT_NE(log.find("'bogus'"), std::string::npos) << log;
}

TEST(GameStateTest, WinsAndLossesAsTheScreenSeesThem)
{
    struct VerdictCase
    {
        const char* name;
        const char* requirements;
        int seeds;
        std::function<void(RulesLevel&, GameState&)> play; // acts, then checks
    };
    const VerdictCase cases[] = {
        {"the portal completes: won in that step", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             // Half a second with water in play and the portal off must give no verdict, so the
             // win below can come only from the portal.
             EXPECT_EQ(t.run(r, 0.5f), '-');
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
             EXPECT_FALSE(r.isGameOver());
         }},
        {"two portals: won only once both are full", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             // The second door shares the first generator, but each portal is switched by hand
             // through mIsOn, so the two goals still complete separately. init() is called again
             // because start() knew of one portal.
             Pondle::Door* door = t.own(new Pondle::Door(Vector2(), 0.0f, Vector2(1, 1)));
             door->addGenerator(t.mGenerator);
             Pondle::Portal* second = t.own(new Pondle::Portal(Vector2(), 0.0f, Vector2(1, 1)));
             second->mDoors.push_back(door);
             r.init("Pondle", {t.mPortal, second}, {});
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, 0.5f), '-') << "the first alone";
             // The first portal is switched off before the second goes on, which shows that
             // completion is read from the present state and not remembered from an earlier step.
             t.mPortal->mIsOn = false;
             second->mIsOn = true;
             EXPECT_EQ(t.run(r, 0.5f), '-') << "the second alone";
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
         }},
        {"out of fluid: 0.6 s of grace, and fluid coming back goes on", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.drain(FT_Water);
             EXPECT_EQ(t.run(r, 0.5f), '-');
             t.mWorld.levelObjects().mTouchSpoutFluids[FT_Water] = true; // a touch spout can give water again
             EXPECT_EQ(t.run(r, 2.0f), '-');
             EXPECT_EQ(r.mResultCode, GameState::RC_None);
             t.mWorld.levelObjects().mTouchSpoutFluids[FT_Water] = false;
             // The drained time so far is 0.5 s plus one step, still under the 0.6 s grace. Losing
             // here therefore shows that the grace is neither restarted nor paused while water is
             // available again; it ran out during the 2 s in between.
             EXPECT_EQ(t.run(r, STEP), 'L') << "the second time comes at once";
             EXPECT_EQ(r.mResultCode, GameState::RC_OutOfFluid);
         }},
        {"out of fluid for good: lost in the first step after the grace", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.drain(FT_Water);
             EXPECT_EQ(t.run(r, 0.6f), '-');
             // Two steps are allowed because the summed step times may land on either side of 0.6
             // s.
             EXPECT_EQ(t.run(r, 2.0f * STEP), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_OutOfFluid);
         }},
        {"doors that accept nothing: lost after the grace", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.mGenerator->mAllowedFluids.clear();
             // init() must run again to see the cleared list. The level is still full of water,
             // yet no door accepts it, so it counts as out of fluid and gets the same grace.
             r.init("Pondle", {t.mPortal}, {});
             EXPECT_TRUE(r.mAcceptableFluids.empty());
             EXPECT_EQ(t.run(r, 0.6f), '-');
             EXPECT_EQ(t.run(r, 2.0f * STEP), 'L');
         }},
        {"a broken generator in the main storyline", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.mGenerator->mKilled = 1;
             t.mGenerator->mKillTemperature = 1.0f;
             // Water is still in play, so no grace is running and the broken generator ends the
             // level in the first step.
             EXPECT_EQ(t.run(r, STEP), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_BrokeMainStoryline);
         }},
        {"a generator broken during the grace waits for it", "", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.drain(FT_Water);
             EXPECT_EQ(t.run(r, 0.3f), '-');
             t.mGenerator->mKilled = 1;
             // 0.3 s + 0.25 s = 0.55 s, just inside the 0.6 s grace; the 0.1 s that follows
             // carries it past. By then both reasons for losing hold, and the broken generator is
             // the one reported, not the missing fluid.
             EXPECT_EQ(t.run(r, 0.25f), '-');
             EXPECT_EQ(t.run(r, 0.1f), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_BrokeMainStoryline);
         }},
        {"seeds:2 with three seeds: the third filled fails at once", "seeds:2", 3,
         [](RulesLevel& t, GameState& r)
         {
             t.fillSeed(r, 0);
             t.fillSeed(r, 1);
             // Exactly two seeds meet the requirement but do not end the level, as the portal is
             // still off.
             EXPECT_EQ(t.run(r, STEP), '-');
             t.fillSeed(r, 2);
             // Too many seeds can never be put right, so the loss does not wait for the portal.
             EXPECT_EQ(t.run(r, STEP), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_RequirementFailed);
         }},
        {"seeds:2 won with one filled seed fails", "seeds:2", 3,
         [](RulesLevel& t, GameState& r)
         {
             t.fillSeed(r, 0);
             t.mPortal->mIsOn = true;
             // Too few seeds are judged only when the portal completes, because until then another
             // could still be filled. One of two turns the win into a loss.
             EXPECT_EQ(t.run(r, STEP), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_RequirementFailed);
         }},
        {"seeds:2 with two filled and the portal: won", "seeds:2", 3,
         [](RulesLevel& t, GameState& r)
         {
             t.fillSeed(r, 0);
             t.fillSeed(r, 2);
             // A failed seed does not count towards the two required, nor does it break the
             // requirement.
             t.fillSeed(r, 1, false);
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
             EXPECT_EQ(r.getNumSecondaryGoalSuccesses(-1), 2);
             // Plain seeds are counted under water; -1 in the line above counts seeds of any
             // fluid.
             EXPECT_EQ(r.getNumSecondaryGoalFailures(FT_Water), 1);
         }},
        {"touches:3: the fourth touch fails", "touches:3", 0,
         [](RulesLevel& t, GameState& r)
         {
             for (int i = 0; i < 3; ++i)
                 r._notifyTouch();
             // Three touches are the limit itself and still allowed; the next one goes over it.
             EXPECT_EQ(t.run(r, STEP), '-');
             r._notifyTouch();
             EXPECT_EQ(t.run(r, STEP), 'L');
         }},
        {"touches:3: three touches and the portal win", "touches:3", 0,
         [](RulesLevel& t, GameState& r)
         {
             for (int i = 0; i < 3; ++i)
                 r._notifyTouch();
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
         }},
        {"waitforwin:0 losefluid:water: won once the water is gone", "waitforwin:0 losefluid:water", 0,
         [](RulesLevel& t, GameState& r)
         {
             EXPECT_EQ(t.run(r, STEP), '-');
             t.drain(FT_Water);
             // The touch spout keeps water obtainable, so the drained level does not count as out
             // of fluid. The win then comes from the lose-fluid goal alone, with the portal never
             // on.
             t.mWorld.levelObjects().mTouchSpoutFluids[FT_Water] = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
             EXPECT_FALSE(t.mPortal->mIsOn);
         }},
        {"winwait:1.5 touches:3: the failure comes 1.5 s after the win", "winwait:1.5 touches:3", 0,
         [](RulesLevel& t, GameState& r)
         {
             // Four touches break the limit at once, but with a win wait set the failure is held
             // back until the level is completed and the wait has passed.
             for (int i = 0; i < 4; ++i)
                 r._notifyTouch();
             EXPECT_EQ(t.run(r, 1.0f), '-') << "not won: no verdict";
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, 1.5f - 2.0f * STEP), '-');
             // The run before stopped two steps short of 1.5 s. Three more steps reach one step
             // beyond it, which leaves room for rounding in the summed time.
             EXPECT_EQ(t.run(r, 3.0f * STEP), 'L');
         }},
        {"explosions:2 turns a completed level into a failure", "explosions:2", 0,
         [](RulesLevel& t, GameState& r)
         {
             // No explosion has been reported, so the count is 0 of 2 when the portal completes
             // and the win becomes a failure.
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'L');
             EXPECT_EQ(r.mResultCode, GameState::RC_RequirementFailed);
         }},
        {"explosions:0 changes nothing", "explosions:0", 0,
         [](RulesLevel& t, GameState& r)
         {
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'W');
         }},
        {"nospout:A,B and spout B used: failed, never won", "nospout:A,B", 0,
         [](RulesLevel& t, GameState& r)
         {
             InteractiveObject spout(Vector2(), 0.0f, Vector2(1, 1), true, false);
             // The rules match spouts by name, and B is the second entry, so the whole list is
             // searched and not just its first name.
             spout.setName("B");
             r._notifySpoutActivity(&spout);
             t.mPortal->mIsOn = true;
             EXPECT_EQ(t.run(r, STEP), 'L');
             // The portal is on as well, so this guards against a level that reads as lost and won
             // at the same time.
             EXPECT_FALSE(r.isGameWon());
         }},
        {"noswitch:S and switch S thrown: failed", "noswitch:S", 0,
         [](RulesLevel& t, GameState& r)
         {
             Pondle::Switch lever(Vector2(), 0.0f, Vector2(1, 1));
             lever.setName("S");
             Pondle::SwitchStateChangeParameters change{&lever, 0};
             r._switchChangeCallback(&change);
             EXPECT_EQ(t.run(r, STEP), 'L');
         }},
        {"nomakeice and nosteamtouchice fail when it happens", "nomakeice nosteamtouchice", 0,
         [](RulesLevel& t, GameState& r)
         {
             EXPECT_EQ(t.run(r, STEP), '-');
             // Both tokens are set but one event is reported; breaking a single rule is enough.
             r._notifySteamTouchedIce();
             EXPECT_EQ(t.run(r, STEP), 'L');
         }},
    };
    for (const VerdictCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own level, since the play functions drain fluid, break generators and
        // register objects that would change the next verdict.
        RulesLevel level;
        c.play(level, level.start(c.requirements, c.seeds));
    }
}

// The main storyline's rules give a level started without a storyline (a hidden level) the main storyline; every
// other level keeps the storyline the menus started it in, a Vexo level under its own preset name included.
TEST(GameStateTest, AFullDoorTellsTheResultsPortalOnlyOnceTheRulesCountEveryGoalComplete)
{
    // Two goals of one door each, the second made as a level makes it (its portal before its door), stepped by
    // the world: the first door is full long before the second, and the results portal ends the level on the
    // first success it is told of.
    RulesLevel level;
    Pondle::Portal* second = level.own(new Pondle::Portal(Vector2(), 0.0f, Vector2(1, 1)));
    // The second door has its own generator, so filling the first door cannot fill this one by
    // accident.
    Pondle::Generator* input = level.own(new Pondle::Generator(Vector2(), 0.0f, Vector2(1, 1)));
    input->mAllowedFluids = {FT_Water};
    Pondle::Door* door = level.own(new Pondle::Door(Vector2(), 0.0f, Vector2(1, 1)));
    door->addGenerator(input);
    second->mDoors.push_back(door);
    GameState& rules = *level.mWorld.getGameState();
    rules.init("Pondle", {level.mPortal, second}, {});
    // Made before the first step, so that it would also catch a success told too early.
    ObjectTest::GoalRecordingScreen results(531);

    // One full quota for the first door only; the 30 steps give it ample time to fill while the
    // second stays empty.
    level.mGenerator->addParticles(FT_Water, Pondle::Door::DOOR_QUOTA, 0.0f);
    for (int step = 0; step < 30; ++step)
        level.mWorld.update(STEP);
    EXPECT_TRUE(level.mDoor->mIsOn);
    EXPECT_FALSE(rules.goalsComplete());
    EXPECT_TRUE(results.endStates.empty()) << "the other goal still waits";

    input->addParticles(FT_Water, Pondle::Door::DOOR_QUOTA, 0.0f);
    // -1 means not seen yet; afterwards each variable keeps the first step in which its event
    // showed.
    int toldAt = -1;
    int wonAt = -1;
    for (int step = 0; step < 5; ++step)
    {
        level.mWorld.update(STEP);
        if (toldAt < 0 && !results.endStates.empty())
            toldAt = step;
        if (wonAt < 0 && rules.mWon)
            wonAt = step;
    }
    EXPECT_EQ(results.endStates, std::vector<int>{0}) << "told once, by one door";
    // Needed beside the equality below, which would also hold if neither event came and both were
    // still -1.
    EXPECT_GE(toldAt, 0);
    EXPECT_EQ(toldAt, wonAt) << "the door tells in the step the rules win";
}

TEST(GameStateTest, APresetLeavesALevelInTheStorylineItWasStartedIn)
{
    struct PresetCase
    {
        // startedIn is the storyline set before the level starts, rules the preset the rules must
        // choose, and storyline the one that must be current afterwards.
        const char* preset;
        int startedIn;
        int rules;
        int storyline;
    };
    // Storyline 0 means started without one, and the Pondle rules then fill in ST_Pondle. Vexo is
    // played by the Pondle rules too, but its storyline was already set and must stay.
    const PresetCase cases[] = {
        {"Pondle", ST_Pondle, GameState::SP_Pondle, ST_Pondle}, {"Pondle", 0, GameState::SP_Pondle, ST_Pondle},
        {"DEFAULT", 0, GameState::SP_Pondle, ST_Pondle},         {"Tarbo", ST_Tarbo, GameState::SP_Tarbo, ST_Tarbo},
        {"Vexo", ST_Vexo, GameState::SP_Pondle, ST_Vexo},
    };
    // currentStoryline is a static setting shared by the whole test process, so it is put back at
    // the end for the tests that follow.
    const int saved = Pondle::GameSettings::currentStoryline;
    for (const PresetCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.preset) + " started in " + std::to_string(c.startedIn));
        Pondle::GameSettings::currentStoryline = c.startedIn;
        RulesLevel level;
        // start() runs the preset, so this line must come before the storyline is read.
        EXPECT_EQ(c.rules, level.start("", 0, c.preset).mPreset);
        EXPECT_EQ(c.storyline, Pondle::GameSettings::currentStoryline);
    }
    Pondle::GameSettings::currentStoryline = saved;
}

TEST(GameStateTest, ABonusLevelIsJudgedByItsClouds)
{
    struct BonusCase
    {
        const char* name;
        int clouds;
        std::vector<bool> onScreen;
        bool acid;
        char verdict;
    };
    // Two clouds still apart leave the level open and a single one wins it. A cloud off the screen
    // loses, and so does acid, even where one cloud alone would have won.
    const BonusCase cases[] = {
        {"clouds apart", 2, {true, true}, false, '-'},
        {"one cloud", 1, {true}, false, 'W'},
        {"a cloud left the level", 2, {true, false}, false, 'L'},
        {"acid on a cloud", 1, {true}, true, 'L'},
    };
    for (const BonusCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RulesLevel level;
        GameState& rules = level.start("", 0, "Bonus");
        level.mWorld.mAcidTouchedCloud = c.acid;
        level.mLevelSeams.mCloudCount = c.clouds;
        level.mLevelSeams.mCloudsOnScreen = c.onScreen;
        // The bonus preset sets a win wait, yet the verdict is already visible in the first step:
        // here the wait runs after the end and does not delay the result.
        EXPECT_EQ(level.run(rules, STEP), c.verdict);
        EXPECT_EQ(rules.mWinWait, GameState::BONUS_WIN_WAIT);
        // The time after the end runs up to the win wait and no further.
        for (int i = 0; i < 180; ++i)
            rules.update(STEP);
        // An open level keeps the time at 0. The two steps of tolerance cover the step in which
        // the end is found and rounding.
        EXPECT_NEAR(rules.mTimeSinceEnd, c.verdict == '-' ? 0.0f : GameState::BONUS_WIN_WAIT, 2.0f * STEP);
    }
    RulesLevel level;
    level.mLevelSeams.mFirstCloud = Vector2(3, 4);
    level.mLevelSeams.mCloudsOnScreen = {true};
    EXPECT_EQ(level.mWorld.getCloudPos(), Vector2(3, 4));
    // With no cloud listed the position falls back to the origin, although mFirstCloud still holds
    // (3, 4).
    level.mLevelSeams.mCloudsOnScreen.clear();
    EXPECT_EQ(level.mWorld.getCloudPos(), Vector2());
}

TEST(GameStateCountsTest, StarsForATimeAndSecondaryGoalCountsAreClamped)
{
    // Each row is time, target and stars. Against 5, a time up to 5 gives three stars, 7 gives
    // two, 8 and 10 give one and 11 none. A target of 0 is met by 0 alone; 1 already gives
    // nothing.
    const int stars[][3] = {{5, 5, 3}, {7, 5, 2}, {8, 5, 1}, {10, 5, 1}, {11, 5, 0}, {0, 0, 3}, {1, 0, 0}};
    for (const auto& c : stars)
        EXPECT_EQ(World::getBonusNumStarSuccesses(c[0], c[1]), c[2]) << c[0] << " against " << c[1];

    GameState rules(nullptr);
    for (int i = 0; i < 5; ++i)
        rules.mSecondaryGoals.push_back(GameState::SecondaryGoal{nullptr, true, false, i == 0 ? FT_Steam : FT_Water});
    // All five goals succeeded, but the count is capped at 3. The single steam goal is the one
    // made at i == 0.
    EXPECT_EQ(rules.getNumSecondaryGoalSuccesses(-1), 3);
    EXPECT_EQ(rules.getNumSecondaryGoalsOfType(FT_Steam), 1);
    EXPECT_EQ(rules.getNumSecondaryGoalFailures(-1), 0);
}
