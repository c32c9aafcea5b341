/*
 * Runs a switch worked by fluid. particleHasCollided sorts each contact in the mouth into water,
 * cloud or acid, and waterReachedMouth or acidReachedMouth then changes the switch and its
 * connected objects. Turning on and off goes through _setState, which keeps animations, motors,
 * pressed buttons and the state callback in step. The buttons of a momentary switch share one
 * timer, which update runs down before it moves the gear and the button sprites. Sprite and shape
 * indices read from properties are range-checked where they are used, so a bad index disables its
 * own part.
 */
#include <Pondle/Interactive/Switch.h>

#include <cmath>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/ObjectAchievements.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectProperties.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const int SWITCH_ON_SOUND_GROUP = 100;
        const int BUTTON_RELEASED_SOUND_GROUP = 101;
        const int CIRCUIT_BREAKER_THRESHOLD = 20;
        const float CLOUD_MAGNET_RADIUS = 200.0f;
        const float BUTTON_SPEED = 4.0f;
        const float GEAR_SPEED = -1.5f;
        const float BROKEN_GEAR_SPEED = 3.0f;
    }

    // The spout index starts at -1, which isInMouth treats as having no mouth, so without a
    // SpoutCollisionIndex key the switch is solid but does not react to fluid.
    Switch::Switch(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, false, false), mSwitchType(ST_Flip), mSwitchOn(false),
          mSwitchBroken(false), mDead(false), mMomentaryTimer(0.0f),
          mMomentaryTimeout(PondleConstants::SWITCH_MOMENTARY_DEFAULT_TIMEOUT), mButtonIn(2.0f), mButtonOut(4.0f),
          mSpoutCollisionIndex(-1), mMainPieceIndex(0)
    {
        mInteractiveType = IT_Switch;
    }

    void Switch::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        std::string type;
        if (keys.readText("SwitchType", type))
        {
            // Lower-casing makes the match case-insensitive, and any other text leaves the type as
            // it was.
            type = Kelvane::StringHelper::toLower(type);
            if (type == "flip")
                mSwitchType = ST_Flip;
            else if (type == "momentary")
                mSwitchType = ST_Momentary;
        }
        keys.readInt("MainPieceIndex", mMainPieceIndex);
        keys.readInt("GearIndex", mGearIndex);
        keys.readFloat("MomentaryTimeout", mMomentaryTimeout);
        int startOn = 0;
        // _setState walks mButtons and indexes mButtonPressed with the same i. Calling it between
        // the button loop and the assign below would read past the end of mButtonPressed when
        // StartOn is 0.
        if (keys.readInt("StartOn", startOn))
            _setState(startOn == 1);
        int button = 0;
        // Button0, Button1 and so on are read until the first missing number, so Button0 and
        // Button2 without Button1 yield one button.
        for (int i = 0; keys.readInt(ObjectProperties::numbered("Button", i), button); ++i)
            mButtons.push_back(button);
        keys.readFloat("ButtonIn", mButtonIn);
        keys.readFloat("ButtonOut", mButtonOut);
        keys.readInt("SpoutCollisionIndex", mSpoutCollisionIndex);
        // mButtonPressed runs parallel to mButtons and must be resized after the last button has
        // been added.
        mButtonPressed.assign(mButtons.size(), false);
    }

    // The object must not be null and must outlive its place in the set, because _setState,
    // acidReachedMouth and _stepGear dereference every entry. Connecting the same object twice
    // leaves one entry.
    void Switch::connectObject(InteractiveObject* object)
    {
        mConnectedObjects.insert(object);
        object->mDrivingSwitch = this;
    }

    void Switch::setDead()
    {
        mDead = true;
    }

    void Switch::_report(int kind)
    {
        // The local copy keeps the callback alive for the whole call, even if the receiver
        // replaces mStateCallback while it runs.
        Kelvane::SharedPtr<Kelvane::Callback> callback = mStateCallback;
        if (!callback)
            return;
        SwitchStateChangeParameters record = {this, kind};
        callback->invoke(&record);
    }

    // The choice follows mSwitchOn, so _setState has to store the new state before calling this.
    void Switch::_playOnAll(const char* onAnimation, const char* offAnimation)
    {
        for (const SpriteInfo& info : mForegroundSprites)
            info.sprite->playAnimation(mSwitchOn ? onAnimation : offAnimation);
    }

    void Switch::_setState(bool on)
    {
        // Only a switch that really turns on announces it: one set off while already off stays silent.
        if (on && !mSwitchOn && mSwitchType == ST_Flip && mStateCallback)
        {
            // This goes out before mSwitchOn changes, so a callback that looks at the switch still
            // finds it off. A momentary switch skips this branch and reports from
            // _triggerMomentary instead.
            _report(0);
            ObjectSounds::playOnce(SWITCH_ON_SOUND_GROUP);
        }
        mSwitchOn = on;
        _playOnAll("TURN_ON", "TURN_OFF");
        for (InteractiveObject* object : mConnectedObjects)
            object->setMotorOn(on);
        if (on)
            return;
        // Releasing is all or nothing: every pressed button comes out together, with one sound
        // request for each. _stepButtons then slides the sprites back over the following updates.
        for (size_t i = 0; i < mButtons.size(); ++i)
        {
            if (mButtonPressed[i])
            {
                ObjectSounds::playOnce(BUTTON_RELEASED_SOUND_GROUP);
                mButtonPressed[i] = false;
            }
        }
        // Each call that sets the switch off ends here, whatever the state was before.
        _report(1);
    }

    bool Switch::isInMouth(const Vector2& position, int shapeIndex) const
    {
        // The index is checked against the current shape list, which shrinks when acid breaks the
        // switch.
        if (mSpoutCollisionIndex < 0 || mSpoutCollisionIndex >= static_cast<int>(mGlobalShapes.size()))
            return false;
        // A particle reported against another shape still counts when its position lies inside the
        // mouth shape, since overlapping shapes can be reported in either order.
        return shapeIndex == mSpoutCollisionIndex || shapeContains(position, mSpoutCollisionIndex);
    }

    // Only the contact that turns a flip switch on takes water; later contacts return WC_None and
    // leave the fluid alone. A momentary switch takes nothing, but each contact passes on to
    // _triggerMomentary and can restart the timer.
    Switch::WaterContact Switch::waterReachedMouth(bool cloud, const Vector2& position)
    {
        WaterContact taken = WC_None;
        if (!mSwitchOn)
        {
            _setState(true);
            if (mSwitchType == ST_Flip)
                taken = cloud ? WC_ConsumeCloudWater : WC_ConsumeParticle;
            // This mark outlasts the switch being turned off, and acidReachedMouth uses it to
            // decide which motors to start again.
            for (InteractiveObject* object : mConnectedObjects)
                object->mSwitchActivated = true;
        }
        if (mSwitchType == ST_Momentary)
            _triggerMomentary(position);
        return taken;
    }

    void Switch::acidReachedMouth()
    {
        ObjectAchievements::advance(PondleConstants::AchievementNames[PondleConstants::AN_CircuitBreaker],
                                    CIRCUIT_BREAKER_THRESHOLD);
        // A motor that this switch has driven before and that now stands still is started again;
        // an object never activated keeps its motor as it is.
        for (InteractiveObject* object : mConnectedObjects)
        {
            object->mBroken = true;
            object->breakGateSprites();
            if (object->mSwitchActivated && !object->mMotorOn)
                object->setMotorOn(true);
        }
        if (mMainPieceIndex >= 0 && mMainPieceIndex < static_cast<int>(mForegroundSprites.size()))
            mForegroundSprites[mMainPieceIndex].sprite->playAnimation("BROKEN");
        for (const SpriteInfo& info : mBackgroundSprites)
            info.sprite->setVisible(false);
        if (!mLocalShapes.empty())
        {
            // The local and global lists are parallel, so the first shape has to leave both before
            // the global shapes are rebuilt. Later shapes move down by one index.
            mLocalShapes.erase(mLocalShapes.begin());
            mGlobalShapes.erase(mGlobalShapes.begin());
            _updateGlobalShape(true, false);
        }
        // From here on particleHasCollided skips the mouth test, so a second acid particle cannot
        // break the switch again or remove another shape.
        mSwitchBroken = true;
        _report(0);
    }

    void Switch::particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                     bool& consumed)
    {
        consumed = false;
        // Position and type are copied up front, so the tests below do not depend on what the
        // world calls do to the particle.
        const Vector2 position = particle.mPosition;
        const int type = particle.mFluidType;
        if (!mSwitchBroken && isInMouth(position, shapeIndex))
        {
            if (type == PondleConstants::FT_Water || type == PondleConstants::FT_Cloud)
            {
                const bool cloud = type == PondleConstants::FT_Cloud;
                ObjectWorld* world = ObjectWorld::current();
                // A cloud counts only when a world is present to confirm that it holds water;
                // plain water needs no world.
                if (!cloud || (world && world->cloudHoldsWater(particle)))
                {
                    if (world)
                        world->pullCloudWater(particle, position, CLOUD_MAGNET_RADIUS);
                    const WaterContact taken = waterReachedMouth(cloud, position);
                    if (taken == WC_ConsumeParticle)
                        consumed = true;
                    else if (taken == WC_ConsumeCloudWater && world)
                        world->consumeCloudWater(particle);
                }
            }
            else if (type == PondleConstants::FT_AcidWater)
            {
                acidReachedMouth();
                consumed = true;
            }
        }
        // The switch is solid to fluid, whatever it did with the particle.
        _handleCollision(simulation, particle, shapeIndex);
    }

    // Picks the nearest button by straight distance from the contact; on a tie the earlier one in
    // mButtons wins. With no usable button it returns before the timer is touched.
    void Switch::_triggerMomentary(const Vector2& position)
    {
        int nearest = -1;
        float best = 99999.9f;
        for (size_t i = 0; i < mButtons.size(); ++i)
        {
            const int index = mButtons[i];
            if (index < 0 || index >= static_cast<int>(mForegroundSprites.size()))
                continue;
            const float distance = (mForegroundSprites[index].sprite->getWorldPosition2D() - position).length();
            if (distance < best)
            {
                best = distance;
                nearest = static_cast<int>(i);
            }
        }
        if (nearest < 0)
            return;
        // Sound and report belong to the first press. Further water on a pressed button just
        // restarts the timer below.
        if (!mButtonPressed[nearest])
        {
            ObjectSounds::playOnce(SWITCH_ON_SOUND_GROUP);
            _report(0);
        }
        mButtonPressed[nearest] = true;
        // One timer serves all buttons, so pressing a second one also prolongs the first.
        mMomentaryTimer = mMomentaryTimeout;
    }

    void Switch::update(float dt)
    {
        InteractiveObject::update(dt);
        if (mSwitchType == ST_Momentary && mSwitchOn)
        {
            // With 0.05 left and steps of 0.033 the timer reads 0.017, then -0.016, and the switch
            // goes off on the second step.
            mMomentaryTimer -= dt;
            if (mMomentaryTimer <= 0.0f)
                _setState(false);
        }
        _stepGear(dt);
        _stepButtons(dt);
    }

    void Switch::_stepGear(float dt)
    {
        if (!mSwitchOn || mGearIndex < 0 || mGearIndex >= static_cast<int>(mForegroundSprites.size()))
            return;
        // The gear turns while at least one connected motor runs, so a switch that is on but has
        // no running object shows a still gear.
        bool driving = false;
        for (const InteractiveObject* object : mConnectedObjects)
            driving = driving || object->mMotorOn;
        if (!driving)
            return;
        Kelvane::Sprite* gear = mForegroundSprites[mGearIndex].sprite;
        // At a step of 0.1 an intact gear turns by -0.15 and a broken one by 0.3, faster and the
        // other way.
        gear->setLocalAngleZ(gear->getLocalAngleZ() + (mSwitchBroken ? BROKEN_GEAR_SPEED : GEAR_SPEED) * dt);
    }

    // Each button slides along the line from its parent's origin through its own position, so only
    // its distance changes. Pressed, with the defaults and a step of 0.1, it goes from 4.0 to 3.6
    // and reaches 2.0 after about five steps.
    void Switch::_stepButtons(float dt)
    {
        for (size_t i = 0; i < mButtons.size(); ++i)
        {
            const int index = mButtons[i];
            if (index < 0 || index >= static_cast<int>(mForegroundSprites.size()))
                continue;
            Kelvane::Sprite* button = mForegroundSprites[index].sprite;
            const Vector2 local = button->getLocalPosition2D();
            const float length = local.length();
            const Vector2 direction = ObjectMath::unitOrSame(local);
            const float target = mButtonPressed[i] ? mButtonIn : mButtonOut;
            const float step = target > length ? 1.0f : (target < length ? -1.0f : 0.0f);
            float next = length + BUTTON_SPEED * dt * step;
            // The clamp absorbs overshoot: from 2.1 a step of 0.4 would give 1.7, which becomes
            // 2.0.
            next = next <= mButtonIn ? mButtonIn : std::fmin(next, mButtonOut);
            button->setLocalPosition2D(direction * next);
        }
    }

    void Switch::_initFinished()
    {
        if (mForegroundSprites.empty())
            return;
        Kelvane::Sprite* first = mForegroundSprites.front().sprite;
        first->playAnimation(mSwitchOn ? "IDLE_ON" : "IDLE");
        // The first sprite alone carries the callback and acts as the clock for all foreground
        // sprites.
        first->setEventCallback(Kelvane::CreateMemberCallbackPtr(*this, &Switch::_animationEvent));
    }

    void Switch::_animationEvent(void* params)
    {
        auto* event = static_cast<Kelvane::SpriteAnimationCallbackParameters*>(params);
        if (event->eventType != 4 || !event->animation)
            return;
        const std::string& name = event->animation->getName();
        // The loop is chosen from the current state, not from the animation that ended. The idle
        // names do not match here, so starting them cannot trigger this again.
        if (name == "TURN_ON" || name == "TURN_OFF")
            _playOnAll("IDLE_ON", "IDLE");
    }
}
