/*
 * Runs the shared behaviour of level objects: properties configure them, touches steer them and a
 * per-step update moves them. Properties are read in a fixed order, since path points size the
 * motor lists and the rotation speed decides the sign of the gravity limit. Each step turns
 * gravity or a drag into velocity, moves the node, lets the motor and constraints correct the
 * result, and only then updates the world shapes, sounds and pumps. Touch handlers set a drag
 * target and leave the moving to the step. The object owns its sprites and pump nodes and deletes
 * them itself.
 */
#include <Pondle/Interactive/InteractiveObject.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/SceneLinks.h>

using Kelvane::PropertyList;
using Kelvane::SoundEffectInstance;
using Kelvane::Sprite;
using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const int MOTOR_SOUND_GROUP = 110;
        const int BROKEN_MOTOR_SOUND_GROUP = 111;
        const int DEBUG_LINE_LAYER = 1000;

        // Indexed directly by the interactive type, so the order must match the enum from IT_Base
        // to IT_Plant; a new type needs its name at the same position.
        const char* const kInteractiveTypeNames[] = {
            "IT_Base",   "IT_Collectible",   "IT_Door",          "IT_Generator", "IT_Portal",
            "IT_Spout",  "IT_Star",          "IT_Switch",        "IT_Pipe",      "IT_WindGenerator",
            "IT_WindDecayZone", "IT_Toadstool", "IT_Plant"};

        bool isPlaying(const Kelvane::SharedPtr<SoundEffectInstance>& sound)
        {
            // The pointer stays null until _gotSE has delivered the sound, so the null test must
            // come before the state query.
            return sound && sound->getState() == SoundEffectInstance::STATE_PLAYING;
        }

        void pauseIfPlaying(const Kelvane::SharedPtr<SoundEffectInstance>& sound)
        {
            if (isPlaying(sound))
                sound->pause();
        }

        /// Starts a stopped sound at full volume or resumes a paused one; a playing sound is left alone.
        void startOrResume(const Kelvane::SharedPtr<SoundEffectInstance>& sound)
        {
            if (!sound || isPlaying(sound))
                return;
            if (sound->getState() == SoundEffectInstance::STATE_PAUSED)
                sound->resume();
            else
                sound->play(1.0f);
        }
    }

    InteractiveObject::InteractiveObject(const Vector2& position, float angle, const Vector2& scale, bool on,
                                         bool interactive)
        : Kelvane::Node("InteractiveObject", -1), mWorld(nullptr), mInteractiveType(IT_Base),
          mMarkedForRemoval(false), mIsInteractive(interactive), mIsOn(on), mDraggable(false), mMute(false),
          mFluidsCollide(true), mWindCollision(false), mClearMaterialGrid(false), mIgnoreInEditorObjectSelect(false),
          mPulse(true), mBroken(false), mBrokenReturn(false), mBrokenTurnDone(false), mSwitchActivated(false),
          mDrivingSwitch(nullptr), mOmega(0.0f), mVelDamping(0.99f), mOmegaDamping(0.99f), mGravityScale(0.0f),
          mGravityDirection(0.0f, -1.0f), mMaxDragVelocity(PondleConstants::INTERACTIVE_OBJECT_MAX_DRAG_VEL),
          mDragging(false), mDragMoved(false), mGearIndex(-1), mConstraintType(CT_None), mPathIsClosed(false),
          mPathStartsRightward(false), mPinBaseAngle(0.0f), mPinAngle(0.0f), mPinMinAngle(-Kelvane::MathConstants::HALF_PI),
          mPinMaxAngle(Kelvane::MathConstants::HALF_PI), mMotorOn(false), mMotorOnCount(0), mMotorPingPong(false),
          mMotorBreakable(true), mMotorDirection(1), mMotorCommand(-1), mMotorWaiting(false),
          mMotorStartWaitDone(false), mMotorProgress(0.0f), mMotorRate(1.0f), mMotorAngleFrom(0.0f),
          mMotorAngleTo(0.0f), mWaitStartAngle(0.0f), mMotorMoveSpeeds(1, 1.0f), mMotorWaitTimes(1, 0.0f),
          mMotorTurnSpeeds(1, 0.0f), mMotorWaitTurns(1, 0.0f),
          mBrokenMotorSpeedMultiplier(PondleConstants::BROKEN_SWITCH_SPEED_MULTIPLIER), mDegreesPerSecond(0.0f),
          mRotationFactor(1.0f), mBaseAngle(0.0f), mMaxRelativeAngle(0.0f), mSwitchBehavior(SB_None),
          mVacuumState(VACUUM_NONE), mVacuumMinAngle(-45.0f), mVacuumMaxAngle(45.0f), mVacuumBaseAngle(0.0f),
          mVacuumMaxD(8.0f), mVacuumForce(20.0f), mVacuumMaxForce(50.0f), mVacuumFriction(0.005f),
          mVacuumRaycastOffset(0.0f), mVacuumOn(false), mVacuumBlows(false), mTimerIndex(0), mTimerElapsed(0.0f),
          mPumpClock(0.0f), mPendingLoads(0), mVacuumBuilt(false), mShapeAngle(0.0f), mShapesStale(true)
    {
        setLocalPosition2D(position);
        setLocalAngleZ(angle);
        setLocalScale2D(scale);
        // Taken after the transform is set, so the first motor sound step measures movement from
        // the starting place and not from the origin.
        mPrevPosition = getWorldPosition2D();
        mBaseAngle = getLocalAngleZ();

        // Both requests share one callback, and mMotorSound and mBrokenMotorSound stay empty until
        // it delivers them.
        Kelvane::SoundManager* sounds = Kelvane::SoundManager::getInstancePtr();
        sounds->newSoundFromGroup(MOTOR_SOUND_GROUP, Kelvane::CreateMemberCallbackPtr(*this, &InteractiveObject::_gotSE),
                                  PropertyList());
        sounds->newSoundFromGroup(BROKEN_MOTOR_SOUND_GROUP,
                                  Kelvane::CreateMemberCallbackPtr(*this, &InteractiveObject::_gotSE), PropertyList());
    }

    InteractiveObject::~InteractiveObject()
    {
        // Sprites go first: _makePump may have hung some of them under pump nodes, and each must
        // be detached and deleted before its parent node is.
        removeAllSprites();
        for (std::vector<PumpInfo>* pumps : {&mBackgroundPumps, &mForegroundPumps})
        {
            for (auto it = pumps->rbegin(); it != pumps->rend(); ++it)
            {
                SceneLinks::detach(it->node);
                delete it->node;
            }
            pumps->clear();
        }
    }

    void InteractiveObject::_gotSE(void* params)
    {
        // The callback receives an untyped pointer, so it must only be registered for sound loads.
        // The group id decides which of the two members takes the instance; other groups are
        // ignored.
        auto* record = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(params);
        if (record->groupID == MOTOR_SOUND_GROUP)
            mMotorSound = record->sound;
        else if (record->groupID == BROKEN_MOTOR_SOUND_GROUP)
            mBrokenMotorSound = record->sound;
    }

    // Takes ownership of the sprite, which removeAllSprites later deletes. The offset, angle and
    // size are local to the object. The order of calls matters, because PumpIndices and
    // TouchSprites refer to sprites by their position in these lists.
    void InteractiveObject::addSprite(Sprite* sprite, const Vector2& offset, float angle, const Vector2& size,
                                      bool foreground, DrawLayer layer)
    {
        sprite->setLocalPosition2D(offset);
        sprite->setLocalAngleZ(angle);
        sprite->setLocalScale2D(size);
        SpriteInfo info = {sprite, false, layer};
        (foreground ? mForegroundSprites : mBackgroundSprites).push_back(info);
        SceneLinks::attachFirst(this, sprite);
    }

    void InteractiveObject::removeAllSprites()
    {
        for (std::vector<SpriteInfo>* sprites : {&mBackgroundSprites, &mForegroundSprites})
        {
            while (!sprites->empty())
            {
                Sprite* sprite = sprites->back().sprite;
                // Detached before deletion so that the parent, whether this object or a pump node,
                // keeps no link to a dead sprite.
                SceneLinks::detach(sprite);
                delete sprite;
                sprites->pop_back();
            }
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Generic properties

    void InteractiveObject::setProperties(const PropertyList& properties)
    {
        // The raw values are merged into mProperties, so keys from earlier calls stay and repeated
        // keys take the newest value.
        for (const auto& entry : properties)
            mProperties.setValueForKey(entry.first, entry.second);

        ObjectProperties keys(properties);
        keys.readText("Parent", mParentName);
        keys.readFlag("Interactive", mIsInteractive);
        keys.readFloat("VelDamping", mVelDamping);
        keys.readFloat("OmegaDamping", mOmegaDamping);
        keys.readFloat("MaxDragVelocity", mMaxDragVelocity);
        keys.readFlag("Draggable", mDraggable);
        keys.readFlag("Mute", mMute);
        bool noPulse = !mPulse;
        if (keys.readFlag("NoPulse", noPulse))
            mPulse = !noPulse;
        // Must run before _readMotorLists, which sizes its lists by the number of path points.
        _readPinAndPath(keys);
        keys.readFloat("GravityScale", mGravityScale);
        keys.readFlag("FluidsCollide", mFluidsCollide);
        _readMotorLists(keys);

        // Ping-pong and breakable exclude each other. MotorBreakable is read second, so when both
        // keys are set to true the motor ends up breakable and without ping-pong.
        if (keys.readFlag("MotorPingPong", mMotorPingPong) && mMotorPingPong)
            mMotorBreakable = false;
        if (keys.readFlag("MotorBreakable", mMotorBreakable) && mMotorBreakable)
            mMotorPingPong = false;
        keys.readInt("GearIndex", mGearIndex);
        keys.readDegrees("DegreesPerSecond", mDegreesPerSecond);
        // Needs DegreesPerSecond to have been read already, because the gravity behaviour takes
        // its sign from it.
        _readSwitchBehavior(keys);
        keys.readFlag("ClearMaterialGrid", mClearMaterialGrid);
        // MotorOn from this list is read only later, in _readTimersAndPumps, so this test sees a
        // motor that was already running before the call. Its position is worked out again unless
        // the new keys set rotation or switch behaviour.
        if (mMotorOn && !keys.has("DegreesPerSecond") && !keys.has("SwitchBehavior"))
            _inferMotorPosition();

        _readVacuum(keys);
        _readTimersAndPumps(keys);
        // This flag can only be switched on here; a later list with another value leaves it set.
        if (keys.flagIsOne("IgnoreInEditorObjectSelect"))
            mIgnoreInEditorObjectSelect = true;
        if (keys.has("WindCollision"))
            mWindCollision = keys.flagIsOne("WindCollision");
    }

    void InteractiveObject::_readPinAndPath(const ObjectProperties& keys)
    {
        Vector2 pinOffset;
        if (keys.readVector("PinOffset", pinOffset))
        {
            // A pin offset starts the pin afresh: the current angle becomes the base and the
            // limits return to plus and minus 90 degrees before the optional keys narrow them.
            // Without PinOffset, the limit keys are not read at all.
            mConstraintType = CT_Pin;
            // The offset is scaled but not rotated. At position (10, 4) with scale 2, an offset of
            // (0, 3) puts the pin at (10, 10) and leaves an arm of (0, -6) from the pin back to
            // the object.
            mPinPoint = getWorldPosition2D() + getLocalScale2D() * pinOffset;
            mPinArm = getWorldPosition2D() - mPinPoint;
            mPinBaseAngle = getLocalAngleZ();
            mPinAngle = 0.0f;
            mPinMinAngle = -Kelvane::MathConstants::HALF_PI;
            mPinMaxAngle = Kelvane::MathConstants::HALF_PI;
            keys.readDegrees("PinMinAngle", mPinMinAngle);
            keys.readDegrees("PinMaxAngle", mPinMaxAngle);
        }

        bool pathIsGlobal = false;
        keys.readFlag("PathIsGlobal", pathIsGlobal);
        // A global path drops the object's position but still applies its world scale. For an
        // object at (5, 5) with scale 1, the point (1, 0) becomes (6, 5) when local and stays (1,
        // 0) when global.
        const Vector2 origin = pathIsGlobal ? Vector2::Zero : getWorldPosition2D();
        const Vector2 scale = getWorldScale2D();
        std::vector<Vector2> points;
        Vector2 value;
        // Reading stops at the first missing number, so with PathPos0, PathPos1 and PathPos3 only
        // the first two count.
        for (int i = 0; keys.readVector(ObjectProperties::numbered("PathPos", i), value); ++i)
            points.push_back(origin + scale * value);
        // A list without path keys keeps the earlier path. When both a pin and a path are given,
        // the path wins because it sets the constraint type last.
        if (!points.empty())
        {
            mPathPoints = points;
            mConstraintType = CT_Path;
        }
        keys.readFlag("PathIsClosed", mPathIsClosed);
    }

    void InteractiveObject::_readMotorLists(const ObjectProperties& keys)
    {
        // One entry more than there are points: three points give four entries, and an object
        // without a path still has one. The lists return to their defaults on each call before the
        // keys are applied.
        const size_t entries = mPathPoints.size() + 1;
        mMotorMoveSpeeds.assign(entries, 1.0f);
        mMotorWaitTimes.assign(entries, 0.0f);
        mMotorTurnSpeeds.assign(entries, 0.0f);
        mMotorWaitTurns.assign(entries, 0.0f);
        mBrokenMotorSpeedMultiplier = PondleConstants::BROKEN_SWITCH_SPEED_MULTIPLIER;
        // Only the first two points decide the direction, and equal x values count as rightward. A
        // path with fewer than two points gives false.
        mPathStartsRightward = mPathPoints.size() >= 2 && mPathPoints[0].x <= mPathPoints[1].x;

        keys.readFloatList("MotorMoveSpeed", 1.0f, mMotorMoveSpeeds);
        keys.readFloat("BrokenMotorSpeedMultiplier", mBrokenMotorSpeedMultiplier);
        keys.readFloatList("MotorWaitTime", 1.0f, mMotorWaitTimes);
        keys.readFloatList("MotorTurnSpeed", Kelvane::MathConstants::DEG_TO_RAD, mMotorTurnSpeeds);
        keys.readFloatList("MotorWaitTurn", Kelvane::MathConstants::DEG_TO_RAD, mMotorWaitTurns);
    }

    void InteractiveObject::_readSwitchBehavior(const ObjectProperties& keys)
    {
        std::string behavior;
        if (!keys.readText("SwitchBehavior", behavior))
            return;
        // Lower-casing makes the match independent of case. Text that matches none of the names
        // below changes neither the behaviour nor the motor.
        behavior = Kelvane::StringHelper::toLower(behavior);
        if (behavior == "reversedirection")
        {
            mSwitchBehavior = SB_ReverseDirection;
            // Each recognised behaviour turns the motor on, but a MotorOn key in the same list is
            // handled afterwards and has the last word.
            mMotorOn = true;
        }
        else if (behavior == "pause")
        {
            mSwitchBehavior = SB_Pause;
            mMotorOn = true;
        }
        else if (behavior == "gravity")
        {
            mSwitchBehavior = SB_Gravity;
            float maxAngle = 0.0f;
            // The limit takes the sign of the rotation speed, so both point the same way: a
            // negative speed with a limit of 30 degrees stores minus 30 degrees.
            if (keys.readDegrees("MaxRelativeAngle", maxAngle))
                mMaxRelativeAngle = mDegreesPerSecond < 0.0f ? -maxAngle : maxAngle;
            mMotorOn = true;
            mRotationFactor = -1.0f;
        }
    }

    void InteractiveObject::_readVacuum(const ObjectProperties& keys)
    {
        if (keys.flagIsOne("IgnoreVacuum"))
        {
            if (mVacuumState >= 0)
            {
                // A cone only requested has no polygon yet: the request is dropped and the file's shapes stay.
                if (mVacuumBuilt && !mLocalShapes.empty())
                {
                    // The vacuum cone is the last polygon in both shape lists, so popping one
                    // entry from each removes the cone and keeps the two lists aligned. Code that
                    // adds shapes after the cone would break this.
                    mLocalShapes.pop_back();
                    mGlobalShapes.pop_back();
                }
                mVacuumBuilt = false;
                mVacuumState = VACUUM_NONE;
            }
            // IgnoreVacuum outranks the other vacuum keys, and none of them is read from this
            // list.
            return;
        }
        // Any one of these keys requests a vacuum. VacuumBaseAngle, VacuumBlows and the centre
        // offsets are missing on purpose of the test: given alone they are not read.
        static const char* const kTriggers[] = {"VacuumMaxD",     "VacuumForce",    "VacuumMaxForce", "VacuumOn",
                                                "VacuumFriction", "VacuumMinAngle", "VacuumMaxAngle",
                                                "VacuumRaycastOffset"};
        bool requested = false;
        for (const char* key : kTriggers)
            requested = requested || keys.has(key);
        if (!requested)
            return;

        keys.readFloat("VacuumMaxD", mVacuumMaxD);
        keys.readFloat("VacuumMinAngle", mVacuumMinAngle);
        keys.readFloat("VacuumMaxAngle", mVacuumMaxAngle);
        keys.readFloat("VacuumForce", mVacuumForce);
        keys.readFloat("VacuumMaxForce", mVacuumMaxForce);
        keys.readFloat("VacuumBaseAngle", mVacuumBaseAngle);
        if (keys.has("VacuumOn"))
            mVacuumOn = keys.flagIsOne("VacuumOn");
        if (keys.has("VacuumBlows"))
            mVacuumBlows = keys.flagIsOne("VacuumBlows");
        // Offset A also sets B, so a single key places both ends at one point; B must be read
        // after A to be able to differ.
        if (keys.readVector("VacuumCenterOffsetA", mVacuumCenterOffsetA))
            mVacuumCenterOffsetB = mVacuumCenterOffsetA;
        keys.readVector("VacuumCenterOffsetB", mVacuumCenterOffsetB);
        keys.readFloat("VacuumFriction", mVacuumFriction);
        keys.readFloat("VacuumRaycastOffset", mVacuumRaycastOffset);
        // Only the first request changes the state, so retuning an existing vacuum does not throw
        // back a state it has reached since.
        if (mVacuumState == VACUUM_NONE)
            mVacuumState = VACUUM_PRESENT;
    }

    void InteractiveObject::_readTimersAndPumps(const ObjectProperties& keys)
    {
        Vector2 timer;
        for (int i = 0; keys.readVector(ObjectProperties::numbered("Timer", i), timer); ++i)
        {
            // Each timer is a pair packed into a vector: x above 0.5 means on, and y is the
            // duration. The value (1, 2.5) is on for 2.5.
            TimerSetting setting = {timer.x > 0.5f, timer.y};
            // Only the very first entry sets the starting state; the ones after it just extend the
            // cycle.
            if (mTimers.empty())
                mIsOn = setting.on;
            mTimers.push_back(setting);
        }

        bool motorOn = false;
        // Goes through setMotorOn and comes after the path, the lists and the switch behaviour, so
        // the motor starts with its settings in place.
        if (keys.readFlag("MotorOn", motorOn))
            setMotorOn(motorOn);

        std::vector<int> pumps;
        keys.readIntList("PumpIndices", pumps);
        for (size_t k = 0; k < pumps.size(); ++k)
        {
            // The suffix is the place in PumpIndices, not the sprite index: with indices 4 and 7,
            // PumpOffset0 belongs to sprite 4 and PumpOffset1 to sprite 7.
            const std::string suffix = Kelvane::StringHelper::intToStr(static_cast<int>(k));
            Vector2 offset;
            keys.readVector("PumpOffset" + suffix, offset);
            _makePump(pumps[k], offset, keys.flagIsOne("PumpIsBG" + suffix));
        }

        std::vector<int> touchSprites;
        keys.readIntList("TouchSprites", touchSprites);
        mTouchSprites.insert(touchSprites.begin(), touchSprites.end());
    }

    void InteractiveObject::_makePump(int spriteIndex, const Vector2& offset, bool background)
    {
        std::vector<SpriteInfo>& sprites = background ? mBackgroundSprites : mForegroundSprites;
        // The index comes from level properties, so one outside the chosen list is skipped and
        // makes no pump. Sprites must therefore be added before the pump keys are read.
        if (spriteIndex < 0 || spriteIndex >= static_cast<int>(sprites.size()))
            return;
        Sprite* sprite = sprites[spriteIndex].sprite;
        // Read before the sprite is detached, because its world position depends on its parent.
        const Vector2 worldPosition = sprite->getWorldPosition2D();

        auto* node = new Kelvane::Node("PumpOffsetNode", -1);
        node->setLocalPosition2D(offset);
        SceneLinks::attachFirst(this, node);
        SceneLinks::detach(sprite);
        SceneLinks::attachFirst(node, sprite);
        // Expressing the old world position in the new node's space keeps the sprite where it was.
        // From then on, scaling the node stretches the sprite about the pump offset. The sprite
        // also stays in its own list, which still owns it.
        sprite->setLocalPosition2D(node->inverseTransformPoint(worldPosition));
        PumpInfo pump = {node};
        (background ? mBackgroundPumps : mForegroundPumps).push_back(pump);
    }

    // ---------------------------------------------------------------------------------------------------------
    // The step

    void InteractiveObject::preUpdate(float)
    {
    }

    void InteractiveObject::update(float dt)
    {
        // A running motor cancels free motion and gravity. Otherwise gravity is added before the
        // move below, so a step already uses the velocity it has just gained.
        if (mMotorOn)
            mVelocity = Vector2::Zero;
        else
            mVelocity += mGravityDirection * (mGravityScale * PondleConstants::GRAVITY_MAG * dt);

        _stepTimers(dt);
        // Comes after gravity because a drag replaces the velocity altogether, even the zero a
        // running motor has set.
        _stepDrag(dt);

        if (mVelocity != Vector2::Zero)
            setLocalPosition2D(getLocalPosition2D() + mVelocity * dt);
        if (mOmega != 0.0f)
            setLocalAngleZ(getLocalAngleZ() + dt * mOmega);

        _updateMotor(dt);
        // Constraints follow both the free move and the motor so they have the last say on
        // position, and the world shapes come after them so that they match the final place.
        _applyConstraints();
        _updateGlobalShape(false, false);

        // Damping is applied per step and is not scaled by dt. With the default 0.99, sixty steps
        // leave about 55 percent of the speed, so a different step rate changes how quickly
        // objects slow down.
        mVelocity *= mVelDamping;
        mOmega *= mOmegaDamping;

        for (const SpriteInfo& info : mForegroundSprites)
            info.sprite->update(dt);
        for (const SpriteInfo& info : mBackgroundSprites)
            info.sprite->update(dt);

        _stepMotorSounds();
        _stepPumps(dt);
        // Must stay after _stepMotorSounds, which measures this step's movement against the
        // previous position.
        mPrevPosition = getWorldPosition2D();
    }

    void InteractiveObject::_stepTimers(float dt)
    {
        if (mTimers.empty())
            return;
        mTimerElapsed += dt;
        const float duration = mTimers[mTimerIndex].duration;
        // The excess carries over: with a duration of 2.0 and 2.1 elapsed, the next entry starts
        // at 0.1. At most one entry is passed per step, and the last one wraps to the first.
        if (mTimerElapsed > duration)
        {
            mTimerIndex = (mTimerIndex + 1) % static_cast<int>(mTimers.size());
            mTimerElapsed -= duration;
        }
    }

    void InteractiveObject::_stepDrag(float dt)
    {
        // The dt test also protects the division below.
        if (!mDraggable || !mDragging || dt <= 0.0f)
            return;
        // The speed that would reach the target in exactly one step. A gap of 2 at dt 0.1 gives
        // 20, and the 0.9 factor makes it 18, so the object covers 1.8 and closes in without
        // overshooting.
        Vector2 v = (mDragTarget - getWorldPosition2D()) / dt;
        const float length = v.length();
        if (length > mMaxDragVelocity)
        {
            // Normalising before scaling keeps the direction and limits only the length; the guard
            // avoids dividing by a length near zero when the limit itself is tiny.
            if (length > 1e-8f)
                v /= length;
            v *= mMaxDragVelocity;
        }
        mVelocity = v * 0.9f;
    }

    void InteractiveObject::_stepMotorSounds()
    {
        const float moved = (getWorldPosition2D() - mPrevPosition).length();
        // Movement is measured per step, not per second. A move of 0.2 gives pitch 1.2, and from
        // 0.5 upwards the pitch stays at 1.5.
        const float pitch = moved <= 0.0f ? 1.0f : (moved < 0.5f ? 1.0f + moved : 1.5f);
        for (const auto* sound : {&mMotorSound, &mBrokenMotorSound})
        {
            // Only a sound that is already playing is tuned, so one started further down gets its
            // pitch on the next step.
            if (!mMute && isPlaying(*sound))
                (*sound)->setPitch(pitch);
        }
        if (mMute)
            return;
        // At most one of the two sounds should run: none with the motor off, the normal one while
        // it works and the broken one while mBrokenReturn is set. Pausing keeps the place for a
        // later resume.
        if (!mMotorOn)
        {
            pauseIfPlaying(mMotorSound);
            pauseIfPlaying(mBrokenMotorSound);
        }
        else if (!mBrokenReturn)
        {
            startOrResume(mMotorSound);
            pauseIfPlaying(mBrokenMotorSound);
        }
        else
        {
            startOrResume(mBrokenMotorSound);
            pauseIfPlaying(mMotorSound);
        }
    }

    void InteractiveObject::_stepPumps(float dt)
    {
        if (!mIsOn)
            return;
        // The clock runs while the object is on, so pumps pulse instead of holding the fixed scale of their index.
        mPumpClock += dt;
        for (const std::vector<PumpInfo>* pumps : {&mForegroundPumps, &mBackgroundPumps})
        {
            for (size_t k = 0; k < pumps->size(); ++k)
            {
                // Neighbouring pumps are a quarter cycle apart, and one cycle takes about 0.63
                // seconds. Width and height move in opposition between 0.8 and 1.2: at clock 0 the
                // pump with index 1 has s = 1 and is 1.2 wide and 0.8 high.
                const float s = std::sin(10.0f * mPumpClock + static_cast<float>(k) * Kelvane::MathConstants::HALF_PI);
                (*pumps)[k].node->setLocalScale2D(Vector2(1.0f + 0.2f * s, 1.0f - 0.2f * s));
            }
        }
    }

    void InteractiveObject::stopSounds()
    {
        if (!mMute)
            pauseIfPlaying(mMotorSound);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Touches

    void InteractiveObject::_playTouchSprites(const char* animation)
    {
        // The indices come from level properties and refer to the foreground list only; those out
        // of range are skipped.
        for (int index : mTouchSprites)
        {
            if (index >= 0 && index < static_cast<int>(mForegroundSprites.size()))
                mForegroundSprites[index].sprite->playAnimation(animation);
        }
    }

    void InteractiveObject::handleTouchDown(const Vector2& pos)
    {
        if (!mDraggable)
            return;
        mDragging = true;
        mDragMoved = false;
        mDragOffset = pos - getWorldPosition2D();
        // The target starts at the object's own position, so a press without movement holds it
        // still.
        mDragTarget = getWorldPosition2D();
        mVelocity = Vector2::Zero;
        _playTouchSprites("TOUCHED");
    }

    void InteractiveObject::handleTouchMoved(const Vector2& pos, const Vector2&)
    {
        if (!mDraggable || !mDragging)
            return;
        if (!mDragMoved)
        {
            // The grab is taken again at the first move so the object does not jump by the finger's first step.
            mDragMoved = true;
            mDragOffset = pos - getWorldPosition2D();
            mDragTarget = getWorldPosition2D();
            mVelocity = Vector2::Zero;
            return;
        }
        // Keeps the grabbed point under the finger. An object at 5 whose first move is at 6 stores
        // an offset of 1, so a move to 7 sets the target to 6.
        mDragTarget = pos - mDragOffset;
    }

    void InteractiveObject::handleTouchUp(const Vector2&)
    {
        if (!mDraggable)
            return;
        mDragging = false;
        // Clearing the velocity drops the drag speed, so a released object is not thrown.
        mVelocity = Vector2::Zero;
        _playTouchSprites("IDLE");
    }

    bool InteractiveObject::handleLostTouch()
    {
        return true;
    }

    float InteractiveObject::getTouchRadiusSlop()
    {
        return PondleConstants::INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
    }

    bool InteractiveObject::shouldOccludeVacuums()
    {
        return true;
    }

    void InteractiveObject::notifyObjectDestroyed(InteractiveObject*)
    {
    }

    void InteractiveObject::objectHasCollided(int, InteractiveObject*)
    {
    }

    // ---------------------------------------------------------------------------------------------------------
    // Drawing

    void InteractiveObject::_drawSprites(const std::vector<SpriteInfo>& sprites, Kelvane::SpriteBatch* batch,
                                         DrawLayer layer)
    {
        for (const SpriteInfo& info : sprites)
        {
            if (info.layer == layer && info.sprite->isVisible())
                info.sprite->draw(batch);
        }
    }

    void InteractiveObject::drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        _drawSprites(mBackgroundSprites, batch, layer);
        // Overlays belong to the front layer alone, so drawing several layers does not repeat
        // them.
        if (layer != DL_Front)
            return;
        if (debug)
        {
            debugDrawShapes(batch, Kelvane::Color::Red, lineWidth);
            debugDrawConstraints(batch, lineWidth);
            return;
        }
        ObjectWorld* world = ObjectWorld::current();
        // Without the debug flag, a world in debug drawing still shows the vacuum cone, which is
        // the last world shape once it is built.
        if (mVacuumBuilt && world && world->debugDrawing())
            debugDrawShape(static_cast<unsigned>(mGlobalShapes.size() - 1), batch, Kelvane::Color::Red, lineWidth,
                           Vector2::Zero);
    }

    void InteractiveObject::draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        _drawSprites(mForegroundSprites, batch, layer);
        if (layer == DL_Front && debug)
        {
            debugDrawShapes(batch, Kelvane::Color::Red, lineWidth);
            debugDrawConstraints(batch, lineWidth);
        }
    }

    void InteractiveObject::debugDrawShapes(Kelvane::SpriteBatch* batch, const Kelvane::Color& color, float width)
    {
        for (unsigned i = 0; i < mGlobalShapes.size(); ++i)
            debugDrawShape(i, batch, color, width, Vector2::Zero);
    }

    void InteractiveObject::debugDrawShape(unsigned index, Kelvane::SpriteBatch* batch, const Kelvane::Color& color,
                                           float width, const Vector2& offset)
    {
        const std::vector<Vector2>& shape = mGlobalShapes[index];
        for (size_t k = 0; k < shape.size(); ++k)
        {
            const Vector2& a = shape[k];
            // The modulo joins the last corner back to the first, closing the polygon; an empty
            // shape draws nothing.
            const Vector2& b = shape[(k + 1) % shape.size()];
            batch->drawLineColored(DEBUG_LINE_LAYER, a + offset, b + offset, width, color);
        }
    }

    void InteractiveObject::debugDrawConstraints(Kelvane::SpriteBatch* batch, float width)
    {
        if (mConstraintType == CT_Pin)
        {
            const float angles[] = {mPinMinAngle, mPinMaxAngle, mPinAngle};
            const Kelvane::Color colors[] = {Kelvane::Color::Yellow, Kelvane::Color::Yellow, Kelvane::Color::Green};
            for (int k = 0; k < 3; ++k)
            {
                // The angles are relative to the arm stored when the pin was read. Yellow shows
                // the two limits and green the current angle.
                const Vector2 arm = ObjectMath::rotated(mPinArm, angles[k]);
                batch->drawLineColored(DEBUG_LINE_LAYER, mPinPoint, mPinPoint + arm, width, colors[k]);
            }
        }
        else if (mConstraintType == CT_Path)
        {
            for (int i = 0; i < _segmentCount(); ++i)
                batch->drawLineColored(DEBUG_LINE_LAYER, mPathPoints[i], mPathPoints[(i + 1) % mPathPoints.size()],
                                       width, Kelvane::Color::Blue);
        }
    }

    void InteractiveObject::debugDrawAABB(Kelvane::SpriteBatch* batch, const Kelvane::Color& color, float width)
    {
        const Vector2 centre = mAABB.getCenter();
        const Vector2 size = mAABB.max - mAABB.min;
        // The outline is a quarter larger than the box so it stands clear of it. For a side of 4,
        // the quads are 5 long and lie 2.5 from the centre, while the box edge lies at 2.
        const Vector2 horizontal(1.25f * size.x, width);
        const Vector2 vertical(width, 1.25f * size.y);
        batch->drawQuadColored(DEBUG_LINE_LAYER, centre + Vector2(0.0f, 0.625f * size.y), 0.0f, horizontal, color);
        batch->drawQuadColored(DEBUG_LINE_LAYER, centre - Vector2(0.0f, 0.625f * size.y), 0.0f, horizontal, color);
        batch->drawQuadColored(DEBUG_LINE_LAYER, centre + Vector2(0.625f * size.x, 0.0f), 0.0f, vertical, color);
        batch->drawQuadColored(DEBUG_LINE_LAYER, centre - Vector2(0.625f * size.x, 0.0f), 0.0f, vertical, color);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Queries

    const char* InteractiveObject::getInteractiveTypeName(int type)
    {
        // Values outside the enum must not reach the table, which has no entry for them.
        if (type < IT_Base || type > IT_Plant)
            return "IT_unknown";
        return kInteractiveTypeNames[type];
    }

    MoveEase InteractiveObject::strToMoveEase(const std::string& text)
    {
        // The match is exact and case-sensitive: "In" or an empty text gives ME_None.
        if (text == "in")
            return ME_In;
        if (text == "out")
            return ME_Out;
        if (text == "both")
            return ME_Both;
        return ME_None;
    }

    bool InteractiveObject::getMotorPath(std::vector<Vector2>& points, bool& closed) const
    {
        // On failure both output arguments keep their old values, so the caller must test the
        // result first.
        if (mPathPoints.empty())
            return false;
        points = mPathPoints;
        closed = mPathIsClosed;
        return true;
    }

    bool InteractiveObject::getGearPosition(Vector2& out) const
    {
        // The last foreground sprite counts as the gear, but only when there are at least two; a
        // lone sprite is taken as the body. On false, `out` is untouched.
        if (mForegroundSprites.size() < 2)
            return false;
        out = mForegroundSprites.back().sprite->getWorldPosition2D();
        return true;
    }

    Vector2 InteractiveObject::getSpriteWorldSizeAt(int i) const
    {
        const bool background = i < static_cast<int>(mBackgroundSprites.size());
        const Sprite* sprite = background ? mBackgroundSprites[i].sprite : mForegroundSprites[i].sprite;
        return sprite->getCurrentSize() * sprite->getWorldScale2D();
    }

    bool InteractiveObject::isOnNowOrLater() const
    {
        // Looks through the whole timer cycle, so an object that is off now still counts if any
        // entry turns it on.
        return mIsOn || std::any_of(mTimers.begin(), mTimers.end(), [](const TimerSetting& timer) { return timer.on; });
    }

    bool InteractiveObject::canMove() const
    {
        // Judges by configuration and not by current speed: a stopped motor with a path still
        // counts as movable.
        return !mPathPoints.empty() || mDegreesPerSecond != 0.0f || mDraggable;
    }

    void InteractiveObject::breakGateSprites()
    {
        for (const SpriteInfo& info : mForegroundSprites)
        {
            // Sprites without a BROKEN animation keep both their picture and their angle.
            if (!info.sprite->getAnimation("BROKEN"))
                continue;
            info.sprite->playAnimation("BROKEN");
            // Gives one to four quarter turns at random, so broken pieces do not all look alike;
            // four quarters bring the sprite back to an unrotated look.
            info.sprite->setLocalAngleZ(static_cast<float>(std::rand() % 4 + 1) * Kelvane::MathConstants::HALF_PI);
        }
    }

    // Nothing to do in the base: sprites are attached as child nodes with their own local
    // transforms.
    void InteractiveObject::_updateSpriteTransforms()
    {
    }
}
