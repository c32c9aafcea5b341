/*
 * Holds a level's objects and runs them against the fluid, leaving class-specific behaviour to the
 * kind registered under each object's type number. mObjects owns the objects; the lists by class
 * borrow the same pointers, so clear() and forget() treat them together. In a collision pass,
 * control goes from collideWithFluid through _collideObject to the grid cells under the object's
 * box, then to the kind, and from there to the caller's handler. linkParents works by name over
 * mObjects, so the objects must be in the list before it runs.
 */
#include <Pondle/World/LevelObjects.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/SceneLinks.h>
#include <Pondle/World/LevelObjectKinds.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    LevelObjects::~LevelObjects() { clear(); }

    // Resets per-level state and leaves the object lists alone; those are emptied by clear().
    void LevelObjects::startLevel()
    {
        std::fill(std::begin(mTouchSpoutFluids), std::end(mTouchSpoutFluids), false);
        std::fill(std::begin(mInfiniteSpoutFluids), std::end(mInfiniteSpoutFluids), false);
        mGoalPreset.clear();
        mToadstoolAchievementPending = true;
        mRegions.clear();
        mPendingLoads = 0;
    }

    void LevelObjects::clear()
    {
        mSpouts.clear();
        mSwitches.clear();
        mPortals.clear();
        mStarSeeds.clear();
        while (!mObjects.empty())
        {
            // Each object leaves the list before its destructor runs, so a search of mObjects
            // during the deletion cannot find it. Reading back() afresh each turn also tolerates a
            // destructor that changes the list.
            InteractiveObject* last = mObjects.back();
            mObjects.pop_back();
            delete last;
        }
    }

    void LevelObjects::forget(InteractiveObject* object)
    {
        for (std::vector<InteractiveObject*>* list : {&mObjects, &mSpouts, &mSwitches, &mPortals, &mStarSeeds})
            list->erase(std::remove(list->begin(), list->end(), object), list->end());
    }

    void LevelObjects::reorder(InteractiveObject* object, bool toFront)
    {
        const auto found = std::find(mObjects.begin(), mObjects.end(), object);
        if (found == mObjects.end())
            return;
        mObjects.erase(found);
        // The iterators are taken after the erase, which invalidated the earlier ones.
        mObjects.insert(toFront ? mObjects.end() : mObjects.begin(), object);
    }

    bool LevelObjects::hasObjectOfType(int type) const
    {
        return std::any_of(mObjects.begin(), mObjects.end(),
                           [type](const InteractiveObject* object) { return object->mInteractiveType == type; });
    }

    // `fluid` indexes both tables unchecked, so the caller must keep it in range.
    bool LevelObjects::spoutsCanGive(int fluid) const
    {
        return mTouchSpoutFluids[fluid] || mInfiniteSpoutFluids[fluid];
    }

    bool LevelObjects::objectsCanGive(int fluid) const
    {
        for (const InteractiveObject* object : mObjects)
        {
            const LevelObjectKind* kind = LevelObjectKinds::find(object->mInteractiveType);
            if (kind && kind->canStillGive(*object, fluid))
                return true;
        }
        return false;
    }

    void LevelObjects::linkParents()
    {
        for (InteractiveObject* child : mObjects)
        {
            if (child->mParentName.empty())
                continue;
            // With duplicate names the first object in the list wins; a name that matches nothing
            // leaves the child where it was.
            const auto found =
                std::find_if(mObjects.begin(), mObjects.end(),
                             [&](const InteractiveObject* object) { return object->getName() == child->mParentName; });
            if (found == mObjects.end())
                continue;
            InteractiveObject* parent = *found;
            bool loops = false;
            // The walk starts at the parent itself, so an object that names itself is refused as
            // well as a longer loop.
            for (Kelvane::PCSNode* above = parent; above && !loops; above = above->getParent())
                loops = above == child;
            if (loops)
            {
                Kelvane::Logger::printf("GVK", Kelvane::Logger::WARN,
                                        "object '%s' cannot have '%s' as parent: the parents would loop\n",
                                        child->getName(), parent->getName());
                continue;
            }
            // World values are read before relinking, because attaching changes what the child's
            // transform is relative to. For a parent at (10, 0) turned 90 degrees with scale 2 and
            // a child at (10, 4), d is (0, 2) and the local position becomes (2, 0).
            const Vector2 p = parent->getWorldPosition2D();
            const float a = parent->getWorldAngleZ();
            const Vector2 s = parent->getWorldScale2D();
            const Vector2 c = child->getWorldPosition2D();
            const float b = child->getWorldAngleZ();
            const Vector2 t = child->getWorldScale2D();
            const Vector2 d((c.x - p.x) / s.x, (c.y - p.y) / s.y);
            SceneLinks::detach(child);
            SceneLinks::attachFirst(parent, child);
            child->setLocalPosition2D(
                Vector2(std::cos(a) * d.x + std::sin(a) * d.y, std::cos(a) * d.y - std::sin(a) * d.x));
            child->setLocalAngleZ(b - a);
            child->setLocalScale2D(Vector2(t.x / s.x, t.y / s.y));
        }
    }

    void LevelObjects::collideWithFluid(FluidSimulation& simulation, const OfferHandler& handler)
    {
        // Indexing with a fresh size() keeps the loop valid if a reaction appends an object, which
        // is then visited in the same pass.
        for (size_t i = 0; i < mObjects.size(); ++i)
        {
            InteractiveObject& object = *mObjects[i];
            if (object.mFluidsCollide && object.mInteractiveType != IT_Door && object.mInteractiveType != IT_Portal)
                _collideObject(simulation, object, handler);
        }
    }

    void LevelObjects::_collideObject(FluidSimulation& simulation, InteractiveObject& object,
                                      const OfferHandler& handler)
    {
        const LevelObjectKind* kind = LevelObjectKinds::find(object.mInteractiveType);
        if (!kind)
            kind = LevelObjectKinds::find(IT_Base);
        // A copy, so the cells and the containment test keep to one box even if a reaction moves
        // the object.
        const Kelvane::AABB box = object.mAABB;
        GridCell low, high;
        simulation.getBoundaryFluidCellsForAABB(box, low, high);
        // A copy of each cell's list: an object's reaction may move particles between cells or remove them.
        static std::vector<FluidParticle*> visiting;
        for (int row = low.y; row <= high.y; ++row)
            for (int column = low.x; column <= high.x; ++column)
            {
                // The buffer is shared between calls to reuse its storage, so a reaction or
                // handler must not start another collision pass: that would overwrite the list
                // being walked.
                visiting = simulation.getParticleListForFluidCell(GridCell(column, row));
                for (FluidParticle* particle : visiting)
                {
                    // Rechecked for each particle, since an earlier reaction may have killed or
                    // moved one still in the copy.
                    if (!particle->mAlive || particle->mPendingDelete || !box.contains(particle->mPosition))
                        continue;
                    // Saved before collide(), which may change both.
                    const Vector2 p = particle->mPosition;
                    const int fluid = particle->mFluidType;
                    bool consumed = false;
                    kind->collide(simulation, object, *particle, consumed);
                    // Taken after each particle, even a consumed one, so that a mark is not
                    // credited to the next.
                    const bool contaminated = kind->takeContaminationMark(object);
                    const bool cloudAtVacuum = !consumed && object.mInteractiveType == IT_WindGenerator &&
                                               fluid == FT_Cloud && kind->isVacuum(object);
                    if (contaminated || consumed || cloudAtVacuum)
                        handler(Offer{object, *particle, p, fluid, contaminated, consumed, cloudAtVacuum});
                }
            }
        kind->collisionsDone(object);
    }
}
