/*
 * Implements the world interface in memory: questions from objects are answered from public fields
 * that a test sets beforehand, and their requests are recorded or counted for it to check
 * afterwards. Constructing the world makes it the current one and destroying it clears that, so it
 * has to live as long as the objects need a world. A test adds its objects, puts particles into
 * the simulation and calls step, which runs solver, offers, removal and object updates in that
 * order. Objects and ribbons are held as raw pointers and are never deleted here.
 */
#pragma once

// A small running level for object tests: a real fluid simulation, solid boxes standing for material, the
// objects in creation order, the two availability tables, and a fixed step that offers particles inside an
// object's shapes to that object and deletes the consumed ones after the pass, as the world does.

#include <memory>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectRibbon.h>
#include <Pondle/Interactive/ObjectWorld.h>

namespace ObjectTest
{
    /// A ribbon that keeps what it was told.
    struct RecordingRibbon : Pondle::ObjectRibbon
    {
        explicit RecordingRibbon(const Pondle::RibbonSettings& made) : settings(made) {}
        void setPoints(const std::vector<Kelvane::Vector2>& p) override { points = p; }
        void setLastPoint(const Kelvane::Vector2& p) override
        {
            // With no points yet the call is ignored, because back() on an empty vector is
            // undefined.
            if (!points.empty())
                points.back() = p;
        }
        void setTextureRange(float start, float end) override { range = Kelvane::Vector2(start, end); }
        void setWidths(float minWidth, float maxWidth) override { widths = Kelvane::Vector2(minWidth, maxWidth); }
        void playAnimation(const std::string& name) override { animation = name; }
        void setVisible(bool on) override { visible = on; }
        void update(float) override { ++updates; }
        // Counts points, not distance: three points give 3 however far apart they lie.
        float pathLength() const override { return static_cast<float>(points.size()); }
        void draw(Kelvane::SpriteBatch*, const Kelvane::Rect& clip) override { clips.push_back(clip); }

        Pondle::RibbonSettings settings;
        std::vector<Kelvane::Vector2> points;
        std::vector<Kelvane::Rect> clips;
        Kelvane::Vector2 range;
        Kelvane::Vector2 widths;
        std::string animation;
        bool visible = true;
        int updates = 0;
    };

    class TestObjectWorld : public Pondle::ObjectWorld
    {
    public:
        explicit TestObjectWorld(const Kelvane::AABB& bounds = Kelvane::AABB(Kelvane::Vector2(-40, -40),
                                                                            Kelvane::Vector2(40, 40)))
            : simulation(400, bounds, bounds)
        {
            setCurrent(this);
        }
        // Clears the current world without checking which one is set, so worlds in a test should
        // follow one another, not overlap.
        ~TestObjectWorld() override { setCurrent(nullptr); }

        /// Adds `object` (owned by the test) to the level's objects.
        template <class T>
        T* add(T* object)
        {
            // The order of adding is the order in which objects are offered particles, so an
            // earlier object has first claim on a particle inside both.
            objects.push_back(object);
            return object;
        }

        /// One fixed step: the solver, then the particle offers, then every object's update.
        void step(float dt, bool runSolver = true)
        {
            // Without the solver, particles stay where the test put them, while offers and updates
            // still run.
            if (runSolver)
                simulation.update(dt);
            std::vector<Pondle::FluidParticle*> consumed;
            for (Pondle::InteractiveObject* object : objects)
            {
                // Doors, portals and objects with mFluidsCollide off get no offers here, but they
                // are still updated below.
                if (!object->mFluidsCollide || object->mInteractiveType == Pondle::IT_Door ||
                    object->mInteractiveType == Pondle::IT_Portal)
                    continue;
                forEachParticle([&](Pondle::FluidParticle& particle) {
                    int shape = -1;
                    // The box is a cheap first rejection; contains then fills in the shape index
                    // passed on to the object. The position is read afresh for each object, so a
                    // particle pushed by one is tested at its new place by the next.
                    if (!object->mAABB.contains(particle.mPosition) || !object->contains(particle.mPosition, shape))
                        return;
                    bool taken = false;
                    object->particleHasCollided(simulation, particle, shape, taken);
                    if (taken)
                    {
                        // The mark makes forEachParticle skip the particle for later objects, so
                        // it cannot be consumed or listed twice; removal waits because the sets
                        // are still being walked.
                        particle.mPendingDelete = true;
                        consumed.push_back(&particle);
                    }
                });
            }
            for (auto it = consumed.rbegin(); it != consumed.rend(); ++it)
                simulation.removeParticle(**it);
            for (Pondle::InteractiveObject* object : objects)
                object->update(dt);
        }

