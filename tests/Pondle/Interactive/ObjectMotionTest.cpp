// Object motion at 60 steps a second: path motors one way, back and forth and round a loop, the rotation
// motor's switch behaviours, the broken return, degenerate paths, and the pin and path constraints.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Switch.h>

#include "ObjectTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;

namespace
{
    // Has to match the 60 steps a second that run counts with; otherwise the seconds given to run
    // would not be the seconds simulated.
    const float STEP = 1.0f / 60.0f;
    const float DEG = 0.017453292f;

    // Moves objects that are built from property text alone, with no description file, and checks
    // where they stand after a given simulated time. A test makes its object with moving, switches
    // the motor or sets a velocity, then advances it with run. Expected positions follow from
    // speed times time, with tolerances wide enough for the fixed steps. Impacts are counted
    // through oneShotsStarted, which also empties the mixer, so each call covers the time since
    // the previous one.
    class ObjectMotionTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // A plain object at the origin given `keys`.
        static std::unique_ptr<InteractiveObject> moving(const std::vector<std::pair<std::string, std::string>>& keys,
                                                         const Vector2& position = Vector2::Zero)
        {
            // The scale is one and the angle zero, so distances in the keys can be compared
            // directly with positions.
            std::unique_ptr<InteractiveObject> object(new InteractiveObject(position, 0.0f, Vector2::One, true, false));
            object->setProperties(ObjectTest::properties(keys));
            return object;
        }

        static void run(InteractiveObject& object, float seconds)
        {
            // Rounded, not cut off, because a float product such as 1.1 * 60 may fall just under
            // the whole number and lose a step.
            const int steps = static_cast<int>(std::lround(seconds * 60.0f));
            for (int i = 0; i < steps; ++i)
                object.update(STEP);
        }

