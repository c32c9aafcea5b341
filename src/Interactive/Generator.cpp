/*
 * Takes in fluid particles, counts them for the doors and can send them out again. addParticles
 * judges the fluid: a wrong one kills the generator, a right one raises the count, restarts the
 * gear timer and may join the queue. Doors collect the count through getParticleData, which clears
 * it. Each update turns the gear while the timer lasts and releases queued fluid at the set rate.
 * Nothing here resets mKilled; it ends acceptance, but fluid already queued still leaves.
 */
#include <Pondle/Interactive/Generator.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/FluidNames.h>
#include <Pondle/Interactive/GoalScreens.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::Vector2;
using PondleConstants::FluidType;

namespace Pondle
{
    namespace
    {
        const int TEMPERATURE_ZERO = 0;
        const int TEMPERATURE_HOT = 1;
        const int TEMPERATURE_COLD = 2;
        const int LAST_STORYLINE = 1002;
        const float GEAR_SPEED = 5.0f;
    }

    // Temperature mode 3 falls to the default case of _accepts, so temperature does not matter
    // until another mode is set. No fluid is allowed until mAllowedFluids is filled.
    Generator::Generator(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, false, false), mKilled(0), mTemperatureMode(3),
          mGearSpriteIndex(-1), mGearTimer(0.0f), mAcceptedCount(0), mReemit(false), mFluidSimulation(nullptr),
          mEmitAccumulator(0.0f), mParticleSpeed(1.0f), mParticlesPerSecond(1), mSpawnDirection(1.0f, 1.0f),
          mKillTemperature(0.0f)
    {
        mInteractiveType = IT_Generator;
    }

