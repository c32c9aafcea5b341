/*
 * Runs a spout that either pours queued fluid into the simulation or takes fluid out of it,
 * depending on the kind read from its properties. Supply is a queue of fluid and temperature
 * units: addParticles and setInfiniteParticles fill it, and update works through it at a steady
 * rate while the spout is on and its mouth is clear, with _emit turning units into particles. In
 * the other direction, a particle that touches an intake is offered to a connected spout or to a
 * generator, and is consumed when that one accepts it. The kind must be read before the supply,
 * because addParticles consults it.
 */
#include <Pondle/Interactive/Spout.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/FluidNames.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/SceneLinks.h>

using Kelvane::Logger;
using Kelvane::Vector2;
using PondleConstants::FluidType;

namespace Pondle
{
    namespace
    {
        const char* const kLogChannel = "SPOUT";
        const int TOUCH_DOWN_SOUND_GROUP = 90;
        const int TOUCH_UP_SOUND_GROUP = 91;
        const int PARTICLINATOR_SOUND_GROUP = 350;
        const float RAND_SCALE = 4.656613e-10f;  // 1 / 2^31
        // Radians from the closed position at 0, or 135 degrees. At VALVE_SPEED the whole turn
        // takes 2.356194 / 4.712389 = 0.5 s.
        const float VALVE_OPEN_ANGLE = 2.356194f;
        const float VALVE_SPEED = 4.712389f;
        // Seconds. Each accepted offer of at least one unit sets the timer back to this value
        // rather than adding to it.
        const float SHOOT_TIME = 0.5f;
        const float EXPLOSION_FORCE = 4000.0f;
        const int EMITTER_PARTICLES = 64;

        /// `magnitude` x a random fraction, its sign chosen by a second draw (negative when rand() % 100 <= 49).
        float randomSpread(float magnitude)
        {
            float value = magnitude * static_cast<float>(std::rand()) * RAND_SCALE;
            if (std::rand() % 100 <= 49)
                value = -value;
            return value;
        }

        // Matches without regard to case. Text that fits none of the four names falls through to
        // an intake, so a misspelt kind gives a spout that takes fluid in instead of an error.
        int spoutTypeFromText(const std::string& text)
        {
            const std::string lower = Kelvane::StringHelper::toLower(text);
            if (lower == "openspout")
                return Spout::SPT_OpenSpout;
            if (lower == "touchspout")
                return Spout::SPT_TouchSpout;
            if (lower == "drain")
                return Spout::SPT_Drain;
            if (lower == "particlinator")
                return Spout::SPT_Particlinator;
            return Spout::SPT_Intake;
        }
    }

    // Starts as an open spout with an empty finite queue. The simulation is borrowed: the
    // destructor frees the emitter but leaves the simulation alone. The index members start at -1,
    // which _spriteAt answers with null.
    Spout::Spout(const Vector2& position, float angle, const Vector2& scale, FluidSimulation* simulation)
        : InteractiveObject(position, angle, scale, true, false), mRecentParticles{nullptr, nullptr, nullptr},
          mRecentHead(0), mRecentCount(0), mOffsetVariation(0.0f), mSpoutType(SPT_OpenSpout),
          mFluidSimulation(simulation), mExpulsionAngle(0.0f), mExpulsionAngleVariation(0.0f), mParticleSpeed(1.0f),
          mSprinklerWidth(0.0f), mSprinklerSteps(5), mSprinklerStep(0), mLegacySprinkler(false), mMouthBlocked(false),
          mMouthFlooded(false), mTemperatureMode(0), mFluidType(-1), mParticleQueueThreshold(MOST_SUPPLY), mParticlesPerSecond(1),
          mEmitAccumulator(0.0f), mValveIndex(-1), mInfinite(false), mCutHole(true), mIsGoal(false),
          mDrainSpriteIndex(-1), mParticleEmitter(nullptr), mParticlinatorSoundPlayed(false), mShootTimer(0.0f)
    {
        // Other methods test this tag before casting an InteractiveObject to Spout, so it must be
        // set before the object can turn up in the world's list.
        mInteractiveType = IT_Spout;
    }

    Spout::~Spout()
    {
        _deleteEmitter();
    }

    // Can be called repeatedly, as the pointer is cleared after the delete. Both the destructor
    // and a reload of the emitter property rely on that.
    void Spout::_deleteEmitter()
    {
        if (!mParticleEmitter)
            return;
        // Detach comes first, so that the scene is not left linked to a freed emitter.
        SceneLinks::detach(mParticleEmitter);
        delete mParticleEmitter;
        mParticleEmitter = nullptr;
    }

