#pragma once

#include <string>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class ParticleSet;
    class SpriteBatch;
    class Texture;
}

namespace Pondle
{
    /// The ring around the floating portal that shows how much goal fluid has arrived: twenty drops fill it once
    /// (level 1), ten more fill an overflow ring (level 2), and each of the first twenty pings higher. The wrong
    /// fluid before the ring is full burns it once around in a second, throwing acid crackle and smoke along its
    /// edge. Owned by its portal, which updates, resets and draws it. Main thread only.
    class VudadMeter
    {
    public:
        /// What the meter reads of the portal it rings.
        class Portal
        {
        public:
            virtual ~Portal() = default;
            /// The portal centre, pixels.
            virtual Kelvane::Vector2 getPosition() const = 0;
            /// The portal radius as a fraction of the screen width.
            virtual float getScale() const = 0;
        };

        static constexpr int TRACK_LEVEL = 0;
        static constexpr int TRACK_BURN = 1;
        static constexpr int TRACK_PINGS = 2;
        static constexpr int PING_SOUND_GROUP = 51;
        static constexpr int MAX_PINGS = 20;
        static constexpr unsigned EFFECT_PARTICLES = 50;
        /// Seconds between two burn effects.
        static constexpr float EFFECT_INTERVAL = 0.05f;

        /// A meter around `portal` (not owned; it outlives the meter); its textures load at once.
        explicit VudadMeter(Portal* portal);
        ~VudadMeter();
        VudadMeter(const VudadMeter&) = delete;
        VudadMeter& operator=(const VudadMeter&) = delete;

        /// One unit of the goal fluid (true), or the wrong fluid's burn (false).
        void addDrop(bool correctFluid);
        /// Empties the meter: levels 0, no burn, no queued tween or ping, no effect particle.
        void reset();
        /// Runs the tweens and pings and moves the burn effects; dt in seconds.
        void update(float dt);
        /// Queues the ring into `batch`, which the caller has started.
        void draw(Kelvane::SpriteBatch& batch);
        /// The ping of one drop (run from the ping track); silent once the drawn level has reached 1.
        void _playMeterSound(void* unused);

        Kelvane::Vector2 mPortalPosition;
        float mPortalScale;
        float mRingRadius;
        float mEffectTimer;
        std::string mBorderTexturePath;
        std::string mMeterTexturePath;
        std::string mOverflowTexturePath;
        std::string mBurnTexturePath;
        Kelvane::SharedPtr<Kelvane::Texture> mBorderTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mMeterTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mOverflowTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mBurnTexture;
        float mLevel;
        float mTargetLevel;
        float mBurnProgress;
        Kelvane::ActionTimeline mTimeline;
        Portal* mPortal;
        Kelvane::ParticleSet* mEffects;
        int mPingsQueued;

    private:
        void _copyPortal();
        void _sweep(Kelvane::SpriteBatch& batch, const Kelvane::SharedPtr<Kelvane::Texture>& texture, float fraction);
    };
}