    void Generator::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        keys.readInt("GearSpriteIndex", mGearSpriteIndex);
        std::string fluids;
        if (keys.readText("AllowedFluids", fluids))
            mAllowedFluids = FluidNames::parseSet(fluids);
        // The presence of this key is what switches re-emission on; without it accepted fluid is
        // counted but never queued.
        if (keys.readVector("SpawnOffset", mSpawnOffset))
            mReemit = true;
        keys.readFloat("ParticleSpeed", mParticleSpeed);
        float rate = 0.0f;
        // The fraction is dropped: 2.9 becomes 2, and 0.5 becomes 0, which stops emission
        // altogether.
        if (keys.readFloat("ParticlesPerSecond", rate))
            mParticlesPerSecond = static_cast<int>(rate);
        keys.readVector("SpawnDirection", mSpawnDirection);
        std::vector<int> killSprites;
        keys.readIntList("GeneratorSprites", killSprites);
        mKillSprites.insert(killSprites.begin(), killSprites.end());
    }

    bool Generator::_accepts(FluidType type, float temperature) const
    {
        if (mAllowedFluids.count(type) == 0)
            return false;
        // Water passes at any temperature, but only after it was found among the allowed fluids.
        if (type == PondleConstants::FT_Water)
            return true;
        switch (mTemperatureMode)
        {
        case TEMPERATURE_ZERO:
            // An exact comparison: even 0.1 is refused in this mode, and a refusal kills the
            // generator.
            return temperature == 0.0f;
        case TEMPERATURE_HOT:
            return temperature > 0.0f;
        case TEMPERATURE_COLD:
            return temperature < 0.0f;
        default:
            return true;
        }
    }

    // True does not mean counted: it is returned for accepted fluid and also for wrong fluid that
    // is swallowed. False is returned for ignored fluid and for right fluid that arrives after the
    // kill.
    bool Generator::addParticles(FluidType type, int count, float temperature)
    {
        // Tested before _accepts, so an ignored fluid cannot kill the generator even when it is
        // not an allowed one.
        if (mIgnoredFluids.count(type) != 0)
            return false;
        if (!_accepts(type, temperature))
        {
            // Wrong fluid breaks the generator once; afterwards it is swallowed without effect.
            if (!mKilled)
                _kill(temperature);
            return true;
        }
        if (mKilled)
            return false;
        // Set, not added to, so a steady flow holds the timer at two door durations: one at full
        // gear speed and one slowing down.
        mGearTimer = 2.0f * PondleConstants::MOMENTARY_DOOR_DURATION;
        mAcceptedCount += count;
        mIsOn = true;
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge size.
        if (mReemit)
            mQueue.insert(mQueue.end(), static_cast<size_t>(std::max(0, count)), type);
        ObjectWorld* world = ObjectWorld::current();
        if (GameSettings::currentStoryline == LAST_STORYLINE && world)
            world->setJustAddedParticleToGenerator(true);
        return true;
    }

    void Generator::_kill(float temperature)
    {
        if (PauseAndResetControl* game = GoalScreens::pauseAndReset())
            game->setEnabledPauseAndReset(false);
        mKilled = 1;
        const char* animation = "GOO_KILL";
        // Only the sign of the temperature is kept: 35 gives 1, -0.5 gives -1 and 0 stays 0.
        mKillTemperature = 0.0f;
        if (temperature > 0.0f)
        {
            animation = "HEAT_KILL";
            mKillTemperature = 1.0f;
        }
        else if (temperature < 0.0f)
        {
            animation = "COLD_KILL";
            mKillTemperature = -1.0f;
        }
        for (int index : mKillSprites)
        {
            // The indices come from the object's properties and may name a sprite that does not
            // exist; those are skipped.
            if (index >= 0 && index < static_cast<int>(mForegroundSprites.size()))
                mForegroundSprites[index].sprite->playAnimation(animation);
        }
    }

    int Generator::getParticleData()
    {
        // Reading empties the counter, so each particle is reported once; a second call before new
        // fluid arrives gives 0.
        const int count = mAcceptedCount;
        mAcceptedCount = 0;
        return count;
    }

    int Generator::nextFluidInQueue() const
    {
        return mQueue.empty() ? -1 : mQueue.front();
    }

    bool Generator::holdsFluid(int fluid) const
    {
        // A negative fluid matches whatever is queued, so -1 asks whether the queue holds
        // anything. An empty queue gives false.
        return std::any_of(mQueue.begin(), mQueue.end(),
                           [fluid](PondleConstants::FluidType queued) { return fluid < 0 || queued == fluid; });
    }

    bool Generator::addDoor(Door* door)
    {
        // Called from Door::addGenerator, which records the other half of the link. Duplicates are
        // not checked: a door added twice is listed twice, and removeDoor takes out one entry at a
        // time.
        mDoors.push_back(door);
        return true;
    }

    bool Generator::removeDoor(Door* door)
    {
        auto found = std::find(mDoors.begin(), mDoors.end(), door);
        if (found == mDoors.end())
            return false;
        mDoors.erase(found);
        return true;
    }

    void Generator::update(float dt)
    {
        InteractiveObject::update(dt);
        _turnGear(dt);
        _emit(dt);
    }

    void Generator::_turnGear(float dt)
    {
        if (!mIsOn)
            return;
        mGearTimer -= dt;
        if (mGearTimer <= 0.0f)
            mIsOn = false;
        if (!mIsOn || mGearSpriteIndex < 0 || mGearSpriteIndex >= static_cast<int>(mForegroundSprites.size()))
            return;
        // Measured in door durations, the timer runs from 2 down to 0. Down to 1 the gear keeps
        // its full speed of 5, then it slows evenly: 0.5 gives 2.5.
        const float timer = mGearTimer / PondleConstants::MOMENTARY_DOOR_DURATION;
        const float speed = timer >= 1.0f ? GEAR_SPEED : GEAR_SPEED * std::max(0.0f, timer);
        mForegroundSprites[mGearSpriteIndex].sprite->applyAngleOffsetZ(speed * dt);
    }

    void Generator::_emit(float dt)
    {
        // The fraction of a particle is carried over: at 10 per second and a dt of 0.25, 2.5 fall
        // due, 2 are released and 0.5 waits for the next step.
        mEmitAccumulator += static_cast<float>(mParticlesPerSecond) * dt;
        const int due = static_cast<int>(mEmitAccumulator);
        mEmitAccumulator -= static_cast<float>(due);
        // Particles due while the queue is empty are forfeited, so idle time does not build up
        // into a burst.
        for (int i = 0; i < due && !mQueue.empty(); ++i)
        {
            if (!mFluidSimulation)
            {
                // Fetched on the first emission that falls due; the fluid leaves with a later one.
                ObjectWorld* world = ObjectWorld::current();
                mFluidSimulation = world ? world->fluidSimulation() : nullptr;
                return;
            }
            const FluidType type = mQueue.front();
            const float angle = getWorldAngleZ();
            // The offset is scaled before it is rotated, so it follows both the size and the angle
            // of the object.
            const Vector2 spawn = getWorldPosition2D() + ObjectMath::rotated(mSpawnOffset * getWorldScale2D(), angle);
            const Vector2 direction = ObjectMath::rotated(mSpawnDirection, angle);
            // The second point lies one step of travel behind the spawn point. The direction is
            // not normalised, so its length scales that distance: the default (1, 1) gives about
            // 1.41 times the particle speed.
            mFluidSimulation->addParticle(type, PondleConstants::FluidDescriptions[type].mMass, spawn,
                                          spawn - direction * (mParticleSpeed * dt), 0.0f);
            mQueue.pop_front();
        }
    }
}
