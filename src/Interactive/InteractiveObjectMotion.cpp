// Motors, pins and paths of a level object: a rotation motor, a path motor that runs segment by segment with
// waits and turns (one way, back and forth, or round a closed loop), the last run of an object whose switch
// acid broke, and the pin and path constraints applied after the motor.

#include <Pondle/Interactive/InteractiveObject.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Math/VectorTools.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/Switch.h>

using Kelvane::MathConstants::PI;
using Kelvane::MathConstants::TWO_PI;
using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const int MOTOR_IMPACT_SOUND_GROUP = 112;
        const float MIN_LENGTH = 1e-8f;
        // Together with the turn limit below, this is the least a one-way run must do for its end
        // to make an impact sound.
        const float IMPACT_MIN_MOVE = 1.0f;
        const float IMPACT_MIN_TURN = 0.08726646f;     // 5 degrees
        const float IMPACT_ARRIVED_MOVE = 0.01f;
        const float IMPACT_ARRIVED_TURN = 0.008726646f; // 0.5 degrees

        /// The rate (per second) at which a command of `length` travelled at `speed` runs from 0 to 1. A command
        /// with nothing to do ends at once; one at speed 0 never ends.
        float rateFor(float length, float speed)
        {
            // FLT_MAX fills the progress in one step of ordinary length, and testing the length
            // first keeps the division below away from zero.
            if (length <= MIN_LENGTH)
                return FLT_MAX;
            // For example, 200 units at speed 50 give 0.25 per second, so the command lasts 4
            // seconds.
            return speed / length;
        }

        /// The seconds a command at `rate` lasts; 0 for one that ends at once or never.
        float durationFor(float rate)
        {
            return (rate > 0.0f && rate < FLT_MAX) ? 1.0f / rate : 0.0f;
        }

        // Divides by component and leaves a component undivided where `by` is zero, which keeps
        // path lengths finite for an object scaled to 0 on one axis: (10, 6) by (2, 0) gives (5,
        // 6).
        Vector2 safeDivide(const Vector2& v, const Vector2& by)
        {
            return Vector2(by.x != 0.0f ? v.x / by.x : v.x, by.y != 0.0f ? v.y / by.y : v.y);
        }

    }

    // The count tells how many switches hold the object, so each on call needs its matching off
    // call. On acts at once; off acts only when no other switch still holds: with two switches on,
    // the count falls 2, 1, 0 and the off effect comes at 0.
    void InteractiveObject::setMotorOn(bool on)
    {
        mMotorOnCount += on ? 1 : -1;
        bool stillHeld = false;
        switch (mSwitchBehavior)
        {
        // The switch works inverted here: on stops the motor, and the last off starts it again.
        case SB_Pause:
            if (on)
            {
                mRotationFactor = 0.0f;
                mMotorOn = false;
            }
            else if (!(stillHeld = mMotorOnCount > 0))
            {
                mRotationFactor = 1.0f;
                mMotorOn = true;
            }
            break;
        // Only the direction changes: on drives the angle towards its limit, the last off drives
        // it back to the base angle. _rotationMotorStep holds it at both ends, so the motor itself
        // can stay on.
        case SB_Gravity:
            if (on)
                mRotationFactor = 1.0f;
            else if (!(stillHeld = mMotorOnCount > 0))
                mRotationFactor = -1.0f;
            break;
        case SB_ReverseDirection:
            if (on)
                mRotationFactor = -1.0f;
            else if (!(stillHeld = mMotorOnCount > 0))
                mRotationFactor = 1.0f;
            break;
        case SB_None:
            // Several switches may drive one object: it keeps running while any of them is on.
            stillHeld = !on && mMotorOnCount >= 1;
            if (!stillHeld)
            {
                mMotorOn = on;
                // An object under gravity need not be where its last command left it, so the
                // command and progress are found again from its present position.
                if (on && mGravityScale != 0.0f)
                    _inferMotorPosition();
                if (!on && !mMute && mMotorSound &&
                    mMotorSound->getState() == Kelvane::SoundEffectInstance::STATE_PLAYING)
                    mMotorSound->pause();
            }
            break;
        }
        _updateGear();
    }

    void InteractiveObject::_updateGear()
    {
        // An index outside the sprite list means that the object has no gear to animate.
        if (mGearIndex < 0 || mGearIndex >= static_cast<int>(mForegroundSprites.size()))
            return;
        Kelvane::Sprite* gear = mForegroundSprites[mGearIndex].sprite;
        const char* animation = mMotorOn ? "IDLE_ON" : "IDLE";
        const auto& current = gear->getCurrentAnimation();
        if (!current || current->getName() != animation)
            gear->playAnimation(animation);
    }

    // A closed path has one more segment, from the last point back to the first: 4 points make 4
    // segments when closed and 3 when open. Fewer than 2 points make none.
    int InteractiveObject::_segmentCount() const
    {
        const int n = static_cast<int>(mPathPoints.size());
        if (n < 2)
            return 0;
        return mPathIsClosed ? n : n - 1;
    }

    // Gives 0 rather than -1 for a path without segments, so the result can serve as the upper
    // bound of a clamp.
    int InteractiveObject::_lastSegment() const
    {
        return std::max(0, _segmentCount() - 1);
    }

    // Measures the distance to each segment in turn. `t` runs from 0 at the segment's first point
    // to 1 at its second. Without segments the result is index 0 with the first point, or zero if
    // there are no points.
    int InteractiveObject::_nearestSegment(const Vector2& p, Vector2& closest, float& t) const
    {
        int winner = 0;
        float best = 1e9f;
        closest = mPathPoints.empty() ? Vector2::Zero : mPathPoints[0];
        t = 0.0f;
        const int n = static_cast<int>(mPathPoints.size());
        for (int i = 0; i < _segmentCount(); ++i)
        {
            float segmentT = 0.0f;
            const Vector2 point =
                Kelvane::VectorTools::closestPointOnLineSegment(mPathPoints[i], mPathPoints[(i + 1) % n], p, segmentT);
            const float distance = (p - point).length();
            // The strict comparison keeps the earlier segment on a tie, as at a corner that two
            // segments share.
            if (distance < best)
            {
                best = distance;
                winner = i;
                closest = point;
                t = segmentT;
            }
        }
        return winner;
    }

    void InteractiveObject::_inferMotorPosition()
    {
        mMotorWaiting = false;
        if (_segmentCount() == 0)
            return;
        Vector2 closest;
        float t = 0.0f;
        const int winner = _nearestSegment(getWorldPosition2D(), closest, t);
        // An object standing at the very start of the path first serves the start wait, if there
        // is one.
        if (winner == 0 && t < 0.0001f && mMotorWaitTimes[0] > 0.0f)
            mMotorWaiting = true;
        _applyCommand(winner, mMotorWaiting);
        // This must follow _applyCommand, which resets the progress to 0. With t = 0.25 the
        // command goes on from a quarter of its length.
        mMotorProgress = t;
    }

    // Moves and waits alternate under one index: a finished move steps the index and serves that
    // entry's wait, and a finished wait keeps the index and starts its move. With wait times 0, 2,
    // 0 the forward order is move 0, wait 2 seconds, move 1, move 2.
    void InteractiveObject::_goNextMotorCommand()
    {
        int i = mMotorCommand;
        // The index stays put when a broken object turns round within its segment, and again for
        // the last wait at the path's start.
        const bool holdIndex = mMotorBreakable && mBroken && (!mBrokenReturn || mMotorStartWaitDone);
        if (!holdIndex && !mMotorWaiting)
            i += mMotorDirection;
        // Clamped in every case, so a wrapped closed path (index -1) never reads before the first entry.
        i = std::clamp(i, 0, _lastSegment());

        bool wait = false;
        if (mMotorWaiting)
        {
            mMotorWaiting = false;
        }
        else if (mMotorWaitTimes[i] > 0.0f)
        {
            mMotorWaiting = true;
            wait = true;
        }
        _applyCommand(i, wait);
    }

    // Turns an index into a start, a target and a rate that _updateMotor interpolates. Both
    // position and angle are read from the object, so it must already stand where the previous
    // command ended.
    void InteractiveObject::_applyCommand(int index, bool wait)
    {
        const int n = static_cast<int>(mPathPoints.size());
        if (n == 0)
            return;
        mMotorCommand = index;
        // The way back of a broken object starts without a wait, even if _goNextMotorCommand has
        // just asked for one.
        if (wait && mMotorBreakable && mBroken && !mBrokenReturn)
        {
            mMotorWaiting = false;
            wait = false;
        }

        const Vector2 here = getLocalPosition2D();
        const float angle = getLocalAngleZ();
        if (!wait)
        {
            const Vector2& a = mPathPoints[std::min(index, n - 1)];
            // Index n - 1 is the closing segment of a closed path, so its second point is the
            // first of the path.
            const Vector2& b = (index >= n - 1) ? mPathPoints[0] : mPathPoints[index + 1];
            const float turn = mMotorTurnSpeeds[index] * static_cast<float>(mMotorDirection);
            const bool forward = mMotorDirection >= 0;
            mMotorFrom = forward ? a : b;
            mMotorTo = forward ? b : a;
            // The first move back starts where the object stands, perhaps in mid-segment, and not
            // at a path point. Setting the flag here also stops the speeds from being multiplied a
            // second time.
            if (mBroken && !mBrokenReturn)
            {
                mMotorFrom = here;
                mBrokenReturn = true;
            }
            mMotorProgress = 0.0f;
            // Dividing by the scale makes the speed grow with the object: at scale 2, a 200 unit
            // segment counts as 100 and at speed 50 takes 2 seconds.
            const float length = safeDivide(mMotorFrom - mMotorTo, getLocalScale2D()).length();
            mMotorRate = rateFor(length, mMotorMoveSpeeds[index]);
            mMotorAngleFrom = angle;
            // The turn is spread over the move: turn speed 0.5 over 4 seconds adds 2 radians. A
            // move that ends at once or never has duration 0 and adds no turn.
            mMotorAngleTo = angle + turn * durationFor(mMotorRate);
            return;
        }

        int i = index;
        // On the way back the object stands at the far point of segment i, and the wait of that
        // point is entry i + 1. The bound keeps the last segment inside the list.
        if (mBroken && mBrokenReturn && !mMotorStartWaitDone)
            i = std::min(i + 1, static_cast<int>(mMotorWaitTimes.size()) - 1);
        const float turn = mMotorWaitTurns[i] * static_cast<float>(mMotorDirection);
        // A wait stands where the finished move left the object: the wait time is chosen by index, and the
        // point of that index is not always the one the object reached (after a turn at a path's far end).
        mMotorFrom = here;
        mMotorTo = here;
        mMotorAngleFrom = angle;
        mMotorAngleTo = angle + turn;
        // The first wait on the way back undoes the turn made since the last wait began, against
        // the sign of the wait's turn. If that wait began at angle 0 and the object is now at 0.5
        // with a positive turn, the target is 0 again.
        if (mBroken && mBrokenReturn && !mBrokenTurnDone)
        {
            const float undo = std::fabs(mWaitStartAngle - angle);
            mMotorAngleTo = mMotorWaitTurns[i] > 0.0f ? angle - undo : angle + undo;
            mBrokenTurnDone = true;
        }
        // Stored only after the undo above has read the previous value.
        mWaitStartAngle = angle;
        // _goNextMotorCommand tested the wait time at the unshifted index, so the entry used here
        // can be 0; such a wait ends at once.
        mMotorRate = mMotorWaitTimes[i] > 0.0f ? 1.0f / mMotorWaitTimes[i] : FLT_MAX;
        mMotorProgress = 0.0f;
    }

    // Reverses the run and changes the lists in place, so it must run once per break;
    // mBrokenReturn guards that. A multiplier of 2 turns speed 50 into 100 and a 3 second wait
    // into 1.5. A multiplier of 0 leaves the waits as they are, since they are divided by it.
    void InteractiveObject::_speedUpForBrokenReturn()
    {
        mMotorDirection = -mMotorDirection;
        const float m = mBrokenMotorSpeedMultiplier;
        for (float& speed : mMotorMoveSpeeds)
            speed *= m;
        for (float& speed : mMotorTurnSpeeds)
            speed *= m;
        if (m != 0.0f)
        {
            for (float& time : mMotorWaitTimes)
                time /= m;
        }
    }

    void InteractiveObject::_rotationMotorStep(float dt)
    {
        // The rate is added to an angle in radians without conversion, so despite its name it acts
        // as radians per second.
        const float a = getLocalAngleZ() + mDegreesPerSecond * mRotationFactor * dt;
        if (mSwitchBehavior != SB_Gravity)
        {
            setLocalAngleZ(a);
            return;
        }
        // The angle from the base is wrapped into (-PI, PI], so that full turns in the stored
        // angle do not upset the limit tests.
        float relative = a - mBaseAngle;
        while (relative > PI)
            relative -= TWO_PI;
        while (relative <= -PI)
            relative += TWO_PI;
        // Mirrored for a negative rate, so r is positive on the side the motor drives to. With
        // base 0, limit 1.5 and a positive rate, 1.55 is set to 1.5, and -0.05 on the way back is
        // set to 0.
        const float r = mDegreesPerSecond < 0.0f ? -relative : relative;
        if (r > std::fabs(mMaxRelativeAngle))
            setLocalAngleZ(mBaseAngle + mMaxRelativeAngle);
        else
            setLocalAngleZ(r >= 0.0f ? a : mBaseAngle);
    }

    // A rotation rate takes precedence over the path. Otherwise one step advances the current
    // command, places the object, and picks the next command if this one is finished.
    void InteractiveObject::_updateMotor(float dt)
    {
        if (!mMotorOn)
            return;
        if (mDegreesPerSecond != 0.0f)
        {
            _rotationMotorStep(dt);
            return;
        }
        if (_segmentCount() == 0)
            return;
        // -1 means that no command has been chosen yet.
        if (mMotorCommand == -1)
            _inferMotorPosition();

        // The clamp makes the test for exactly 1 below reliable. Time left over in a step is
        // dropped, not carried into the next command.
        mMotorProgress = std::clamp(mMotorProgress + mMotorRate * dt, 0.0f, 1.0f);
        const bool finished = mMotorProgress == 1.0f;
        const bool atEnd = finished && !mMotorWaiting &&
                           ((mMotorDirection == 1 && mMotorCommand == _lastSegment()) ||
                            (mMotorDirection == -1 && mMotorCommand == 0));

        Vector2 position = getLocalPosition2D();
        float angle = getLocalAngleZ();
        bool advance = finished;
        // Once mMotorStartWaitDone is set, the end of that last wait is handled as a path end too,
        // although it is not a move.
        if (atEnd || (finished && mMotorStartWaitDone))
        {
            if (!_pathEndReached(position, angle, advance))
                return;
        }
        else
        {
            // The object broke in mid-command: it still gets its place for this step from the old
            // command, then the next command turns it round from there.
            if (mMotorBreakable && mBroken && !mBrokenReturn)
            {
                _speedUpForBrokenReturn();
                advance = true;
            }
            position = mMotorFrom + (mMotorTo - mMotorFrom) * mMotorProgress;
            angle = mMotorAngleFrom + (mMotorAngleTo - mMotorAngleFrom) * mMotorProgress;
        }

        // The object is placed before the next command is chosen, because _applyCommand reads its
        // position and angle as the new start.
        setLocalPosition2D(position);
        setLocalAngleZ(angle);
        _turnGear(dt);
        if (advance)
            _goNextMotorCommand();
    }

    // Decides what follows a finished run. False means that the motor was switched off and the
    // caller must neither place the object nor start a command; otherwise `advance` tells whether
    // a next command follows.
    bool InteractiveObject::_pathEndReached(Vector2& position, float& angle, bool& advance)
    {
        if (!mMotorBreakable)
        {
            if (mMotorPingPong)
            {
                // Stepping past the end and then reversing cancels out in _goNextMotorCommand:
                // with last segment 2, the index goes to 3 and back to 2, which is then run
                // backwards.
                mMotorCommand += mMotorDirection;
                mMotorDirection = -mMotorDirection;
                advance = true;
            }
            else if (mPathIsClosed)
            {
                // The forward step in _goNextMotorCommand makes this 0, the first segment.
                mMotorCommand = -1;
                advance = true;
            }
            else
            {
                const bool didWork = (mMotorTo - mMotorFrom).length() >= IMPACT_MIN_MOVE ||
                                     std::fabs(mMotorAngleTo - mMotorAngleFrom) >= IMPACT_MIN_TURN;
                // The motor stays on at the end of an open path and comes here at each step.
                // `position` still holds the place before this step, so only the arriving step
                // counts as away and the sound is not repeated.
                const bool wasAway = (position - mMotorTo).length() > IMPACT_ARRIVED_MOVE ||
                                     std::fabs(angle - mMotorAngleTo) > IMPACT_ARRIVED_TURN;
                if (didWork && wasAway)
                {
                    Kelvane::Logger::printf("InteractiveObject", Kelvane::Logger::DEBUG, "impact sound!\n");
                    ObjectSounds::playOnce(MOTOR_IMPACT_SOUND_GROUP);
                }
                position = mMotorTo;
                angle = mMotorAngleTo;
                advance = false;
            }
            return true;
        }

        // Back at the first segment, a broken object still has the start wait's turn to make. The
        // flag holds the index at 0 for that wait and brings its end back to this method, which
        // then passes on to the final stop.
        if (mMotorCommand == 0 && !mMotorStartWaitDone && mMotorWaitTurns[0] != 0.0f)
        {
            if (mMotorWaitTimes[0] > 0.0f)
                mMotorStartWaitDone = true;
            advance = true;
            return true;
        }
        // An unbroken object just stops at the end. Its progress stays at 1, so if the motor is
        // switched on after the break, the next step comes here again and begins the way back.
        if (!mBroken)
        {
            ObjectSounds::playOnce(MOTOR_IMPACT_SOUND_GROUP);
            mMotorOn = false;
            return false;
        }
        if (!mBrokenReturn)
        {
            _speedUpForBrokenReturn();
            advance = true;
            return true;
        }
        if (mMotorCommand != 0)
            mMotorCommand = static_cast<int>(mPathPoints.size()) - 1;
        mMotorOn = false;
        ObjectSounds::playOnce(MOTOR_IMPACT_SOUND_GROUP);
        if (mDrivingSwitch)
            mDrivingSwitch->setDead();
        return false;
    }

    // Turns the last foreground sprite, and does so during waits too, at the speed of the current
    // segment. A broken object's gear spins the other way.
    void InteractiveObject::_turnGear(float dt)
    {
        if (mForegroundSprites.size() < 2)
            return;
        Kelvane::Sprite* gear = mForegroundSprites.back().sprite;
        // While a closed path wraps the command is -1 for this step: the gear turns at the first segment's speed.
        const int index = std::clamp(mMotorCommand, 0, static_cast<int>(mMotorMoveSpeeds.size()) - 1);
        float spin = mMotorMoveSpeeds[index] * PondleConstants::SWITCH_GEAR_ROTATION_SPEED_MULTIPLIER * dt;
        if (mPathStartsRightward)
            spin = -spin;
        if (mBroken)
            spin = -spin;
        gear->setLocalAngleZ(gear->getLocalAngleZ() + spin);
    }

    void InteractiveObject::_applyConstraints()
    {
        // _applyPath reads the first path point, so an empty path is left out here.
        if (mConstraintType == CT_Pin)
            _applyPin();
        else if (mConstraintType == CT_Path && !mPathPoints.empty())
            _applyPath();
    }

    // Puts the object back on a circle round the pin, within its angle limits, and leaves only the
    // velocity along that circle.
    void InteractiveObject::_applyPin()
    {
        const Vector2 d = ObjectMath::unitOrSame(getWorldPosition2D() - mPinPoint);
        const Vector2 a = ObjectMath::unitOrSame(mPinArm);
        const float c = d.dot(a);
        // Rounding can take the dot product of two unit vectors slightly outside -1 to 1, where
        // acos has no result.
        float angle = c <= -1.0f ? PI : std::acos(std::min(c, 1.0f));
        // acos gives no side, so the cross product supplies the sign: for arm (1, 0), direction
        // (0, 1) gives PI / 2 and (0, -1) gives -PI / 2.
        if (a.x * d.y - a.y * d.x <= 0.0f)
            angle = -angle;
        mPinAngle = std::clamp(angle, mPinMinAngle, mPinMaxAngle);

        const Vector2 r = ObjectMath::rotated(mPinArm, mPinAngle);
        setLocalPosition2D(mPinPoint + r);
        setLocalAngleZ(mPinBaseAngle + mPinAngle);

        // Exact comparison works because the clamp returns the limit itself. At either limit the
        // whole velocity is dropped.
        if (mPinAngle == mPinMinAngle || mPinAngle == mPinMaxAngle)
        {
            mVelocity = Vector2::Zero;
            return;
        }
        const Vector2 radial = ObjectMath::unitOrSame(r);
        const Vector2 tangent(-radial.y, radial.x);
        // With the arm along (1, 0), velocity (3, 4) becomes (0, 4).
        mVelocity = tangent * mVelocity.dot(tangent);
    }

    void InteractiveObject::_applyPath()
    {
        const Vector2 p = getWorldPosition2D();
        const int n = static_cast<int>(mPathPoints.size());
        const int last = _lastSegment();
        float best = 1e9f;
        Vector2 nearest = mPathPoints[0];
        Vector2 direction;
        bool atEnd = false;
        for (int i = 0; i < _segmentCount(); ++i)
        {
            const Vector2& a = mPathPoints[i];
            const Vector2& b = mPathPoints[(i + 1) % n];
            float t = 0.0f;
            const Vector2 point = Kelvane::VectorTools::closestPointOnLineSegment(a, b, p, t);
            const float distance = (p - point).length();
            // On equal distance the earlier segment stays.
            if (distance >= best)
                continue;
            best = distance;
            nearest = point;
            direction = b - a;
            if ((i == 0 && t == 0.0f) || (i == last && t == 1.0f))
            {
                atEnd = true;
                direction = Vector2::Zero;
            }
        }
        setLocalPosition2D(nearest);
        if (atEnd)
        {
            mVelocity = Vector2::Zero;
            return;
        }
        // Only the part of the velocity along the segment remains: (3, 4) on a segment along (1,
        // 0) becomes (3, 0).
        const Vector2 along = ObjectMath::unitOrSame(direction);
        mVelocity = along * mVelocity.dot(along);
    }
}
