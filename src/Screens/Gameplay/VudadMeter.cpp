/*
 * Animates and draws a fill ring around a portal. A drop raises a target level at once and queues
 * actions on a timeline; update runs that timeline, which moves the drawn level after the target,
 * plays the pings and turns the burn, and draw sweeps the textures by the values reached so far.
 * How a drop counts depends on the target, not on the drawn level. The portal's position and scale
 * are copied at construction and at each draw, so effects spawned in update use the place of the
 * latest copy.
 */
#include <Pondle/Screens/Gameplay/VudadMeter.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        const Kelvane::Vector2 EFFECT_SIZE(13.0f, 13.0f);
        const int SWEEP_SEGMENTS = 16;

        Kelvane::SharedPtr<Kelvane::Texture> loadTexture(const std::string& path)
        {
            return Kelvane::TextureManager::getManager()->getTexture(path);
        }
    }

    // The portal must already answer getPosition and getScale, because _copyPortal asks for both
    // before the constructor returns. The effect timer starts full, so the first burn throws
    // effects from its first frame.
    VudadMeter::VudadMeter(Portal* portal)
        : mPortalScale(0.0f), mRingRadius(0.0f), mEffectTimer(EFFECT_INTERVAL),
          mBorderTexturePath("/Pondle/Textures/portal_border.webp"),
          mMeterTexturePath("/Pondle/Textures/portal_watermeter.webp"),
          mOverflowTexturePath("/Pondle/Textures/portal_watermeter_overflow.webp"),
          mBurnTexturePath("/Pondle/Textures/portal_acidmeter.webp"), mLevel(0.0f), mTargetLevel(0.0f),
          mBurnProgress(-1.0f), mPortal(portal), mEffects(nullptr), mPingsQueued(0)
    {
        // The second storyline's goal fluid is acid water, and its meter shows it.
        if (World::mInstance && GameSettings::currentStoryline == PondleConstants::ST_Tarbo)
        {
            // Must come before the loads below, since the meter and overflow paths are not read
            // again.
            mMeterTexturePath = "/Pondle/Textures/portal_acidmeter.webp";
            mOverflowTexturePath = "/Pondle/Textures/portal_acidmeter_overflow.webp";
        }
        mTimeline.reserve(3);
        mBorderTexture = loadTexture(mBorderTexturePath);
        mMeterTexture = loadTexture(mMeterTexturePath);
        mOverflowTexture = loadTexture(mOverflowTexturePath);
        if (!mBurnTexturePath.empty())
            mBurnTexture = loadTexture(mBurnTexturePath);
        mEffects = new Kelvane::ParticleSet(EFFECT_PARTICLES);
        _copyPortal();
    }

    VudadMeter::~VudadMeter()
    {
        delete mEffects;
        // The queued actions hold pointers to mLevel, mBurnProgress and this meter, so none may
        // outlast it.
        mTimeline.clearActions();
    }

    void VudadMeter::_copyPortal()
    {
        mPortalPosition = mPortal->getPosition();
        mPortalScale = mPortal->getScale();
        // The border in draw is 2.1 times the same product wide, twice this radius: scale 0.1 on a
        // screen 1000 pixels wide gives radius 105 and a border of 210.
        mRingRadius = mPortalScale * Kelvane::ScreenCoord::sScreenSize.x * 1.05f;
    }

    void VudadMeter::addDrop(bool correctFluid)
    {
        if (mTargetLevel >= 2.0f)
            return;
        // The wrong fluid fills like the right one once the target has reached 1, or when there is
        // no burn texture path; otherwise it burns.
        if (mTargetLevel >= 1.0f || correctFluid || mBurnTexturePath.empty())
        {
            const bool overflowing = mTargetLevel > 1.0f;
            // The target jumps while mLevel follows by tween: a drop at target 0.25 makes it 0.3
            // now, and the ring gets there over 0.025 seconds.
            mTargetLevel += overflowing ? 0.1f : 0.05f;
            mTimeline.addActionToTrack(TRACK_LEVEL,
                                       new Kelvane::Action_FloatLerpTo(&mLevel, mTargetLevel, overflowing ? 0.1f : 0.025f));
            // Counts the pings since the last reset, not those still waiting, so playing one frees
            // no place.
            if (mPingsQueued < MAX_PINGS)
            {
                mTimeline.addActionToTrack(
                    TRACK_PINGS, new Kelvane::Action_Callback(
                                     Kelvane::CreateMemberCallbackPtr(*this, &VudadMeter::_playMeterSound), nullptr));
                mTimeline.addActionToTrack(TRACK_PINGS, new Kelvane::Action_Delay(0.01f));
                ++mPingsQueued;
            }
            return;
        }
        if (mBurnProgress >= 0.0f)
            return; // one burn until the next reset
        // Leaving -1 marks the burn as begun. It ends at 1 and stays there, which keeps the burnt
        // ring drawn whole until reset.
        mBurnProgress = 0.0f;
        mTimeline.addActionToTrack(TRACK_BURN, new Kelvane::Action_FloatLerpTo(&mBurnProgress, 1.0f, 1.0f));
    }

    void VudadMeter::_playMeterSound(void*)
    {
        // The level is read when the ping runs, not when the drop came: the last factor is 0.8 for
        // an empty ring and 1.15 for a half full one.
        if (mLevel < 1.0f)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(PING_SOUND_GROUP, 0.6f, 0.8f + 0.7f * mLevel);
    }

    void VudadMeter::reset()
    {
        mLevel = 0.0f;
        mTargetLevel = 0.0f;
        mBurnProgress = -1.0f;
        // A tween left in the queue would go on writing its old target into mLevel or
        // mBurnProgress.
        mTimeline.clearActions();
        for (size_t i = 0; i < mEffects->mParticles.size(); ++i)
            if (mEffects->mParticles[i].mAlive)
                mEffects->removeParticle(static_cast<int>(i));
        mPingsQueued = 0;
    }

    void VudadMeter::update(float dt)
    {
        // Runs first so that the burn effects below use this frame's progress.
        mTimeline.execute(dt);
        if (mBurnProgress >= 0.0f && mBurnProgress < 1.0f)
        {
            mEffectTimer += dt;
            if (mEffectTimer > EFFECT_INTERVAL)
            {
                // No remainder is carried over, so a frame throws one pair of effects at most;
                // with frames of 0.02 seconds, every third one does.
                mEffectTimer = 0.0f;
                if (World* world = World::mInstance)
                {
                    const float radius = mPortalScale * Kelvane::ScreenCoord::sScreenSize.x;
                    const float angle = Kelvane::MathConstants::TWO_PI * mBurnProgress;
                    // At progress 0.25 the sine is 1 and the cosine 0, which puts the point 0.95
                    // radii from the centre along +x.
                    const Kelvane::Vector2 point(mPortalPosition.x + 0.95f * radius * std::sin(angle),
                                                 mPortalPosition.y - 0.95f * radius * std::cos(angle));
                    world->spawnAcidCrackle(*mEffects, point, EFFECT_SIZE);
                    world->spawnAcidSmoke(*mEffects, point, 2.0f, 3.0f, EFFECT_SIZE);
                }
            }
        }
        // Runs without a burn too, so effects already thrown keep moving after the ring has
        // closed.
        mEffects->updateParticles(dt);
        // Accelerations are cleared by every update: the crackles (the falling effects) fall, the smoke drifts.
        for (Kelvane::Particle& particle : mEffects->mParticles)
            if (particle.mAlive && particle.mGravity)
                particle.mAcceleration.y += -10.0f;
    }

    void VudadMeter::_sweep(Kelvane::SpriteBatch& batch, const Kelvane::SharedPtr<Kelvane::Texture>& texture,
                            float fraction)
    {
        // Every sweep maps the meter picture's used area onto the ring.
        if (!texture || !mMeterTexture)
            return;
        // The overflow and burn textures are cut with these coordinates as well, so they need the
        // meter picture's layout.
        const Kelvane::Vector2 minUV = mMeterTexture->getMinUV();
        const Kelvane::Rect uv(minUV, mMeterTexture->getMaxUV() - minUV);
        batch.drawSweptCircle(texture, mPortalPosition, mRingRadius, uv, Kelvane::Color(255, 255, 255, 255),
                              SWEEP_SEGMENTS, fraction);
    }

    void VudadMeter::draw(Kelvane::SpriteBatch& batch)
    {
        _copyPortal();
        if (mBorderTexture)
        {
            const float size = 2.1f * mPortalScale * Kelvane::ScreenCoord::sScreenSize.x;
            batch.drawQuad(mBorderTexture, mPortalPosition, 0.0f, Kelvane::Vector2(size, size),
                           Kelvane::Color(255, 255, 255, 255));
        }
        // Level 1.3 sweeps the meter ring whole, then the overflow ring to 0.3.
        _sweep(batch, mMeterTexture, std::min(mLevel, 1.0f));
        if (mLevel > 1.0f)
            _sweep(batch, mOverflowTexture, mLevel >= 2.0f ? 1.0f : mLevel - 1.0f);
        // Leaves out both -1, no burn, and 0, a burn with nothing swept yet.
        if (mBurnProgress > 0.0f && !mBurnTexturePath.empty())
            _sweep(batch, mBurnTexture, mBurnProgress);
        if (mEffects && World::mInstance)
        {
            // The particles use the world's effect textures, so without a world they are not
            // drawn.
            const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& textures = World::mInstance->effects().textures();
            if (!textures.empty())
                mEffects->drawParticles(batch, textures, Kelvane::Color(255, 255, 255, 255), 10);
        }
    }
}
