#pragma once

#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/SceneGraph/Node.h>

namespace Kelvane
{
    class SpriteBatch;
    class Texture;

    /// A scene-graph node that owns one particle set and spawns particles into it at a random rate, in random
    /// zones, directions and ranges, as an "Emitter" XML file describes. Random draws use the C library's rand(),
    /// so a seeded run repeats. The fields are public: owners (skeleton actors) switch emitters on and off and
    /// set their screen-space state directly. Main thread only.
    class ParticleEmitter : public Node
    {
    public:
        /// What the load callback's int result can be.
        enum LoadResult : int
        {
            LR_Success = 1,   ///< the file was read
            LR_NotFound = 3,  ///< no such file
            LR_Unreadable = 4 ///< not XML, root not "Emitter", or values the emitter cannot take (a pool or a ring
                              ///< past MOST_PARTICLES among them)
        };

        /// A spawn zone: a disc of `mRadius` around `mPosition` (emitter space), jittered by a `mRect` rectangle;
        /// each spawn there makes `mRingParticles` particles spread round a ring of `mRingRadius`.
        struct EmitterZone
        {
            Vector2 mPosition;
            float mRadius = 0.0f;
            Vector2 mRect;           ///< width and height of the jitter rectangle
            int mRingParticles = 1;
            float mRingRadius = 0.0f;
        };

        /// The largest pool, and ring, an emitter file may ask for: far past any effect (some 170 KB of
        /// particles), and far short of what a damaged or hostile file could make the program allocate.
        static constexpr int MOST_PARTICLES = 1024;

        /// Node defaults, an empty emitter (inactive, no zones, no textures), and a pool of `n` particles.
        explicit ParticleEmitter(int n);
        /// Unlinks the emitter from its parent's children.
        ~ParticleEmitter() override;
        ParticleEmitter(const ParticleEmitter&) = delete;
        ParticleEmitter& operator=(const ParticleEmitter&) = delete;

        /// Reads the emitter file at `path` (through the file manager, answered before this returns); `callback`
        /// then receives an int* holding a LoadResult. A failed load logs one line and changes nothing.
        void loadFromXML(const std::string& path, SharedPtr<Callback> callback);
        /// The file manager's answer to loadFromXML (a FileManager::ReadFileCallbackParameters*).
        void _xmlFileLoaded(void* params);

        /// Spawns what `dt` seconds bring (while active), moves the particles, then adds gravity for the next step.
        void update(float dt);
        /// Queues the live particles into the open `batch` (not owned) on layer 100, untinted.
        void draw(SpriteBatch* batch);

        /// Appends a range of base directions, given in degrees in [0, 360) and kept in radians.
        void addDirectionRangeDegrees(float min, float max);
        /// Particle angles at birth, degrees in [0, 360).
        void setAngleRange(float min, float max);
        /// Speed at birth in units per step (the first step moves a particle by its speed).
        void setSpeedRange(float min, float max);
        /// Speed at birth while the emitter is in screen space.
        void setScreenSpeedRange(float min, float max);
        /// Spawn rate; draws a new spawn interval from it (0, no spawning, when the draw is 0).
        void setParticlesPerSecond(float min, float max);
        void setMassRange(float min, float max);
        /// Angular velocity at birth, degrees per step.
        void setOmegaRange(float min, float max);
        /// Seconds a particle lives.
        void setLifeTimeRange(float min, float max);
        /// Seconds of the fade-out at the end of a life.
        void setFadeTimeRange(float min, float max);
        /// Seconds of age at which the apex size is reached and left.
        void setApexTimeSpan(float start, float end);
        /// Size ranges (each component drawn separately), times the world scale at birth.
        void setApexSizeRange(const Vector2& min, const Vector2& max);
        void setStartSizeRange(const Vector2& min, const Vector2& max);
        void setGrowToSizeRange(const Vector2& min, const Vector2& max);
        /// Sets the gravity (units per second squared) and gives it to particles spawned from now on.
        void setGravity(const Vector2& gravity);

        std::vector<SharedPtr<Texture>> mTextures;
        std::vector<EmitterZone> mZones;
        Vector2 mApexSizeMin;
        Vector2 mApexSizeMax;
        Vector2 mStartSizeMin;
        Vector2 mStartSizeMax;
        Vector2 mGrowToSizeMin;
        Vector2 mGrowToSizeMax;
        std::vector<std::pair<float, float>> mDirectionRanges; ///< radians
        float mSpeedMin;
        float mSpeedMax;
        float mScreenSpeedMin;
        float mScreenSpeedMax;
        float mParticlesPerSecondMin;
        float mParticlesPerSecondMax;
        float mMassMin;
        float mMassMax;
        float mAngleMin; ///< degrees
        float mAngleMax;
        float mOmegaMin;
        float mOmegaMax;
        float mLifeTimeMin;
        float mLifeTimeMax;
        float mFadeTimeMin;
        float mFadeTimeMax;
        Vector2 mGravity;
        float mApexStart;
        float mApexEnd;
        bool mEaseIntoApex;
        bool mEaseOutOfApex;
        SharedPtr<Callback> mLoadCallback;
        float mSpawnInterval;      ///< seconds between spawns; 0 spawns nothing
        float mSpawnAccumulator;   ///< seconds not yet spent on spawns
        float mVerticalSign;       ///< multiplies the gravity; a skeleton actor flips it with its screen space
        int mRemainingParticleCount; ///< spawns left; -1 without limit
        ParticleSet mParticleSet;
        bool mHasGravity;
        bool mActive;
        bool mScreenSpace;         ///< selects the screen speed range

    private:
        /// One spawn event: a point, a base direction and a ring of particles.
        void _spawn();
        /// The first reason the document cannot be taken as it stands, or an empty text when it can.
        static std::string _findMalformedValue(const XMLDocument& document);
        /// Applies a document that _findMalformedValue accepted.
        void _readDocument(const XMLDocument& document);
        /// The "EmitterZones", "Textures" and "Particles" sections of an emitter file.
        void _readZones(const XMLDocument::Iterator& section);
        void _readTextures(const XMLDocument::Iterator& section);
        void _readParticles(const XMLDocument::Iterator& section);
        /// One "Particles" entry whose value is a min/max pair.
        void _readParticleRange(const XMLDocument::Iterator& item, const std::string& key);
    };
}
