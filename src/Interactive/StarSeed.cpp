/*
 * Runs a seed that swallows fluid particles until it holds enough to count as full, and dies if it
 * takes a fluid it should not. Properties are read first, then _initFinished checks the sprites
 * and sets the starting pictures. After that, collisions arrive through particleHasCollided while
 * update moves the clocks, the state and the placement. Both sides share mState and mAbsorbTimer:
 * the timer spaces out the swallows, measures digestion and paces the sponge's store. Results
 * leave through two callbacks, one for state changes and one for the goal.
 */
#include <Pondle/Interactive/StarSeed.h>

#include <cstdlib>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/FluidNames.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::Logger;
using Kelvane::Vector2;
using PondleConstants::FluidType;

namespace Pondle
{
    namespace
    {
        const char* const kLogChannel = "STARSEED";
        const char* const BOB_CURVE = "/Pondle/Curves/test_curve_1.xml";
        const char* const SCALE_CURVE = "/Pondle/Curves/StarScaleCurve.xml";
        const char* const DEFAULT_FILL_TEXTURE = "/Pondle/Textures/pondle_star_fill.webp";
        const float CLOUD_MAGNET_RADIUS = 200.0f;
        // Both digestion times are compared with mAbsorbTimer, which a swallow sets back to zero,
        // so they run from the last unit taken.
        const float BABY_DIGEST_TIME = 0.175f;
        const float MEGA_DIGEST_TIME = 0.75f;
        // The highest face index, so the one test against it in _descriptionUsable covers FACE_B
        // as well.
        const int FACE_A = 5;
        const int FACE_B = 4;
        const int EVENT_ABSORBED = 0;
        const int EVENT_TELEPORT = 3;

        Kelvane::SharedPtr<Kelvane::Texture> texture(const std::string& path)
        {
            return Kelvane::TextureManager::getManager()->getTexture(path);
        }
    }

    // The fill and overlay indices start at -1 and stay there until a GnomeType is read, which
    // _initFinished treats as unusable. Temperature mode 3 falls to the default case of
    // _passesTemperature, so a seed without a FluidTemperature key takes fluid of any temperature.
    StarSeed::StarSeed(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false), mState(SS_Collecting), mStarType(STT_Ordinary),
          mGnomeType(GT_Water), mCutRadius(static_cast<float>(PondleConstants::STAR_SEED_CUT_RADIUS)),
          mNumParticlesToHatch(PondleConstants::NUMBER_VUDAD_PARTICLES_FOR_SEED_HATCH), mNumAbsorbed(0),
          mAbsorbTimer(0.0f), mSpin(0.0f), mColor(Kelvane::Color::White), mBobPhase(0.0f), mFillBaseScale(Vector2::One),
          mAllowedFluid(PondleConstants::FT_Water), mIgnoredFluid(PondleConstants::FT_CloudWater),
          mBlastPower(2000.0f), mBlastRadius(7.5f), mVisible(true), mFillDirection(0), mFillQuad(), mFillScroll(0.0f),
          mFillOffset(0.0f), mTeleportID(0), mTeleportWaitTime(4.0f), mTeleportTimer(0.0f), mWaypointIndex(0),
          mLastCutRadius(0.0f), mVortexSpriteIndex(-1), mVortexBaseScale(Vector2::One), mTeleportMoveTime(0.0f),
          mTeleportMoveEase(ME_None), mCutsRock(false), mMoveReported(false), mIsSponge(false), mSpongeCount(0),
          mSpongeClean(true), mTemperatureMode(3), mFillSpriteIndex(-1), mOverlaySpriteIndex(-1),
          mTrackingFinger(false), mCollecting(false), mReactionArmed(true), mFaceSpriteA(nullptr),
          mFaceSpriteB(nullptr), mLooking(false), mMood(4), mDecorative(false), mBobPhaseOffset(0.0f)
    {
        mInteractiveType = IT_Star;
        for (int track = 0; track < 3; ++track)
            mTimeline.addTrack();
        Kelvane::CurveManager* curves = Kelvane::CurveManager::getManager();
        // update adds to mBobPhase without wrapping it, so the bob curve has to repeat past its
        // end. The callback sets that for a curve that arrives later, the test below for one that
        // is already here.
        curves->getCurve(&mBobCurve, BOB_CURVE, Kelvane::CreateMemberCallbackPtr(*this, &StarSeed::_curveLoadCallback));
        curves->getCurve(&mScaleCurve, SCALE_CURVE, Kelvane::SharedPtr<Kelvane::Callback>());
        // A curve that was cached arrives without its callback.
        if (mBobCurve)
            mBobCurve->setPostLoop(Kelvane::CLT_Cycle);
        mFillTexture = texture(DEFAULT_FILL_TEXTURE);
        // The order of the draws is part of the level's random sequence.
        mBobPhase = static_cast<float>(std::rand() % 10001) * 0.0001f;
        // The draw gives 0 to 10000, so the spin lies between 0.01 and 0.015: a draw of 4000 gives
        // 0.002 + 0.01 = 0.012. The next draw picks its sign, so a seed turns either way but never
        // stands still from the start.
        mSpin = static_cast<float>(std::rand() % 10001) * 5e-7f + 0.01f;
        if (std::rand() % 2 == 0)
            mSpin = -mSpin;
    }

