#pragma once

#include <set>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/SceneGraph/Node.h>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace Kelvane
{
    class Sprite;
    class SpriteBatch;
    class SoundEffectInstance;
}

namespace Pondle
{
    class World;
    class FluidSimulation;
    class FluidParticle;
    class Switch;
    class ObjectProperties;

    /// The type number every level object carries; fixed by the constructor of its class.
    enum InteractiveType
    {
        IT_Base = 0,
        IT_Collectible = 1,
        IT_Door = 2,
        IT_Generator = 3,
        IT_Portal = 4,
        IT_Spout = 5,
        IT_Star = 6,
        IT_Switch = 7,
        IT_Pipe = 8,
        IT_WindGenerator = 9,
        IT_WindDecayZone = 10,
        IT_Toadstool = 11,
        IT_Plant = 12
    };

    /// How a motor answers setMotorOn. The value 1 is not used.
    enum SwitchBehavior
    {
        SB_None = 0,
        SB_Pause = 2,
        SB_ReverseDirection = 3,
        SB_Gravity = 4
    };

    /// What holds an object in place besides its motor.
    enum ConstraintType
    {
        CT_None = 0,
        CT_Path = 1,
        CT_Pin = 2
    };

    /// Easing named by text ("in", "out", "both"); used by star seeds.
    enum MoveEase
    {
        ME_None = 0,
        ME_In = 1,
        ME_Out = 2,
        ME_Both = 3
    };

    class InteractiveObject;

    /// Handed to the `done` callback of InteractiveObject::init; lives for the call only.
    struct InteractiveObjectLoadedParameters
    {
        int result;                 ///< 1 complete; 4 not a valid description; otherwise the file read's result
        InteractiveObject* object;  ///< not owned
    };

    /// Handed to a getDefaultProperties callback; lives for the call only.
    struct DefaultPropertiesParameters
    {
        std::string filename;                 ///< the path as requested
        Kelvane::PropertyList properties;     ///< every DefaultProperties entry of the file
    };

    /// The base of every level object: a scene node built from an object description file (".hs") with
    /// collision shapes, background and foreground sprites, its merged properties, simple kinematics and
    /// dragging, an optional motor along a path or about its angle, a pin, timers, pumps and two motor sounds.
    /// The world drives it through the virtual operations below: touches and preUpdate once per frame,
    /// particleHasCollided and update once per fixed step, drawBackground and draw once per layer per frame.
    /// Units: world units for positions, seconds for times, radians for angles unless a name says degrees.
    class InteractiveObject : public Kelvane::Node
    {
    public:
        /// Drawing layers, drawn in this order.
        enum DrawLayer
        {
            DL_Back = 0,
            DL_Mid = 1,
            DL_Front = 2
        };

        /// One entry of a sprite list; the object owns the sprite.
        struct SpriteInfo
        {
            Kelvane::Sprite* sprite;
            bool loaded;        ///< false until the sprite's file has arrived
            DrawLayer layer;
        };

        /// One timer entry: whether the object is on during it, and for how long (seconds).
        struct TimerSetting
        {
            bool on;
            float duration;
        };

        /// The node inserted between the object and one pump sprite; owned by the object.
        struct PumpInfo
        {
            Kelvane::Node* node;
        };

        /// A node at `position` turned by `angle` radians and scaled by `scale`; `on` and `interactive` seed the
        /// flags. Requests the motor sounds (groups 110 and 111).
        InteractiveObject(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale, bool on,
                          bool interactive);
        ~InteractiveObject() override;
        InteractiveObject(const InteractiveObject&) = delete;
        InteractiveObject& operator=(const InteractiveObject&) = delete;

        // ---- loading (description files) ----

        /// Reads the description file `filename`, then applies `levelProperties` over its defaults; `done`
        /// (may be empty) receives InteractiveObjectLoadedParameters exactly once.
        void init(const std::string& filename, const Kelvane::PropertyList& levelProperties,
                  Kelvane::SharedPtr<Kelvane::Callback> done);
        /// Reads only the default properties of `filename`; `callback` receives DefaultPropertiesParameters,
        /// never for an unreadable or malformed file. A later request for the same path replaces the callback.
        static void getDefaultProperties(const std::string& filename, Kelvane::SharedPtr<Kelvane::Callback> callback);

        /// Places `sprite` at `offset` (object units), `angle` radians, `size`, and takes ownership of it.
        void addSprite(Kelvane::Sprite* sprite, const Kelvane::Vector2& offset, float angle,
                       const Kelvane::Vector2& size, bool foreground, DrawLayer layer);
        /// Appends a polygon in object space and refreshes the world shapes.
        void addShape(const std::vector<Kelvane::Vector2>& polygon);
        /// Detaches and deletes every sprite, background list first, each list from its last entry.
        void removeAllSprites();

