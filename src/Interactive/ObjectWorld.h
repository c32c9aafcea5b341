#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Texture;
    struct Vector2;
}

namespace Pondle
{
    class FluidParticle;
    class FluidSimulation;
    class InteractiveObject;
    class ObjectRibbon;
    class ObjectWind;
    struct RibbonSettings;

    /// What level objects ask of the running level: its fluids, its material grid, its clouds, its delete
    /// list, its fluid-availability tables and its effects. The running level installs itself as the current
    /// one; without a running level (a screen that only shows an object) there is none and objects skip
    /// what needs it.
    class ObjectWorld
    {
    public:
        virtual ~ObjectWorld();

        /// The running level's services, or null.
        static ObjectWorld* current();
        /// Installs `world` (not owned; null to remove) as the running level's services.
        static void setCurrent(ObjectWorld* world);

        /// The level's fluid simulation (not owned).
        virtual FluidSimulation* fluidSimulation() = 0;
        /// Material type of the grid cell under `position` (world units); 0 is empty.
        virtual int materialAt(const Kelvane::Vector2& position) = 0;
        /// Whether a finger can dig `material` away; false unless the level overrides it.
        virtual bool isDiggable(int material);
        /// Width and height of one cell of the material grid, world units.
        virtual Kelvane::Vector2 cellSize() = 0;
        /// The level's objects in creation order (not owned).
        virtual const std::vector<InteractiveObject*>& levelObjects() = 0;
        /// One flag per fluid type 0 .. 4: a touch spout (false: an infinite spout) can still give that fluid.
        virtual bool* spoutFluids(bool touchSpouts) = 0;
        /// Marks `particle` dead and deletes it after the step.
        virtual void addParticleToDeleteList(FluidParticle* particle) = 0;
        /// A generator has just accepted a particle.
        virtual void setJustAddedParticleToGenerator(bool added) = 0;
        /// Whether the level draws its debug outlines.
        virtual bool debugDrawing() = 0;
        /// An explosion at `position` of `radius` world units and `force`.
        virtual void goExplosion(const Kelvane::Vector2& position, float radius, float force, bool flag1,
                                 bool flag2) = 0;

        /// True when `particle` belongs to a cloud that still holds water.
        virtual bool cloudHoldsWater(FluidParticle& particle) = 0;
        /// Pulls the water held by `particle`'s cloud toward `position`, within `radius`.
        virtual void pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius) = 0;
        /// Takes the lowest water held by `particle`'s cloud and puts it on the delete list.
        virtual void consumeCloudWater(FluidParticle& particle) = 0;

        /// Whether this level play may still advance the toadstool's achievement (once per level); false
        /// unless the level overrides it.
        virtual bool toadstoolAchievementPending();
        /// The toadstool's achievement has advanced in this level play.
        virtual void clearToadstoolAchievementPending();
        /// Whether the level's rules count every goal as complete; true unless the level overrides it, so that
        /// without rules a door answers for itself.
        virtual bool goalsComplete();
        /// The level's wind (not owned); null unless the level overrides it.
        virtual ObjectWind* wind();
        /// The level's particle textures (not owned), by texture index; null unless the level overrides it.
        virtual const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* particleTextures();
        /// A new ribbon made as `settings` say (the caller owns it); null unless the level overrides it.
        virtual ObjectRibbon* createRibbon(const RibbonSettings& settings);
    };
}