    StarSeed::~StarSeed()
    {
        // Actions point at the face sprites, which the base deletes.
        mTimeline.clearActions();
    }

    // `params` must point at the curve manager's own loaded record, as the cast is unchecked. A
    // record without a curve is ignored.
    void StarSeed::_curveLoadCallback(void* params)
    {
        auto* loaded = static_cast<Kelvane::CurveManager::CurveLoadedCallbackParameters*>(params);
        if (loaded->mCurve)
            loaded->mCurve->setPostLoop(Kelvane::CLT_Cycle);
    }

    // Case does not matter, and text that matches no name quietly gives an ordinary seed.
    int StarSeed::strToStarType(const std::string& text)
    {
        const std::string lower = Kelvane::StringHelper::toLower(text);
        if (lower == "mega")
            return STT_Mega;
        if (lower == "baby")
            return STT_Baby;
        if (lower == "teleport")
            return STT_Teleport;
        return STT_Ordinary;
    }

    // Unknown text gives GT_Water, and that includes "sludge", which setProperties looks for
    // separately to pick the sprites.
    int StarSeed::strToGnomeType(const std::string& text)
    {
        const std::string lower = Kelvane::StringHelper::toLower(text);
        if (lower == "steam")
            return GT_Steam;
        if (lower == "tarbo")
            return GT_Tarbo;
        return GT_Water;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Properties

    void StarSeed::setProperties(const Kelvane::PropertyList& properties)
    {
        // Keys that are absent leave the member as it was, so the constructor's values serve as
        // defaults.
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        std::string text;
        if (keys.readText("AllowedFluid", text))
            mAllowedFluid = PondleConstants::stringToFluidType(text);
        if (keys.readText("FluidTemperature", text))
            FluidNames::readTemperatureMode(text, mTemperatureMode);
        if (keys.readText("IgnoreFluid", text))
            mIgnoredFluid = PondleConstants::stringToFluidType(text);
        if (keys.readText("StarType", text))
            mStarType = strToStarType(text);
        keys.readFloat("CutRadius", mCutRadius);
        keys.readInt("NumParticlesToHatch", mNumParticlesToHatch);
        if (keys.readText("FillTexture", text))
            mFillTexture = texture(text);
        // A seed needs this key: here the fill and overlay get their sprite indices, 2 and 3, or 4
        // and 5 for the exact text "sludge". "Sludge" with a capital gets 2 and 3.
        if (keys.readText("GnomeType", text))
        {
            mGnomeType = strToGnomeType(text);
            // "sludge" seeds stack their fill and overlay above the faces; the test is case-sensitive.
            const bool sludge = text == "sludge";
            mFillSpriteIndex = sludge ? 4 : 2;
            mOverlaySpriteIndex = sludge ? 5 : 3;
        }
        // Any other text keeps the direction the seed already has. _initFinished turns the
        // direction into the sign of the fill's offset.
        if (keys.readText("FillDirection", text))
        {
            const std::string direction = Kelvane::StringHelper::toLower(text);
            if (direction == "down")
                mFillDirection = 1;
            else if (direction == "up")
                mFillDirection = 0;
        }
        keys.readFloat("BlastRadius", mBlastRadius);
        keys.readFloat("BlastPower", mBlastPower);
        keys.readInt("TeleportID", mTeleportID);
        keys.readFloat("TeleportWaitTime", mTeleportWaitTime);
        int vortex = -1;
        // The index is kept only if a sprite answers to it at this moment, so the sprites must
        // exist before the properties are read. Otherwise mVortexSpriteIndex stays as it was.
        if (keys.readInt("VortexSpriteIndex", vortex))
        {
            if (Kelvane::Sprite* sprite = _sprite(vortex))
            {
                mVortexSpriteIndex = vortex;
                mVortexBaseScale = sprite->getWorldScale2D();
            }
            else
            {
                Logger::printf(kLogChannel, Logger::WARN, "%s: VortexSpriteIndex %d names no sprite; no vortex\n",
                               getName(), vortex);
            }
        }
        keys.readFlag("IsSponge", mIsSponge);
        keys.readFloat("TeleportMoveTime", mTeleportMoveTime);
        keys.readFlag("CutsRock", mCutsRock);
        if (keys.readText("TeleportMoveEase", text))
            mTeleportMoveEase = strToMoveEase(text);
        // Must follow the reads of the seed's own wait time, move time, ease and CutsRock, since
        // each waypoint starts as a copy of them.
        _readTeleportWaypoints(keys);
    }

    void StarSeed::_readTeleportWaypoints(const ObjectProperties& keys)
    {
        // Waypoints after the start position: TeleportPosN, each with optional TeleportWaitTimeN,
        // TeleportMoveTimeN, TeleportMoveEaseN and CutsRockN; the seed's own values stand in for missing ones.
        Vector2 position;
        // Numbering starts at 0 and the first gap ends the list: with TeleportPos0 and
        // TeleportPos2 but no TeleportPos1, only the first is read.
        for (int n = 0; keys.readVector(ObjectProperties::numbered("TeleportPos", n), position); ++n)
        {
            TeleportWaypoint point = {position, mTeleportWaitTime, mTeleportMoveTime, mTeleportMoveEase, mCutsRock};
            keys.readFloat(ObjectProperties::numbered("TeleportWaitTime", n), point.waitTime);
            keys.readFloat(ObjectProperties::numbered("TeleportMoveTime", n), point.moveTime);
            std::string ease;
            if (keys.readText(ObjectProperties::numbered("TeleportMoveEase", n), ease))
                point.moveEase = strToMoveEase(ease);
            keys.readFlag(ObjectProperties::numbered("CutsRock", n), point.cutsRock);
            mWaypoints.push_back(point);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Loading

    bool StarSeed::_descriptionUsable() const
    {
        // Six sprites are the least that pass, as index 5 must exist. _initFinished relies on this
        // test when it uses the fill and face sprites without checking them for null.
        const int count = static_cast<int>(mForegroundSprites.size());
        return mFillSpriteIndex >= 0 && mFillSpriteIndex < count && mOverlaySpriteIndex < count && count > FACE_A;
    }

    void StarSeed::_initFinished()
    {
        if (!_descriptionUsable())
        {
            // Without its fill and faces the seed can neither show nor count what it holds.
            Logger::printf(kLogChannel, Logger::ERROR,
                           "%s (%s): needs GnomeType and sprites up to 5 (has %d); the seed is left out\n", getName(),
                           mFilename.c_str(), static_cast<int>(mForegroundSprites.size()));
            // Asleep makes particleHasCollided ignore the seed and update keep it hidden for as
            // long as it is still around before removal.
            mState = SS_Asleep;
            mVisible = false;
            mMarkedForRemoval = true;
            return;
        }
        mFaceSpriteA = _sprite(FACE_A);
        mFaceSpriteB = _sprite(FACE_B);
        Kelvane::Sprite* fill = _sprite(mFillSpriteIndex);
        fill->playAnimation("EMPTY");
        mFaceSpriteA->playAnimation("Idle");
        mFaceSpriteB->playAnimation("Idle");
        mFaceBasePositionA = mFaceSpriteA->getLocalPosition2D();
        mFaceBasePositionB = mFaceSpriteB->getLocalPosition2D();
        mFillBaseScale = fill->getLocalScale2D();
        mFillBasePosition = fill->getLocalPosition2D();
        mFillOffset = mFillDirection == 1 ? 0.85f : -0.85f;
        if (mStarType == STT_Teleport)
        {
            TeleportWaypoint start = {getWorldPosition2D(), mTeleportWaitTime, mTeleportMoveTime, mTeleportMoveEase,
                                      mCutsRock};
            // The start goes in front, so index 0, where mWaypointIndex begins, is the place the
            // seed stands on. With two TeleportPos keys the list holds three points and
            // TeleportPos0 becomes index 1.
            mWaypoints.insert(mWaypoints.begin(), start);
            mTeleportTimer += mTeleportWaitTime;
            mLastPosition = getWorldPosition2D();
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Absorption

    float StarSeed::_absorbPeriod() const
    {
        return mStarType == STT_Mega ? PondleConstants::MEGASEED_ABSORB_PERIOD : PondleConstants::SEED_ABSORB_PERIOD;
    }

    bool StarSeed::_passesTemperature(const FluidParticle& particle) const
    {
        // Mode 0 wants a temperature of exactly zero, 1 above zero and 2 below it; any other mode
        // accepts everything.
        switch (mTemperatureMode)
        {
        case 0:
            return particle.mTemperature == 0.0f;
        case 1:
            return particle.mTemperature > 0.0f;
        case 2:
            return particle.mTemperature < 0.0f;
        default:
            return true;
        }
    }

    void StarSeed::particleHasCollided(FluidParticle& particle, bool& consumed)
    {
        consumed = false;
        if (mState == SS_Asleep || mState == SS_Full || mState == SS_Dead)
            return;
        // The timer must be past the period, not just equal to it, and it starts at zero, so a new
        // seed also waits one period before its first swallow. Meanwhile a sponge may still store
        // units, while other seeds leave the particle alone.
        if (mAbsorbTimer <= _absorbPeriod())
        {
            if (mIsSponge)
                _spongeCoolDown(particle, consumed);
            return;
        }
        _absorb(particle, consumed);
    }

    bool StarSeed::_spongeCoolDown(FluidParticle& particle, bool& consumed)
    {
        if (particle.mFluidType == mAllowedFluid)
        {
            // Stored and absorbed units together are held against the hatch count: with 10 needed
            // and 6 absorbed, the store takes units until it holds 4.
            if (mSpongeCount + mNumAbsorbed < mNumParticlesToHatch)
            {
                ++mSpongeCount;
                consumed = true;
            }
        }
        else if (particle.mFluidType != mIgnoredFluid && mSpongeClean)
        {
            // Death is put off until _stepSponge sees the flag after the period has run out. With
            // the flag down, no further foreign particle is swallowed.
            mSpongeClean = false;
            consumed = true;
        }
        return consumed;
    }

    void StarSeed::_absorb(FluidParticle& particle, bool& consumed)
    {
        const bool collecting = mState == SS_Collecting;
        const bool warmEnough = _passesTemperature(particle);
        // The right fluid at the wrong temperature counts as foreign: in mode 1 a particle of the
        // allowed fluid at temperature 0 reaches the last branch and kills the seed, unless its
        // type is also the ignored one. That branch applies while the seed digests too.
        const bool allowed = particle.mFluidType == mAllowedFluid && warmEnough;
        const bool cloud = particle.mFluidType == PondleConstants::FT_Cloud && warmEnough;
        if (allowed && collecting)
        {
            ++mNumAbsorbed;
            mAbsorbTimer = 0.0f;
            consumed = true;
            // The unit that completes the count is not reported here, as _becomeFull reports
            // SS_Full for it. With 5 needed, units 1 to 4 send EVENT_ABSORBED.
            if (mNumAbsorbed < mNumParticlesToHatch)
                _reportState(EVENT_ABSORBED);
        }
        else if (cloud && collecting)
        {
            ObjectWorld* world = ObjectWorld::current();
            // A cloud without water changes nothing: it is not consumed and the timer keeps
            // running, so the next particle can be taken at once.
            if (!world || !world->cloudHoldsWater(particle))
                return;
            // For a seed that wants acid water, a cloud holding water is deadly, and here the
            // cloud particle itself is consumed.
            if (mAllowedFluid == PondleConstants::FT_AcidWater)
            {
                consumed = true;
                _die();
            }
            else
            {
                // The seed drinks from the cloud; the cloud itself stays.
                ++mNumAbsorbed;
                mAbsorbTimer = 0.0f;
                world->pullCloudWater(particle, particle.mPosition, CLOUD_MAGNET_RADIUS);
                world->consumeCloudWater(particle);
                if (mNumAbsorbed < mNumParticlesToHatch)
                    _reportState(EVENT_ABSORBED);
            }
        }
        else if (particle.mFluidType == mIgnoredFluid)
        {
            return;
        }
        else if (allowed || cloud)
        {
            // The right fluid while the seed digests: it waits.
            return;
        }
        else
        {
            consumed = true;
            _die();
        }
        if (mNumAbsorbed >= 1)
        {
            mNearbyParticles.erase(&particle);
            mMood = 4;
            _startCollectingReaction();
        }
        // A drink from a cloud leaves `consumed` false, so a mega or baby seed goes on collecting
        // after it, whereas a swallowed particle sends it into digestion.
        if (mNumAbsorbed >= mNumParticlesToHatch)
        {
            _becomeFull();
            _closeShapes();
        }
        else if (consumed && mState == SS_Collecting && (mStarType == STT_Mega || mStarType == STT_Baby))
            mState = SS_Digesting;
    }

    void StarSeed::_die()
    {
        mAbsorbTimer = 0.0f;
        // The state changes before the reports go out, so a listener that looks at the seed
        // already finds it dead.
        mState = SS_Dead;
        _reportState(SS_Dead);
        _reportGoal(false, true);
    }

    void StarSeed::_becomeFull()
    {
        // The count starts over at zero, so afterwards mState, not the count, tells that the seed
        // is full.
        mNumAbsorbed = 0;
        mState = SS_Full;
        _reportState(SS_Full);
        _reportGoal(true, false);
        if (Kelvane::Sprite* fill = _sprite(mFillSpriteIndex))
        {
            // A sprite may have no current animation, hence the test before stopping it.
            if (fill->getCurrentAnimation())
                fill->getCurrentAnimation()->stop();
            fill->playAnimation("FULL");
        }
    }

    void StarSeed::_closeShapes()
    {
        // No particle touches a full seed again.
        mLocalShapes.clear();
        mGlobalShapes.clear();
    }

    // Moves one stored unit into the count each time the period has passed, so a store of 3 needs
    // three periods to drain. Every move resets the timer, which also keeps particleHasCollided
    // storing instead of absorbing.
    void StarSeed::_stepSponge()
    {
        if (!mIsSponge || mAbsorbTimer <= _absorbPeriod())
            return;
        if (!mSpongeClean)
        {
            // Without this the soiled sponge would die and report its failure again on every later
            // step, as the state is not tested here.
            mIsSponge = false;
            _die();
            return;
        }
        if (mSpongeCount <= 0)
            return;
        --mSpongeCount;
        ++mNumAbsorbed;
        mAbsorbTimer = 0.0f;
        if (mNumAbsorbed < mNumParticlesToHatch)
        {
            _reportState(mState);
            return;
        }
        // Full from the sponge's store: the shapes stay, the seed fades out all the same.
        _becomeFull();
    }

    void StarSeed::_stepAwakening()
    {
        if (mState != SS_Digesting)
            return;
        // A baby seed wakes silently. A mega seed reports first and changes state after, so its
        // listener receives the digesting state as the event.
        if (mStarType == STT_Baby && mAbsorbTimer > BABY_DIGEST_TIME)
        {
            mState = SS_Collecting;
        }
        else if (mStarType == STT_Mega && mAbsorbTimer > MEGA_DIGEST_TIME)
        {
            _reportState(mState);
            mState = SS_Collecting;
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Reports

    void StarSeed::_report(int event, bool stateReport, float radius, bool cutsRock, const Vector2& second)
    {
        // The local copy keeps the callback alive even if the listener replaces the seed's
        // callback during the call.
        Kelvane::SharedPtr<Kelvane::Callback> callback = mStateChangeCallback;
        if (!callback)
            return;
        const Vector2 position = getWorldPosition2D();
        // The record lives on the stack, so a listener must copy what it wants to keep.
        StarSeedStateChangeParameters record = {this,       event,    position.x, position.y,
                                                stateReport, radius,  mBlastPower, cutsRock,
                                                second.x,   second.y, mAllowedFluid, mGnomeType};
        callback->invoke(&record);
    }

    void StarSeed::_reportState(int event)
    {
        // A plain state change has no radius and no second place, so it sends zero and the seed's
        // own position.
        _report(event, true, 0.0f, mCutsRock, getWorldPosition2D());
    }

    void StarSeed::_reportGoal(bool succeeded, bool failed)
    {
        Kelvane::SharedPtr<Kelvane::Callback> callback = mGoalCallback;
        if (!callback)
            return;
        StarSeedGoalParameters record = {this, succeeded, failed};
        callback->invoke(&record);
    }

    void StarSeed::trackPlayerFinger(const Vector2& position)
    {
        mTrackingFinger = true;
        mFingerPosition = position;
    }

    void StarSeed::untrackPlayerFinger()
    {
        // Only the flag is cleared; mFingerPosition keeps its old value and means something only
        // while the flag is set.
        mTrackingFinger = false;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Per step

    void StarSeed::update(float dt)
    {
        InteractiveObject::update(dt);
        // The clock moves before the steps below, so their comparisons already include this step's
        // time.
        mAbsorbTimer += dt;
        // The factor is 1/7.5, so the phase grows by 1 for every 7.5 units of `dt`.
        mBobPhase += dt * 0.13333334f;
        mTimeline.execute(dt);
        mFillScroll += dt;
        _stepMood();
        _forgetDistantParticles();
        // A teleporting seed moves only while collecting, and its move comes before the placement.
        // The default case serves the digesting state.
        switch (mState)
        {
        case SS_Asleep:
            mVisible = false;
            break;
        case SS_Full:
        case SS_Dead:
            _stepFade();
            break;
        case SS_Collecting:
            if (mStarType == STT_Teleport)
                _stepTeleport(dt);
            _stepPlacement();
            break;
        default:
            _stepAwakening();
            _stepPlacement();
            break;
        }
        _stepSpin();
        // Runs after the switch, so a seed that fills or dies from its sponge begins to fade on
        // the next update.
        _stepSponge();
        _stepLook();
    }
}