        static float x(const InteractiveObject& object) { return object.getLocalPosition2D().x; }
    };

    // Two segments of 10 units at speed 5 take 2 s each. The samples at 1 s, 3 s and 4.5 s
    // therefore fall at 5 units, at 15 units (half way up the second segment) and after the end at
    // 20.
    TEST_F(ObjectMotionTest, AThreePointPathRunsOncePlaysOneImpactAndStopsTheMotor)
    {
        std::unique_ptr<InteractiveObject> object = moving(
            {{"PathPos0", "0 0"}, {"PathPos1", "10 0"}, {"PathPos2", "10 10"}, {"MotorMoveSpeed", "5"}});
        // Called to empty the mixer: whatever began before this point must not be counted below.
        oneShotsStarted();
        object->setMotorOn(true);
        run(*object, 1.0f);
        EXPECT_NEAR(x(*object), 5.0f, 0.1f);
        run(*object, 2.0f);
        EXPECT_NEAR(object->getLocalPosition2D().y, 5.0f, 0.1f) << "on the second segment";
        // The corner at (10, 0) was passed after 2 s, so this also shows that a point in the
        // middle of the path gives no impact.
        EXPECT_EQ(oneShotsStarted(), 0);
        run(*object, 1.5f);
        EXPECT_FALSE(object->mMotorOn);
        // The last segment is vertical, so x should not move at all on it and gets a much tighter
        // bound than y.
        EXPECT_NEAR(object->getLocalPosition2D().x, 10.0f, 1e-4f);
        EXPECT_NEAR(object->getLocalPosition2D().y, 10.0f, 0.1f);
        EXPECT_EQ(oneShotsStarted(), 1);

        // Switched on again it finds its command finished at the end: one more impact, off again.
        object->setMotorOn(true);
        run(*object, 0.1f);
        EXPECT_FALSE(object->mMotorOn);
        EXPECT_EQ(oneShotsStarted(), 1);
    }

    // One leg of 10 units at speed 10 takes 1 s, with 0.5 s of waiting at each end: wait until
    // 0.5, move until 1.5, wait until 2.0, move back until 3.0. The samples fall at 0.45, 1.55,
    // 1.90 and 2.55 s, give or take a step.
    TEST_F(ObjectMotionTest, PingPongWaitsWhereItTurnsAndRunsBackAndForth)
    {
        std::unique_ptr<InteractiveObject> object = moving({{"PathPos0", "0 0"}, {"PathPos1", "10 0"},
                                                            {"MotorMoveSpeed", "10"}, {"MotorWaitTime", "0.5"},
                                                            {"MotorPingPong", "1"}});
        object->setMotorOn(true);
        run(*object, 0.45f);
        EXPECT_EQ(x(*object), 0.0f) << "waits at point 0 first";
        run(*object, 1.1f);
        // Read from the object and not assumed to be 10, since the turn may come slightly short of
        // the point; what matters is that it does not move during the wait.
        const float farEnd = x(*object);
        EXPECT_GT(farEnd, 9.7f);
        run(*object, 0.35f);
        EXPECT_EQ(x(*object), farEnd) << "stands where it turned while it waits";
        run(*object, 0.65f);
        EXPECT_NEAR(x(*object), 5.0f, 0.5f) << "half way back";
        // A full cycle lasts 3 s, so this run passes both turning points again before the motor is
        // checked.
        run(*object, 3.0f);
        EXPECT_TRUE(object->mMotorOn) << "back and forth for ever";
        EXPECT_EQ(oneShotsStarted(), 0);
    }

    TEST_F(ObjectMotionTest, AClosedPathLoopsForwardThroughItsFirstSegmentAgain)
    {
        // MotorMoveSpeed0 overrides the general speed for segment 0 alone, which is why that
        // segment is twice as fast as the other two.
        std::unique_ptr<InteractiveObject> object =
            moving({{"PathPos0", "0 0"}, {"PathPos1", "6 0"}, {"PathPos2", "0 6"}, {"PathIsClosed", "1"},
                    {"MotorBreakable", "0"}, {"MotorMoveSpeed", "6"}, {"MotorMoveSpeed0", "12"}});
        object->setMotorOn(true);
        // Segment 0 takes 0.5 s, the diagonal 1.41 s, the way home 1 s: one lap in 2.91 s.
        run(*object, 0.25f);
        EXPECT_NEAR(x(*object), 3.0f, 0.25f);
        // Running one lap's time further should bring the object back to the same place. At speed
        // 12 a step is 0.2 units, hence the wider tolerance for steps lost at the corners.
        run(*object, 2.91f);
        EXPECT_NEAR(x(*object), 3.0f, 0.5f) << "the next lap starts with segment 0 again";
        // On this triangle y is 0 along segment 0 and above it elsewhere, so the object is on that
        // segment and not merely at a matching x.
        EXPECT_NEAR(object->getLocalPosition2D().y, 0.0f, 1e-4f);
        // A direction of -1 would mean that it had turned round at the last point and come back.
        EXPECT_EQ(object->mMotorDirection, 1);
        EXPECT_TRUE(object->mMotorOn);
    }

    TEST_F(ObjectMotionTest, RotationMotorAnswersItsSwitchesByBehaviour)
    {
        // In the gravity row 45 degrees a second for 1 s would give 45, but the limit cuts it to
        // 30; once the switch is off, it turns back and halts at 0, giving -30. The other two rows
        // turn without a switch, so their first column is already 90.
        const struct
        {
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            float beforeSwitch;      // degrees after 1 s with no switch on
            float withSwitch;        // degrees turned during 1 s with a switch on
            float afterSwitch;       // degrees turned during 1 s after it went off
        } cases[] = {
            {"pause", {{"DegreesPerSecond", "90"}, {"SwitchBehavior", "Pause"}}, 90.0f, 0.0f, 90.0f},
            {"reverse", {{"DegreesPerSecond", "90"}, {"SwitchBehavior", "ReverseDirection"}}, 90.0f, -90.0f, 90.0f},
            {"gravity", {{"DegreesPerSecond", "45"}, {"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}},
             0.0f, 30.0f, -30.0f},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<InteractiveObject> object = moving(c.keys);
            run(*object, 1.0f);
            EXPECT_NEAR(object->getLocalAngleZ(), c.beforeSwitch * DEG, 1e-3f);
            // Later columns hold degrees turned, not angles, so the start is read again before
            // each phase.
            float start = object->getLocalAngleZ();
            object->setMotorOn(true);
            object->setMotorOn(true);   // a second switch
            object->setMotorOn(false);  // one of them off again: the other still holds
            run(*object, 1.0f);
            EXPECT_NEAR(object->getLocalAngleZ() - start, c.withSwitch * DEG, 1e-3f);
            start = object->getLocalAngleZ();
            // Takes off the second switch as well; this is the call that ends the switched phase.
            object->setMotorOn(false);
            run(*object, 1.0f);
            EXPECT_NEAR(object->getLocalAngleZ() - start, c.afterSwitch * DEG, 1e-3f);
        }
    }

    // On and off calls have to balance like a count: after two on and one off the motor still
    // runs, and the second off stops it. A plain flag would fail the first check.
    TEST_F(ObjectMotionTest, TwoSwitchesKeepAPlainMotorRunningWhileEitherIsOn)
    {
        std::unique_ptr<InteractiveObject> object = moving({{"DegreesPerSecond", "60"}});
        object->setMotorOn(true);
        object->setMotorOn(true);
        object->setMotorOn(false);
        EXPECT_TRUE(object->mMotorOn);
        object->setMotorOn(false);
        EXPECT_FALSE(object->mMotorOn);
    }

    // The object breaks at 7.5 units on segment 0. Its speed goes from 5 to 12.5 and its wait from
    // 1 s to 0.4 s, both a factor of 2.5, so the way home takes 7.5 / 12.5 = 0.6 s.
    TEST_F(ObjectMotionTest, ABrokenObjectReturnsFasterFromWhereItStandsAndKillsItsSwitch)
    {
        std::unique_ptr<InteractiveObject> object = moving({{"PathPos0", "0 0"}, {"PathPos1", "10 0"},
                                                            {"PathPos2", "20 0"}, {"MotorMoveSpeed", "5"},
                                                            {"MotorWaitTime0", "0"}, {"MotorWaitTime1", "1"}});
        Pondle::Switch driver(Vector2::Zero, 0.0f, Vector2::One);
        // The connection lets the object reach the switch that drives it, which is what the mDead
        // checks below depend on.
        driver.connectObject(object.get());
        oneShotsStarted();
        object->setMotorOn(true);
        run(*object, 1.5f);
        EXPECT_NEAR(x(*object), 7.5f, 0.1f);

        object->mBroken = true;  // as acid on the switch does
        // One step is enough to change over to the return, and the object must not jump to a path
        // point while doing so.
        object->update(STEP);
        EXPECT_TRUE(object->mBrokenReturn);
        EXPECT_EQ(object->mMotorDirection, -1);
        EXPECT_FLOAT_EQ(object->mMotorMoveSpeeds[0], 12.5f);
        EXPECT_FLOAT_EQ(object->mMotorWaitTimes[1], 0.4f);
        EXPECT_NEAR(x(*object), 7.5f, 0.25f) << "from where it stood";

        // Together with the single step this is just under 0.52 s, short of the 0.6 s needed, so
        // motor and switch must both still be alive.
        run(*object, 0.5f);
        EXPECT_TRUE(object->mMotorOn);
        EXPECT_FALSE(driver.mDead);
        // Now about 0.72 s have passed and the object is home: the motor goes off, the switch dies
        // and the single impact sounds.
        run(*object, 0.2f);
        EXPECT_FALSE(object->mMotorOn);
        EXPECT_NEAR(x(*object), 0.0f, 0.25f);
        EXPECT_TRUE(driver.mDead);
        EXPECT_EQ(oneShotsStarted(), 1);
    }

    TEST_F(ObjectMotionTest, DegeneratePathsNeitherReadPastThePathNorDivideByZero)
    {
        // The motor is started by the MotorOn key and not by a call. A move of no length is over
        // at once and turns the motor off, whereas at speed 0 the end is not reached and it stays
        // on. The last row covers 5 units in 0.1 s, so it turns many times within the second.
        const struct
        {
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            bool stillOn;
        } cases[] = {
            {"one point", {{"PathPos0", "3 0"}, {"MotorOn", "1"}}, true},
            {"one closed point", {{"PathPos0", "3 0"}, {"PathIsClosed", "1"}, {"MotorOn", "1"}}, true},
            {"zero-length move", {{"PathPos0", "0 0"}, {"PathPos1", "0 0"}, {"MotorOn", "1"}}, false},
            {"zero speed", {{"PathPos0", "0 0"}, {"PathPos1", "5 0"}, {"MotorMoveSpeed", "0"}, {"MotorOn", "1"}}, true},
            {"zero wait", {{"PathPos0", "0 0"}, {"PathPos1", "5 0"}, {"MotorWaitTime", "0"}, {"MotorPingPong", "1"},
                           {"MotorMoveSpeed", "50"}, {"MotorOn", "1"}}, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<InteractiveObject> object = moving(c.keys);
            run(*object, 1.0f);
            EXPECT_EQ(object->mMotorOn, c.stillOn);
            // A division of zero by zero would leave a NaN, which spreads through later sums and
            // fails here.
            EXPECT_TRUE(std::isfinite(x(*object)));
            EXPECT_TRUE(std::isfinite(object->getLocalAngleZ()));
        }
    }

    TEST_F(ObjectMotionTest, APinnedObjectPushedPastItsLimitRestsThereStill)
    {
        // The pin is the object's position plus the offset, (2, 0) + (-2, 0) = (0, 0), which
        // leaves an arm of length 2.
        std::unique_ptr<InteractiveObject> object = moving(
            {{"PinOffset", "-2 0"}, {"PinMaxAngle", "45"}, {"Draggable", "1"}}, Vector2(2.0f, 0.0f));
        EXPECT_EQ(object->mPinPoint, Vector2(0.0f, 0.0f));
        object->mVelocity = Vector2(0.0f, 60.0f);
        run(*object, 0.5f);
        EXPECT_NEAR(object->mPinAngle, 45.0f * DEG, 1e-5f);
        // The arm keeps its length at the limit, so x is 2 * cos(45 degrees), about 1.414, and the
        // object itself has turned by the same angle.
        EXPECT_NEAR(object->getLocalPosition2D().x, 2.0f * std::cos(45.0f * DEG), 1e-4f);
        EXPECT_NEAR(object->getLocalAngleZ(), 45.0f * DEG, 1e-5f);
        EXPECT_EQ(object->mVelocity, Vector2::Zero);

        // Within its range only the tangent of the swing survives.
        object->mVelocity = Vector2(0.0f, -6.0f);
        object->update(STEP);
        // A velocity with no part along the arm has a dot product of zero with it; any remainder
        // would pull the object off its circle.
        const Vector2 arm = object->getLocalPosition2D() - object->mPinPoint;
        EXPECT_NEAR(object->mVelocity.dot(arm), 0.0f, 1e-4f);
        EXPECT_LT(object->mPinAngle, 45.0f * DEG);
    }

    TEST_F(ObjectMotionTest, AnObjectOnItsPathSlidesAlongItAndStopsAtItsEnds)
    {
        // The motor is not switched on. The object starts half way along the diagonal, and gravity
        // alone moves it while the path holds it.
        std::unique_ptr<InteractiveObject> object = moving(
            {{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"PathPos1", "10 -10"}, {"GravityScale", "1"}},
            Vector2(5.0f, -5.0f));
        run(*object, 0.5f);
        const Vector2 p = object->getLocalPosition2D();
        EXPECT_NEAR(p.x, -p.y, 1e-4f) << "held on the diagonal";
        EXPECT_GT(p.x, 5.0f) << "gravity carries it down the slope";
        // Much longer than the slide needs, so the object has to be held at the last point and not
        // carried on past it.
        run(*object, 5.0f);
        EXPECT_EQ(object->getLocalPosition2D(), Vector2(10.0f, -10.0f));
        EXPECT_EQ(object->mVelocity, Vector2::Zero) << "at the end the velocity goes";
    }
}
