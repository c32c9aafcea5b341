#pragma once

#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/World/WorldObjectWind.h>

namespace Pondle
{
    class Cloud;
    class World;

    /// The world's answers to what level objects ask of the running level. The world makes one, installs it as
    /// the current ObjectWorld while it lives and removes it when it goes.
    class WorldObjectServices : public ObjectWorld
    {
    public:
        explicit WorldObjectServices(World& world) : mWorld(world), mWind(world) {}

        FluidSimulation* fluidSimulation() override;
        /// MT_Empty before the grid image has been read.
        int materialAt(const Kelvane::Vector2& position) override;
        /// The materials a dig stroke of this level removes.
        bool isDiggable(int material) override;
        Kelvane::Vector2 cellSize() override;
        const std::vector<InteractiveObject*>& levelObjects() override;
        bool* spoutFluids(bool touchSpouts) override;
        void addParticleToDeleteList(FluidParticle* particle) override;
        void setJustAddedParticleToGenerator(bool added) override;
        bool debugDrawing() override;
        /// Explosions have no effect on the world.
        void goExplosion(const Kelvane::Vector2& position, float radius, float force, bool flag1, bool flag2) override;

        /// True until the toadstool's achievement advances in the level being played.
        bool toadstoolAchievementPending() override;
        void clearToadstoolAchievementPending() override;
        /// What the level's rules say (GameState::goalsComplete).
        bool goalsComplete() override;
        /// The world's 80 effect textures.
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* particleTextures() override;
        /// The world's wind; null while the level has none.
        ObjectWind* wind() override;
        /// A ribbon drawn by the world's ribbon sprite (the caller owns it).
        ObjectRibbon* createRibbon(const RibbonSettings& settings) override;

        // A cloud particle reaches its cloud through the pool the cloud tracker gave it in this step; a particle
        // of another fluid, or a cloud particle without a pool, belongs to no cloud.
        bool cloudHoldsWater(FluidParticle& particle) override;
        void pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius) override;
        void consumeCloudWater(FluidParticle& particle) override;

    private:
        World& mWorld;
        WorldObjectWind mWind;

        /// The cloud of this step that `particle` (a cloud particle) belongs to, or null.
        static Cloud* _cloudOf(const FluidParticle& particle);
    };
}
