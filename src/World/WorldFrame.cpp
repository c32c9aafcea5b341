// The world's frame: preUpdate once, a whole number of fixed steps, postUpdate once. The phases run in this
// fixed order because each one relies on what the ones before it left; each traces its name as it starts.

#include <Pondle/World/World.h>

#include <algorithm>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/WindParticleSet.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        // Unlinks the node from its parent's children, and its children from it.
        void detachFromTree(Kelvane::PCSNode* node)
        {
            // The parent reaches its children through its first child and their sibling links, so
            // the node's predecessor has to be found by walking the list. With children A, B, C,
            // taking out B links A to C.
            if (Kelvane::PCSNode* parent = node->getParent())
            {
                if (parent->getFirstChild() == node)
                    parent->setFirstChild(node->getNextSibling());
                else
                    for (Kelvane::PCSNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
                        if (child->getNextSibling() == node)
                        {
                            child->setNextSibling(node->getNextSibling());
                            break;
                        }
            }
            // Cleared only now, because the relinking above still needs the node's next sibling.
            node->setParent(nullptr);
            node->setNextSibling(nullptr);
            // The children become separate roots and are not deleted. Each next sibling is read
            // before its link is cleared, or the walk would end after the first child.
            for (Kelvane::PCSNode* child = node->getFirstChild(); child;)
            {
                Kelvane::PCSNode* next = child->getNextSibling();
                child->setParent(nullptr);
                child->setNextSibling(nullptr);
                child = next;
            }
            node->setFirstChild(nullptr);
        }
    }

    // The mist set stands for the whole group: without it nothing here runs, the no-reabsorb
    // timers included, and with it the other three sets must exist too.
    void World::_updateEffectSets(float dt)
    {
        if (!mEffects.mMistSet)
            return;
        Effects::advance(*mEffects.mMistSet, dt);
        // The magnets were gathered from this frame's touches, so each fixed step of the frame
        // applies the same ones.
        for (const MagnetInfo& magnet : mTouchInput.magnets())
            _updateCloudVudadMagnet(dt, magnet.position, magnet.radius);
        mFluidReactions.updateNoReabsorbTimers(dt);
        Effects::advance(*mEffects.mGeneralSet, dt);
        Effects::advance(*mEffects.mSpraySet, dt);
        mEffects.mSmokeSet->updateParticles(dt);
    }

    // The callers here pass string literals, so the cast is sound as long as the receiver only
    // reads the text.
    void World::_trace(const char* phase)
    {
        if (mFrameTrace)
            mFrameTrace->invoke(const_cast<char*>(phase));
    }

    // The caller keeps the accumulator between frames, so time short of a full step is carried
    // over. With a scale factor of 1, a rate of 0.02 and dt = 0.05, two steps run and 0.01
    // remains. A short frame may run no step at all, yet preUpdate and postUpdate still run once,
    // with the unscaled dt.
    int World::updateFrame(float dt, float& accumulator)
    {
        preUpdate(dt);
        accumulator += PhysicsUpdateScaleFactor * dt;
        int steps = 0;
        while (accumulator >= PhysicsUpdateRate)
        {
            update(PhysicsUpdateRate);
            accumulator -= PhysicsUpdateRate;
            ++steps;
        }
        postUpdate(dt);
        return steps;
    }

    void World::preUpdate(float dt)
    {
        _trace("soundTimeline");
        mWorldSounds.advanceFrame(dt);
        // Emptied before the touches are processed, so magnets from the last frame do not linger;
        // the steps that follow read the new list.
        mTouchInput.clearMagnets();
        _trace("fluidsPerFrame");
        if (mFluidSimulation)
            mFluidSimulation->updatePerFrame(dt);
        _trace("clearRedrawMarks");
        // The marks must be zeroed before the touches, since a dig sets new ones that have to last
        // until the polygons are built in postUpdate.
        if (mTerrain->getBlockRedrawMarks())
            mTerrain->getBlockRedrawMarks()->setValueForEntireGrid(0);
        _trace("touches");
        mTouchInput.process(dt);
        _trace("objectsPreUpdate");
        for (InteractiveObject* object : mLevelObjects.mObjects)
            object->preUpdate(dt);
    }

    void World::update(float dt)
    {
        _trace("worldTimeline");
        mWorldTimeline.execute(dt);
        mDecorations.scheduleAmbientEffects();
        mWorldSounds.rearm(dt);
        // The tracker is reset before the fluids run and updated after them, so the fluid step
        // falls between the two.
        mWeather->getCloudTracker().reset();
        mWorldSounds.holdLoops();
        _trace("fluids");
        if (mFluidSimulation)
            mFluidSimulation->update(dt);
        mLevelClock += dt;
        _trace("clouds");
        mWeather->getCloudTracker().update(dt);
        _trace("wind");
        if (mWeather->getWindSimulation())
            mWeather->getWindSimulation()->update(dt);
        // Constraints and terrain collisions can undo each other's corrections, so they take turns
        // twice. Collisions come second in each pass, which gives the terrain the last word.
        for (int pass = 0; pass < 2; ++pass)
        {
            _trace("constraints");
            if (mFluidSimulation)
                mFluidSimulation->applyParticleConstraints();
            _trace("terrainCollisions");
            mParticleCollisions.resolve();
        }
        _trace("objectCollisions");
        _resolveObjectCollisions();
        _updateCloudsInWind();
        _trace("fansAndBreezes");
        // This can delete finished breezes, so it runs before _updateObjects starts noting
        // indices.
        _updateWindGenerators();
        _createCloudRepulsionFields();
        _trace("objects");
        _updateObjects(dt);
        _trace("effects");
        _updateEffectSets(dt); // with the magnets and the no-reabsorb timers between the mist and the rest
        mParticleCollisions.advanceClock(dt);
        mDecorations.update(dt);
        mWorldSounds.updateSpoutPour(dt);
        mWorldSounds.holdVacuumConsume();
        _trace("rules");
        // The rules come last and so judge the step's final state.
        mGameState->update(dt);
    }

    void World::_updateObjects(float dt)
    {
        // Objects asking to leave are still updated in this step and removed after the loop, the last first.
        std::vector<size_t> leaving;
        // The size is read on each turn, so an object appended during the loop is updated in this
        // step too. Indices are noted, so an update that removed an object directly would shift
        // those already in the list; it should set mMarkedForRemoval instead.
        for (size_t i = 0; i < mLevelObjects.mObjects.size(); ++i)
        {
            mLevelObjects.mObjects[i]->update(dt);
            if (mLevelObjects.mObjects[i]->mMarkedForRemoval)
                leaving.push_back(i);
        }
        // Going backwards keeps the remaining indices valid: with 2 and 5 leaving, taking out 5
        // first does not move 2, while the other order would shift 5 to 4.
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
            _removeObjectAt(*it);
    }

    // An object that is not in the level's list is left alone. One that is found gets deleted, so
    // the caller's pointer is dead afterwards.
    void World::removeObject(InteractiveObject* object)
    {
        const auto found = std::find(mLevelObjects.mObjects.begin(), mLevelObjects.mObjects.end(), object);
        if (found != mLevelObjects.mObjects.end())
            _removeObjectAt(static_cast<size_t>(found - mLevelObjects.mObjects.begin()));
    }

    // The order matters: the object leaves the tree and the list first, so it is not told of its
    // own end. The others and the world then drop their references while it still exists, and the
    // delete comes last.
    void World::_removeObjectAt(size_t index)
    {
        InteractiveObject* object = mLevelObjects.mObjects[index];
        detachFromTree(object);
        mLevelObjects.mObjects.erase(mLevelObjects.mObjects.begin() + static_cast<long>(index));
        for (InteractiveObject* other : mLevelObjects.mObjects)
            other->notifyObjectDestroyed(object);
        _forgetObject(object);
        delete object;
    }

    // Both speeds start at -1, which is what the sounds receive when no generator of that kind
    // makes noise. Legacy fans are left out of the fan's maximum, while a vacuum counts whether
    // legacy or not.
    void World::_updateWindGenerators()
    {
        // A finished breeze goes at once; the loudest working fan and vacuum in view set the loop sounds.
        float fan = -1.0f;
        float vacuum = -1.0f;
        for (size_t i = 0; i < mLevelObjects.mObjects.size();)
        {
            const WindGenerator* generator = dynamic_cast<const WindGenerator*>(mLevelObjects.mObjects[i]);
            if (!generator)
            {
                ++i;
                continue;
            }
            if (generator->mIsBreeze)
            {
                if (generator->mBreezePhase == WindGenerator::BREEZE_FINISHED)
                    _removeObjectAt(i); // the next object has taken its index
                else
                    ++i;
                continue;
            }
            if (generator->shouldCreateNoise())
            {
                if (generator->mGeneratorType == WindGenerator::WGT_Vacuum)
                    vacuum = std::max(vacuum, generator->mWindSpeed);
                else if (!generator->mLegacy)
                    fan = std::max(fan, generator->mWindSpeed);
            }
            ++i;
        }
        mWorldSounds.followFanAndVacuum(fan, vacuum);
    }

    void World::postUpdate(float dt)
    {
        _trace("cloudGrid");
        updateCloudGrid();
        _trace("deleteParticles");
        deleteAllParticlesInDeleteList();
        _trace("windGenerators");
        // Clouds a fan is handing back keep the sizes they were swallowed with until it is done.
        bool fanSpawning = false;
        for (InteractiveObject* object : mLevelObjects.mObjects)
            if (WindGenerator* generator = dynamic_cast<WindGenerator*>(object))
            {
                // Each generator is updated before it is asked, so one that finishes handing back
                // clouds in this call no longer holds up the redistribution.
                generator->postUpdate(dt);
                fanSpawning = fanSpawning || generator->getIsSpawningCloudsAtFan();
            }
        if (!fanSpawning)
            redistributeCloudPoolSizes(false);
        _trace("windParticles");
        if (mWeather->getWindSimulation())
            mWeather->getWindSimulation()->getParticleSet()->updateWindParticles(dt);
        _trace("iceSparkles");
        mDecorations.updateIceSparkles(dt);
        mLastFrameTime = dt;
        _trace("polygons");
        // Built at the end of the frame, once the touches and the fixed steps have made their
        // changes to the terrain, so one build covers them together.
        if (mTerrain->getMaterialGrid())
            mTerrain->createPolygonsForGrid(mTerrain->getMaterialGrid());
    }
}
