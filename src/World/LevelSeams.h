#pragma once

namespace Kelvane
{
    class ParticleSet;
    struct Vector2;
    class AABB;
}

namespace Pondle
{
    class InteractiveObject;

    /// What the level file, the object events and the level's rules use of the world's effects, clouds and
    /// wind, which live beside them: the world installs an implementation (World::mLevelSeams); without one,
    /// effects are not shown, a bonus level has no clouds and vacuums get no attraction field computed.
    class LevelSeams
    {
    public:
        virtual ~LevelSeams();

        /// An acid crackle in `set` at `position` (world units) of `size`; the particle's index or -1.
        virtual int spawnAcidCrackle(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                     const Kelvane::Vector2& size) = 0;
        /// An acid smoke in `set`, living lifeMin .. lifeMax seconds; the particle's index or -1.
        virtual int spawnAcidSmoke(Kelvane::ParticleSet* set, const Kelvane::Vector2& position, float lifeMin,
                                   float lifeMax, const Kelvane::Vector2& size) = 0;
        /// A contamination spark in `set`; the particle's index or -1.
        virtual int spawnAcidContamination(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                           const Kelvane::Vector2& size) = 0;
        /// A water spray in the spray set moving `velocity` per update (zero: a random one); index or -1.
        virtual int spawnVudadSpray(const Kelvane::Vector2& position, const Kelvane::Vector2& velocity) = 0;

        /// The highest cloud index of the cloud tracker, -1 without clouds.
        virtual int highestCloudIndex() = 0;
        /// How many clouds the tracker counts.
        virtual int cloudCount() = 0;
        /// Whether cloud `index` is active and inside `bounds`; true for an inactive index.
        virtual bool cloudOnScreen(int index, const Kelvane::AABB& bounds) = 0;
        /// The position of cloud `index` (world units).
        virtual Kelvane::Vector2 cloudPosition(int index) = 0;

        /// Builds the attraction field of `vacuum` from its companion object's shapes.
        virtual void calculateCloudAttractionField(InteractiveObject* vacuum) = 0;
    };
}
