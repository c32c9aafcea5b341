/*
 * Grows and kills a plant in response to fluid. Contacts change only a length count and a queue of
 * pending steps; update then turns each queued step into timed interpolations of the stem's top,
 * width and texture fraction, one step at a time, and copies the results to the ribbon, the tip
 * and the stem's collision quad. A dead plant shrinks through the same track until its stem is
 * short enough to be destroyed. _initFinished must run before update or any contact, because it
 * derives the foot, the step sizes and the stem shape that the rest relies on.
 */
#include <Pondle/Interactive/Plant.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/ObjectAchievements.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectRibbon.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/SceneLinks.h>

using Kelvane::Logger;
using Kelvane::Vector2;

namespace Pondle
{
    const char* const Plant::PLANT_SPRITE_FILENAME = "/Pondle/Sprites/plant_ribbon.sprite";
    const char* const Plant::LEAF_SPRITE_FILENAME = "/Pondle/Sprites/plant_leaf.sprite";
    const char* const Plant::FLOWER_SPRITE_FILENAME = "/Pondle/Sprites/plant_flower.sprite";

    namespace
    {
        const char* const kLogChannel = "PLANT";
        const int MAX_SEGMENTS = 63;
        // One segment's share of the stem texture. It must stay the inverse of MAX_SEGMENTS, since
        // the starting fraction is a length divided by that constant and each step then adds or
        // removes this amount.
        const float FRACTION_STEP = 1.0f / 63.0f;
        const int PARTICLE_COUNT = 30;
        const int DEATH_SOUND_GROUP = 120;
        const int GROW_SOUND_GROUP = 121;
        const int DYING_SOUND_GROUP = 122;
        const int BLOOM_SOUND_GROUP = 123;
        const float FOOT_OFFSET = 3.6f;
        const float TIP_OFFSET = 1.3f;
        // Compared with the distance from foot to target top. With the constructor's lengths a
        // stem of n segments measures 1.5 + 1.5n, so 2 segments (4.5) fall under it and 4 segments
        // (7.5) do not.
        const float DESTROY_LENGTH = 6.0f;
        const float SOUND_TAIL = 0.5f;
        // Refreshes granted from the start of a step, so the stem and tip still get updated for a
        // while after a short step has ended.
        const int SETTLE_FRAMES = 30;
        const int ACHIEVEMENT_THRESHOLD = 20;
        const int PARTICLE_TEXTURE = 37;

        // An approximate square root, so a length lying exactly on a threshold may fall on either
        // side of it.
        float approximateLength(const Vector2& v)
        {
            return FastMath::quickSqrt(v.lengthSquared());
        }

        // A whole number from 0 to 10000 inclusive; callers scale it, so a factor of 0.00001 gives
        // a range of 0 to 0.1.
        float random10000()
        {
            return static_cast<float>(std::rand() % 10001);
        }

        // False for an empty pointer, which is what both loops hold until their load callback has
        // run.
        bool playing(const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& sound)
        {
            return sound && sound->getState() == Kelvane::SoundEffectInstance::STATE_PLAYING;
        }
    }

    // The up direction is the y axis turned by the angle: 0 gives (0, 1) and a quarter turn gives
    // (-1, 0). MaxLength starts at 0, a value _initFinished rejects, so a usable plant has to be
    // given one.
    Plant::Plant(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false), mStemRibbon(nullptr), mStemShapeIndex(-1),
          mGrowthFraction(0.0f), mStepStartFraction(0.0f), mStemWidth(0.0f), mStepStartWidth(0.0f), mWidthStep(0.0f),
          mUpDirection(-std::sin(angle), std::cos(angle)), mPendingGrowthSteps(0), mPendingDyingSteps(0),
          mMaxLength(0), mStartLength(1), mLength(0), mFullyGrown(false), mIsDead(false), mRestoreOnDyingStep(false),
          mDestroyed(false), mParticles(new Kelvane::ParticleSet(PARTICLE_COUNT)), mMaxWidth(5.85f), mMinWidth(3.8f),
          mSegmentGrowthTime(0.12f), mSegmentDeathTime(0.04f), mSegmentLength(1.5f), mStartSegmentLength(1.5f),
          mSettleFrames(SETTLE_FRAMES), mUsable(true)
    {
        // Replaces the scale handed to the base: the stem is measured in world units from the
        // segment lengths and widths, not from the object's scale.
        setLocalScale2D(Vector2::One);
        mInteractiveType = IT_Plant;
        mWindCollision = true;
        for (int track = 0; track < 3; ++track)
            mTimeline.addTrack();
        Kelvane::SoundManager* sounds = Kelvane::SoundManager::getInstancePtr();
        // The loops arrive through _gotPlantSound, so code that uses them has to cope with an
        // empty pointer.
        for (int group : {GROW_SOUND_GROUP, DYING_SOUND_GROUP})
            sounds->newSoundFromGroup(group, Kelvane::CreateMemberCallbackPtr(*this, &Plant::_gotPlantSound),
                                      Kelvane::PropertyList());
    }

