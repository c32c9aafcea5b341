// The level's verdict, one fixed step at a time: goals first, then whether any fluid the goals accept is left
// or can still come, then broken generators, then the time that runs after an end.

#include <Pondle/World/GameState.h>

#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/ObjectAchievements.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        // Target handed to the achievement counter on each counted dry level; mOutOfFluidCounted
        // keeps one state from advancing it twice.
        const int OUT_OF_FLUID_ACHIEVEMENT_COUNT = 20;
    }

    GameState::GameState(World* world) : mWorld(world), mFluidSimulation(world ? world->getFluidSimulation() : nullptr)
    {
    }

    // Clears the verdict, its timers and the seed and pop counts; the goals stay, since only init
    // rebuilds them.
    void GameState::reset()
    {
        mWon = mLost = false;
        mLossConfirmable = true;
        mResultCode = RC_None;
        mTimeSinceEnd = 0.0f;
        // Zero means the grace was never started, so the next dry spell gets one; a used-up grace
        // is negative instead.
        mGraceTimer = 0.0f;
        mFilledSeeds = 0;
        mBombPops = mMixingPops = 0;
    }

    void GameState::init(const std::string& presetName, const std::vector<Portal*>& portals,
                         const std::vector<InteractiveObject*>& starSeeds)
    {
        // Names not tested below, "Vexo" among them, keep this preset.
        StatePreset preset = SP_Pondle;
        if (presetName == "Tarbo")
            preset = SP_Tarbo;
        else if (presetName == "Bonus")
        {
            preset = SP_Bonus;
            mWinWait = BONUS_WIN_WAIT;
        }
        // The main storyline's rules give a level the menus started without a storyline (a hidden level) the main
        // storyline; a Vexo level, whose preset names its doors, is played by those rules in its own storyline.
        const int storyline = GameSettings::currentStoryline;
        // The storyline has to be read before this call, which overwrites it for SP_Pondle.
        init(preset, portals, starSeeds);
        if (presetName == "Vexo")
            GameSettings::currentStoryline = storyline;
    }

    // Rebuilds the goal lists from nothing, so it can run again for another level. The portal
    // pointers are kept and read on later updates, so the portals must outlive their use here.
    void GameState::init(StatePreset preset, const std::vector<Portal*>& portals,
                         const std::vector<InteractiveObject*>& starSeeds)
    {
        mGoals.clear();
        mSecondaryGoals.clear();
        mAcceptableFluids.clear();
        mPreset = preset;
        if (preset == SP_Pondle)
            GameSettings::currentStoryline = ST_Pondle;
        // Each level load makes a new fluid simulation: the one counted must be the running level's.
        if (mWorld)
            mFluidSimulation = mWorld->getFluidSimulation();
        // The accepted fluids become the union over the portals: one taking water and one taking
        // water and steam give water and steam, and either fluid then keeps the level alive.
        for (Portal* portal : portals)
        {
            mGoals.push_back(Goal{portal, false});
            const std::set<FluidType> fluids = portal->getAcceptableFluids();
            mAcceptableFluids.insert(fluids.begin(), fluids.end());
        }
        // The cast is unchecked, so each entry must really be a StarSeed. The pointer is also the
        // key by which _starChangeCallback finds the goal again.
        for (InteractiveObject* seed : starSeeds)
            mSecondaryGoals.push_back(SecondaryGoal{seed, false, false, static_cast<StarSeed*>(seed)->mAllowedFluid});
    }

    void GameState::update(float dt)
    {
        // Runs before the verdict, so a level still dry in the step where the grace ends is lost
        // in that same step.
        if (mGraceTimer > 0.0f)
        {
            mGraceTimer -= dt;
            if (mGraceTimer <= 0.0f)
            {
                if (mGraceTimer == 0.0f)
                    mGraceTimer = -1.0f; // over, never to be confused with "never started"
                mLossConfirmable = true;
            }
        }
        // An empty goal list would count as complete and win at once, so such a level gets no
        // verdict. A bonus level asks the world instead and needs neither goals nor simulation.
        if (mPreset != SP_Bonus && (mGoals.empty() || !mFluidSimulation))
            return;
        // A standing verdict is final: once either flag outlasts a step, these checks no longer
        // run.
        if (!mWon && !mLost)
        {
            if (mPreset == SP_Bonus)
            {
                // Failure is asked first, so it prevails if both hold in one step.
                if (mWorld->bonusFail())
                    mLost = true;
                else if (mWorld->bonusWon())
                    mWon = true;
            }
            else
            {
                _checkGoals();
                if (!_levelHasFluid())
                    _outOfFluid();
                // _checkGenerators must run even with fluid left, as it sets the loss itself. A
                // broken generator replaces the out-of-fluid code, so only a purely dry level
                // reaches the withdrawal.
                if (!_checkGenerators() && mResultCode == RC_OutOfFluid)
                    _withdrawOutOfFluid();
            }
        }
        // The time stops one step past the wait: with a wait of 2 and steps of 0.5 it ends at 2.5,
        // which is what lets _verdictWaits turn false.
        if (mWon && mTimeSinceEnd <= mWinWait)
            mTimeSinceEnd += dt;
        if (mPreset == SP_Bonus && mLost && mTimeSinceEnd <= mWinWait)
            mTimeSinceEnd += dt;
    }

    bool GameState::goalsComplete() const
    {
        // Reads the portals as they are now, so all must be on in the same step.
        return std::all_of(mGoals.begin(), mGoals.end(), [](const Goal& goal) { return goal.portal->mIsOn; });
    }

    void GameState::_checkGoals()
    {
        if (goalsComplete())
            mWon = true;
    }

    bool GameState::_levelHasFluid() const
    {
        for (FluidType type : mAcceptableFluids)
            if (_fluidLeft(type) || mWorld->canProduce(type))
                return true;
        return false;
    }

    void GameState::_outOfFluid()
    {
        // During the grace a dry level comes through here every step, and the flag lets only the
        // first one count.
        if (!mOutOfFluidCounted)
            ObjectAchievements::advance(AchievementNames[AN_NotADrop], OUT_OF_FLUID_ACHIEVEMENT_COUNT);
        mLost = true;
        mResultCode = RC_OutOfFluid;
        mOutOfFluidCounted = true;
    }

    bool GameState::_checkGenerators()
    {
        for (InteractiveObject* object : mWorld->levelObjects().mObjects)
        {
            if (object->mInteractiveType != IT_Generator || static_cast<Generator*>(object)->mKilled == 0)
                continue;
            const float temperature = static_cast<Generator*>(object)->mKillTemperature;
            // A kill temperature of 5 gives hot, -5 cold and 0 neutral, unless the preset below
            // replaces the code.
            mResultCode = temperature > 0.0f ? RC_BrokeHot : temperature < 0.0f ? RC_BrokeCold : RC_BrokeNeutral;
            if (mPreset == SP_Tarbo)
                mResultCode = RC_BrokeNeutral;
            else if (mPreset == SP_Pondle)
                mResultCode = RC_BrokeMainStoryline;
            // A loss found while the out-of-fluid grace runs waits for the grace, whatever its cause.
            mLost = mLossConfirmable;
            // True even if the loss is still held back, so the caller leaves the generator's code
            // in place.
            return true;
        }
        return false;
    }

    void GameState::_withdrawOutOfFluid()
    {
        // The first time the level runs dry it gets a moment for fluid to come back; after that the loss is final.
        if (mGraceTimer == 0.0f)
        {
            mLossConfirmable = false;
            mGraceTimer = OUT_OF_FLUID_GRACE;
        }
        // True here once the grace has run out, so the loss set by _outOfFluid stands.
        if (mLossConfirmable)
            return;
        mResultCode = RC_None;
        mLost = false;
    }

    bool GameState::_fluidLeft(int fluid) const
    {
        return mWorld && mFluidSimulation && mWorld->hasFluidInLevel(fluid);
    }

    bool GameState::isGameWon()
    {
        return _hasRequirements() ? _requirementsWon() : mWon;
    }

    bool GameState::isGameOver()
    {
        // A bonus level is not over until its clouds are done vanishing, even when already lost.
        if (mWorld && mWorld->mIsBonusLevel && !mCloudAnnihilationDone)
            return false;
        if (_hasRequirements() && _requirementsFailed())
        {
            mResultCode = RC_RequirementFailed;
            return true;
        }
        return mLost;
    }

    bool GameState::_hasRequirements() const
    {
        // Negative numbers mean no requirement, because zero is a real one: a touch limit of 0
        // forbids touching.
        return mRequiredSeeds >= 0 || !mForbiddenSpouts.empty() || !mForbiddenSwitches.empty() || mRequiredPops >= 0 ||
               !mLoseFluids.empty() || !mNoFingerPop.empty() || mNoMakeIce || mMaxTouches >= 0 || mNoSteamTouchIce;
    }

    bool GameState::_verdictWaits() const
    {
        // A wait of -1 turns waiting off. Otherwise the clock stands at 0 until an end, so
        // requirements are not judged before then.
        return mWinWait != -1.0f && mTimeSinceEnd <= mWinWait;
    }

    bool GameState::_forbiddenUsed() const
    {
        const auto used = [](const std::vector<std::string>& names, const std::set<std::string>& usedNames)
        {
            return std::any_of(names.begin(), names.end(),
                               [&](const std::string& name) { return usedNames.count(name) != 0; });
        };
        return used(mForbiddenSpouts, mUsedSpouts) || used(mForbiddenSwitches, mUsedSwitches);
    }

    bool GameState::_requirementsWon() const
    {
        if (_verdictWaits())
            return false;
        // The seed count must match exactly: with 2 required, neither 1 nor 3 wins.
        if ((mRequiredSeeds >= 0 && mFilledSeeds != mRequiredSeeds) || _forbiddenUsed() || (mNoMakeIce && mMadeIce))
            return false;
        for (FluidType fluid : mLoseFluids)
            if (_fluidLeft(fluid))
                return false;
        const bool ok = (mMaxTouches < 0 || mTouchCount <= mMaxTouches) && !(mNoSteamTouchIce && mSteamTouchedIce);
        if (!mWaitForWin)
            return ok;
        return ok && mWon && mTimeSinceEnd >= mWinWait;
    }

    bool GameState::_requirementsFailed() const
    {
        if (_verdictWaits())
            return false;
        const bool endReached = mWon && mTimeSinceEnd >= mWinWait;
        // Too many seeds can't be undone and fail at once; too few fail only when the win's wait
        // is over.
        if (mRequiredSeeds >= 0 && (mFilledSeeds > mRequiredSeeds || (mFilledSeeds < mRequiredSeeds && endReached)))
            return true;
        if (mRequiredPops >= 0)
        {
            // Both kinds of pop share one total. With 3 required, 4 fail, and 2 fail only once the
            // level is won.
            const int pops = mBombPops + mMixingPops;
            if ((mOnlyBombs && mMixingPops > 0) || (mOnlyMixing && mBombPops > 0) || pops > mRequiredPops ||
                (pops < mRequiredPops && mWon))
                return true;
        }
        return _forbiddenUsed() || (mNoMakeIce && mMadeIce) || (mMaxTouches >= 0 && mTouchCount > mMaxTouches) ||
               (mNoSteamTouchIce && mSteamTouchedIce);
    }

    int GameState::getGoalOverflow() const
    {
        int overflow = 0;
        for (const Goal& goal : mGoals)
            overflow += goal.portal->getOverflow();
        return overflow;
    }

    // A fluid of -1 matches every goal and a null flag skips the state test. The result is capped,
    // so 5 matches give 3.
    int GameState::_countSecondary(int fluid, bool SecondaryGoal::*flag) const
    {
        int count = 0;
        for (const SecondaryGoal& goal : mSecondaryGoals)
            if ((fluid == -1 || goal.fluid == fluid) && (!flag || goal.*flag))
                ++count;
        return std::min(std::max(count, 0), 3);
    }

    int GameState::getNumSecondaryGoalsOfType(int fluid) const
    {
        return _countSecondary(fluid, nullptr);
    }
    int GameState::getNumSecondaryGoalSuccesses(int fluid) const
    {
        return _countSecondary(fluid, &SecondaryGoal::succeeded);
    }
    int GameState::getNumSecondaryGoalFailures(int fluid) const
    {
        return _countSecondary(fluid, &SecondaryGoal::failed);
    }

    void GameState::_notifySpoutActivity(InteractiveObject* spout)
    {
        // Kept by name, to be compared with the forbidden names; repeated use changes nothing.
        mUsedSpouts.insert(spout->getName());
    }

    void GameState::_switchChangeCallback(void* parameters)
    {
        const auto* change = static_cast<SwitchStateChangeParameters*>(parameters);
        if (change->object)
            mUsedSwitches.insert(change->object->getName());
    }

    void GameState::_starChangeCallback(void* parameters)
    {
        const auto* change = static_cast<StarSeedGoalParameters*>(parameters);
        for (SecondaryGoal& goal : mSecondaryGoals)
            if (goal.starSeed == change->seed)
            {
                goal.succeeded = change->succeeded;
                goal.failed = change->failed;
                break;
            }
        // Counted only when the level asks for a number of seeds, whether or not a goal matched
        // above.
        if (mRequiredSeeds >= 0 && change->succeeded)
            ++mFilledSeeds;
    }
}
