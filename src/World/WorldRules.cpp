// The world's side of the level's rules: the requirement tokens that shape loading, whether the level has a goal,
// and the bonus-level queries (clouds merged or lost, par time, stars for a time).

#include <Pondle/World/World.h>

#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/LevelRequirements.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int SAVE_DATABASE = 1000;
    }

    // Flags are only switched on here, so a later call whose string lacks a keyword leaves the
    // earlier flag set. Keywords matched by no branch pass without a message.
    void World::setLevelRequirements(const std::string& requirements)
    {
        mLevelRequirements = requirements;
        for (const LevelRequirements::Token& token : LevelRequirements::tokens(requirements))
        {
            // A repeated allowedFluids token replaces the list from the one before, so the last
            // one wins. The form without a value only warns and leaves the list as it was.
            if (token.keyword == "steamgnomes")
                mLevelObjects.mSteamGnomes = true;
            else if (token.keyword == "flippedgnomes")
                mLevelObjects.mFlippedGnomes = true;
            else if (token.keyword == "allowedFluids" && token.hasValue)
                mLevelObjects.mAllowedFluids = Kelvane::StringHelper::split(token.value, ',');
            else if (token.keyword == "allowedFluids")
                Kelvane::Logger::printf("GVK", Kelvane::Logger::WARN,
                                        "level requirement 'allowedFluids' has no fluids; ignored\n");
        }
    }

    bool World::canProduce(int fluid) const { return mFluidSupply.canProduce(fluid); }

    bool World::hasFluidInLevel(int fluid) const { return mFluidSupply.hasFluidInLevel(fluid); }

    bool World::isParticleInLevel(const FluidParticle& particle) const
    {
        return mFluidSupply.isParticleInLevel(particle);
    }

    // One portal or one cloud particle is enough. The simulation pointer is tested first because
    // it may be null, in which case only portals count.
    bool World::hasGoal() const
    {
        return !mLevelObjects.mPortals.empty() ||
               (mFluidSimulation && mFluidSimulation->getParticlesForFluid(FT_Cloud).mCount > 0);
    }

    // When no row matches the current level, the member keeps its previous value and that is
    // returned. The stored number is cut to a whole one, so 45.9 becomes 45.
    int World::getBonusTristarTimeReq()
    {
        Kelvane::DatabaseIterator row(SAVE_DATABASE, LevelInfoColumns[LI_ParTime], "LevelInfo",
                                      std::string(LevelInfoColumns[LI_Name]) + " = ?",
                                      {Kelvane::DatabaseValue(GameSettings::currentLevelName)});
        if (row.next())
            mBonusTimeRequirement = static_cast<int>(row.getFloatAtIndex(0));
        return mBonusTimeRequirement;
    }

    // Lower values earn more stars, and the first limit met decides, so the order of the tests
    // matters.
    int World::getBonusNumStarSuccesses(int value, int target)
    {
        const float v = static_cast<float>(value);
        if (v <= static_cast<float>(target) * BONUS_3_STAR_MULTIPLIER)
            return 3;
        // This limit is cut to an integer before the comparison. With a limit of 37.5, a value of
        // 37 passes and 38 fails.
        if (value <= static_cast<int>(static_cast<float>(target) * BONUS_2_STAR_MULTIPLIER))
            return 2;
        if (v <= static_cast<float>(target) * BONUS_1_STAR_MULTIPLIER)
            return 1;
        return 0;
    }

    // Exactly one cloud must be left: a count of zero is no win, nor is a level without seams.
    bool World::bonusWon()
    {
        return mLevelSeams && mLevelSeams->cloudCount() == 1;
    }

    // Acid contact fails the level even when there are no seams to ask. Otherwise a single cloud
    // outside the level bounds is enough.
    bool World::bonusFail()
    {
        if (mAcidTouchedCloud)
            return true;
        if (!mLevelSeams)
            return false;
        // The highest index is itself valid, hence the inclusive bound; at -1 the loop is skipped
        // and nothing fails.
        for (int i = 0; i <= mLevelSeams->highestCloudIndex(); ++i)
            if (!mLevelSeams->cloudOnScreen(i, mTerrain->getLevelBounds()))
                return true;
        return false;
    }

    // The default vector stands for "no cloud", so callers cannot tell it from a real cloud at
    // that position.
    Kelvane::Vector2 World::getCloudPos()
    {
        if (!mLevelSeams || mLevelSeams->highestCloudIndex() < 0)
            return Kelvane::Vector2();
        return mLevelSeams->cloudPosition(0);
    }
}
