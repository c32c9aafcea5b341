/*
 * Drives wind machines of two kinds. A fan emits gusts from random places along a line across its
 * mouth; a vacuum traces its air bands step by step, feeds suction into the wind along them, and
 * swallows clouds. Swallowed particles stay in the simulation, parked far away, and are listed in
 * the vacuum's queues. A fan linked through connectFan takes them from there and releases them at
 * its own mouth. update runs all of this in order, and destroy breaks a linked pair together.
 */
#include <Pondle/Interactive/WindGenerator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::Logger;
using Kelvane::Vector2;

namespace Pondle
{
    // Caps the trace steps a vacuum runs in one update. All generators share it, and the
    // constructor lowers it on weak devices without ever raising it again.
    int MAX_FRAMES_TO_SIMULATE_PER_FRAME = 100;

    const char* const WindGenerator::VACUUM_BAND_SPRITE_FILE = "/Pondle/Sprites/vacuum_band.sprite";

    namespace
    {
        const char* const kLogChannel = "WIND";
        const char* const BAND_TEXTURE = "/Pondle/Textures/pattern_reverse_wind_zone.webp";
        const int WEAK_DEVICE_CLASS = 4;
        const int WEAK_DEVICE_TRACE_STEPS = 20;
        const int SMALL_MEMORY_CLASS = 512;
        const int HIDDEN_PERCENT = 65;
        const float TRACE_STEP = 0.0333333f;
        // The reciprocal of TRACE_STEP, turning a displacement per trace step into a velocity: 0.2
        // per step becomes about 6 per second.
        const float TRACE_RATE = 30.000029f;
        // About twice TRACE_RATE and negative, so the wind added along a trace points back towards
        // the mouth: a step of 0.2 outwards adds about 12 inwards.
        const float SUCTION_RATE = -60.000057f;
        const float TRACE_POINT_INTERVAL = 0.5f;
        // Positive but shorter than one TRACE_STEP, so a trace given this lifetime ends within the
        // same _traceStep.
        const float DYING_SOON = 0.00001f;
        const float BREEZE_TIME = 0.5f;
        const float BURST_WAIT = 4.0f;
        const size_t BURST_COUNT = 20;
        const float HAND_BACK_INTERVAL = 0.08f;
        const float HAND_BACK_SPREAD = 3.5f;
        const float HAND_BACK_TURN = 0.2f;
        const float HAND_BACK_SPEED = 8.4f;
        // Also serves as a mark: _stillSwallowed compares against it exactly, so a parked particle
        // that something moves no longer counts as swallowed.
        const Vector2 SWALLOWED_POSITION(1000.0f, 1000.0f);

        Vector2 unitDirection(float angle)
        {
            return ObjectMath::unitOrSame(Vector2(std::cos(angle), std::sin(angle)));
        }

        // The gap between the two positions is the motion the particle starts with, and equal
        // values leave it at rest. Filling the trail removes points from the old place, which
        // would otherwise stretch across the level.
        void park(FluidParticle& particle, const Vector2& position, const Vector2& previous)
        {
            particle.mPosition = position;
            particle.mPreviousPosition = previous;
            for (Vector2& trail : particle.mTrail)
                trail = previous;
        }
    }