    Plant::~Plant()
    {
        // The step actions hold pointers to mStemTop, mGrowthFraction and mStemWidth, so they are
        // dropped before the plant's parts go away.
        mTimeline.clearActions();
        delete mStemRibbon;
        delete mParticles;
        // The tip, leaves and flowers were detached from the node; the base deletes them with its lists.
        removeAllSprites();
    }

    // Both requests share this callback and are told apart by group, so they may complete in
    // either order; other groups are ignored.
    void Plant::_gotPlantSound(void* params)
    {
        auto* record = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(params);
        if (record->groupID == DYING_SOUND_GROUP)
            mDyingSound = record->sound;
        else if (record->groupID == GROW_SOUND_GROUP)
            mGrowSound = record->sound;
    }

    // Stores the raw values only; _initFinished clamps them, so changing the lengths after that
    // point bypasses the limits.
    void Plant::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        keys.readInt("MaxLength", mMaxLength);
        keys.readInt("StartLength", mStartLength);
    }

    // The last two values are ignored. mWidthStep is worked out from the widths in _initFinished,
    // so widths set later reach the ribbon without changing the amount a step adds.
    void Plant::setLevelProperties(float maxWidth, float minWidth, float segmentGrowthTime, float segmentDeathTime,
                                   float, float)
    {
        mMaxWidth = maxWidth;
        mMinWidth = minWidth;
        mSegmentGrowthTime = segmentGrowthTime;
        mSegmentDeathTime = segmentDeathTime;
        if (mStemRibbon)
            mStemRibbon->setWidths(minWidth, maxWidth);
    }

    // The tip is the second foreground sprite; the first is the one update keeps hidden. Null when
    // the object has fewer than two, so callers test the result.
    Kelvane::Sprite* Plant::_tipSprite() const
    {
        return mForegroundSprites.size() > 1 ? mForegroundSprites[1].sprite : nullptr;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Loading

    void Plant::_initFinished()
    {
        if (mMaxLength < 1)
        {
            // The width step and the loops' pitch divide by it.
            Logger::printf(kLogChannel, Logger::ERROR, "%s (%s): MaxLength %d; the plant is left out\n", getName(),
                           mFilename.c_str(), mMaxLength);
            // Makes update run the base part alone, which keeps the pitch division by MaxLength
            // from being reached.
            mUsable = false;
            mLocalShapes.clear();
            mGlobalShapes.clear();
            mMarkedForRemoval = true;
            return;
        }
        mStemFoot = getWorldPosition2D() - mUpDirection * FOOT_OFFSET;
        // The cap keeps the texture fraction at 1 or below. It has to come before the comparison
        // with StartLength: a MaxLength of 100 with a StartLength of 80 becomes 63 and 63, a plant
        // that starts fully grown.
        mMaxLength = std::min(mMaxLength, MAX_SEGMENTS);
        mStartLength = std::max(mStartLength, 1);
        if (mStartLength >= mMaxLength)
        {
            mFullyGrown = true;
            mStartLength = mMaxLength;
        }
        mGrowthFraction = mStepStartFraction = static_cast<float>(mStartLength) / static_cast<float>(MAX_SEGMENTS);
        mLength = mStartLength;
        // Top, target and step start begin equal, which is how the step methods recognise an idle
        // stem. A StartLength of 4 puts them 1.5 + 4 * 1.5 = 7.5 units from the foot.
        mStemTop = mStemTarget = mStepStartTop =
            mStemFoot + mUpDirection * (mStartSegmentLength + static_cast<float>(mStartLength) * mSegmentLength);
        // Spreads the width range over the full length, so the stem reaches mMaxWidth at
        // MaxLength. For 3.8 to 5.85 over 20 segments a step is 0.1025, and a start of 4 segments
        // is 4.21 wide.
        mWidthStep = (mMaxWidth - mMinWidth) / static_cast<float>(mMaxLength);
        mStemWidth = mStepStartWidth = mMinWidth + static_cast<float>(mStartLength) * mWidthStep;
        _buildStem();
        if (Kelvane::Sprite* tip = _tipSprite())
        {
            // Detached before it is placed, because the positions given to the tip here and in
            // _refreshStem are world points.
            SceneLinks::detach(tip);
            tip->setLocalPosition2D(getWorldPosition2D() + mUpDirection * TIP_OFFSET);
            mTipAnimation = tip->playAnimation("IDLE");
            if (mTipAnimation)
                mTipAnimation->pause();
            // Rounding can push the ratio just past 1, where acos returns NaN. Acos also loses the
            // side, so the sign comes from x: up (1, 0) gives minus a quarter turn, up (-1, 0)
            // plus a quarter turn.
            const float cosine = std::max(-1.0f, std::min(1.0f, mUpDirection.y / mUpDirection.length()));
            tip->setLocalAngleZ(mUpDirection.x > 0.0f ? -std::acos(cosine) : std::acos(cosine));
        }
        _initLeaves();
        // A plant that starts full gets its flowers here, without the bloom sound or the growth
        // achievement, which update reserves for plants that finish growing in play.
        if (mFullyGrown)
            _spawnFlowers(true);
    }

    void Plant::_buildStem()
    {
        RibbonSettings stem;
        stem.name = "RibbonSprite";
        stem.capacity = 10;
        stem.minWidth = mMinWidth;
        stem.maxWidth = mStemWidth;
        stem.spriteFile = PLANT_SPRITE_FILENAME;
        ObjectWorld* world = ObjectWorld::current();
        // Without a world there is no ribbon; the plant still grows and collides, so later uses of
        // the ribbon are guarded.
        mStemRibbon = world ? world->createRibbon(stem) : nullptr;
        if (mStemRibbon)
        {
            // Foot first, top last: _refreshStem moves the last point alone and relies on the foot
            // staying where it is.
            mStemRibbon->setPoints({mStemFoot, mStemTop});
            mStemRibbon->setTextureRange(0.0f, mGrowthFraction);
        }
        // The stem's quad, in world coordinates in both shape lists: the foot and the top are world points.
        const Vector2 n = Vector2(mUpDirection.y, -mUpDirection.x) * (mMinWidth * 0.41666666f);
        std::vector<Vector2> quad = {mStemFoot + n, mStemTop + n, mStemTop - n, mStemFoot - n};
        if (approximateLength(quad[2] - quad[0]) < approximateLength(mStemTop - mStemFoot))
            std::swap(quad[1], quad[2]);
        mLocalShapes.push_back(quad);
        mGlobalShapes.push_back(quad);
        // The object may already have shapes of its own, so the stem's position in the lists is
        // remembered and its quad is later replaced in place.
        mStemShapeIndex = static_cast<int>(mLocalShapes.size()) - 1;
        _updateGlobalShape(true, true);
    }

    // Copies the interpolated top, fraction and width to what is drawn and hit. Each call uses up
    // one settle frame; during a running step update calls it whatever the count.
    void Plant::_refreshStem()
    {
        --mSettleFrames;
        if (mStemRibbon)
        {
            mStemRibbon->setLastPoint(mStemTop);
            mStemRibbon->setTextureRange(0.0f, mGrowthFraction);
            mStemRibbon->setWidths(mMinWidth, mStemWidth);
        }
        if (Kelvane::Sprite* tip = _tipSprite())
            tip->setLocalPosition2D(mStemTop + mUpDirection * TIP_OFFSET);
        // The index is -1 until the stem is built, and the lists are emptied on destruction. One
        // index writes both lists, so they must stay parallel.
        if (mStemShapeIndex < 0 || mStemShapeIndex >= static_cast<int>(mLocalShapes.size()))
            return;
        const Vector2 n = Vector2(mUpDirection.y, -mUpDirection.x) * (mMinWidth * 0.41666666f);
        // Carries the collision quad 2.5 units past the top of the ribbon, over the area where the
        // tip sits.
        const Vector2 e = mUpDirection * 2.5f;
        const std::vector<Vector2> quad = {mStemFoot - n, mStemTop - n + e, mStemTop + n + e, mStemFoot + n};
        mLocalShapes[static_cast<size_t>(mStemShapeIndex)] = quad;
        mGlobalShapes[static_cast<size_t>(mStemShapeIndex)] = quad;
        _updateGlobalShape(true, true);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Fluid contact

    void Plant::particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                    bool& consumed)
    {
        const bool water = particle.mFluidType == PondleConstants::FT_Water;
        const bool acid = particle.mFluidType == PondleConstants::FT_AcidWater;
        if (!water && !acid)
        {
            consumed = false;
            _handleCollision(simulation, particle, shapeIndex);
            return;
        }
        // Measured to the target rather than the moving top, so the outcome doesn't depend on how
        // far a running step has got. A stem this short goes at once, with no dying steps.
        if (acid && approximateLength(mStemTarget - mStemFoot) <= DESTROY_LENGTH)
        {
            _destroyPlant();
            return;
        }
        // A dead plant can't be revived and a full one has no room, so the water collides as it
        // would with any solid.
        if (water && (mFullyGrown || mIsDead))
        {
            consumed = false;
            _handleCollision(simulation, particle, shapeIndex);
            return;
        }
        consumed = true;
        if (water)
        {
            // mFullyGrown is set only once the last step has finished. Until then water arriving
            // at full length is still consumed, but adds no step.
            if (mLength < mMaxLength)
            {
                ++mLength;
                ++mPendingGrowthSteps;
            }
            return;
        }
        // Also runs for a plant that is already dead: each further acid particle queues another
        // step down, while _die runs just for the first.
        --mLength;
        _spawnPlantDamageParticles(particle.mPosition + mUpDirection * 2.0f);
        if (!mIsDead)
            _die();
        // _die may have stopped a step midway, leaving the top short of the target.
        // _updatePlantDying waits for the two to be equal, so without this jump the stem would
        // never start to shrink.
        mStemTop = mStemTarget;
        ++mPendingDyingSteps;
    }

    void Plant::_setFoliageDying()
    {
        for (LeafInfo& leaf : mLeaves)
        {
            leaf.isDying = true;
            leaf.sprite->playAnimation("DEATH");
        }
        for (Flower& flower : mFlowers)
        {
            flower.isDying = true;
            flower.sprite->playAnimation("DEATH");
        }
    }

    // Called once, on the first acid hit that doesn't destroy the plant outright. Growth steps
    // still queued stay unused, because update starts them only for a living plant.
    void Plant::_die()
    {
        if (mStemRibbon)
            mStemRibbon->playAnimation("DEATH");
        if (Kelvane::Sprite* tip = _tipSprite())
            tip->playAnimation("DEATH");
        mIsDead = true;
        mRestoreOnDyingStep = true;
        // A running step stops where it is.
        mTimeline.mTracks[TRACK_STEPS]->clear();
        _setFoliageDying();
        ObjectSounds::playOnce(DEATH_SOUND_GROUP);
    }

    // Reached from an acid hit on a short stem or from update once a dying stem has shrunk enough.
    // The first route can skip _die, so foliage and the dead flag are handled here too.
    void Plant::_destroyPlant()
    {
        mTimeline.mTracks[TRACK_STEPS]->clear();
        if (!mIsDead)
        {
            _setFoliageDying();
            mIsDead = true;
        }
        // Makes the burst, the shape removal and the achievement happen once, however often this
        // is called.
        if (!mDestroyed)
        {
            _spawnPlantDeathParticles();
            mLocalShapes.clear();
            mGlobalShapes.clear();
            _incrementPlantDeathAchievement();
            mDestroyed = true;
        }
        if (Kelvane::Sprite* tip = _tipSprite())
            tip->setVisible(false);
        if (mStemRibbon)
            mStemRibbon->setVisible(false);
        for (Kelvane::SharedPtr<Kelvane::SoundEffectInstance>* sound : {&mGrowSound, &mDyingSound})
        {
            if (*sound)
                (*sound)->stop();
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Steps

    void Plant::_updatePlantGrowth()
    {
        // The top differs from the target while a step runs, so further steps wait in the queue.
        // Five particles caught together therefore grow the stem in five successive steps of
        // mSegmentGrowthTime.
        if (mStemTop != mStemTarget)
            return;
        mSettleFrames = SETTLE_FRAMES;
        // The start of the step is kept so that a death during or after it can return the stem to
        // this point.
        mStepStartTop = mStemTarget;
        mStemTarget += mUpDirection * mSegmentLength;
        mStepStartWidth = mStemWidth;
        mStepStartFraction = mGrowthFraction;
        Kelvane::ActionConcurrent* group = new Kelvane::ActionConcurrent();
        // The actions write straight into the members through these pointers; _refreshStem reads
        // them each frame.
        group->addAction(new Kelvane::Action_VectorLerpTo(&mStemTop, mStemTarget, mSegmentGrowthTime));
        group->addAction(new Kelvane::Action_FloatLerpTo(&mGrowthFraction, mGrowthFraction + FRACTION_STEP,
                                                         mSegmentGrowthTime));
        group->addAction(new Kelvane::Action_FloatLerpTo(&mStemWidth, mStemWidth + mWidthStep, mSegmentGrowthTime));
        _addLeafStepActions(*group);
        mTimeline.addActionToTrack(TRACK_STEPS, group);
        --mPendingGrowthSteps;
    }

    // Takes the stem down one segment per queued acid hit. Example: a stem growing from 7.5 to 9.0
    // units is hit at 8.2; the top jumps to 9.0, the first step returns it to 7.5, and a second
    // hit takes it to 6.0.
    void Plant::_updatePlantDying()
    {
        if (mStemTop != mStemTarget)
            return;
        mSettleFrames = SETTLE_FRAMES;
        float width = mStemWidth - mWidthStep;
        const bool restoring = mRestoreOnDyingStep;
        if (restoring)
        {
            // The first step after death goes back to where the interrupted growth step began.
            mStemTarget = mStepStartTop;
            width = mStepStartWidth;
            mGrowthFraction = mStepStartFraction;
            // Cleared at once so that later steps subtract a whole segment instead of returning to
            // the same point.
            mRestoreOnDyingStep = false;
        }
        else
        {
            mStemTarget -= mUpDirection * mSegmentLength;
        }
        Kelvane::ActionConcurrent* group = new Kelvane::ActionConcurrent();
        group->addAction(new Kelvane::Action_VectorLerpTo(&mStemTop, mStemTarget, mSegmentDeathTime));
        group->addAction(new Kelvane::Action_FloatLerpTo(&mGrowthFraction, mGrowthFraction - FRACTION_STEP,
                                                         mSegmentDeathTime));
        group->addAction(new Kelvane::Action_FloatLerpTo(&mStemWidth, width, mSegmentDeathTime));
        mTimeline.addActionToTrack(TRACK_STEPS, group);
        --mPendingDyingSteps;
    }

    void Plant::update(float dt)
    {
        if (!mUsable)
        {
            InteractiveObject::update(dt);
            return;
        }
        // Runs first so that the rest of the frame works with this frame's top, width and
        // fraction.
        mTimeline.execute(dt);
        if (!mForegroundSprites.empty())
            mForegroundSprites[0].sprite->setVisible(false);
        InteractiveObject::update(dt);
        if (mStemRibbon)
            mStemRibbon->update(dt);
        // Tests the target, so the plant goes on the update after the step that brings it into
        // range has started, not when that step ends.
        if (mIsDead && !mDestroyed && approximateLength(mStemTarget - mStemFoot) <= DESTROY_LENGTH)
            _destroyPlant();
        // Sampled before new steps are started below, so the tip begins to move one update after
        // the first step of a run.
        const bool stepping = mTimeline.getActionUnitsForTrack(TRACK_STEPS) > 0;
        if (mTipAnimation)
        {
            if (stepping)
                mTipAnimation->play();
            else
                mTipAnimation->pause();
        }
        _stepLoopSounds();
        if (mPendingGrowthSteps >= 1 && !mIsDead)
            _updatePlantGrowth();
        if (mPendingDyingSteps >= 1)
            _updatePlantDying();
        _updateLeaves(dt);
        // mFullyGrown is set further down, so flowers open on the update after the last step ends.
        // _spawnFlowers has to leave mFlowers filled, or this would fire again each frame.
        if (mFlowers.empty() && !mIsDead && mFullyGrown)
        {
            _spawnFlowers(false);
            ObjectSounds::playOnce(BLOOM_SOUND_GROUP);
        }
        // Skipped once destroyed, since the stem's shape has been removed and its sprites hidden.
        if ((mTimeline.getActionUnitsForTrack(TRACK_STEPS) > 0 || mSettleFrames > 0) && !mDestroyed)
            _refreshStem();
        // A waiting step has already been put on the track above, so an empty track at full length
        // means the last segment has finished growing, not merely been queued.
        if (!mIsDead && !mFullyGrown && mLength == mMaxLength && mTimeline.getActionUnitsForTrack(TRACK_STEPS) == 0)
        {
            mFullyGrown = true;
            _incrementPlantGrowthAchievement();
        }
        _stepParticles(dt);
    }

    void Plant::_stepLoopSounds()
    {
        // Runs from just above 0.25 to 2.0 and follows the counted length, which is ahead of the
        // visible stem while steps wait. At 10 of 20 segments it is 0.5 * 1.75 + 0.25 = 1.125.
        const float pitch = static_cast<float>(mLength) / static_cast<float>(mMaxLength) * 1.75f + 0.25f;
        for (Kelvane::SharedPtr<Kelvane::SoundEffectInstance>* sound : {&mGrowSound, &mDyingSound})
        {
            if (*sound)
                (*sound)->setPitch(pitch);
        }
        if (mTimeline.getActionUnitsForTrack(TRACK_STEPS) > 0)
        {
            Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& loop = mIsDead ? mDyingSound : mGrowSound;
            if (!loop)
                return;
            const int state = loop->getState();
            if (state == Kelvane::SoundEffectInstance::STATE_STOPPED)
                loop->play(1.0f);
            else if (state == Kelvane::SoundEffectInstance::STATE_PAUSED)
                loop->resume();
            // The loop keeps sounding for a moment after the last step.
            mTimeline.mTracks[TRACK_SOUND_TAIL]->clear();
            // The track was just cleared, so the delay restarts with each update of a step instead
            // of piling up, and the silence comes 0.5 after the last one.
            mTimeline.addActionToTrack(TRACK_SOUND_TAIL, new Kelvane::Action_Delay(SOUND_TAIL));
            return;
        }
        if (mTimeline.getActionUnitsForTrack(TRACK_SOUND_TAIL) > 0)
            return;
        // Paused rather than stopped, so the next step resumes the loop where it left off.
        for (Kelvane::SharedPtr<Kelvane::SoundEffectInstance>* sound : {&mGrowSound, &mDyingSound})
        {
            if (playing(*sound))
                (*sound)->pause();
        }
    }

    // Pauses the loops without touching the step track; a step that is still running resumes its
    // loop on the next update.
    void Plant::stopSounds()
    {
        if (mMute)
            return;
        for (Kelvane::SharedPtr<Kelvane::SoundEffectInstance>* sound : {&mGrowSound, &mDyingSound})
        {
            if (playing(*sound))
                (*sound)->pause();
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Particle bursts

    void Plant::_burst(const Vector2& at, float sizeScale, float sizeBase)
    {
        // Gives an offset of -0.05 to 0.05 on each axis.
        const float jitterX = random10000() * 0.00001f - 0.05f;
        const float jitterY = random10000() * 0.00001f - 0.05f;
        const float angle = random10000() * Kelvane::MathConstants::TWO_PI / 10000.0f;
        // Between 3 and 9, turned either way with equal weight by the draw that follows.
        float spin = 3.0f + random10000() * 0.0006f;
        if (std::rand() % 2 == 1)
            spin = -spin;
        const float size = random10000() * sizeScale + sizeBase;
        // The result is dropped, but the draw advances the shared sequence, so removing it would
        // change the values that come after.
        random10000();
        const float lifetime = random10000() * 0.000035f + 0.9f;
        // Negative when no particle is available, in which case this one is skipped.
        const int index = mParticles->takeParticle();
        if (index < 0)
            return;
        Kelvane::Particle& p = mParticles->mParticles[static_cast<size_t>(index)];
        p.mPosition = at + Vector2(jitterX, jitterY);
        p.mPreviousPosition = at;
        p.mVelocity = p.mAcceleration = Vector2::Zero;
        // Start, current and final size are the same, so the particle neither grows nor shrinks.
        p.mSize = p.mStartSize = p.mGrowToSize = Vector2(size, size);
        p.mAngle = angle * 180.0f / Kelvane::MathConstants::PI;
        p.mOmega = spin;
        p.mLifetime = p.mTotalLifetime = lifetime;
        p.mFadeOutTime = 0.5f;
        p.mTextureIndex = PARTICLE_TEXTURE;
        p.mInverseMass = 1.0f;
        // The particle starts at rest; this flag is what lets _stepParticles pull it down.
        p.mGravity = true;
    }

    void Plant::_spawnPlantDamageParticles(const Vector2& at)
    {
        // Gives 4 to 6 particles, each 1.2 to 1.5 in size.
        const int count = std::rand() % 3 + 4;
        for (int i = 0; i < count; ++i)
            _burst(at, 0.00003f, 1.2f);
    }

    void Plant::_spawnPlantDeathParticles()
    {
        for (int k = 1; k <= 9; ++k)
        {
            // Walks from 0.11 to 0.99 of the way from the target top down to the foot, so the
            // burst covers the whole stem. Four particles at each of the nine points are 1.9 to
            // 2.45 in size.
            const Vector2 at = mStemTarget + (mStemFoot - mStemTarget) * (static_cast<float>(k) * 0.11f) +
                               mUpDirection * 2.2f;
            for (int i = 0; i < 4; ++i)
                _burst(at, 0.000055f, 1.9f);
        }
    }

    void Plant::_stepParticles(float dt)
    {
        if (mParticles->mLiveCount <= 0)
            return;
        mParticles->updateParticles(dt);
        // The highest index is itself in use, hence the inclusive bound; dead slots below it are
        // passed over. The pull is added after the particles have moved, so it counts from the
        // next update.
        for (int i = 0; i <= mParticles->mHighestIndex; ++i)
        {
            Kelvane::Particle& p = mParticles->mParticles[static_cast<size_t>(i)];
            if (p.mAlive && p.mGravity)
                p.mAcceleration.y -= 10.0f;
        }
    }

    void Plant::_incrementPlantGrowthAchievement()
    {
        ObjectAchievements::advance(PondleConstants::AchievementNames[PondleConstants::AN_GreenThumbs],
                                    ACHIEVEMENT_THRESHOLD);
    }

    void Plant::_incrementPlantDeathAchievement()
    {
        ObjectAchievements::advance(PondleConstants::AchievementNames[PondleConstants::AN_Deforestation],
                                    ACHIEVEMENT_THRESHOLD);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Drawing

    void Plant::drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        InteractiveObject::drawBackground(batch, layer, debug, lineWidth);
        // Drawn after the base's background, so the stem goes into the batch behind nothing but
        // what the base has already added.
        if (mStemRibbon)
            mStemRibbon->draw(batch, Kelvane::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }

    void Plant::draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        InteractiveObject::draw(batch, layer, debug, lineWidth);
        if (mParticles->mLiveCount <= 0)
            return;
        ObjectWorld* world = ObjectWorld::current();
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* textures = world ? world->particleTextures() : nullptr;
        // The textures belong to the world; without one the particles keep ageing in update but
        // are not drawn.
        if (textures)
            mParticles->drawParticles(*batch, *textures, Kelvane::Color::White, PondleConstants::WORLD_LAYER_TOP_PARTICLES);
    }
}