        /// Calls `visit` for every live particle not waiting for deletion.
        template <class F>
        void forEachParticle(F visit)
        {
            for (int type = 0; type < PondleConstants::FT_Count; ++type)
            {
                Pondle::FluidParticleSet& set = simulation.getParticlesForFluid(type);
                // The highest index is inclusive and is read again on each turn; slots up to it
                // may be dead, hence the check on mAlive.
                for (int i = 0; i <= set.mHighestIndex && i < static_cast<int>(set.mParticles.size()); ++i)
                {
                    Pondle::FluidParticle& particle = set.at(i);
                    if (particle.mAlive && !particle.mPendingDelete)
                        visit(particle);
                }
            }
        }

        int liveParticles(int type)
        {
            return simulation.getParticlesForFluid(type).mCount;
        }

        Pondle::FluidSimulation* fluidSimulation() override { return &simulation; }
        // Tests the exact point, not the cell around it, so solid boxes need not line up with
        // cellSize.
        int materialAt(const Kelvane::Vector2& position) override
        {
            for (const Kelvane::AABB& box : solid)
            {
                if (box.contains(position))
                    return 1;
            }
            return 0;
        }
        Kelvane::Vector2 cellSize() override { return Kelvane::Vector2(0.8f, 0.8f); }
        const std::vector<Pondle::InteractiveObject*>& levelObjects() override { return objects; }
        bool* spoutFluids(bool touchSpouts) override { return touchSpouts ? touchFluids : infiniteFluids; }
        // Only recorded: step does not remove these, unlike the particles an object consumes.
        void addParticleToDeleteList(Pondle::FluidParticle* particle) override { deleted.push_back(particle); }
        void setJustAddedParticleToGenerator(bool added) override { generatorFlag = added; }
        bool debugDrawing() override { return debugOutlines; }
        void goExplosion(const Kelvane::Vector2& position, float radius, float, bool, bool) override
        {
            explosions.push_back(Kelvane::AABB(position, Kelvane::Vector2(radius, radius)));
        }
        // One answer for all clouds: taking water is counted but leaves this flag as it is, so a
        // cloud does not run dry until the test clears it.
        bool cloudHoldsWater(Pondle::FluidParticle&) override { return cloudWater; }
        void pullCloudWater(Pondle::FluidParticle&, const Kelvane::Vector2&, float) override { ++cloudPulls; }
        void consumeCloudWater(Pondle::FluidParticle&) override { ++cloudWaterTaken; }
        bool toadstoolAchievementPending() override { return soupPending; }
        void clearToadstoolAchievementPending() override { soupPending = false; }
        bool goalsComplete() override { return goalsDone; }
        Pondle::ObjectWind* wind() override { return windField; }
        Pondle::ObjectRibbon* createRibbon(const Pondle::RibbonSettings& settings) override
        {
            // The caller takes ownership, so a pointer kept in ribbons may be read only while the
            // object that asked for it still holds it.
            ribbons.push_back(new RecordingRibbon(settings));
            return ribbons.back();
        }

        Pondle::FluidSimulation simulation;
        std::vector<Kelvane::AABB> solid;
        std::vector<Pondle::InteractiveObject*> objects;
        bool touchFluids[PondleConstants::FT_Count] = {};
        bool infiniteFluids[PondleConstants::FT_Count] = {};
        std::vector<Pondle::FluidParticle*> deleted;
        std::vector<Kelvane::AABB> explosions;  // position as min, radius as max.x
        bool generatorFlag = false;
        bool debugOutlines = false;
        bool cloudWater = false;
        int cloudPulls = 0;
        int cloudWaterTaken = 0;
        bool soupPending = false;
        bool goalsDone = true; ///< what the level's rules answer about its goals
        Pondle::ObjectWind* windField = nullptr;  ///< not owned
        std::vector<RecordingRibbon*> ribbons;    ///< owned by the objects that asked for them
    };
}