    // The two integers and the world pointer are accepted but not used. The default spacing
    // spreads four places over a line of length 7, at 0, 2.33, 4.67 and 7.
    WindGenerator::WindGenerator(const Vector2& position, float angle, const Vector2& scale, int, int, World*)
        : InteractiveObject(position, angle, scale, false, false), mState(WGS_Working), mLineLength(7.0f),
          mLineSteps(4), mLineStepSpacing(7.0f / 3.0f), mLineIndex(0), mEmissionRate(6.0f), mEmissionTime(0.0f),
          mWindSpeed(0.2f), mTraceTimeFactor(5.0f), mWindDistance(80.0f), mBreezeTime(0.0f), mBreezePhase(1),
          mIsBreeze(0), mGeneratorType(WGT_Fan), mConnectedVacuum(nullptr), mConnectedFan(nullptr), mBandIndex(0),
          mBandRibbons{}, mSpawnSlot(0), mSpawnTime(0.0f), mBurstTime(0.0f), mSpawningClouds(false),
          mCloudsWaiting(false), mLastPosition(position), mLastAngle(angle), mCloudAttractionField(nullptr),
          mLegacy(false), mBrokenConsumes(false), mTraceActive(false), mTracePointTime(0.0f), mTraceSteps(0),
          mTraceStepsDone(0), mTraceDamping(0.0001f)
    {
        mIsOn = true;
        mInteractiveType = IT_WindGenerator;
        // Track 0 has to exist before _swallow adds its delay to it.
        mTimeline.addTrack();
        if (Kelvane::PlatformManager::getInstancePtr()->mProcessorClass <= WEAK_DEVICE_CLASS)
            MAX_FRAMES_TO_SIMULATE_PER_FRAME = WEAK_DEVICE_TRACE_STEPS;
        mBandTexture = Kelvane::TextureManager::getManager()->getTexture(BAND_TEXTURE);
        RibbonSettings band;
        band.name = "RibbonSprite";
        band.capacity = 60;
        band.texture = mBandTexture;
        band.minWidth = band.maxWidth = 2.35f;
        band.widthPeak = 0.0f;
        band.alphaPeak = 0.75f;
        band.spriteFile = VACUUM_BAND_SPRITE_FILE;
        // Taken before the properties, so the default speed whatever WindSpeed says.
        band.scrollSpeedV = mWindSpeed;
        band.fadeOutOnly = true;
        ObjectWorld* world = ObjectWorld::current();
        for (int i = 0; i < BAND_COUNT; ++i)
        {
            mBandPoints[i].reserve(100);
            // Without a world the ribbon stays null, so each later use checks for that.
            mBandRibbons[i] = world ? world->createRibbon(band) : nullptr;
            if (mBandRibbons[i])
                mBandRibbons[i]->setTextureRange(0.0f, 1.0f);
        }
    }

    // The ribbons are owned here. The partners are not, so just their links back to this generator
    // are cut, and only if they still point here.
    WindGenerator::~WindGenerator()
    {
        for (ObjectRibbon*& ribbon : mBandRibbons)
        {
            delete ribbon;
            ribbon = nullptr;
        }
        // A partner outliving this generator must not reach it again.
        if (mConnectedFan && mConnectedFan->mConnectedVacuum == this)
            mConnectedFan->mConnectedVacuum = nullptr;
        if (mConnectedVacuum && mConnectedVacuum->mConnectedFan == this)
            mConnectedVacuum->mConnectedFan = nullptr;
        mTimeline.clearActions();
    }

    // ---------------------------------------------------------------------------------------------------------
    // Properties

    bool WindGenerator::_acceptsSteps(int steps) const
    {
        // Line steps divide in a modulo, so zero is ruled out. For a vacuum the step number also
        // indexes the band arrays, which hold BAND_COUNT entries.
        return steps >= 1 && (mGeneratorType != WGT_Vacuum || steps <= BAND_COUNT);
    }

