#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/Grid.h>

namespace Kelvane
{
    class ActionTimeline;
    class Curve;
    class Texture;
}

namespace Pondle
{
    class Effects;
    class LevelObjects;
    class Terrain;
    struct CoalDot;

    /// What the level shows beside its fluid and objects: the algae and coal dots of the grid image (placed as it
    /// is read, then swaying and glowing with embers), ice sparkles, the smoke, sparks and pulses of switches, and
    /// the ring of a picked-up collectible. It owns the dots' pictures and curves; the dots themselves live with
    /// the terrain, the effects in the world's effect sets. Random values come from rand() in the order each
    /// effect names them. Owned by the world; main thread.
    class Decorations
    {
    public:
        /// Seconds (lo, hi) between two rounds of ambient sparks.
        static const Kelvane::Vector2 AMBIENT_SPARKS_DELAY;

        /// The parts it decorates, not owned; they outlive it.
        Decorations(Terrain& terrain, Effects& effects, LevelObjects& objects, Kelvane::ActionTimeline& timeline);
        ~Decorations();
        Decorations(const Decorations&) = delete;
        Decorations& operator=(const Decorations&) = delete;

        /// Fills the algae and coal picture lists that are still empty; before a grid image is read, since each
        /// dot picks its picture as it is placed.
        void loadDotTextures();
        /// The algae curves and the coal glow ramp, with the level's effect sets.
        void loadLevelPictures();
        /// Places the dot of an algae or coal cell at centre (world units), with its random shape.
        void placeAlgaeDot(GridCell cell, const Kelvane::Vector2& centre);
        void placeCoalDot(GridCell cell, const Kelvane::Vector2& centre);
        /// A new level's grid image is about to be read.
        void restart();

        /// One fixed step of dt seconds: the dots, the collectible ring, running switches and switch pulses.
        void update(float dt);
        /// Once a frame: now and then a sparkle over an ice cell.
        void updateIceSparkles(float dt);
        /// Keeps the ambient smoke and spark rounds of broken switches queued on the world's timeline.
        void scheduleAmbientEffects();
        /// Puffs of acid smoke at broken switches and what they drive; timed-callback target.
        void spawnAmbientSmoke(void* unused);
        /// Acid crackles at what broken switches drive; timed-callback target.
        void spawnAmbientSparks(void* unused);

        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& algaeTextures() const { return mAlgaeTextures; }
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& coalTextures() const { return mCoalTextures; }

    private:
        void _updateAlgaeDots(float dt);
        void _updateCoalDot(CoalDot& dot, float dt);
        void _updateCollectibleRing();
        void _updateRunningSwitches();
        void _updateSwitchPulses(float dt);

        Terrain& mTerrain;
        Effects& mEffects;
        LevelObjects& mObjects;
        Kelvane::ActionTimeline& mTimeline;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mAlgaeTextures;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mCoalTextures;
        Kelvane::SharedPtr<Kelvane::Curve> mAlgaeGrowingCurve;
        Kelvane::SharedPtr<Kelvane::Curve> mAlgaeRockingCurve;
        std::vector<Kelvane::Color> mCoalGlowRamp;
        int mCoalDotCount = 0;
        float mSparkleCountdown = 0.0f;
    };
}
