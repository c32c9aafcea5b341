/*
 * Connects a screen's fingers and drawing to the level world in a plain form: fingers dig, and the
 * level shows as coloured quads. The touch methods only record fingers in mQueued; preUpdate later
 * clears material along each finger's way and then runs the world's own pre-update. allowTouches
 * shuts input and starts a delay that preUpdate counts down, so touches return only while
 * preUpdate keeps being called. Game state and most level facts are fixed neutral answers here.
 */
#include <Pondle/Screens/GameWorldServices.h>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        // Stand-in colours of the plain drawing, by material and by fluid type.
        Kelvane::Color materialColour(PondleConstants::MaterialType material)
        {
            // Materials without a case of their own fall to the green default, so a new material
            // shows up without a change here.
            switch (material)
            {
            case PondleConstants::MT_Dirt:
                return Kelvane::Color(150, 95, 45, 255);
            case PondleConstants::MT_Rock:
                return Kelvane::Color(110, 110, 120, 255);
            case PondleConstants::MT_Ice:
                return Kelvane::Color(200, 230, 255, 255);
            default:
                return Kelvane::Color(60, 140, 60, 255);
            }
        }

        // Indexed directly by fluid type in draw, so the order must follow the enum's values.
        const Kelvane::Color FLUID_COLOURS[PondleConstants::FT_Count] = {
            Kelvane::Color(230, 230, 230, 255), Kelvane::Color(90, 160, 255, 255), Kelvane::Color(40, 110, 255, 255),
            Kelvane::Color(120, 255, 60, 255), Kelvane::Color(250, 250, 250, 255)};
    }

    void GameWorldServices::touchDown(World&, int id, const Kelvane::Vector2& position)
    {
        if (!mAcceptsTouches)
            return;
        // Both positions start equal, so a finger that has not moved yet digs a spot rather than a
        // line.
        QueuedFinger& finger = mQueued[id];
        finger.position = finger.previous = position;
        finger.down = true;
    }

    void GameWorldServices::touchMoved(World&, int id, const Kelvane::Vector2& position,
                                       const Kelvane::Vector2& previousPosition)
    {
        if (!mAcceptsTouches)
            return;
        // Looked up before operator[], which would insert the id and hide that the finger is new.
        // A new finger takes over the reported previous position; a known one keeps the place
        // where it last dug, so several moves within one frame become a single stroke.
        auto queued = mQueued.find(id);
        QueuedFinger& finger = mQueued[id];
        if (queued == mQueued.end())
            finger.previous = previousPosition;
        finger.position = position;
    }

    void GameWorldServices::touchUp(World&, int id, const Kelvane::Vector2&)
    {
        if (mAcceptsTouches)
            mQueued.erase(id);
    }

    void GameWorldServices::allowTouches(World&)
    {
        // Held fingers are forgotten as well, so none of them goes on digging when the delay ends.
        mQueued.clear();
        mAcceptsTouches = false;
        mTouchDelay = TOUCH_DELAY;
    }

    void GameWorldServices::preUpdate(World& world, float dt)
    {
        // Below zero means that no delay is running. With 0.01 s left, a step of 0.016 s gives
        // -0.006 and opens input; exactly 0 still waits for the next call.
        if (mTouchDelay >= 0.0f)
        {
            mTouchDelay -= dt;
            if (mTouchDelay < 0.0f)
                mAcceptsTouches = true;
        }
        // A finger digs along the way it moved since the last frame.
        if (IndexGrid<World::MaterialInfo>* grid = world.getMaterialGrid())
            for (auto& entry : mQueued)
            {
                QueuedFinger& finger = entry.second;
                // Digging comes before the world's pre-update, which then finds the cells already
                // cleared. Moving previous up afterwards makes the next stroke begin where this
                // one ended.
                world._clearMaterialInCapsule(grid, finger.previous, finger.position);
                finger.previous = finger.position;
            }
        world.preUpdate(dt);
    }

    void GameWorldServices::draw(World& world, Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                                 const Kelvane::Vector2&, const Kelvane::Vector2& cameraSize)
    {
        Kelvane::Vector2 centre = cameraPosition;
        Kelvane::Vector2 size = cameraSize;
        batch.setCameraProjectionMatrix(centre, size);
        IndexGrid<World::MaterialInfo>* grid = world.getMaterialGrid();
        Grid* geometry = world.getGrid();
        if (grid && geometry)
        {
            const Kelvane::Vector2 cell(geometry->getAbsCellWidth(), geometry->getAbsCellHeight());
            for (int y = 0; y < grid->getRows(); ++y)
                for (int x = 0; x < grid->getColumns(); ++x)
                {
                    const World::MaterialInfo& info = grid->at(GridCell(x, y));
                    // Empty cells and invisible solids get no quad.
                    if (info.material != PondleConstants::MT_Empty &&
                        info.material != PondleConstants::MT_InvisibleSolid)
                        batch.drawQuadColored(1, info.position, 0.0f, cell, materialColour(info.material));
                }
        }
        if (FluidSimulation* fluids = world.getFluidSimulation())
            for (int type = 0; type < PondleConstants::FT_Count; ++type)
            {
                FluidParticleSet& particles = fluids->getParticlesForFluid(type);
                // Dead particles can remain in the set, so each one is checked before it is drawn.
                for (const FluidParticle& particle : particles.mParticles)
                    if (particle.mAlive)
                        batch.drawQuadColored(2, particle.mPosition, 0.0f, Kelvane::Vector2(0.8f, 0.8f),
                                              FLUID_COLOURS[type]);
            }
    }

    GameStateView GameWorldServices::gameState(const World&) const { return GameStateView(); }

    Kelvane::Vector2 GameWorldServices::cloudPosition(const World& world) const
    {
        // The middle of the level's bounds serves as the cloud's place.
        return world.getLevelBounds().getCenter();
    }

    float GameWorldServices::bonusTristarTime(const World&) const { return 0.0f; }

    std::string GameWorldServices::locationTag(const World&) const { return std::string(); }

    bool GameWorldServices::fluidInTutorialCloud(const World&) const { return false; }

    bool GameWorldServices::objectTouched(const World&) const { return false; }
}
