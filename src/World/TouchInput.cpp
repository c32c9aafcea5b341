// Fingers on the world: events are queued as they arrive and turned, once a frame in preUpdate, into one of the
// gestures: a level object takes the touch, the finger digs, or it rains from the cloud under it (a tap also
// bounces the cloud and lets three drops fall over three frames; a held or dragged finger keeps raining and
// pulls the cloud's water toward it); in bonus levels a finger on open, dry ground blows a breeze. Star seeds
// follow every finger. Every processed event is reported to the touch callback.

#include <Pondle/World/TouchInput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // Of the two tap sounds, this one plays when the tap's first drop was taken from the
        // cloud, and the one below when the cloud gave none or the tap came during the delay after
        // a raining tap.
        constexpr int TAP_RAIN_SOUND_GROUP = 604;
        constexpr int TAP_DRY_SOUND_GROUP = 606;
        constexpr int TAP_DROPS = 2;              // drops still to fall after a tap's first
        // Length of one clock shared by the taps. It runs on its own and is not started by a tap.
        constexpr float TAP_SEQUENCE_LIFETIME = 1.0f;
        // Sideways distance between the three rain columns, and also half the width of the strip
        // searched for the cloud's underside.
        const float RAIN_COLUMN_OFFSET = 0.85f * TOUCH_RADIUS;
        // Extra length dug past the finger on the move that turns a cloud touch into a digging
        // one.
        constexpr float CONVERTED_DIG_AHEAD = 12.0f;
        constexpr float RAIN_SOUND_VOLUME = 0.6f;
        const Vector2 TUTORIAL_CLOUD_SPOT(8.0f, 28.0f);
        constexpr int SPLASH_TEXTURE = 36;
        // A moving finger's breezes come at most this often; the delay holds a track of the world timeline.
        constexpr int BREEZE_TRACK = 3;
        constexpr float BREEZE_INTERVAL = 0.25f;
        // A breeze in material goes this far beyond the nearest edge cell within the search radius.
        constexpr int BREEZE_EDGE_SEARCH_RADIUS = 12;
        constexpr float BREEZE_BEYOND_EDGE = 3.0f;
    }

    void TouchInput::_queueTouch(int kind, int id, const Vector2& pos, const Vector2& previousPos)
    {
        // Events that arrive while input is disabled are dropped, not kept for later. Those
        // already queued are still processed.
        if (!mInputEnabled)
            return;
        TouchEvent event;
        event.kind = kind;
        event.touchId = id;
        event.position = pos;
        event.previousPosition = previousPos;
        mTouchQueue.push_back(event);
    }

    // A down or up passes its position twice, so its movement has zero length.
    void TouchInput::handleTouchDown(int id, const Vector2& pos) { _queueTouch(TET_Down, id, pos, pos); }

    void TouchInput::handleTouchMoved(int id, const Vector2& pos, const Vector2& previousPos)
    {
        _queueTouch(TET_Moved, id, pos, previousPos);
    }

    void TouchInput::handleTouchUp(int id, const Vector2& pos) { _queueTouch(TET_Up, id, pos, pos); }

    void TouchInput::dropTouches()
    {
        // The owners go together with the queue, so moves and ups of fingers still on the glass
        // find no entry and are ignored until those fingers come down again.
        mTouchQueue.clear();
        mTouchOwners.clear();
    }

    void TouchInput::reset()
    {
        mTouchOwners.clear();
        mTouchTravel.clear();
        mTapSequences.clear();
        mMagnets.clear();
        // Setting the count to zero is enough to forget the recent drops: _dropFits reads just the
        // first mRecentDropCount slots, so old pointers left in the array are not followed.
        mRecentDropHead = mRecentDropCount = 0;
        // This is a raw pointer to a particle of the simulation, as are the recent drops, so it
        // must not be kept once those particles are gone.
        mRememberedCloudParticle = nullptr;
    }

    void TouchInput::forgetObject(const InteractiveObject* object)
    {
        // The entry is reset rather than erased, so the finger still counts as being down and its
        // next move can dig, while no owner keeps a pointer to the object.
        for (auto& owner : mTouchOwners)
            if (owner.second.object == object)
                owner.second = TouchOwner();
    }

    void TouchInput::process(float dt)
    {
        // Timers run before the events, so drops still due from earlier taps fall first and a tap
        // made in this frame lets its second drop fall in the next one.
        _advanceTouchTimers(dt);
        // Events queued while processing wait for the next frame.
        const size_t count = mTouchQueue.size();
        for (size_t i = 0; i < count; ++i)
        {
            // A copy, because the queue may grow and move its storage during processing, and
            // because _touchDown writes the tap's columns into the event.
            TouchEvent event = mTouchQueue[i];
            if (event.kind == TET_Down)
                _touchDown(event, dt);
            else if (event.kind == TET_Moved)
                _touchMoved(event, dt);
            else
                _touchUp(event);
        }
        // Handled events leave the queue after the loop, not during it: _digAlong counts this
        // frame's downs and moves in the queue, including those already processed.
        mTouchQueue.erase(mTouchQueue.begin(), mTouchQueue.begin() + static_cast<long>(count));
    }

    void TouchInput::_advanceTouchTimers(float dt)
    {
        // The timer advances only while the cooldown is on. Until it ends, a moving finger neither
        // rains nor attracts water, which keeps a tap with a slight slide from raining twice.
        if (mThrowOutCooldown && (mThrowOutTimer += dt) >= RAIN_THROW_OUT_MOVE_TIME)
        {
            mThrowOutCooldown = false;
            mThrowOutTimer = 0.0f;
        }
        for (auto& sequence : mTapSequences)
            if (sequence.second >= 1)
            {
                // The stored number is the count of drops left. With columns {2, 0, 1}, column 2
                // fell at the touch; a count of 2 now picks index 1 (column 0), and in the next
                // frame a count of 1 picks index 2 (column 1). At 0 the entry is skipped until the
                // map is cleared.
                const int column = sequence.first.tapColumns[sequence.second == 2 ? 1 : 2];
                rainAtTouchX(sequence.first, dt, false, column);
                --sequence.second;
            }
        // While this delay runs, another tap on the cloud bounces it and plays the dry sound but
        // starts no new drops.
        if (mTapDelay && (mTapDelayTimer += dt) >= TAP_TO_RAIN_DELAY)
        {
            mTapDelay = false;
            mTapDelayTimer = 0.0f;
        }
        mTapSequenceClock += dt;
        if (mTapSequenceClock >= TAP_SEQUENCE_LIFETIME)
        {
            mTapSequences.clear();
            mTapSequenceClock = 0.0f;
        }
    }

    TouchInput::TouchOwnerType TouchInput::getTouchOwnerForPos(const Vector2& pos, void*& object)
    {
        // Priority is: an interactive object under the finger, then the cloud, then the nearest
        // object within its slop, then nothing. The object stays null for the cloud and for
        // nothing.
        object = nullptr;
        float slop = INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
        float best = 9999.9f;
        InteractiveObject* nearest = nullptr;
        // Walking from the back lets the object added last win where several contain the point. At
        // equal distances the strict comparison below also keeps the later one.
        for (auto it = mWorld.levelObjects().mObjects.rbegin(); it != mWorld.levelObjects().mObjects.rend(); ++it)
        {
            InteractiveObject* candidate = *it;
            // A collectible takes a finger only once it lies fully open: one still under the dirt must not stop a
            // finger digging toward it.
            const bool takesPart =
                candidate->mInteractiveType == IT_Collectible
                    ? static_cast<const Collectible*>(candidate)->mExposedState == Collectible::ES_Exposed
                    : candidate->mIsInteractive;
            if (!takesPart)
                continue;
            const Kelvane::AABB& box = candidate->mAABB;
            if (pos.x < box.min.x - slop || pos.x > box.max.x + slop || pos.y < box.min.y - slop ||
                pos.y > box.max.y + slop)
                continue;
            int shape = -1;
            // An exposed collectible that is not interactive does not win here. It can still be
            // returned as the nearest object, so callers check mIsInteractive before passing it
            // the touch.
            if (candidate->contains(pos, shape) && candidate->mIsInteractive)
            {
                object = candidate;
                return TOT_Object;
            }
            Vector2 closest = pos + Vector2(1000.0f, 1000.0f);
            Vector2 direction(0.0f, 1.0f);
            const float distance = candidate->getClosestPoint(pos, closest, direction);
            if (distance < best)
            {
                best = distance;
                nearest = candidate;
                // The slop becomes that of the nearest object so far. It decides the final
                // distance test and also widens or narrows the box test for the objects still to
                // come.
                slop = candidate->getTouchRadiusSlop();
            }
        }
        // Tested after direct hits but before near misses, so a finger in the cloud rains even
        // when an object lies close by.
        if (mWorld.getFluidSimulation() && mWorld.getFluidSimulation()->positionInFluid(pos))
            return TOT_Cloud;
        if (nearest && best <= slop)
        {
            object = nearest;
            return TOT_Object;
        }
        return TOT_None;
    }

    void TouchInput::_reportTouch(const TouchEvent& event, int kind, bool acted, bool rainTap, int objectType)
    {
        if (!mTouchCallback)
            return;
        // The callback gets a pointer to this local, which is valid only during the call. The kind
        // is passed apart from the event because _touchDown reports an up for the old touch using
        // the new down event.
        TouchCallbackParameters parameters{event.touchId, kind,  event.previousPosition, event.position,
                                           acted,         rainTap, objectType};
        mTouchCallback->invoke(&parameters);
    }

    bool TouchInput::_digAlong(const Vector2& p0, const Vector2& p1, int touchId)
    {
        IndexGrid<MaterialInfo>* materials = mWorld.getMaterialGrid();
        if (!materials)
            return false;
        // The capsule may clear several materials, but the result is true for dirt alone. With
        // equal end points, as on a touch-down, it is a circle around the finger.
        const std::vector<MaterialType> cleared = mWorld._clearMaterialInCapsule(materials, p0, p1);
        if (std::find(cleared.begin(), cleared.end(), MT_Dirt) == cleared.end())
            return false;
        // The first finger to dig holds this id until it is lifted, so a different id here means a
        // second finger digs while the first is still down.
        if (mDiggingTouchId == -1)
            mDiggingTouchId = touchId;
        else if (mDiggingTouchId != touchId && !GameSettings::currentLevelIsSandbox)
        {
            // Two fingers digging in the same frame.
            const long fingers = std::count_if(mTouchQueue.begin(), mTouchQueue.end(), [](const TouchEvent& e) {
                return e.kind == TET_Down || e.kind == TET_Moved;
            });
            if (fingers >= 2)
                Kelvane::AchievementManager::getInstancePtr()->reportAchievement(AchievementNames[AN_EfficientCut], -1,
                                                                                 100.0f, true);
        }
        return true;
    }

    void TouchInput::_touchDown(TouchEvent& event, float dt)
    {
        const auto previous = mTouchOwners.find(event.touchId);
        if (previous != mTouchOwners.end())
        {
            // A down without an up: the old touch ends first.
            if (previous->second.object)
                previous->second.object->handleTouchUp(event.position);
            _reportTouch(event, TET_Up, previous->second.object != nullptr, false, -1);
        }
        // Stays at its default unless the cloud or an interactive object claims the touch. A found
        // object that is not interactive matches no branch below: the finger then neither digs nor
        // blows at touch-down.
        TouchOwner owner;
        void* found = nullptr;
        const TouchOwnerType type = getTouchOwnerForPos(event.position, found);
        bool acted = false;
        bool rainTap = false;
        int objectType = -1;
        if (type == TOT_Cloud)
        {
            // Lets a later drag that has left the cloud go on raining from it, as long as the
            // touch has not dug.
            mBeganOnCloud = true;
            bounceCloud(event);
            if (mTapDelay)
                ObjectSounds::playOnce(TAP_DRY_SOUND_GROUP);
            else
            {
                // The columns must be drawn before the event is stored as a key in mTapSequences,
                // since the later drops read them from that stored copy.
                generateRandomTapSequenceForRain(event);
                const bool rained = rainAtTouchX(event, dt, false, event.tapColumns[0]);
                mThrowOutCooldown = mTapDelay = true;
                mThrowOutTimer = mTapDelayTimer = 0.0f;
                const auto entry = mTapSequences.find(event);
                if (entry != mTapSequences.end())
                    entry->second = TAP_DROPS;
                else
                    mTapSequences.emplace(event, TAP_DROPS);
                ObjectSounds::playOnce(rained ? TAP_RAIN_SOUND_GROUP : TAP_DRY_SOUND_GROUP);
            }
            owner.type = TOT_Cloud;
            // Set for a touch on the cloud even when no drop fell, so the callback can tell it
            // from other touches.
            rainTap = true;
            mTouched = true;
        }
        else if (type == TOT_Object && static_cast<InteractiveObject*>(found)->mIsInteractive)
        {
            InteractiveObject* object = static_cast<InteractiveObject*>(found);
            object->handleTouchDown(event.position);
            owner.type = TOT_Object;
            owner.object = object;
            objectType = object->mInteractiveType;
            mTouched = true;
        }
        else if (type == TOT_None)
        {
            if (_digAlong(event.position, event.position, event.touchId))
                mDugThisTouch = mTouched = acted = true;
            else if (mWorld.isBonusLevel() && !_firstParticleAt(event.position))
                _placeBreeze(event.position); // a touch-down breeze ignores the moving finger's interval
        }
        // Stored even when nothing claimed the touch, because moves and ups without an entry are
        // ignored.
        mTouchOwners[event.touchId] = owner;
        _trackFingerWithStarSeeds(&event.position);
        _reportTouch(event, TET_Down, acted || owner.object != nullptr, rainTap, objectType);
    }

    bool TouchInput::_rainWhileMoving(TouchEvent& event, float dt, bool hadCloud)
    {
        // Leaves before the magnet is added as well, so right after a tap the water is not pulled
        // either.
        if (mThrowOutCooldown)
            return false;
        const bool rained = rainAtTouchX(event, dt, true, -1);
        mMagnets.push_back(MagnetInfo{CLOUD_VUDAD_MAGNET_TOUCH_RADIUS, event.position});
        // While the hold timer runs, rainAtTouchX returns true but sets mRained to false. A finger
        // that already had the cloud is therefore heard only when water was really taken; one that
        // has just got it needs the return value alone.
        _rainSound(rained && (!hadCloud || mRained));
        return rained;
    }

    void TouchInput::_touchMoved(TouchEvent& event, float dt)
    {
        const auto found = mTouchOwners.find(event.touchId);
        if (found == mTouchOwners.end())
            return;
        TouchOwner& owner = found->second;
        float& travel = mTouchTravel[event.touchId];
        // This is the length of the path, not the distance from the start, so moving back and
        // forth adds up too.
        travel += FastMath::quickSqrt((event.previousPosition - event.position).lengthSquared());
        void* at = nullptr;
        bool converted = false;
        if (owner.type == TOT_Cloud && travel >= TOUCH_CONVERSION_DISTANCE &&
            getTouchOwnerForPos(event.position, at) == TOT_None)
        {
            // Falling back to the default owner sends this same move on to the digging branch. If
            // nothing is dug, the last branch may hand the cloud back, and the next move over open
            // space converts again.
            owner = TouchOwner();
            _rainSound(false);
            converted = true;
        }
        bool dug = false;
        if (owner.type == TOT_Cloud)
        {
            mTouched = true;
            _rainWhileMoving(event, dt, true);
        }
        else if (owner.type == TOT_Object)
        {
            owner.object->handleTouchMoved(event.position, event.previousPosition);
            mTouched = true;
            const TouchOwnerType now = getTouchOwnerForPos(event.position, at);
            // handleLostTouch decides whether the object keeps a finger that has left it. On
            // false, an interactive object now under the finger takes over from the next event on;
            // otherwise the finger is free to dig.
            if (at != owner.object && !owner.object->handleLostTouch())
            {
                if (now == TOT_Object && static_cast<InteractiveObject*>(at)->mIsInteractive)
                    owner.object = static_cast<InteractiveObject*>(at);
                else
                    owner = TouchOwner();
            }
        }
        else if (_digAlong(event.previousPosition, event.position, event.touchId))
        {
            if (converted)
            {
                Vector2 direction = event.position - event.previousPosition;
                if (direction.length() > 1e-8f)
                    direction = direction / direction.length();
                // A move from (0, 0) to (3, 4) has direction (0.6, 0.8), so the extra dig reaches
                // (10.2, 13.6). The length test above avoids dividing by zero for a finger that
                // did not move.
                const Vector2 ahead = event.position + direction * CONVERTED_DIG_AHEAD;
                _digAlong(event.position, ahead, event.touchId);
            }
            // Once set, moves that dig nothing can no longer rain or blow a breeze until a finger
            // is lifted, so a digging stroke does not change its gesture halfway.
            mDugThisTouch = mTouched = dug = true;
        }
        else if (!mDugThisTouch)
        {
            FluidSimulation* simulation = mWorld.getFluidSimulation();
            const bool inCloud = simulation && simulation->positionInFluid(event.position);
            if (!inCloud && mWorld.isBonusLevel() && mWorld.timeline().getActionUnitsForTrack(BREEZE_TRACK) == 0)
            {
                if (!_firstParticleAt(event.position))
                {
                    _placeBreeze(event.position);
                    // The delay fills the track, and the test above requires an empty one, so the
                    // next breeze from a move has to wait until the delay has run out.
                    mWorld.timeline().addActionToTrack(BREEZE_TRACK, new Kelvane::Action_Delay(BREEZE_INTERVAL));
                }
            }
            else if (inCloud || mBeganOnCloud)
            {
                // Inside the cloud the particle under the finger is looked up and remembered anew;
                // outside, the one remembered last tells which cloud to take water from.
                mRainFromRememberedCloud = !inCloud;
                _rainWhileMoving(event, dt, false);
                owner.type = TOT_Cloud;
                owner.object = nullptr;
            }
        }
        _trackFingerWithStarSeeds(&event.position);
        _reportTouch(event, TET_Moved, dug || owner.object != nullptr, false, -1);
    }

    void TouchInput::_touchUp(const TouchEvent& event)
    {
        // Done before the owner lookup, so the id is released even when the owners were dropped in
        // the meantime.
        if (mDiggingTouchId == event.touchId)
            mDiggingTouchId = -1;
        const auto found = mTouchOwners.find(event.touchId);
        if (found == mTouchOwners.end())
            return;
        InteractiveObject* object = found->second.type == TOT_Object ? found->second.object : nullptr;
        if (object)
            object->handleTouchUp(event.position);
        mBeganOnCloud = mRainFromRememberedCloud = false;
        mTouchOwners.erase(found);
        mTouchTravel.erase(event.touchId);
        Kelvane::SoundEffectInstance* dig = mWorld.sounds().get(WorldSounds::SG_Dig);
        if (dig && dig->getState() == Kelvane::SoundEffectInstance::STATE_PLAYING)
            dig->pause();
        _rainSound(false);
        if (mDugThisTouch)
        {
            // Counted here rather than in the moves, so a stroke is one cut however many events it
            // dug in.
            mWorld.countCut();
            mDugThisTouch = false;
        }
        _trackFingerWithStarSeeds(nullptr);
        if (mWorld.getGameState())
            mWorld.getGameState()->_notifyTouch();
        _reportTouch(event, TET_Up, object != nullptr, false, -1);
    }

    void TouchInput::_trackFingerWithStarSeeds(const Vector2* finger)
    {
        for (InteractiveObject* object : mWorld.levelObjects().mStarSeeds)
        {
            // The cast is unchecked: mStarSeeds must hold nothing but StarSeed objects.
            StarSeed* seed = static_cast<StarSeed*>(object);
            if (finger)
                seed->trackPlayerFinger(*finger);
            else
                seed->untrackPlayerFinger();
        }
    }

    void TouchInput::_placeBreeze(const Vector2& point)
    {
        Terrain& terrain = mWorld.terrain();
        if (!terrain.getMaterialGrid())
            return;
        const GridCell cell = terrain.getGrid()->getCellForPos(point);
        if (terrain.getMaterialGrid()->at(cell).collisionStatus != CS_Filled)
        {
            generateBreeze(point);
            return;
        }
        // Inside material the breeze comes out of the nearest surface, away from the finger.
        const GridCell edge = terrain.getClosestGridCellFromColStatus(*terrain.getMaterialGrid(), cell,
                                                                      BREEZE_EDGE_SEARCH_RADIUS, CS_Edge);
        // The start cell is filled and so cannot be an edge itself; getting it back means there is
        // no surface to use. Leaving here also keeps the vector below from having zero length.
        if (edge == cell)
            return;
        const Vector2 centre = terrain.getGrid()->getCellPos(edge);
        const Vector2 away = centre - point;
        // For a finger at (10, 10) and an edge centre at (16, 18), away is (6, 8) with length 10.
        // Three units along it put the breeze at about (17.8, 20.4).
        generateBreeze(centre + away * (FastMath::fastInverseSqrt(away.lengthSquared()) * BREEZE_BEYOND_EDGE));
    }

    void TouchInput::generateBreeze(Vector2 pos)
    {
        const Grid* grid = mWorld.terrain().getGrid();
        const int rays = mWorld.levelObjects().mNumOfRays;
        if (rays < 1 || !grid)
            return;
        Kelvane::PropertyList properties;
        properties.setValueForKey("WindDistance", Kelvane::Property(mWorld.levelObjects().mBreezeDistance));
        properties.setValueForKey("WindSpeed", Kelvane::Property(mWorld.levelObjects().mBreezeSpeed));
        properties.setValueForKey("numStepsOnGenLine", Kelvane::Property(1.0f));
        properties.setValueForKey("lengthOfGenLine", Kelvane::Property(0.1f));
        properties.setValueForKey("breezeOn", Kelvane::Property(1));
        const Vector2 scale(grid->getAbsCellWidth(), grid->getAbsCellHeight());
        const int start = std::rand() % 361;
        for (int i = 0; i < rays; ++i)
        {
            // The rays share the full circle evenly from a random start. With 4 rays and a start
            // of 300 they point to 300, 390, 480 and 570 degrees; values past 360 simply wrap
            // around.
            const float degrees = static_cast<float>(start) + static_cast<float>(i) * 360.0f / static_cast<float>(rays);
            auto* ray = new WindGenerator(pos, degrees * Kelvane::MathConstants::DEG_TO_RAD, scale, 0, 0, &mWorld);
            ray->mWorld = &mWorld;
            ray->setProperties(properties);
            // The list takes the raw pointer and may move its storage, so a breeze must not be
            // generated while mObjects is being walked.
            mWorld.levelObjects().mObjects.push_back(ray);
        }
    }

    void TouchInput::_rainSound(bool rained)
    {
        Kelvane::SoundEffectInstance* rain = mWorld.sounds().get(WorldSounds::SG_Rain);
        if (!rain)
            return;
        const int state = rain->getState();
        if (!rained)
        {
            if (state == Kelvane::SoundEffectInstance::STATE_PLAYING)
                rain->pause();
            return;
        }
        // A paused sound is rewound, so each new rain starts from the beginning. One that is
        // already playing is left alone, which makes repeated calls during a drag harmless.
        if (state == Kelvane::SoundEffectInstance::STATE_PAUSED)
            rain->setPlaybackPosition(0.0f);
        if (state != Kelvane::SoundEffectInstance::STATE_PLAYING)
        {
            rain->play(1.0f);
            rain->setVolume(RAIN_SOUND_VOLUME);
        }
    }

    void TouchInput::generateRandomTapSequenceForRain(TouchEvent& event)
    {
        // Redrawing until the values differ gives a random order of 0, 1 and 2, so a tap's three
        // drops fall in three different columns.
        int* c = event.tapColumns;
        c[0] = std::rand() % 3;
        do
            c[1] = std::rand() % 3;
        while (c[1] == c[0]);
        do
            c[2] = std::rand() % 3;
        while (c[2] == c[0] || c[2] == c[1]);
    }

    FluidParticle* TouchInput::_firstParticleAt(const Vector2& pos)
    {
        FluidSimulation* simulation = mWorld.getFluidSimulation();
        if (!simulation)
            return nullptr;
        std::vector<FluidParticle*>& inCell =
            simulation->getParticleListForFluidCell(simulation->getGrid().getCellForPos(pos));
        // Returns the first particle listed in the cell, not the one nearest to the point. Callers
        // use it to learn which fluid and pool are there; null means an empty cell or no
        // simulation.
        return inCell.empty() ? nullptr : inCell.front();
    }

    void TouchInput::bounceCloud(const TouchEvent& event)
    {
        FluidParticle* p = _firstParticleAt(event.position);
        // The fluid type is checked first because the pool is cast to Cloud without a check of its
        // own.
        if (p && (p->mFluidType == FT_Cloud || p->mFluidType == FT_CloudWater) && p->mPool)
            static_cast<Cloud*>(p->mPool)->bounceCloud();
    }

    bool TouchInput::hasFluidInTutorialCloud()
    {
        FluidParticle* p = _firstParticleAt(TUTORIAL_CLOUD_SPOT);
        return p && p->mPool && static_cast<Cloud*>(p->mPool)->hasVudad();
    }

    float TouchInput::findLowestParticleWithinThresholdOfTouchX(FluidPool* pool, float x, float threshold)
    {
        if (pool->mParticles.empty())
            return 0.0f;
        // Starts from the first particle whatever its x, so with no particle near the column the
        // result is that particle's height. An empty pool gives 0.
        float lowest = pool->mParticles.front()->mPosition.y;
        for (const FluidParticle* p : pool->mParticles)
            if (std::fabs(p->mPosition.x - x) <= threshold)
                lowest = std::min(lowest, p->mPosition.y);
        return lowest;
    }

    bool TouchInput::_dropFits(const Vector2& point, const Cloud& cloud) const
    {
        for (int i = 0; i < mRecentDropCount; ++i)
        {
            const FluidParticle* drop = mRecentDrops[i];
            // Compared with a squared distance: a squared size of 4 gives 3, so drops must lie at
            // least about 1.73 apart.
            const float spacing = 0.75f * mWorld.getFluidSimulation()->getDescription(drop->mFluidType).mSizeSquared;
            if ((drop->mPosition - point).lengthSquared() < spacing)
                return false;
        }
        // Only x is checked, and only when the cloud has valid bounds. This stops the outer
        // columns from raining beside the cloud.
        if (cloud.mBounds.isValid() && (point.x < cloud.mBounds.min.x || point.x > cloud.mBounds.max.x))
            return false;
        Terrain& terrain = mWorld.terrain();
        if (terrain.getMaterialGrid()->at(terrain.getGrid()->getCellForPos(point)).collisionStatus == CS_Filled)
            return false;
        // Objects driven by a switch block a drop that would start inside them.
        for (InteractiveObject* object : mWorld.levelObjects().mSwitches)
            if (const Switch* driver = dynamic_cast<const Switch*>(object))
                for (InteractiveObject* driven : driver->mConnectedObjects)
                {
                    int shape = -1;
                    if (driven->contains(point, shape))
                        return false;
                }
        return true;
    }

    void TouchInput::_placeDrop(FluidParticle& taken, Cloud& cloud, const Vector2& point)
    {
        FluidSimulation* simulation = mWorld.getFluidSimulation();
        // The cloud's particle is not converted but replaced: it leaves the simulation and a new
        // water particle appears at the point. The caller must not use the taken one afterwards.
        simulation->removeParticle(taken);
        FluidParticle* drop =
            simulation->addParticle(FT_Water, simulation->getDescription(FT_Water).mMass, point, 0.0f);
        if (!drop)
            return;
        // A ring of five: once it is full, the newest drop overwrites the oldest. It fills from
        // slot 0, so the first mRecentDropCount slots are the ones in use.
        mRecentDrops[mRecentDropHead] = drop;
        mRecentDropHead = (mRecentDropHead + 1) % 5;
        mRecentDropCount = std::min(mRecentDropCount + 1, 5);
        // Without this the drop, which starts at the cloud's underside, could be absorbed again at
        // once.
        mWorld.fluidReactions().keepFromCloud(drop, cloud, mWorld.mNoReabsorbTimeout);
        const Vector2 v = RAIN_KICKSTART_VELOCITY;
        // The drop's first motion is set as the gap between its previous and current position: the
        // start velocity turned by a tiny angle. A velocity of (0, -1) gives a gap of (0.00001,
        // -1).
        drop->mPreviousPosition = point - Vector2(v.x - 0.00001f * v.y, v.y + 0.00001f * v.x);
        Kelvane::ParticleSet* mist = mWorld.effects().mMistSet;
        // From here on it is decoration; with no free mist particle the drop falls without a
        // splash.
        if (!mist || mist->mFreeList.empty())
            return;
        const float offset = LevelRandom::uniform(-1.0f, 1.0f);
        const float size = LevelRandom::uniform(2.0f, 3.0f);
        const float endSize = LevelRandom::uniform(8.0f, 12.0f);
        const float life = LevelRandom::uniform(0.75f, 1.5f);
        const int angle = std::rand() % 360;
        const float spin = LevelRandom::spin();
        const Vector2 at(point.x + offset, point.y + 1.0f);
        Kelvane::Particle* splash = Effects::takeEffect(*mist, at, at, Vector2(size, size), Vector2(endSize, endSize),
                                                       life, static_cast<float>(angle), spin, SPLASH_TEXTURE, 0.5f,
                                                       false);
        if (splash)
            splash->mAlphaFactor = 0.15f;
    }

    bool TouchInput::rainAtTouchX(TouchEvent event, float dt, bool held, int column)
    {
        const float x = event.position.x;
        const float lastX = event.previousPosition.x;
        // A held finger that moved sideways by more than the threshold rains along its path;
        // otherwise it lets single drops fall on a timer. Taps pass held as false and skip the
        // timer.
        const bool swipe = held && std::fabs(lastX - x) > RAIN_HOLD_THRESHOLD;
        if (held && !swipe)
        {
            // A held finger lets one drop fall every TOUCH_TO_RAIN_TIMER seconds.
            if (mRainHoldTimer <= TOUCH_TO_RAIN_TIMER)
            {
                mRainHoldTimer += dt;
                mRained = false;
                // True although nothing fell: the finger is still raining and merely waits.
                // mRained tells the two cases apart.
                return true;
            }
            mRainHoldTimer = 0.0f;
        }
        FluidParticle* source = mRainFromRememberedCloud ? mRememberedCloudParticle : _firstParticleAt(event.position);
        if (!source)
            return false;
        if (!mRainFromRememberedCloud)
        {
            // Anything but cloud fluid is refused before the pool is cast to Cloud. A remembered
            // particle passed this test when it was stored.
            if (source->mFluidType != FT_CloudWater && source->mFluidType != FT_Cloud)
            {
                mRained = false;
                return false;
            }
            mRememberedCloudParticle = source;
        }
        Cloud* cloud = static_cast<Cloud*>(source->mPool);
        if (!cloud)
            return false;
        bool took = false;
        float dropX = x;
        const float towardLast = lastX > x ? 1.0f : -1.0f;
        while (cloud->hasVudad())
        {
            FluidParticle* taken = cloud->consumeLowestVudadParticle();
            if (!taken)
                continue;
            mRained = took = true;
            if (!swipe)
            {
                int c = column;
                if (held)
                    do
                        c = std::rand() % 3;
                    while (c == mLastRainColumn);
                // Columns 0, 1 and 2 lie left of, at and right of the finger. A held finger draws
                // until the column differs from the last one used, so two drops in a row do not
                // share a column.
                dropX = x + static_cast<float>(c - 1) * RAIN_COLUMN_OFFSET;
                mLastRainColumn = c;
            }
            const Vector2 point(dropX, findLowestParticleWithinThresholdOfTouchX(cloud, dropX, RAIN_COLUMN_OFFSET));
            // Read before _placeDrop, which removes the taken particle from the simulation.
            const float spacing = 0.75f * mWorld.getFluidSimulation()->getDescription(taken->mFluidType).mSizeSquared;
            if (_dropFits(point, *cloud))
                _placeDrop(*taken, *cloud, point);
            else
            {
                // No room for the drop here and now: the water stays in the cloud for a later rain.
                taken->mRained = false;
                cloud->addVudadToCloud(taken);
            }
            // One drop per call without a swipe, and true even when the water was put back for
            // lack of room.
            if (!swipe)
                return true;
            // A swipe fills the stretch the finger crossed, from its new position back to the old
            // one. With x at 10, the last x at 16 and a spacing of 3, drops are tried at 10, 13
            // and 16, then 19 ends the loop.
            dropX += towardLast * spacing;
            if ((towardLast > 0.0f && dropX > lastX) || (towardLast < 0.0f && dropX < lastX))
                break;
        }
        return took;
    }
}
