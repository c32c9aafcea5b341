#pragma once

#include <set>
#include <string>
#include <vector>

#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    class FluidSimulation;
    class InteractiveObject;
    class Portal;
    class World;

    /// The rules of the level being played: its goals (one per portal), its secondary goals (one per star
    /// seed), the extra requirements a challenge adds, and the verdict, decided once per fixed step. Owned by
    /// the world; the gameplay screen asks isGameOver() and then isGameWon() after every world update and reads
    /// mResultCode and mPreset. Times are seconds.
    class GameState
    {
    public:
        /// How the level is judged: by its portals (the two storylines) or by its clouds (bonus levels).
        enum StatePreset
        {
            SP_Pondle = 0,
            SP_Tarbo = 1,
            SP_Bonus = 2
        };

        /// Why the level ended.
        enum ResultCode
        {
            RC_None = 0,
            RC_OutOfFluid = 1,
            RC_GeneratorBroke = 2, ///< only inside one update, on the way to one of the next three
            RC_BrokeHot = 3,
            RC_BrokeCold = 4,
            RC_BrokeNeutral = 5,
            RC_BrokeMainStoryline = 6,
            RC_RequirementFailed = 7
        };

        /// One portal to complete.
        struct Goal
        {
            Portal* portal; ///< not owned
            bool failed;
        };

        /// One star seed to fill; `fluid` is the seed's allowed fluid, by which the counts below filter.
        struct SecondaryGoal
        {
            InteractiveObject* starSeed; ///< not owned
            bool succeeded;
            bool failed;
            int fluid;
        };

        /// Seconds the first out-of-fluid loss waits for fluid to come back.
        static constexpr float OUT_OF_FLUID_GRACE = 0.6f;
        /// Seconds a bonus level waits after its end before requirement verdicts.
        static constexpr float BONUS_WIN_WAIT = 2.0f;

        /// Rules for `world` (not owned), which tells what fluid the level holds and can still get.
        explicit GameState(World* world);

        /// Clears the verdict and its timers and counters for a new level; requirements and play counters stay.
        void reset();
        /// Chooses the preset by name ("Pondle", "Tarbo", "Bonus"; anything else is "Pondle") and starts; "Vexo"
        /// plays by the "Pondle" rules but keeps the current storyline.
        void init(const std::string& presetName, const std::vector<Portal*>& portals,
                  const std::vector<InteractiveObject*>& starSeeds);
        /// One goal per portal and one secondary goal per star seed (each a StarSeed), in order; the acceptable
        /// fluids.
        void init(StatePreset preset, const std::vector<Portal*>& portals,
                  const std::vector<InteractiveObject*>& starSeeds);
        /// Reads the rules' tokens of a requirement string; tokens that are unknown or lack their value are
        /// refused with a log line. Returns the number of tokens applied.
        int setAdditionalRequirements(const std::string& requirements);

        /// One fixed step of dt seconds.
        void update(float dt);
        /// Whether the level is won (by its goals, or by its requirements when it has any).
        bool isGameWon();
        /// Whether the level is lost; a failed requirement sets RC_RequirementFailed.
        bool isGameOver();

        /// Whether every goal portal is on: what wins the level, and what a full door waits for before it tells
        /// the results portal.
        bool goalsComplete() const;
        /// Fluid delivered beyond the doors' quotas, summed over the goals.
        int getGoalOverflow() const;
        /// Secondary goals of `fluid` (-1 every fluid), clamped into 0 .. 3.
        int getNumSecondaryGoalsOfType(int fluid) const;
        int getNumSecondaryGoalSuccesses(int fluid) const;
        int getNumSecondaryGoalFailures(int fluid) const;

        /// A spout changed state during play (its name counts for "nospout").
        void _notifySpoutActivity(InteractiveObject* spout);
        /// A switch's state record (a SwitchStateChangeParameters) as the switch raised it.
        void _switchChangeCallback(void* parameters);
        /// A star seed's StarSeedGoalParameters.
        void _starChangeCallback(void* parameters);
        void _notifyMadeIce() { mMadeIce = true; }
        void _notifyTouch() { ++mTouchCount; }
        void _notifySteamTouchedIce() { mSteamTouchedIce = true; }

        std::set<PondleConstants::FluidType> mAcceptableFluids;
        std::vector<Goal> mGoals;
        std::vector<SecondaryGoal> mSecondaryGoals;
        World* mWorld;
        FluidSimulation* mFluidSimulation;
        bool mWon = false;
        bool mLost = false;
        int mResultCode = RC_None;
        int mPreset = SP_Pondle;
        bool mWaitForWin = true;
        bool mLossConfirmable = true;
        float mTimeSinceEnd = 0.0f;
        float mWinWait = -1.0f;
        float mGraceTimer = 0.0f; ///< 0 never started, above 0 running, -1 or below over
        int mRequiredSeeds = -1;
        int mFilledSeeds = 0;
        std::vector<std::string> mForbiddenSpouts;
        std::set<std::string> mUsedSpouts;
        std::vector<std::string> mForbiddenSwitches;
        std::set<std::string> mUsedSwitches;
        int mRequiredPops = -1;
        int mBombPops = 0;
        int mMixingPops = 0;
        bool mOnlyBombs = false;
        bool mOnlyMixing = false;
        bool mIgnoreMixing = false;
        bool mIgnoreBombs = false;
        std::set<PondleConstants::FluidType> mLoseFluids;
        std::vector<std::string> mNoFingerPop;
        std::vector<std::string> mNoPop;
        bool mNoMakeIce = false;
        bool mMadeIce = false;
        int mMaxTouches = -1;
        int mTouchCount = 0;
        bool mNoSteamTouchIce = false;
        bool mSteamTouchedIce = false;
        bool mOutOfFluidCounted = false;
        bool mCloudAnnihilationDone = true;

    private:
        bool _applyToken(const std::string& keyword, const std::string& value, bool hasValue);
        void _checkGoals();
        bool _levelHasFluid() const;
        void _outOfFluid();
        bool _checkGenerators();
        void _withdrawOutOfFluid();
        bool _hasRequirements() const;
        bool _requirementsWon() const;
        bool _requirementsFailed() const;
        bool _verdictWaits() const;
        bool _forbiddenUsed() const;
        /// Whether fluid of the type is still in the level (World::hasFluidInLevel).
        bool _fluidLeft(int fluid) const;
        int _countSecondary(int fluid, bool SecondaryGoal::*flag) const;
    };
}