    // Gives null for an index outside the foreground sprites, -1 included. Callers use that both
    // to reject bad property values and to skip parts this spout does not have.
    Kelvane::Sprite* Spout::_spriteAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(mForegroundSprites.size()))
            return nullptr;
        return mForegroundSprites[index].sprite;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Properties

    void Spout::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        // Must come before _readSupply: that may call addParticles, which decides by mSpoutType
        // and mIsOn, and both are set here.
        _readKind(keys);
        keys.readDegrees("ExpulsionAngle", mExpulsionAngle);
        keys.readDegrees("ExpulsionAngleVariation", mExpulsionAngleVariation);
        keys.readFloat("ParticleSpeed", mParticleSpeed);
        keys.readVector("OffsetToMouth", mMouthOffset);
        keys.readFloat("OffsetVariation", mOffsetVariation);
        keys.readFloat("SprinklerWidth", mSprinklerWidth);
        _readSprinkler(keys);
        int noCutHole = 0;
        if (keys.readInt("NoCutHole", noCutHole))
            mCutHole = noCutHole == 0;
        _readSupply(keys);
        int goal = 0;
        if (keys.readInt("Goal", goal))
        {
            // A nonzero value turns the goal on, but zero does not turn it off again. The preset
            // is looked up just when the Goal key itself is present.
            if (goal != 0)
                mIsGoal = true;
            keys.readText("GoalPreset", mGoalPreset);
        }
        keys.readInt("ValveIndex", mValveIndex);
        int drain = -1;
        if (keys.readInt("DrainSprite", drain))
        {
            if (Kelvane::Sprite* sprite = _spriteAt(drain))
            {
                mDrainSpriteIndex = drain;
                sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(*this, &Spout::_particlinatorSpriteCallback));
            }
            else
            {
                Logger::printf(kLogChannel, Logger::WARN, "%s: DrainSprite %d names no sprite; left out\n",
                               getName(), drain);
            }
        }
        // Comes after OffsetToMouth has been read, because the new emitter is placed at
        // mMouthOffset.
        _readEmitter(keys);
        std::string fluids;
        if (keys.readText("AllowedFluids", fluids))
            mAllowedFluids = FluidNames::parseSet(fluids);
        if (keys.readText("BlockedFluids", fluids))
            mBlockedFluids = FluidNames::parseSet(fluids);
        _readParticlinator(keys);
    }

    // Sets the kind and the state that goes with it: a touch spout becomes interactive and waits
    // switched off for a finger, while the other kinds start on and take no touches. Without the
    // key, kind and state stay as they are.
    void Spout::_readKind(const ObjectProperties& keys)
    {
        std::string kind;
        if (!keys.readText("SpoutType", kind))
            return;
        mSpoutType = spoutTypeFromText(kind);
        const bool touch = mSpoutType == SPT_TouchSpout;
        mIsInteractive = touch;
        mIsOn = !touch;
    }

    void Spout::_readSprinkler(const ObjectProperties& keys)
    {
        int steps = mSprinklerSteps;
        bool legacy = mLegacySprinkler;
        keys.readInt("SprinklerSteps", steps);
        int legacyFlag = 0;
        if (keys.readInt("LegacySprinkler", legacyFlag))
            legacy = legacyFlag != 0;
        // The sweep divides by the step count (less one unless legacy) and wraps by the count itself.
        const int divisor = steps + (legacy ? 0 : -1);
        // A single step passes just in legacy mode, where the divisor is 1 + 0 = 1; otherwise it
        // is 1 - 1 = 0. The two settings are judged as a pair, so a refusal keeps both old values.
        if (steps < 1 || divisor < 1)
        {
            Logger::printf(kLogChannel, Logger::WARN, "%s: %d sprinkler steps (legacy %d) cannot sweep; kept %d\n",
                           getName(), steps, legacy ? 1 : 0, mSprinklerSteps);
            return;
        }
        mSprinklerSteps = steps;
        mLegacySprinkler = legacy;
        // Brings the current step inside the new count. Going from 5 steps to 3 with the sweep at
        // step 4 gives 4 % 3 = 1; left at 4, the next offset would be 4 / 2 - 0.5 = 1.5 widths,
        // far outside the sweep.
        mSprinklerStep %= mSprinklerSteps;
    }

    // Reads temperature first, since the units queued for FluidType carry it. NumberParticles is
    // looked at just when FluidType is given: -1, also the default when the key is missing, means
    // an endless supply, 1 or more is a finite amount, and other values end an endless supply.
    void Spout::_readSupply(const ObjectProperties& keys)
    {
        std::string text;
        if (keys.readText("FluidTemperature", text))
            FluidNames::readTemperatureMode(text, mTemperatureMode);
        if (keys.readText("FluidType", text))
        {
            const FluidType fluid = PondleConstants::stringToFluidType(text);
            mFluidType = fluid;
            // Mode 1 gives units the positive threshold, mode 2 the negative one, and other modes
            // 0.
            const float temperature = mTemperatureMode == 1   ? PondleConstants::TEMP_THRESHOLD
                                      : mTemperatureMode == 2 ? -PondleConstants::TEMP_THRESHOLD
                                                              : 0.0f;
            int count = -1;
            keys.readInt("NumberParticles", count);
            if (count > MOST_SUPPLY)
            {
                // Queued a unit at a time, such a supply would take gigabytes before the level starts.
                Logger::printf(kLogChannel, Logger::WARN,
                               "%s: NumberParticles %d is past the most a spout holds, %d; it holds none\n", getName(),
                               count, MOST_SUPPLY);
                // Zero rather than -1, so that an oversized number is not mistaken for an endless
                // supply.
                count = 0;
            }
            if (count == -1)
            {
                setInfiniteParticles(fluid, true, temperature);
            }
            else if (count >= 1)
            {
                addParticles(fluid, count, temperature);
            }
            else if (mInfinite)
            {
                // Without this, a reload with a count of 0 would leave the template unit of the
                // earlier endless supply pouring. A finite queue is not touched here.
                mInfinite = false;
                mQueue.clear();
            }
        }
        int threshold = 0;
        if (keys.readInt("ParticleQueueThreshold", threshold))
        {
            if (threshold < 0)
                Logger::printf(kLogChannel, Logger::WARN,
                               "%s: a queue threshold of %d would let the queue grow without end; kept %d\n",
                               getName(), threshold, mParticleQueueThreshold);
            else
                mParticleQueueThreshold = threshold;
        }
        keys.readInt("ParticlesPerSecond", mParticlesPerSecond);
    }

    // Replaces the current emitter, if there is one, with a new one loaded from the path. Without
    // the key, the existing emitter stays as it is.
    void Spout::_readEmitter(const ObjectProperties& keys)
    {
        std::string path;
        if (!keys.readText("ParticleEmitter", path))
            return;
        _deleteEmitter();
        mParticleEmitter = new Kelvane::ParticleEmitter(EMITTER_PARTICLES);
        mParticleEmitter->loadFromXML(path, Kelvane::SharedPtr<Kelvane::Callback>());
        SceneLinks::attachFirst(this, mParticleEmitter);
        mParticleEmitter->setLocalPosition2D(mMouthOffset);
        // Half a turn is the angle used when EmitterAngle is not given.
        float angle = 180.0f * Kelvane::MathConstants::DEG_TO_RAD;
        keys.readDegrees("EmitterAngle", angle);
        mParticleEmitter->setLocalAngleZ(angle);
    }

    // Pairs each listed sprite with its idle, shoot and break animation by position: the second
    // sprite takes the second word of each animation list.
    void Spout::_readParticlinator(const ObjectProperties& keys)
    {
        std::string text;
        if (!keys.readText("ParticlinatorSprites", text))
            return;
        std::vector<int> indices;
        keys.readIntList("ParticlinatorSprites", indices);
        std::vector<std::string> animations[3];
        const char* const animationKeys[] = {"IdleAnimation", "ShootAnimation", "BreakAnimation"};
        for (int k = 0; k < 3; ++k)
        {
            if (keys.readText(animationKeys[k], text))
                animations[k] = Kelvane::StringHelper::split(text, ' ');
        }
        for (size_t i = 0; i < indices.size(); ++i)
        {
            Kelvane::Sprite* sprite = _spriteAt(indices[i]);
            if (!sprite)
            {
                Logger::printf(kLogChannel, Logger::WARN, "%s: particlinator sprite %d names no sprite; left out\n",
                               getName(), indices[i]);
                continue;
            }
            ParticlinatorPiece piece;
            piece.spriteIndex = indices[i];
            std::string* names[] = {&piece.idleAnimation, &piece.shootAnimation, &piece.breakAnimation};
            // The position counts skipped sprites too, so names stay lined up. With sprites "3 99
            // 5" and no sprite 99, sprite 5 still takes the third name. A list that is too short
            // leaves the name empty.
            for (int k = 0; k < 3; ++k)
                *names[k] = i < animations[k].size() ? animations[k][i] : std::string();
            mParticlinatorPieces.push_back(piece);
            sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(*this, &Spout::_particlinatorSpriteCallback));
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Supply and links

    bool Spout::addParticles(FluidType fluid, int count, float temperature)
    {
        // A spout about to be removed refuses everything, whatever its kind.
        if (mMarkedForRemoval)
            return false;
        // A particlinator skips these checks and accepts offers even when it is off or its queue
        // is full. The other kinds must be on, below the threshold and not blocked by material; a
        // mouth that is merely flooded does not refuse.
        if (mSpoutType != SPT_Particlinator)
        {
            // The threshold is compared as an unsigned count: 0 refuses every offer.
            const bool full = mQueue.size() >= static_cast<size_t>(static_cast<unsigned>(mParticleQueueThreshold));
            if (!mIsOn || full || mMouthBlocked)
                return false;
        }
        if (mAddParticlesCallback)
        {
            // The handler receives the record by pointer and can change the count: 5 units offered
            // and cut to 2 queue just 2, and 0 refuses the offer. It runs before the queue is
            // touched, so a refusal leaves an endless supply intact.
            AddParticlesCallbackParameters record = {this, fluid, count};
            mAddParticlesCallback->invoke(&record);
            count = record.count;
            if (count == 0)
                return false;
        }
        // A finite delivery ends an endless supply. Its template unit has to go as well, or
        // accepting 3 units would leave 4 in the queue.
        if (mInfinite)
        {
            mInfinite = false;
            mQueue.clear();
        }
        for (int i = 0; i < count; ++i)
            mQueue.push_back(Unit(fluid, temperature));
        if (count >= 1)
        {
            mShootTimer = SHOOT_TIME;
            // The flag limits the sound to the first accepted delivery, however many units follow.
            if (!mParticlinatorSoundPlayed && mSpoutType == SPT_Particlinator)
            {
                mParticlinatorSoundPlayed = true;
                ObjectSounds::playOnce(PARTICLINATOR_SOUND_GROUP);
            }
        }
        return true;
    }

    // An endless supply is one template unit that update emits again and again without popping it.
    // The previous queue is dropped in either case, so passing false leaves the spout empty.
    void Spout::setInfiniteParticles(FluidType fluid, bool infinite, float temperature)
    {
        mInfinite = infinite;
        mQueue.clear();
        if (infinite)
            mQueue.push_back(Unit(fluid, temperature));
    }

    // Gives the target a range of the 0 to 99 draw made in _intakeTakes, both ends included. A
    // probability of 0.25 gives a share of 25 and a first window of 0 to 24; the next target's
    // window starts at 25. Windows and spouts are parallel lists and must be changed together.
    void Spout::addConnectedSpout(Spout* target, float probability)
    {
        const int share = static_cast<int>(probability * 100.0f);
        std::pair<int, int> window(0, share - 1);
        if (!mConnectedSpoutWindows.empty())
        {
            const int low = mConnectedSpoutWindows.back().second + 1;
            window = std::make_pair(low, low + share);
        }
        mConnectedSpoutWindows.push_back(window);
        mConnectedSpouts.push_back(target);
        // A touch spout that is fed by another loses its own supply, so that it pours what is
        // passed on to it.
        if (target->mSpoutType == SPT_TouchSpout)
        {
            target->mInfinite = false;
            target->mQueue.clear();
        }
    }

    // Links a generator and settles which fluids the two sides exclude. The blocked set is derived
    // from the generator's own allowed set, so that must happen before `configure` overwrites the
    // latter with the spout's.
    void Spout::addGenerator(Generator* generator, bool configure)
    {
        mGenerators.push_back(generator);
        if (!generator->mAllowedFluids.empty())
        {
            // What the generator takes is what the spout must not pass on, water and steam exchanged.
            mBlockedFluids.clear();
            if (generator->mAllowedFluids.count(PondleConstants::FT_Steam))
                mBlockedFluids.insert(PondleConstants::FT_Water);
            if (generator->mAllowedFluids.count(PondleConstants::FT_Water))
                mBlockedFluids.insert(PondleConstants::FT_Steam);
        }
        if (configure && !mAllowedFluids.empty())
        {
            generator->mAllowedFluids = mAllowedFluids;
            generator->mTemperatureMode = mTemperatureMode;
        }
        if (configure && !mBlockedFluids.empty())
            generator->mIgnoredFluids = mBlockedFluids;
    }

    // Compares pointers; the list does not own its generators.
    bool Spout::hasGenerator(Generator* generator) const
    {
        return std::find(mGenerators.begin(), mGenerators.end(), generator) != mGenerators.end();
    }

    bool Spout::removeGenerator(Generator* generator)
    {
        auto found = std::find(mGenerators.begin(), mGenerators.end(), generator);
        if (found == mGenerators.end())
            return false;
        mGenerators.erase(found);
        return true;
    }

    // Drops links to an object that is going away, so that _intakeTakes does not call through a
    // stale pointer.
    void Spout::notifyObjectDestroyed(InteractiveObject* object)
    {
        if (object->mInteractiveType == IT_Spout)
        {
            auto found = std::find(mConnectedSpouts.begin(), mConnectedSpouts.end(), object);
            if (found != mConnectedSpouts.end())
            {
                // The window goes first because its index is computed from `found`, which erasing
                // from the spout list invalidates. The remaining windows are not widened: if the
                // spout with 0 to 24 goes, those draws match no spout and fall through to the
                // generator.
                mConnectedSpoutWindows.erase(mConnectedSpoutWindows.begin() + (found - mConnectedSpouts.begin()));
                mConnectedSpouts.erase(found);
            }
        }
        else if (object->mInteractiveType == IT_Generator)
        {
            removeGenerator(static_cast<Generator*>(object));
        }
    }

    // The mouth offset is scaled before it is rotated, so an uneven scale acts along the spout's
    // own axes. `extra` moves the point further out along the same line, in world units.
    Vector2 Spout::getWorldMouthPosition(float extra) const
    {
        const Vector2 offset = ObjectMath::rotated(mMouthOffset * getWorldScale2D(), getWorldAngleZ());
        return getWorldPosition2D() + offset + ObjectMath::unitOrSame(offset) * extra;
    }

    // Gives -1 for another kind, a finite supply or an empty queue. _rebuildSpoutFluids calls this
    // on spouts of every kind and relies on -1 to skip those that do not count.
    int Spout::getInfiniteSpoutFluidType() const
    {
        if (mSpoutType != SPT_OpenSpout)
        {
            Logger::printf(kLogChannel, Logger::DEBUG,
                           "OPEN[ %s ]_INSTANCE( %p ) expected to be Type: %i when it's actually %i\n"
                           "\tContains %li particles to spawn\n",
                           mInfinite ? "Infinite" : "Finite", static_cast<const void*>(this), SPT_OpenSpout,
                           mSpoutType, static_cast<long>(mQueue.size()));
            return -1;
        }
        return (mInfinite && !mQueue.empty()) ? mQueue.front().first : -1;
    }

    // Unlike the open-spout version, this also reports a finite supply: the next unit in the queue
    // decides the fluid.
    int Spout::getTouchSpoutFluidType() const
    {
        if (mSpoutType != SPT_TouchSpout)
        {
            Logger::printf(kLogChannel, Logger::DEBUG,
                           "TOUCH[ %s ]_INSTANCE( %p ) expected to be Type: %i when it's actually %i\n"
                           "\tContains %li particles to spawn\n",
                           mInfinite ? "Infinite" : "Finite", static_cast<const void*>(this), SPT_TouchSpout,
                           mSpoutType, static_cast<long>(mQueue.size()));
            return -1;
        }
        return mQueue.empty() ? -1 : mQueue.front().first;
    }

    // Tells whether this spout could pour the given fluid now or later; a negative `fluid` matches
    // any unit. A touch spout counts even while off, since a finger can switch it on, whereas an
    // open one must be on now or at some later time.
    bool Spout::canStillEmit(int fluid) const
    {
        if (mSpoutType != SPT_OpenSpout && mSpoutType != SPT_TouchSpout)
            return false;
        const bool holds = std::any_of(mQueue.begin(), mQueue.end(),
                                       [fluid](const Unit& unit) { return fluid < 0 || unit.first == fluid; });
        const bool canBeOn = mSpoutType == SPT_TouchSpout || isOnNowOrLater();
        return holds && canBeOn && !_mouthSealed();
    }

    bool Spout::_mouthSealed() const
    {
        // Dirt at the mouth can be dug away, and a spout that moves may leave whatever covers it behind; any
        // other material in the cells the mouth check looks at keeps the spout blocked for good.
        ObjectWorld* world = ObjectWorld::current();
        if (!world || canMove())
            return false;
        const Vector2 mouth = getWorldMouthPosition(0.0f);
        const Vector2 cell = world->cellSize();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int material = world->materialAt(mouth + Vector2(dx * cell.x, dy * cell.y));
                // Material 0 is empty. One undiggable cell among the nine around the mouth is
                // enough to seal it.
                if (material != 0 && !world->isDiggable(material))
                    return true;
            }
        return false;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Touches

    void Spout::handleTouchDown(const Vector2&)
    {
        // The gameplay screen hands the world a finger held still as a new touch every frame, after ending the
        // one before: a touch that follows an end before the next step is the same finger, and goes on quietly.
        if (!mTouchEndPending)
            ObjectSounds::playOnce(TOUCH_DOWN_SOUND_GROUP);
        mTouchEndPending = false;
        // Takes effect at once, so the next update can already pour.
        mIsOn = true;
    }

    void Spout::handleTouchMoved(const Vector2&, const Vector2&)
    {
    }

    void Spout::handleTouchUp(const Vector2&)
    {
        // The end sound is left to the next update. A touch-down that arrives before then clears
        // the flag, and neither the end nor a new start is heard.
        mTouchEndPending = true;
        mIsOn = false;
    }

    bool Spout::handleLostTouch()
    {
        return true;
    }

    void Spout::_initFinished()
    {
    }

    // ---------------------------------------------------------------------------------------------------------
    // The step

    void Spout::update(float dt)
    {
        InteractiveObject::update(dt);
        // Still pending here means no new touch came since the last one ended, so the finger
        // really has lifted.
        if (mTouchEndPending)
        {
            mTouchEndPending = false;
            ObjectSounds::playOnce(TOUCH_UP_SOUND_GROUP);
        }
        // With timers, the current timer entry decides the state on each step and overrides
        // whatever was set before. Without them, mIsOn stays as it is.
        if (mSpoutType == SPT_OpenSpout && !mTimers.empty())
            mIsOn = mTimers[mTimerIndex].on;
        // Other kinds do not run this check, so both mouth flags keep their initial false and
        // cannot hold them up.
        if (mSpoutType == SPT_OpenSpout || mSpoutType == SPT_TouchSpout)
            _updateMouthBlocked();

        if (mIsOn && !mMouthBlocked && !mMouthFlooded)
        {
            // Carries fractions of a unit between steps, which keeps the rate independent of the
            // frame time. At 60 units per second and dt = 0.02, the first step adds 1.2, handles 1
            // and keeps 0.2. Nothing builds up while the spout is off, blocked or flooded, so
            // there is no burst when it resumes.
            mEmitAccumulator += dt * static_cast<float>(mParticlesPerSecond);
            const int due = static_cast<int>(mEmitAccumulator);
            mEmitAccumulator -= static_cast<float>(due);
            const bool emits = mSpoutType == SPT_OpenSpout || mSpoutType == SPT_TouchSpout;
            for (int handled = 0; handled < due && !mQueue.empty(); ++handled)
            {
                // Kinds that do not emit still use up their queue at the same rate. When an emit
                // fails, the unit stays at the front for a later step, but the share already taken
                // from the accumulator is not given back.
                if (emits && !_emit(mQueue.front(), dt))
                    break;
                // An endless supply keeps its template unit at the front; popping it would end the
                // flow after one particle.
                if (!mInfinite)
                    mQueue.pop_front();
            }
            if (mSpoutType == SPT_Particlinator)
                _stepParticlinator(dt);
        }
        // Runs outside the flow condition, so the valve can also turn back while the spout is off.
        _stepValve(dt);
        if (mParticleEmitter)
            mParticleEmitter->update(dt);
    }

    // Sets two separate flags. Blocked means material in the three by three cells around the
    // mouth, and also makes addParticles refuse; flooded means fluid close by, and just delays
    // emission. Without a world, both keep their last values.
    void Spout::_updateMouthBlocked()
    {
        ObjectWorld* world = ObjectWorld::current();
        if (!world)
            return;
        const bool wasBlocked = mMouthBlocked;
        mMouthBlocked = false;
        const Vector2 mouth = getWorldMouthPosition(0.0f);
        const Vector2 cell = world->cellSize();
        for (int dy = -1; dy <= 1 && !mMouthBlocked; ++dy)
        {
            for (int dx = -1; dx <= 1 && !mMouthBlocked; ++dx)
                mMouthBlocked = world->materialAt(mouth + Vector2(dx * cell.x, dy * cell.y)) != 0;
        }
        // Fluid within a kernel radius of the mouth holds the next drop back, the spout's own last drop included:
        // a particle born inside the kernels of particles it presses on is thrown out of the pool by the pressure
        // of the overlap. (Water pours through steam, which it never presses on.) Unlike material, fluid moves on,
        // so a flooded mouth only waits and the spout still counts as a source.
        mMouthFlooded = false;
        if (!mMouthBlocked && mFluidSimulation && !mQueue.empty())
        {
            // The test uses the fluid that would come out next, because its kernel size sets the
            // distance to keep clear.
            const int fluid = mQueue.front().first;
            const float reach = PondleConstants::FluidDescriptions[fluid].mSize;
            mMouthFlooded = mFluidSimulation->fluidWithin(mouth, reach, fluid);
        }
        // The fluid tables are rebuilt just when the blocked state flips, since a rebuild walks
        // every object in the level.
        if (mMouthBlocked == wasBlocked)
            return;
        if (mSpoutType == SPT_TouchSpout)
            _rebuildSpoutFluids(true);
        else if (mInfinite)
            _rebuildSpoutFluids(false);
    }

    // Needs a current world and does not check for one: _updateMouthBlocked returns before the
    // call when there is none. The table is cleared and refilled from all spouts, because another
    // spout may still supply the fluid that this one has stopped giving.
    void Spout::_rebuildSpoutFluids(bool touchSpouts)
    {
        ObjectWorld* world = ObjectWorld::current();
        bool* table = world->spoutFluids(touchSpouts);
        std::fill(table, table + PondleConstants::FT_Count, false);
        for (InteractiveObject* object : world->levelObjects())
        {
            if (object->mInteractiveType != IT_Spout)
                continue;
            const Spout* spout = static_cast<const Spout*>(object);
            const int fluid = touchSpouts ? spout->getTouchSpoutFluidType() : spout->getInfiniteSpoutFluidType();
            if (fluid >= 0 && fluid < PondleConstants::FT_Count && !spout->mMouthBlocked)
                table[fluid] = true;
        }
    }

    // Places one particle at the mouth and returns whether the simulation took it. On false, the
    // caller keeps the unit in its queue.
    bool Spout::_emit(const Unit& unit, float dt)
    {
        if (!mFluidSimulation)
            return false;
        const float theta = getWorldAngleZ();
        const Vector2 world = getWorldPosition2D();
        const Vector2 mouth = ObjectMath::rotated(mMouthOffset * getWorldScale2D(), theta);

        const float jitter = mExpulsionAngleVariation != 0.0f ? randomSpread(mExpulsionAngleVariation) : 0.0f;
        const float heading = theta + mExpulsionAngle;
        const Vector2 direction(std::cos(heading + jitter), std::sin(heading + jitter));
        // Perpendicular to the heading without the jitter, so the line along which drops are
        // spread stays steady while their directions vary.
        const Vector2 side = ObjectMath::unitOrSame(Vector2(-std::sin(heading), std::cos(heading)));

        float offset = mOffsetVariation != 0.0f ? randomSpread(mOffsetVariation) : 0.0f;
        if (mSprinklerWidth != 0.0f)
        {
            const float divisor = static_cast<float>(mSprinklerSteps + (mLegacySprinkler ? 0 : -1));
            // Sweeps across the mouth and replaces the random offset. With 5 steps and width 40,
            // the divisor is 4 and the offsets are -20, -10, 0, 10 and 20. In legacy mode the
            // divisor is 5, giving -20, -12, -4, 4 and 12, which stops short of the far edge.
            offset = mSprinklerWidth * (static_cast<float>(mSprinklerStep) / divisor - 0.5f);
            mSprinklerStep = (mSprinklerStep + 1) % mSprinklerSteps;
        }

        const Vector2 spawn = world + mouth + side * offset;
        // Earlier drops are moved out of the way before the new one is added, so that it does not
        // start inside their kernels.
        _clearMouth(spawn);
        const FluidType fluid = unit.first;
        // The second point lies one step's travel behind the spawn, which encodes the starting
        // speed: speed 200 and dt 0.02 put it 4 units back along the direction.
        FluidParticle* particle = mFluidSimulation->addParticle(
            fluid, PondleConstants::FluidDescriptions[fluid].mMass, spawn,
            spawn - direction * (mParticleSpeed * dt), unit.second);
        if (!particle)
            return false;
        // A ring of the latest particles: the head moves on before the write, so it points at the
        // newest entry. The count stops at the capacity and keeps _clearMouth away from slots that
        // are still null.
        mRecentHead = (mRecentHead + 1) % RECENT_CAPACITY;
        mRecentParticles[mRecentHead] = particle;
        mRecentCount = std::min(mRecentCount + 1, RECENT_CAPACITY);
        // Reports the middle of the mouth, without the sideways offset of this drop.
        _report(world + mouth, fluid, unit.second);
        return true;
    }

    // Pushes the spout's own recent drops away from the spawn point, each until it lies outside
    // its kernel radius. It stops early once a pass moves nothing, and after three passes in any
    // case, so a very close drop may still be inside.
    void Spout::_clearMouth(const Vector2& spawn)
    {
        for (int pass = 0; pass < 3; ++pass)
        {
            bool moved = false;
            for (int k = 0; k < mRecentCount; ++k)
            {
                // Walks back from the newest entry; adding the capacity keeps the index from going
                // negative before the remainder is taken.
                FluidParticle* recent = mRecentParticles[(mRecentHead - k + RECENT_CAPACITY) % RECENT_CAPACITY];
                const Vector2 d = spawn - recent->mPosition;
                const float distanceSquared = d.lengthSquared();
                const float reach = PondleConstants::FluidDescriptions[recent->mFluidType].mSizeSquared;
                // A drop exactly on the spawn point is skipped too: it gives no direction to push
                // in, and the inverse square root would have no usable value.
                if (distanceSquared >= reach || distanceSquared <= 0.0f)
                    continue;
                const float length = FastMath::quickSqrt(distanceSquared);
                // The push is about as long as the present distance, so each pass roughly doubles
                // it: with a radius of 10, a drop 2 away goes to 4.001, 8.003 and then 16.007. The
                // extra 0.001 makes the move slightly more than a doubling.
                const Vector2 push = d * (FastMath::fastInverseSqrt(distanceSquared) * (length + 0.001f));
                recent->mPosition -= push;
                // Shifting both positions by the same amount leaves their difference, and with it
                // the drop's motion, unchanged.
                recent->mPreviousPosition -= push;
                moved = true;
            }
            if (!moved)
                break;
        }
    }

    void Spout::_report(const Vector2& position, int fluid, float temperature)
    {
        // The local copy holds a reference, so the callback object outlives the call even if the
        // handler replaces mStateChangeCallback.
        Kelvane::SharedPtr<Kelvane::Callback> callback = mStateChangeCallback;
        if (!callback)
            return;
        SpoutStateChangeParameters record = {this, 1, position.x, position.y, fluid, temperature, mMute};
        callback->invoke(&record);
    }

    void Spout::_stepParticlinator(float dt)
    {
        // Set before the timer is reduced, so the emitter stays active through the step in which
        // the time runs out, while the sprites already go back to idle in that step.
        if (mParticleEmitter)
            mParticleEmitter->mActive = mShootTimer > 0.0f;
        if (mShootTimer > 0.0f)
            mShootTimer -= dt;
        for (const ParticlinatorPiece& piece : mParticlinatorPieces)
        {
            // Used without a null check because _readParticlinator keeps just those pieces whose
            // index named a sprite.
            Kelvane::Sprite* sprite = _spriteAt(piece.spriteIndex);
            const std::string& wanted = mShootTimer > 0.0f ? piece.shootAnimation : piece.idleAnimation;
            // Started just on a change of name; calling it on each step would restart the
            // animation before it could advance.
            if (!sprite->getCurrentAnimation() || sprite->getCurrentAnimation()->getName() != wanted)
                sprite->playAnimation(wanted);
        }
    }

    // Turns the valve sprite towards open or closed at a fixed speed. It follows mIsOn alone, so a
    // blocked spout that is switched on still shows an open valve.
    void Spout::_stepValve(float dt)
    {
        Kelvane::Sprite* valve = _spriteAt(mValveIndex);
        if (!valve)
            return;
        const float target = mIsOn ? VALVE_OPEN_ANGLE : 0.0f;
        const float angle = valve->getLocalAngleZ();
        const float step = VALVE_SPEED * dt;
        // The clamp to the target stops the last step from overshooting, which would make the
        // valve swing back and forth around it.
        const float next = angle < target ? std::min(target, angle + step) : std::max(target, angle - step);
        valve->setLocalAngleZ(next);
    }

    void Spout::draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        // Links are drawn before the spout's own sprites, so the sprites cover the ends of the
        // links.
        if (layer == DL_Back)
            _drawLinks(batch);
        InteractiveObject::draw(batch, layer, debug, lineWidth);
        if (mParticleEmitter)
            mParticleEmitter->draw(batch);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Fluid contact

    void Spout::particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                    bool& consumed)
    {
        consumed = false;
        // A spout that is off acts as a plain solid, whatever its kind.
        if (!mIsOn)
        {
            _handleCollision(simulation, particle, shapeIndex);
            return;
        }
        // Clouds pass through a spout that is on: they are neither consumed nor bounced.
        if (particle.mFluidType == PondleConstants::FT_Cloud)
            return;
        switch (mSpoutType)
        {
        case SPT_Intake:
            // A particle the intake cannot place is left unconsumed, and no collision response is
            // applied to it.
            _intakeTakes(particle, consumed);
            return;
        case SPT_Drain:
            // A drain removes the particle without a report and without passing it on.
            consumed = true;
            return;
        default:
            _handleCollision(simulation, particle, shapeIndex);
            return;
        }
    }

    // Offers the particle to a single receiver, chosen by a random draw, and sets `consumed` just
    // when that one accepts, so no fluid is lost on a refusal.
    void Spout::_intakeTakes(FluidParticle& particle, bool& consumed)
    {
        const FluidType fluid = static_cast<FluidType>(particle.mFluidType);
        const Vector2 report = getWorldPosition2D() +
                               Vector2(std::sin(getLocalAngleZ()), -std::cos(getLocalAngleZ())) * getLocalScale2D().y;
        const int draw = std::rand() % 100;
        for (size_t i = 0; i < mConnectedSpouts.size(); ++i)
        {
            const std::pair<int, int>& window = mConnectedSpoutWindows[i];
            if (draw < window.first || draw > window.second)
                continue;
            // A refusal by the chosen spout ends the attempt; the generator is not tried in its
            // place. The particle stays in the simulation and can be offered again at a later
            // contact.
            if (!mConnectedSpouts[i]->addParticles(fluid, 1, particle.mTemperature))
                return;
            _report(report, -1, 0.0f);
            consumed = true;
            // One particle is one unit of fluid: a spout that took it leaves nothing for the generator.
            return;
        }
        // Reached when the draw fell in no window, for instance when the windows cover 0 to 49 and
        // the draw is 70. Just the first generator in the list is asked.
        if (mGenerators.empty() || !mGenerators.front()->addParticles(fluid, 1, particle.mTemperature))
            return;
        _report(report, -1, 0.0f);
        consumed = true;
    }

    void Spout::_particlinatorSpriteCallback(void* params)
    {
        auto* event = static_cast<Kelvane::SpriteAnimationCallbackParameters*>(params);
        Logger::printf(kLogChannel, Logger::DEBUG, "[%d]\n", event->eventType);
        // Acts on event type 4 of the break animation and ignores the rest. The name is compared
        // with that of the first piece, so the first piece's break name stands for the whole set.
        if (event->eventType != 4 || mParticlinatorPieces.empty() || !event->animation ||
            event->animation->getName() != mParticlinatorPieces.front().breakAnimation)
            return;
        // Set before the blast, so addParticles already refuses offers made while the explosion is
        // being handled.
        mMarkedForRemoval = true;
        const Vector2 centre = getWorldMouthPosition(0.0f);
        const Vector2 size = mAABB.max - mAABB.min;
        // The longer side of the bounding box serves as the radius, so the blast reaches beyond
        // the box itself when centred within it.
        const float radius = std::max(size.x, size.y);
        _explode(centre, radius, EXPLOSION_FORCE);
        if (ObjectWorld* world = ObjectWorld::current())
            world->goExplosion(centre, radius, EXPLOSION_FORCE, true, false);
    }

    void Spout::_explode(const Vector2& centre, float radius, float force)
    {
        // The blast pushes every fluid particle within the radius straight away from its centre, strongest at
        // the centre and fading to nothing at the rim, through the force the solver applies in its next step.
        if (!mFluidSimulation || radius <= 0.0f)
            return;
        for (int type = 0; type < PondleConstants::FT_Count; ++type)
        {
            FluidParticleSet& set = mFluidSimulation->getParticlesForFluid(type);
            // The highest index is inclusive, hence `<=`; the size test keeps the loop inside the
            // array as well.
            for (int i = 0; i <= set.mHighestIndex && i < static_cast<int>(set.mParticles.size()); ++i)
            {
                FluidParticle& particle = set.at(i);
                if (!particle.mAlive || particle.mPendingDelete)
                    continue;
                const Vector2 away = particle.mPosition - centre;
                const float distance = away.length();
                // Particles at the rim or beyond get no push. One almost exactly at the centre is
                // skipped, because it has no clear direction and the division below would blow up.
                if (distance >= radius || distance <= 1e-8f)
                    continue;
                // Dividing by the distance turns `away` into a unit vector, which leaves force x
                // (1 - distance / radius) as the strength. With force 4000 and radius 50, a
                // particle 25 away gains 2000. It is added to the acceleration already there, not
                // put in its place.
                particle.mAcceleration += away * (force * (1.0f - distance / radius) / distance);
            }
        }
    }
}