    void WindGenerator::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        std::string text;
        // Read before the step count, because _acceptsSteps depends on the type. Any text other
        // than vacuum, in any case, selects a fan.
        if (keys.readText("WindGeneratorType", text))
            mGeneratorType = Kelvane::StringHelper::toLower(text) == "vacuum" ? WGT_Vacuum : WGT_Fan;
        // A speed of 0.2 gives 6 gusts per second. Zero or less leaves the rate alone, since a
        // negative interval would keep the loop in _stepEmission from ever ending.
        if (keys.readFloat("WindSpeed", mWindSpeed) && mWindSpeed > 0.0f)
            mEmissionRate = mWindSpeed * 30.0f;
        keys.readFloat("WindDistance", mWindDistance);
        float steps = 0.0f;
        if (keys.readFloat("numStepsOnGenLine", steps))
        {
            // The fraction is cut off, so 3.7 is taken as 3.
            if (_acceptsSteps(static_cast<int>(steps)))
                mLineSteps = static_cast<int>(steps);
            else
                Logger::printf(kLogChannel, Logger::WARN, "%s: numStepsOnGenLine %g is not 1 to %s; kept %d\n",
                               getName(), steps, mGeneratorType == WGT_Vacuum ? "4 (its bands)" : "any", mLineSteps);
        }
        keys.readFloat("lengthOfGenLine", mLineLength);
        // The key's presence is enough, whatever its value. The full second already on the clock
        // makes the first gust leave on the first active update, and the rate set here replaces
        // the one from WindSpeed.
        if (keys.has("breezeOn"))
        {
            mIsBreeze = 1;
            mEmissionRate = 1.0f;
            mEmissionTime = 1.0f;
        }
        keys.readFlag("Legacy", mLegacy);
    }

    // Checks again once loading is done, because a step count accepted for a fan may be too large
    // if the type became vacuum afterwards.
    void WindGenerator::_initFinished()
    {
        if (_acceptsSteps(mLineSteps))
            return;
        Logger::printf(kLogChannel, Logger::WARN, "%s (%s): a vacuum traces %d bands, not %d\n", getName(),
                       mFilename.c_str(), BAND_COUNT, mLineSteps);
        mLineSteps = BAND_COUNT;
    }

    // Addresses are compared and nothing is read through the pointer, so this works while the
    // object is being torn down.
    void WindGenerator::notifyObjectDestroyed(InteractiveObject* object)
    {
        if (object == mConnectedFan)
            mConnectedFan = nullptr;
        if (object == mConnectedVacuum)
            mConnectedVacuum = nullptr;
        if (object == mCloudAttractionField)
            mCloudAttractionField = nullptr;
    }

    void WindGenerator::postUpdate(float)
    {
    }

    bool WindGenerator::shouldCreateNoise() const
    {
        ObjectWorld* world = ObjectWorld::current();
        ObjectWind* wind = world ? world->wind() : nullptr;
        return mState == WGS_Working && wind && wind->viewBounds().intersects(mAABB);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Per step

    void WindGenerator::update(float dt)
    {
        InteractiveObject::update(dt);
        ObjectWorld* world = ObjectWorld::current();
        ObjectWind* wind = world ? world->wind() : nullptr;
        // Runs ahead of the on/off test below, so a working vacuum that is switched off still
        // bakes its attraction field.
        if (mGeneratorType == WGT_Vacuum && mState == WGS_Working)
            _stepAttractionField(wind);
        // Runs before the idle test on track 0, so a delay that expires in this step releases its
        // clouds in this same step.
        mTimeline.execute(dt);
        // With timers present, the current entry decides on each update and overwrites any other
        // change to mIsOn.
        if (!mTimers.empty())
            mIsOn = mTimers[static_cast<size_t>(mTimerIndex)].on;
        if (mIsBreeze && mBreezePhase == 1)
        {
            mBreezeTime += dt;
            if (mBreezeTime >= BREEZE_TIME)
            {
                mBreezeTime = 0.0f;
                mBreezePhase = BREEZE_FINISHED;
            }
        }
        // While off or broken, emission, band tracing and the hand-back all stand still, and their
        // clocks do not advance.
        if (!mIsOn || mState != WGS_Working)
            return;
        const float angle = getWorldAngleZ();
        Vector2 direction = unitDirection(angle);
        // The line is centred on the generator and perpendicular to its facing. At angle 0 and
        // length 7 it starts 3.5 above the position, ends 3.5 below it, and along is (0, -1).
        const Vector2 across = Vector2(-std::sin(angle), std::cos(angle)) * (mLineLength * 0.5f);
        const Vector2 position = getWorldPosition2D();
        mLineStart = position + across;
        mLineEnd = position - across;
        const Vector2 along = ObjectMath::unitOrSame(mLineEnd - mLineStart);
        if (mGeneratorType == WGT_Vacuum)
        {
            // An empty track means the delay set by the last swallowed cloud has run out without
            // another cloud arriving.
            if (mTimeline.getActionUnitsForTrack(0) == 0)
                _releaseRecentClouds();
            for (ObjectRibbon* ribbon : mBandRibbons)
            {
                if (ribbon)
                    ribbon->update(dt);
            }
            // The trace works out the facing direction for itself, so this reversal does not
            // affect it.
            direction = -direction;
            if (wind)
                _simulateWindEndPosition(wind, along);
        }
        // Called for both kinds, but it does nothing beyond its clock unless a vacuum is linked to
        // this generator.
        _spawnCloudParticleFromFan(dt, direction);
        mEmissionTime += dt;
        if (mGeneratorType == WGT_Fan && wind)
            _stepEmission(wind, direction, along);
    }

    // Called on the vacuum. The old fan is released first, and only if it still points here, so a
    // link it has since gained to another vacuum survives. Null just unlinks.
    void WindGenerator::connectFan(WindGenerator* fan)
    {
        if (mConnectedFan && mConnectedFan->mConnectedVacuum == this)
            mConnectedFan->mConnectedVacuum = nullptr;
        mConnectedFan = fan;
        if (fan)
            fan->mConnectedVacuum = this;
    }

    void WindGenerator::calculateCloudAttractionField(ObjectWind& wind)
    {
        // Without a field the old cells must go, otherwise _stepAttractionField would keep baking
        // them.
        if (!mCloudAttractionField)
        {
            mCloudAttractionCells.clear();
            return;
        }
        const Vector2 position = getWorldPosition2D();
        mCloudAttractionField->setLocalAngleZ(getWorldAngleZ());
        mCloudAttractionField->setLocalPosition2D(position);
        // The field's shapes follow its node only in its own update, which may come after this one.
        mCloudAttractionField->updateShapes();
        wind.calculateCloudAttractionField(*mCloudAttractionField, position, mCloudAttractionCells);
    }

    void WindGenerator::_stepAttractionField(ObjectWind* wind)
    {
        const Vector2 position = getWorldPosition2D();
        const float angle = getWorldAngleZ();
        // The cells are recalculated only after a move or a turn, while the result is baked on
        // each step. The constructor stores the starting place as the last one, so a vacuum that
        // stays put needs its first field calculated by a direct call.
        if ((position != mLastPosition || angle != mLastAngle) && wind)
            calculateCloudAttractionField(*wind);
        mLastPosition = position;
        mLastAngle = angle;
        if (wind)
            wind->bakeCloudAttractionField(mCloudAttractionCells);
    }

    // Needs a positive mEmissionRate. The loop catches up after a long step: at 6 per second and
    // 0.35 on the clock, two gusts leave and about 0.017 is carried over.
    void WindGenerator::_stepEmission(ObjectWind* wind, const Vector2& direction, const Vector2& along)
    {
        const float interval = 1.0f / mEmissionRate;
        while (mEmissionTime >= interval)
        {
            mLineIndex = std::rand() % mLineSteps;
            const Vector2 p = mLineStart + along * (static_cast<float>(mLineIndex) * mLineStepSpacing);
            // The previous position lies mWindSpeed behind, which gives the gust its initial
            // motion. The result matters below: without a new gust, hiding the last one would hit
            // an earlier one.
            const bool added = wind->addWindParticle(p, p - direction * mWindSpeed, mWindDistance);
            if (mIsBreeze)
                wind->markBreeze();
            // On small devices most gusts act unseen.
            if (added && !GameSettings::currentLevelIsBonus &&
                Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass < SMALL_MEMORY_CLASS &&
                std::rand() % 100 + 1 <= HIDDEN_PERCENT)
                wind->hideLastWindParticle();
            mEmissionTime -= interval;
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // The vacuum's band trace

    void WindGenerator::_setupSimulatedParticle(const Vector2& start, const Vector2& direction)
    {
        // Assigning a fresh value first clears distance, lifetime and forces left by the previous
        // band.
        WindTraceParticle& p = mTraceParticle;
        p = WindTraceParticle();
        p.position = start;
        p.previousPosition = start - direction * mWindSpeed;
        p.maxDistance = mWindDistance;
        p.alive = true;
    }

    // Traces one band at a time and spreads the work over several updates, keeping its progress in
    // the mTrace members. When a band is done, the next call starts the following one in turn.
    void WindGenerator::_simulateWindEndPosition(ObjectWind* wind, const Vector2& along)
    {
        if (!mTraceActive)
        {
            mLineIndex = (mLineIndex + 1) % mLineSteps;
            mBandIndex = mLineIndex;
            const Vector2 start = mLineStart + along * (static_cast<float>(mBandIndex) * mLineStepSpacing);
            _setupSimulatedParticle(start, unitDirection(getWorldAngleZ()));
            // The ribbon is handed its points in _finishTrace, so clearing this list does not give
            // it a half-built path meanwhile.
            mBandPoints[mBandIndex].clear();
            mBandPoints[mBandIndex].push_back(start);
            // An upper limit in case the trace never covers its distance: the defaults give 80 * 5
            // * 30 = 12000 steps, or 120 updates at 100 steps each. With no forces, 0.2 per step
            // covers 80 in just over 400 steps.
            mTraceSteps = static_cast<int>(mWindDistance * mTraceTimeFactor * 30.0f);
            mTraceStepsDone = 0;
            mTracePointTime = 0.0f;
            mTraceActive = true;
        }
        for (int count = 0; mTraceStepsDone < mTraceSteps && count < MAX_FRAMES_TO_SIMULATE_PER_FRAME; ++count)
        {
            if (!_traceStep(wind))
                break;
        }
        // A trace ends either because its particle died or because the step budget is used up;
        // both hand over the points gathered so far.
        if (!mTraceParticle.alive || (mTraceActive && mTraceStepsDone >= mTraceSteps))
            _finishTrace();
    }

    // Returns false when the particle has died, which stops the loop in _simulateWindEndPosition.
    // Otherwise it moves the particle one fixed step, independent of the frame time.
    bool WindGenerator::_traceStep(ObjectWind* wind)
    {
        WindTraceParticle& p = mTraceParticle;
        ++mTraceStepsDone;
        if (p.distance >= p.maxDistance)
        {
            // The short lifetime sends the end through the same countdown below that any other
            // dying trace takes.
            p.lifetime = DYING_SOON;
            p.finished = true;
        }
        wind->resolveTraceParticle(p);
        p.distance += FastMath::quickSqrt((p.position - p.previousPosition).lengthSquared());
        // A lifetime of zero or less on entry means no countdown is running.
        if (p.lifetime > 0.0f)
        {
            p.lifetime -= TRACE_STEP;
            if (p.lifetime <= 0.0f)
            {
                p.alive = false;
                // The last position reached closes the band, since regular points are added only
                // now and then.
                mBandPoints[mBandIndex].push_back(p.previousPosition);
                mTraceActive = false;
                return false;
            }
        }
        const Vector2 old = p.position;
        // Verlet integration: the last displacement carries on, slightly damped, and acceleration
        // adds its share times the step squared. A displacement of 0.2 without forces becomes
        // 0.19998.
        const Vector2 next = p.position + (p.position - p.previousPosition) * (1.0f - mTraceDamping) +
                             p.acceleration * (p.sizeFactor * TRACE_STEP * TRACE_STEP);
        p.previousPosition = old;
        p.position = next;
        p.velocity = (next - old) * TRACE_RATE;
        // Forces count for one step, so whatever acts on the trace has to be applied again in the
        // next.
        p.acceleration = Vector2::Zero;
        wind->addWindVelocityAtPosition(next, (next - old) * SUCTION_RATE, true);
        // Adds a point about every 16 steps, roughly 3.2 units apart at the default speed, which
        // keeps the ribbon's path short.
        if (mTracePointTime > TRACE_POINT_INTERVAL)
        {
            mBandPoints[mBandIndex].push_back(next);
            mTracePointTime = 0.0f;
        }
        mTracePointTime += TRACE_STEP;
        return true;
    }

    void WindGenerator::_finishTrace()
    {
        // Clearing this lets the next update start on the next band, also when the step budget ran
        // out while the particle was alive.
        mTraceActive = false;
        if (ObjectRibbon* ribbon = mBandRibbons[mBandIndex])
            ribbon->setPoints(mBandPoints[mBandIndex]);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Fluid contact and swallowing

    void WindGenerator::particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                            bool& consumed)
    {
        consumed = false;
        // Once broken by destroy, the generator takes any fluid that touches a shape other than
        // the first, and lets the first shape pass everything.
        if (mState != WGS_Working)
        {
            consumed = mBrokenConsumes && shapeIndex != 0;
            return;
        }
        if (shapeIndex != 0)
            return;
        const bool vacuum = mGeneratorType == WGT_Vacuum;
        // Steam bounces, water is consumed, and acid breaks the machine unless it is a legacy one,
        // where it bounces. Clouds and their water concern a vacuum alone. They are not reported
        // as consumed, because the particle lives on in the queues.
        switch (particle.mFluidType)
        {
        case PondleConstants::FT_Steam:
            _handleCollision(simulation, particle, shapeIndex);
            break;
        case PondleConstants::FT_Water:
            consumed = true;
            break;
        case PondleConstants::FT_AcidWater:
            if (mLegacy)
            {
                _handleCollision(simulation, particle, shapeIndex);
                break;
            }
            consumed = true;
            destroy();
            break;
        case PondleConstants::FT_CloudWater:
        case PondleConstants::FT_Cloud:
            // The pending flag is set by _swallow, so a particle reported twice is queued once.
            if (vacuum && !particle.mPendingDelete && !particle.mKilledByAcid)
                _swallow(particle);
            break;
        default:
            break;
        }
    }

    void WindGenerator::_swallow(FluidParticle& particle)
    {
        // Has to be saved before park overwrites the position; the search and the pull below both
        // work around this point.
        const Vector2 contact = particle.mPosition;
        // Parked out of the level and frozen: the solver and the world pass over it until it is handed back.
        particle.mPendingDelete = true;
        park(particle, SWALLOWED_POSITION, SWALLOWED_POSITION);
        // Type and slot are stored beside the pointer so that a later check can tell whether the
        // same particle is still there.
        const Swallowed entry = {&particle, particle.mFluidType, particle.mId};
        if (particle.mFluidType == PondleConstants::FT_CloudWater)
        {
            // Cloud water returns here, so when _swallowCloudWaterNear calls back into this method
            // the recursion stops after one level.
            mSwallowedCloudVudad.push_back(entry);
            return;
        }
        particle.mVacuumed = true;
        mSwallowedClouds.push_back(entry);
        mRecentlySwallowedClouds.push_back(entry);
        // Each new cloud restarts the delay, so recent clouds are released together once the
        // vacuum has been idle long enough. The default factor of 5 gives 0.45, and factors below
        // 2 are raised to 0.18.
        mTimeline.clearActions();
        mTimeline.addActionToTrack(0, new Kelvane::Action_Delay(std::max(mTraceTimeFactor * 0.09f, 0.18f)));
        ObjectWorld* world = ObjectWorld::current();
        if (world && world->cloudHoldsWater(particle))
        {
            _swallowCloudWaterNear(contact);
            world->pullCloudWater(particle, contact, static_cast<float>(PondleConstants::CLOUD_VUDAD_MAGNET_TOUCH_RADIUS));
        }
    }

    void WindGenerator::_swallowCloudWaterNear(const Vector2& contact)
    {
        ObjectWorld* world = ObjectWorld::current();
        FluidSimulation* simulation = world ? world->fluidSimulation() : nullptr;
        if (!simulation)
            return;
        // The cell where the cloud touched the mouth, not its parking point.
        const std::vector<FluidParticle*> cell =
            simulation->getParticleListForFluidCell(simulation->getGrid().getCellForPos(contact));
        for (FluidParticle* water : cell)
        {
            if (water->mAlive && water->mFluidType == PondleConstants::FT_CloudWater && !water->mPendingDelete &&
                !water->mKilledByAcid)
                _swallow(*water);
        }
    }

    void WindGenerator::_releaseRecentClouds()
    {
        // Handed back or not, a cloud keeps its exemption until the vacuum is idle; a slot now holding
        // another particle (which starts without the exemption) is left alone.
        for (const Swallowed& entry : mRecentlySwallowedClouds)
        {
            FluidParticle& p = *entry.particle;
            if (p.mAlive && p.mVacuumed && p.mFluidType == entry.fluidType && p.mId == entry.slot)
                p.mVacuumed = false;
        }
        mRecentlySwallowedClouds.clear();
    }

    // The exact comparison works because park stores this very constant. Failing any test means
    // the particle has been freed, reused, moved or handed back, and its entry is stale.
    bool WindGenerator::_stillSwallowed(const Swallowed& entry)
    {
        const FluidParticle& p = *entry.particle;
        return p.mAlive && p.mPendingDelete && p.mFluidType == entry.fluidType && p.mId == entry.slot &&
               p.mPosition == SWALLOWED_POSITION;
    }

    // Stale entries are filtered from the result but stay in the queue; the fan drops them when
    // they reach the front.
    std::vector<FluidParticle*> WindGenerator::_valid(const std::deque<Swallowed>& list)
    {
        std::vector<FluidParticle*> out;
        for (const Swallowed& entry : list)
        {
            if (_stillSwallowed(entry))
                out.push_back(entry.particle);
        }
        return out;
    }

    std::vector<FluidParticle*> WindGenerator::swallowedClouds()
    {
        return _valid(mSwallowedClouds);
    }

    std::vector<FluidParticle*> WindGenerator::swallowedCloudWater()
    {
        return _valid(mSwallowedCloudVudad);
    }

    // A negative fluid asks about any kind. With water but no cloud swallowed the answer is false
    // for all kinds.
    bool WindGenerator::willHandBack(int fluid) const
    {
        if (!mConnectedFan || mConnectedFan->mState != WGS_Working || !mConnectedFan->isOnNowOrLater())
            return false;
        // The fan hands cloud water back only beside a cloud.
        const bool clouds = std::any_of(mSwallowedClouds.begin(), mSwallowedClouds.end(), _stillSwallowed);
        const bool water = std::any_of(mSwallowedCloudVudad.begin(), mSwallowedCloudVudad.end(), _stillSwallowed);
        if (fluid == PondleConstants::FT_CloudWater)
            return clouds && water;
        return clouds && (fluid < 0 || fluid == PondleConstants::FT_Cloud);
    }

    // ---------------------------------------------------------------------------------------------------------
    // The fan's hand-back of what its vacuum swallowed

    void WindGenerator::_handBack(std::deque<Swallowed>& from, const Vector2& position, const Vector2& motion)
    {
        // Entries whose particle the level took meanwhile are dropped untouched.
        while (!from.empty() && !_stillSwallowed(from.front()))
            from.pop_front();
        if (from.empty())
            return;
        FluidParticle& particle = *from.front().particle;
        // Only the queue entry goes; the particle belongs to the simulation, so the reference
        // stays valid.
        from.pop_front();
        // The particle gets its place and motion before the flag below is cleared, so it never
        // rejoins the level at the parking point.
        park(particle, position, position - motion);
        particle.mPendingDelete = false;
        particle.mAcceleration = Vector2::Zero;
    }

    // Runs on the fan and empties the queues of its linked vacuum. Clouds are held back until a
    // burst starts, and then leave in volleys of up to three.
    void WindGenerator::_spawnCloudParticleFromFan(float dt, const Vector2& direction)
    {
        mSpawnTime += dt;
        if (!mConnectedVacuum)
            return;
        WindGenerator& vacuum = *mConnectedVacuum;
        while (!vacuum.mSwallowedClouds.empty() && !_stillSwallowed(vacuum.mSwallowedClouds.front()))
            vacuum.mSwallowedClouds.pop_front();
        if (vacuum.mSwallowedClouds.empty())
        {
            // A burst ends only when the queue runs dry; the next cloud has to meet the start
            // conditions again.
            mSpawningClouds = false;
            mCloudsWaiting = false;
            return;
        }
        const size_t count = vacuum.mSwallowedClouds.size();
        if (count <= BURST_COUNT)
            mBurstTime += dt;
        mCloudsWaiting = true;
        // A burst starts at once with more than 20 clouds queued, or after more than 4 seconds of
        // waiting with fewer. Once started it continues even when the count falls below 20.
        if (count > BURST_COUNT || mBurstTime > BURST_WAIT)
        {
            mSpawningClouds = true;
            mBurstTime = 0.0f;
        }
        // With steps of 0.033 the interval of 0.08 is passed on the third step, so a volley leaves
        // every three steps.
        if (!mSpawningClouds || mSpawnTime < HAND_BACK_INTERVAL)
            return;
        const Vector2 side(-direction.y, direction.x);
        const Vector2 position = getWorldPosition2D();
        // The outer two places lie one unit ahead and 3.5 to either side, the middle one at the
        // fan itself. Each place has the turn of the same index below.
        const Vector2 points[3] = {position + direction + side * HAND_BACK_SPREAD, position,
                                   position + direction - side * HAND_BACK_SPREAD};
        const float turns[3] = {-HAND_BACK_TURN, 0.0f, HAND_BACK_TURN};
        for (int n = 0; n < 3 && !vacuum.mSwallowedClouds.empty(); ++n)
        {
            // Motion is a displacement for one step, hence the factor dt: at 0.033 it is about
            // 0.28.
            const Vector2 motion = ObjectMath::rotated(direction, turns[mSpawnSlot]) * (dt * HAND_BACK_SPEED);
            _handBack(vacuum.mSwallowedClouds, points[mSpawnSlot], motion);
            // At most one cloud water leaves with each cloud, from the same point and with the
            // same motion, so both stay together.
            _handBack(vacuum.mSwallowedCloudVudad, points[mSpawnSlot], motion);
            // The slot is kept between calls, so a volley cut short is continued at the next
            // place.
            mSpawnSlot = (mSpawnSlot + 1) % 3;
        }
        mSpawnTime = 0.0f;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Breaking and drawing

    void WindGenerator::destroy()
    {
        // Set before anything else because linked partners call destroy on each other: the state
        // check in the loop below then stops the call from coming back. The callback also sees the
        // broken state already in place.
        mState = WGS_Broken;
        mBrokenConsumes = true;
        if (!mForegroundSprites.empty())
            mForegroundSprites[0].sprite->playAnimation("BROKEN");
        if (!mBackgroundSprites.empty())
            mBackgroundSprites[0].sprite->playAnimation("BROKEN");
        Kelvane::SharedPtr<Kelvane::Callback> callback = mStateChangedCallback;
        if (callback)
        {
            WindGeneratorStateChangeParameters record = {this, mState};
            callback->invoke(&record);
        }
        for (WindGenerator* partner : {mConnectedFan, mConnectedVacuum})
        {
            if (partner && partner->mState != WGS_Broken)
                partner->destroy();
        }
    }

    void WindGenerator::drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        InteractiveObject::drawBackground(batch, layer, debug, lineWidth);
        if (mGeneratorType != WGT_Vacuum || mState != WGS_Working)
            return;
        // Band lengths are compared so that a shorter ribbon shows a matching part of the texture
        // and the pattern keeps one scale. With lengths 80 and 40 the shares are 1 and 0.5; if no
        // ribbon has a length yet, each uses the whole texture.
        float longest = 0.0f;
        for (ObjectRibbon* ribbon : mBandRibbons)
        {
            if (ribbon)
                longest = std::max(longest, ribbon->pathLength());
        }
        for (ObjectRibbon* ribbon : mBandRibbons)
        {
            if (!ribbon)
                continue;
            const float share = longest > 0.0f ? ribbon->pathLength() / longest : 1.0f;
            ribbon->draw(batch, Kelvane::Rect(0.0f, 0.0f, 1.0f, share));
        }
    }
}
