#pragma once

#include <map>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    class Cloud;
    class FluidParticle;
    class FluidPool;
    class InteractiveObject;
    class World;

    /// Fingers on the level: events queue as they arrive and are turned, once a frame, into gestures (a level
    /// object takes the touch, the finger digs, or it rains from the cloud under it). Owns the queue, which finger
    /// belongs to what, the tap and rain timers, the cloud magnets of the frame and the last drops rained; owned
    /// by the world, whose objects, ground, fluids and effects the gestures act on. Main thread.
    class TouchInput
    {
    public:
        enum TouchEventType
        {
            TET_Down = 0,
            TET_Moved = 1,
            TET_Up = 2
        };

        /// One queued finger event; positions in world units.
        struct TouchEvent
        {
            int kind = TET_Down;
            int touchId = 0;
            Kelvane::Vector2 position;
            Kelvane::Vector2 previousPosition; ///< the finger's last position; the position for down and up
            int tapColumns[3] = {0, 0, 0};     ///< the random order of a tap's three raindrops
            int spare = 0;
            /// Events are the same key when their fingers are.
            bool operator<(const TouchEvent& o) const { return touchId < o.touchId; }
        };

        enum TouchOwnerType
        {
            TOT_None = 0,   ///< a plain touch: it digs
            TOT_Object = 1, ///< a level object drives it
            TOT_Cloud = 2   ///< it rains
        };

        /// What a finger that is down belongs to.
        struct TouchOwner
        {
            int type = TOT_None;
            InteractiveObject* object = nullptr; ///< for TOT_Object, not owned
            int spare[2] = {0, 0};
        };

        /// A point the water of the cloud under it is pulled toward during the next fixed steps.
        struct MagnetInfo
        {
            float radius;
            Kelvane::Vector2 position;
        };

        /// What the touch callback receives for every processed event; lives for the call only.
        struct TouchCallbackParameters
        {
            int touchId;
            int kind;
            Kelvane::Vector2 previousPosition;
            Kelvane::Vector2 position;
            bool acted;      ///< the touch dug dirt or has an object owner
            bool rainTap;    ///< the event was a tap on a cloud
            int objectType;  ///< interactive type of the object that took a touch-down, else -1
        };

        explicit TouchInput(World& world) : mWorld(world) {}
        TouchInput(const TouchInput&) = delete;
        TouchInput& operator=(const TouchInput&) = delete;

        /// Queue a finger event (world units) for the next process(); dropped while input is disabled.
        void handleTouchDown(int id, const Kelvane::Vector2& pos);
        void handleTouchMoved(int id, const Kelvane::Vector2& pos, const Kelvane::Vector2& previousPos);
        void handleTouchUp(int id, const Kelvane::Vector2& pos);
        /// Advances the tap and rain timers and turns the events queued before the call into gestures; dt in
        /// seconds. Events queued meanwhile wait for the next call.
        void process(float dt);
        /// Forgets every queued finger event and which finger belongs to what.
        void dropTouches();
        /// Forgets the fingers, timers' sequences, magnets and drops of the last level.
        void reset();
        /// A finger the object owned goes back to plain touch; the object is leaving the world.
        void forgetObject(const InteractiveObject* object);

        void setAcceptsTouches(bool accepts) { mInputEnabled = accepts; }
        bool acceptsTouches() const { return mInputEnabled; }
        /// Whether a finger has acted on the level (dug, rained, or reached an interactive object).
        bool wasTouched() const { return mTouched; }
        /// Receives TouchCallbackParameters for every processed event; empty for none.
        void setTouchCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mTouchCallback = callback; }

        /// The cloud magnets placed by this frame's fingers; cleared at the start of every frame.
        const std::vector<MagnetInfo>& magnets() const { return mMagnets; }
        void clearMagnets() { mMagnets.clear(); }
        const std::vector<TouchEvent>& queue() const { return mTouchQueue; }
        const std::map<int, TouchOwner>& owners() const { return mTouchOwners; }

        /// Who takes a touch at pos; object receives the InteractiveObject* for TOT_Object.
        TouchOwnerType getTouchOwnerForPos(const Kelvane::Vector2& pos, void*& object);
        /// Rains from the cloud under the finger; true when water was taken (or a held finger is waiting for
        /// its next drop), false without cloud or water. column 0 left, 1 under, 2 right of the finger.
        bool rainAtTouchX(TouchEvent event, float dt, bool held, int column);
        /// Fills the event's tap columns with a random order of 0, 1, 2.
        static void generateRandomTapSequenceForRain(TouchEvent& event);
        /// Bounces the cloud under the event.
        void bounceCloud(const TouchEvent& event);
        /// A breeze of the level's number of rays of wind generators at pos (world units), appended to the
        /// world's objects; none without rays.
        void generateBreeze(Kelvane::Vector2 pos);
        /// The lowest height among the pool's particles within threshold of x, from its first particle's.
        static float findLowestParticleWithinThresholdOfTouchX(FluidPool* pool, float x, float threshold);
        /// Whether the cloud at the tutorial's spot (8, 28) holds water.
        bool hasFluidInTutorialCloud();

    private:
        void _queueTouch(int kind, int id, const Kelvane::Vector2& pos, const Kelvane::Vector2& previousPos);
        void _advanceTouchTimers(float dt);
        void _touchDown(TouchEvent& event, float dt);
        void _touchMoved(TouchEvent& event, float dt);
        void _touchUp(const TouchEvent& event);
        void _reportTouch(const TouchEvent& event, int kind, bool acted, bool rainTap, int objectType);
        bool _digAlong(const Kelvane::Vector2& p0, const Kelvane::Vector2& p1, int touchId);
        bool _rainWhileMoving(TouchEvent& event, float dt, bool hadCloud);
        void _placeBreeze(const Kelvane::Vector2& point);
        /// Every star seed follows the finger; null: the finger has lifted.
        void _trackFingerWithStarSeeds(const Kelvane::Vector2* finger);
        bool _dropFits(const Kelvane::Vector2& point, const Cloud& cloud) const;
        void _placeDrop(FluidParticle& taken, Cloud& cloud, const Kelvane::Vector2& point);
        void _rainSound(bool rained);
        FluidParticle* _firstParticleAt(const Kelvane::Vector2& pos);

        World& mWorld;
        bool mInputEnabled = true;
        bool mTouched = false;
        std::vector<TouchEvent> mTouchQueue;
        std::map<int, TouchOwner> mTouchOwners;
        std::map<int, float> mTouchTravel;
        std::map<TouchEvent, int> mTapSequences;
        std::vector<MagnetInfo> mMagnets;
        FluidParticle* mRecentDrops[5] = {};
        int mRecentDropHead = 0;
        int mRecentDropCount = 0;
        int mDiggingTouchId = -1;
        bool mDugThisTouch = false;
        bool mThrowOutCooldown = false;
        float mThrowOutTimer = 0.0f;
        bool mTapDelay = false;
        float mTapDelayTimer = 0.0f;
        float mTapSequenceClock = 0.0f;
        bool mBeganOnCloud = false;
        bool mRainFromRememberedCloud = false;
        FluidParticle* mRememberedCloudParticle = nullptr;
        float mRainHoldTimer = 0.0f;
        int mLastRainColumn = 0;
        bool mRained = true;
        Kelvane::SharedPtr<Kelvane::Callback> mTouchCallback;
    };
}