        // ---- virtual operations driven by the world ----

        /// Merges `properties` into mProperties and reads the generic keys. Overrides call this first.
        virtual void setProperties(const Kelvane::PropertyList& properties);
        /// Once per frame before the fixed steps; nothing in the base.
        virtual void preUpdate(float dt);
        /// One fixed step of `dt` seconds: gravity, timers, dragging, motor, shapes, sounds, pumps.
        virtual void update(float dt);
        /// Draws the background sprites of `layer`; on DL_Front with `debug` also the outlines, `lineWidth` wide,
        /// and otherwise the vacuum cone's outline while the running level draws debug outlines.
        virtual void drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth);
        /// Draws the foreground sprites of `layer`; on DL_Front with `debug` also the outlines and constraints.
        virtual void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth);
        /// A particle lies inside shape `shapeIndex`; set `consumed` to have the world delete it. The base
        /// bounces it off that shape.
        virtual void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                         bool& consumed);
        /// Part of the interface; nothing in the base.
        virtual void objectHasCollided(int shapeIndex, InteractiveObject* other);
        /// A touch owned by this object went down at `pos` (world units); starts a drag when draggable.
        virtual void handleTouchDown(const Kelvane::Vector2& pos);
        /// The owned touch moved from `prevPos` to `pos`.
        virtual void handleTouchMoved(const Kelvane::Vector2& pos, const Kelvane::Vector2& prevPos);
        /// The owned touch ended at `pos`.
        virtual void handleTouchUp(const Kelvane::Vector2& pos);
        /// The owned touch left the object; true keeps it.
        virtual bool handleLostTouch();
        /// World-unit distance from the nearest edge within which a touch may still belong to the object.
        virtual float getTouchRadiusSlop();
        /// The level's sounds stop: pauses the motor sound.
        virtual void stopSounds();
        /// Whether the object blocks vacuums; true.
        virtual bool shouldOccludeVacuums();
        /// Another object is about to be deleted (not owned).
        virtual void notifyObjectDestroyed(InteractiveObject* object);

        // ---- shapes ----

        /// True when `p` lies in a world shape; `shapeIndex` receives the lowest such index, or -1.
        bool contains(const Kelvane::Vector2& p, int& shapeIndex) const;
        /// Winding-number test of `p` against world shape `shapeIndex`; false for an index out of range.
        bool shapeContains(const Kelvane::Vector2& p, int shapeIndex) const;
        /// Closest point to `p` on edge `edge` of `polygon`, the edge's perpendicular and parameter; the distance.
        float getClosestPointOnEdge(const Kelvane::Vector2& p, const std::vector<Kelvane::Vector2>& polygon, int edge,
                                    Kelvane::Vector2& closest, Kelvane::Vector2& perpendicular, float& t) const;
        /// Closest point to `p` on world shape `shapeIndex`; the distance (1000 when nothing is nearer).
        float getClosestPointOnShape(const Kelvane::Vector2& p, int shapeIndex, Kelvane::Vector2& closest,
                                     Kelvane::Vector2& perpendicular) const;
        /// Closest point to `p` on any world shape; the distance (1000 and zero outputs without shapes).
        float getClosestPoint(const Kelvane::Vector2& p, Kelvane::Vector2& closest,
                              Kelvane::Vector2& perpendicular) const;
        /// Rebuilds the world shapes after mLocalShapes changed.
        void updateShapes();
        /// Pushes a particle (position, previous position) onto the nearest edge of world shape `shapeIndex` and
        /// reflects its motion against the edge's perpendicular, keeping 5 % of the perpendicular part.
        void bounceOffShape(int shapeIndex, Kelvane::Vector2& position, Kelvane::Vector2& previousPosition) const;

        // ---- queries ----

        /// The name of an interactive type; "IT_unknown" for a value out of the table.
        static const char* getInteractiveTypeName(int type);
        /// "in" 1, "out" 2, "both" 3, anything else 0.
        static MoveEase strToMoveEase(const std::string& text);
        /// False when there is no path; otherwise the path (world units) and whether it is closed.
        bool getMotorPath(std::vector<Kelvane::Vector2>& points, bool& closed) const;
        /// With two or more foreground sprites: the world position of the last one, and true.
        bool getGearPosition(Kelvane::Vector2& out) const;
        /// The current frame size times world scale of background sprite `i`, or else foreground sprite `i`.
        Kelvane::Vector2 getSpriteWorldSizeAt(int i) const;
        /// Whether the object is on, or its timers will turn it on again.
        bool isOnNowOrLater() const;
        /// Whether the object can leave its place: it follows a motor path, turns, or a finger drags it.
        bool canMove() const;

        // ---- motor ----

        /// A switch (or the MotorOn property) turns the motor on or off; several switches count.
        void setMotorOn(bool on);
        /// Every foreground sprite with a "BROKEN" animation plays it at a random quarter turn.
        void breakGateSprites();

        // ---- debug drawing ----

        /// Outlines every world shape in `color`, lines `width` wide, on batch layer 1000.
        void debugDrawShapes(Kelvane::SpriteBatch* batch, const Kelvane::Color& color, float width);
        /// Outlines world shape `index` (must exist) moved by `offset`.
        void debugDrawShape(unsigned index, Kelvane::SpriteBatch* batch, const Kelvane::Color& color, float width,
                            const Kelvane::Vector2& offset);
        /// Pin lines (min and max yellow, current green) or path segments (blue).
        void debugDrawConstraints(Kelvane::SpriteBatch* batch, float width);
        /// Four bars framing mAABB, `width` thick.
        void debugDrawAABB(Kelvane::SpriteBatch* batch, const Kelvane::Color& color, float width);

        // ---- identity and ownership (read and set by the world) ----
        std::string mFilename;
        std::string mParentName;
        World* mWorld;
        Kelvane::PropertyList mProperties;
        int mInteractiveType;
        bool mMarkedForRemoval;

        // ---- shapes ----
        std::vector<std::vector<Kelvane::Vector2>> mLocalShapes;
        std::vector<std::vector<Kelvane::Vector2>> mGlobalShapes;
        Kelvane::AABB mAABB;

        // ---- flags ----
        bool mIsInteractive;
        bool mIsOn;
        bool mDraggable;
        bool mMute;
        bool mFluidsCollide;
        bool mWindCollision;
        bool mClearMaterialGrid;
        bool mIgnoreInEditorObjectSelect;
        bool mPulse;
        bool mBroken;
        bool mBrokenReturn;
        bool mBrokenTurnDone;
        bool mSwitchActivated;
        Switch* mDrivingSwitch;

        // ---- kinematics and dragging ----
        Kelvane::Vector2 mVelocity;
        float mOmega;
        float mVelDamping;
        float mOmegaDamping;
        float mGravityScale;
        Kelvane::Vector2 mGravityDirection;
        float mMaxDragVelocity;
        bool mDragging;
        bool mDragMoved;
        Kelvane::Vector2 mDragOffset;
        Kelvane::Vector2 mDragTarget;
        Kelvane::Vector2 mPrevPosition;

        // ---- sprites ----
        std::vector<SpriteInfo> mBackgroundSprites;
        std::vector<SpriteInfo> mForegroundSprites;
        std::set<int> mTouchSprites;
        int mGearIndex;

        // ---- motor, path and pin ----
        ConstraintType mConstraintType;
        std::vector<Kelvane::Vector2> mPathPoints;
        bool mPathIsClosed;
        bool mPathStartsRightward;
        Kelvane::Vector2 mPinPoint;
        Kelvane::Vector2 mPinArm;
        float mPinBaseAngle;
        float mPinAngle;
        float mPinMinAngle;
        float mPinMaxAngle;
        bool mMotorOn;
        int mMotorOnCount;
        bool mMotorPingPong;
        bool mMotorBreakable;
        int mMotorDirection;
        int mMotorCommand;
        bool mMotorWaiting;
        bool mMotorStartWaitDone;
        float mMotorProgress;
        float mMotorRate;
        Kelvane::Vector2 mMotorFrom;
        Kelvane::Vector2 mMotorTo;
        float mMotorAngleFrom;
        float mMotorAngleTo;
        float mWaitStartAngle;
        std::vector<float> mMotorMoveSpeeds;
        std::vector<float> mMotorWaitTimes;
        std::vector<float> mMotorTurnSpeeds;
        std::vector<float> mMotorWaitTurns;
        float mBrokenMotorSpeedMultiplier;
        float mDegreesPerSecond;
        float mRotationFactor;
        float mBaseAngle;
        float mMaxRelativeAngle;
        SwitchBehavior mSwitchBehavior;

        // ---- vacuum cone (angles in degrees) ----
        int mVacuumState;
        float mVacuumMinAngle;
        float mVacuumMaxAngle;
        float mVacuumBaseAngle;
        float mVacuumMaxD;
        float mVacuumForce;
        float mVacuumMaxForce;
        float mVacuumFriction;
        float mVacuumRaycastOffset;
        bool mVacuumOn;
        bool mVacuumBlows;
        Kelvane::Vector2 mVacuumCenterOffsetA;
        Kelvane::Vector2 mVacuumCenterOffsetB;

        // ---- timers ----
        std::vector<TimerSetting> mTimers;
        int mTimerIndex;
        float mTimerElapsed;

        // ---- pumps ----
        std::vector<PumpInfo> mForegroundPumps;
        std::vector<PumpInfo> mBackgroundPumps;
        float mPumpClock;

        // ---- loading ----
        int mPendingLoads;
        Kelvane::SharedPtr<Kelvane::Callback> mDoneCallback;

        // ---- sounds ----
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mMotorSound;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mBrokenMotorSound;

        /// The vacuum state of an object without a cone, and of one with a cone requested or built.
        static constexpr int VACUUM_NONE = -1;
        static constexpr int VACUUM_PRESENT = 999;

    protected:
        /// Subclasses read their own description elements here; nothing in the base.
        virtual void _initFromXML(xmlDoc* document, xmlNode* root);
        /// Loading is complete (shapes current, cone built); nothing in the base.
        virtual void _initFinished();
        /// One sprite's file has arrived; nothing in the base.
        virtual void _spriteHasLoaded(Kelvane::Sprite* sprite);
        /// Recomputes world shapes and bounds when the node moved or `force`; `skipTransform` only the bounds.
        virtual void _updateGlobalShape(bool force, bool skipTransform);

        /// The default fluid response: bounceOffShape on the particle's position pair.
        void _handleCollision(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex);
        /// out[k] = position + rotate(angle, in[k] * scale); `out` already has the size of `in`.
        void _transformVertices(const std::vector<Kelvane::Vector2>& in, const Kelvane::Vector2& position, float angle,
                                const Kelvane::Vector2& scale, std::vector<Kelvane::Vector2>& out) const;
        /// Builds the vacuum cone as the last shape when one was requested.
        void _buildVaccuum();
        /// Does nothing; star seeds call it from their update.
        void _updateSpriteTransforms();

        /// Chooses the command that matches where the object is now.
        void _inferMotorPosition();
        /// Pin or path constraint after the motor.
        void _applyConstraints();
        /// One motor step of `dt` seconds.
        void _updateMotor(float dt);
        /// Chooses the next command when one finishes.
        void _goNextMotorCommand();
        /// Sets up the move along segment `index`, or the wait at point `index`.
        void _applyCommand(int index, bool wait);

        /// Sound delivery for groups 110 (motor) and 111 (broken motor).
        void _gotSE(void* params);
        /// The description file's read.
        void _initFileLoaded(void* params);
        /// One sprite's load.
        void _spriteLoaded(void* params);
        /// The read of getDefaultProperties.
        static void _gotDefaultProperties(void* params);

    private:
        void _readDescription(xmlDoc* document, xmlNode* root);
        void _readShapes(xmlNode* shapes);
        void _readSprites(xmlNode* sprites);
        void _complete();
        void _reportDone(int result);

        void _readPinAndPath(const ObjectProperties& keys);
        void _readMotorLists(const ObjectProperties& keys);
        void _readSwitchBehavior(const ObjectProperties& keys);
        void _readVacuum(const ObjectProperties& keys);
        void _readTimersAndPumps(const ObjectProperties& keys);
        void _makePump(int spriteIndex, const Kelvane::Vector2& offset, bool background);

        void _stepTimers(float dt);
        void _stepDrag(float dt);
        void _stepMotorSounds();
        void _stepPumps(float dt);
        void _drawSprites(const std::vector<SpriteInfo>& sprites, Kelvane::SpriteBatch* batch, DrawLayer layer);
        void _playTouchSprites(const char* animation);

        void _rotationMotorStep(float dt);
        bool _pathEndReached(Kelvane::Vector2& position, float& angle, bool& advance);
        void _speedUpForBrokenReturn();
        void _turnGear(float dt);
        void _updateGear();
        void _applyPin();
        void _applyPath();
        int _segmentCount() const;
        int _lastSegment() const;
        int _nearestSegment(const Kelvane::Vector2& p, Kelvane::Vector2& closest, float& t) const;

        /// True once the requested cone has been appended to the shapes (a request alone adds no polygon).
        bool mVacuumBuilt;
        /// The world transform the global shapes were last built for, and whether polygons changed since.
        Kelvane::Vector2 mShapePosition;
        float mShapeAngle;
        Kelvane::Vector2 mShapeScale;
        bool mShapesStale;
    };
}
