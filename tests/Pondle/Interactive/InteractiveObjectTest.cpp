// The object base: its type names, the generic properties, the step (gravity, timers, dragging, damping,
// motor sounds, pumps), touches, and the queries the world uses.

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Pondle/Interactive/InteractiveObject.h>

#include "ObjectTestSupport.h"

using Kelvane::PropertyList;
using Kelvane::SoundEffectInstance;
using Kelvane::Vector2;
using Pondle::InteractiveObject;

namespace
{
    // Radians in one degree. Angles are written in degrees in the properties and kept in radians
    // by the object.
    const float DEG = 0.017453292f;
    const float STEP = 1.0f / 60.0f;

    // Objects come in two kinds: plain ones, which see only the properties given to them, and
    // loaded ones, which also have a shape and sprites from a description file.
    class InteractiveObjectTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // The default position and scale are neither zero nor one, so a test can tell whether a
        // value was moved, scaled or both.
        static std::unique_ptr<InteractiveObject> plain(const Vector2& position = Vector2(10.0f, 0.0f),
                                                        const Vector2& scale = Vector2(2.0f, 2.0f))
        {
            return std::unique_ptr<InteractiveObject>(new InteractiveObject(position, 0.0f, scale, true, true));
        }

        // An object loaded from a description with a square shape, two sprites and `defaults`.
        std::unique_ptr<InteractiveObject> loaded(const std::string& name,
                                                  const std::vector<std::pair<std::string, std::string>>& defaults,
                                                  const PropertyList& level = PropertyList())
        {
            // Sprite 0 is the 2 by 2 red one at the centre, sprite 1 the 1 by 1 green one at (3,
            // 0). Both land in the foreground list, and the tests refer to them by these indices.
            const std::string path = writeDescription(
                name, "<Shapes>" + ObjectTest::shapeXml({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) + "</Shapes><Sprites>" +
                          ObjectTest::spriteXml("red", "0 0", "2 2") + ObjectTest::spriteXml("green", "3 0", "1 1") +
                          "</Sprites>" + ObjectTest::defaultsXml(defaults));
            // At the origin with unit scale, so the file's numbers are also the world's numbers.
            std::unique_ptr<InteractiveObject> object = plain(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
            object->init(path, level, record.callback());
            // The callback reported 1 for a finished load. This is an EXPECT because an ASSERT
            // returns without a value and so can't be used in a function that returns one.
            EXPECT_EQ(record.results.back(), 1);
            return object;
        }

        static void steps(InteractiveObject& object, int count)
        {
            for (int i = 0; i < count; ++i)
                object.update(STEP);
        }

        // Shared by the objects a test loads; back() is the result of the latest one.
        ObjectTest::LoadRecord record;
    };

    TEST_F(InteractiveObjectTest, TypeNamesAndEaseWords)
    {
        // Listed in the order of the type numbers, so the index is the number. A type inserted in
        // the middle would shift the ones after it.
        const char* const names[] = {"IT_Base",   "IT_Collectible",   "IT_Door",      "IT_Generator", "IT_Portal",
                                     "IT_Spout",  "IT_Star",          "IT_Switch",    "IT_Pipe",      "IT_WindGenerator",
                                     "IT_WindDecayZone", "IT_Toadstool", "IT_Plant"};
        for (int type = 0; type <= 12; ++type)
            EXPECT_STREQ(InteractiveObject::getInteractiveTypeName(type), names[type]);
        // Numbers just outside the table, on both sides, must give a usable name instead of
        // reading past it.
        EXPECT_STREQ(InteractiveObject::getInteractiveTypeName(13), "IT_unknown");
        EXPECT_STREQ(InteractiveObject::getInteractiveTypeName(-1), "IT_unknown");
        EXPECT_EQ(plain()->mInteractiveType, Pondle::IT_Base);

        EXPECT_EQ(InteractiveObject::strToMoveEase("in"), Pondle::ME_In);
        EXPECT_EQ(InteractiveObject::strToMoveEase("out"), Pondle::ME_Out);
        EXPECT_EQ(InteractiveObject::strToMoveEase("both"), Pondle::ME_Both);
        // The words are matched with their case, and an unknown word means no easing rather than
        // an error.
        EXPECT_EQ(InteractiveObject::strToMoveEase("In"), Pondle::ME_None);
    }

    TEST_F(InteractiveObjectTest, GenericPropertiesTable)
    {
        // The object stands at (10, 0) with scale 2.
        const struct
        {
            // Each row sets its keys on a new object and looks only at the members those keys
            // touch, or at one they must leave alone.
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            std::function<void(const InteractiveObject&)> check;
        } cases[] = {
            {"defaults", {},
             [](const InteractiveObject& o) {
                 EXPECT_TRUE(o.mFluidsCollide);
                 EXPECT_TRUE(o.mPulse);
                 EXPECT_FALSE(o.mDraggable);
                 EXPECT_EQ(o.mVelDamping, 0.99f);
                 EXPECT_EQ(o.mMaxDragVelocity, 80.0f);
                 EXPECT_EQ(o.mConstraintType, Pondle::CT_None);
                 EXPECT_EQ(o.mMotorMoveSpeeds, std::vector<float>{1.0f});
                 EXPECT_EQ(o.mVacuumState, -1);
             }},
            {"flags", {{"Interactive", "0"}, {"NoPulse", "1"}, {"FluidsCollide", "0"}, {"WindCollision", "2"},
                       {"IgnoreInEditorObjectSelect", "1"}, {"ClearMaterialGrid", "3"}, {"Mute", "1"}},
             [](const InteractiveObject& o) {
                 EXPECT_FALSE(o.mIsInteractive);
                 EXPECT_FALSE(o.mPulse);
                 EXPECT_FALSE(o.mFluidsCollide);
                 // The key is given as 2. This flag wants exactly 1, while ClearMaterialGrid below
                 // accepts its 3.
                 EXPECT_FALSE(o.mWindCollision) << "only exactly 1";
                 EXPECT_TRUE(o.mIgnoreInEditorObjectSelect);
                 EXPECT_TRUE(o.mClearMaterialGrid) << "any nonzero value";
                 EXPECT_TRUE(o.mMute);
             }},
            {"pin", {{"PinOffset", "1 0"}, {"PinMinAngle", "-30"}},
             [](const InteractiveObject& o) {
                 EXPECT_EQ(o.mConstraintType, Pondle::CT_Pin);
                 // 10 + 2 x 1 = 12: the offset is scaled along with the object.
                 EXPECT_EQ(o.mPinPoint, Vector2(12.0f, 0.0f)) << "position + local scale x offset";
                 // The arm runs from the pin to the object: 10 - 12 = -2.
                 EXPECT_EQ(o.mPinArm, Vector2(-2.0f, 0.0f));
                 EXPECT_NEAR(o.mPinMinAngle, -30.0f * DEG, 1e-6f);
                 EXPECT_NEAR(o.mPinMaxAngle, 90.0f * DEG, 1e-6f) << "the absent one keeps its default";
             }},
            {"relative path wins over a pin",
             {{"PinOffset", "1 0"}, {"PathPos0", "0 0"}, {"PathPos1", "5 0"}, {"PathPos3", "9 9"},
              {"PathIsClosed", "1"}},
             [](const InteractiveObject& o) {
                 // The pin keys are given too, but an object has one constraint and the path takes
                 // it.
                 EXPECT_EQ(o.mConstraintType, Pondle::CT_Path);
                 // The points are relative to the object: 10 + 2 x 0 = 10 and 10 + 2 x 5 = 20.
                 // PathPos2 is absent, so PathPos3 isn't looked at.
                 EXPECT_EQ(o.mPathPoints, (std::vector<Vector2>{{10, 0}, {20, 0}})) << "stops at the first gap";
                 EXPECT_TRUE(o.mPathIsClosed);
                 EXPECT_TRUE(o.mPathStartsRightward);
                 EXPECT_EQ(o.mMotorWaitTimes.size(), 3u) << "one entry per point plus one";
             }},
            {"global path", {{"PathIsGlobal", "1"}, {"PathPos0", "3 1"}, {"PathPos1", "1 1"}},
             [](const InteractiveObject& o) {
                 // The scale of 2 applies, giving (6, 2) and (2, 2), but the object's own x of 10
                 // isn't added.
                 EXPECT_EQ(o.mPathPoints, (std::vector<Vector2>{{6, 2}, {2, 2}})) << "scaled, not moved";
                 // The first leg goes from x = 6 to x = 2, hence leftward.
                 EXPECT_FALSE(o.mPathStartsRightward);
             }},
            {"motor lists",
             {{"PathPos0", "0 0"}, {"PathPos1", "1 0"}, {"MotorMoveSpeed", "2"}, {"MotorMoveSpeed0", "3"}, {"MotorMoveSpeed1", "5"},
              {"MotorMoveSpeed3", "7"}, {"MotorTurnSpeed0", "90"}, {"MotorWaitTime", "0.5"}, {"MotorWaitTurn2", "180"},
              {"BrokenMotorSpeedMultiplier", "4"}},
             [](const InteractiveObject& o) {
                 // Two points make three entries. The key without a number fills them all with 2,
                 // then the numbered ones replace entries from 0 up: 3 and 5, with the last left
                 // at 2.
                 EXPECT_EQ(o.mMotorMoveSpeeds, (std::vector<float>{3.0f, 5.0f, 2.0f})) << "no fourth entry";
                 EXPECT_NEAR(o.mMotorTurnSpeeds[0], 90.0f * DEG, 1e-6f);
                 EXPECT_EQ(o.mMotorTurnSpeeds[1], 0.0f) << "MotorTurnSpeed1 absent: the list stops at 0";
                 // Only the key without a number is given, so it fills all three entries.
                 EXPECT_EQ(o.mMotorWaitTimes, (std::vector<float>{0.5f, 0.5f, 0.5f}));
                 EXPECT_EQ(o.mMotorWaitTurns[2], 0.0f) << "index 2 is only read after 0 and 1";
                 EXPECT_EQ(o.mBrokenMotorSpeedMultiplier, 4.0f);
             }},
            {"ping-pong is never breakable", {{"MotorPingPong", "1"}},
             [](const InteractiveObject& o) {
                 // The two motor modes exclude each other. Ping-pong alone switches breakable off,
                 // and in the next row, with both asked for, breakable wins.
                 EXPECT_TRUE(o.mMotorPingPong);
                 EXPECT_FALSE(o.mMotorBreakable);
             }},
            {"breakable is never ping-pong", {{"MotorPingPong", "1"}, {"MotorBreakable", "1"}},
             [](const InteractiveObject& o) {
                 EXPECT_FALSE(o.mMotorPingPong);
                 EXPECT_TRUE(o.mMotorBreakable);
             }},
            {"gravity swing", {{"DegreesPerSecond", "-45"}, {"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}},
             [](const InteractiveObject& o) {
                 EXPECT_EQ(o.mSwitchBehavior, Pondle::SB_Gravity);
                 EXPECT_NEAR(o.mDegreesPerSecond, -45.0f * DEG, 1e-6f);
                 // The limit is given as 30, but the motor turns at -45 a second, so the limit
                 // lies on that side, at -30.
                 EXPECT_NEAR(o.mMaxRelativeAngle, -30.0f * DEG, 1e-6f) << "takes the motor's sign";
                 EXPECT_TRUE(o.mMotorOn);
                 EXPECT_EQ(o.mRotationFactor, -1.0f);
             }},
            {"pause and unknown behaviours", {{"SwitchBehavior", "pause"}},
             [](const InteractiveObject& o) {
                 EXPECT_EQ(o.mSwitchBehavior, Pondle::SB_Pause);
                 EXPECT_TRUE(o.mMotorOn);
             }},
            {"timers", {{"Timer0", "1 2"}, {"Timer1", "0 3"}, {"Timer3", "1 1"}},
             [](const InteractiveObject& o) {
                 // Timer2 is missing, so reading stops there and Timer3 is left out, as with the
                 // path points.
                 ASSERT_EQ(o.mTimers.size(), 2u);
                 EXPECT_TRUE(o.mIsOn) << "the first entry sets the state";
                 EXPECT_FALSE(o.mTimers[1].on);
                 EXPECT_EQ(o.mTimers[1].duration, 3.0f);
             }},
            {"vacuum", {{"VacuumForce", "30"}, {"VacuumCenterOffsetA", "1 2"}, {"VacuumOn", "1"}, {"VacuumBlows", "2"}},
             [](const InteractiveObject& o) {
                 // Stays at -1 unless the properties ask for a vacuum; compare the next row.
                 EXPECT_EQ(o.mVacuumState, 999);
                 EXPECT_EQ(o.mVacuumForce, 30.0f);
                 // A later B key could still give it a value of its own; here there is none.
                 EXPECT_EQ(o.mVacuumCenterOffsetB, Vector2(1.0f, 2.0f)) << "offset A sets B too";
                 EXPECT_TRUE(o.mVacuumOn);
                 // Given as 2, which doesn't count as on.
                 EXPECT_FALSE(o.mVacuumBlows);
                 // Not among the keys, so this is the default reach.
                 EXPECT_EQ(o.mVacuumMaxD, 8.0f);
             }},
            {"vacuum values alone request nothing", {{"VacuumBaseAngle", "30"}},
             [](const InteractiveObject& o) {
                 EXPECT_EQ(o.mVacuumState, -1);
                 // The value isn't even stored: the given 30 is dropped, and the angle stays at 0.
                 EXPECT_EQ(o.mVacuumBaseAngle, 0.0f);
             }},
        };
        // A new object for each row keeps the keys of one from leaking into the defaults of the
        // next.
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<InteractiveObject> object = plain();
            object->setProperties(ObjectTest::properties(c.keys));
            c.check(*object);
        }
    }

    TEST_F(InteractiveObjectTest, PropertiesGivenTwiceKeepTheLastValueRebuildMotorListsAndAccumulateTimers)
    {
        std::unique_ptr<InteractiveObject> object = plain();
        object->setProperties(ObjectTest::properties(
            {{"PathPos0", "0 0"}, {"PathPos1", "1 0"}, {"MotorMoveSpeed", "3"}, {"BrokenMotorSpeedMultiplier", "9"},
             {"Timer0", "1 1"}, {"GravityScale", "2"}}));
        // The second call repeats only two keys. What it leaves out shows which members are kept
        // and which start over.
        object->setProperties(ObjectTest::properties({{"Timer0", "0 4"}, {"GravityScale", "5"}}));

        EXPECT_EQ(object->mProperties["GravityScale"].asString(), "5");
        EXPECT_EQ(object->mProperties["MotorMoveSpeed"].asString(), "3") << "merged key by key";
        // The path from the first call still stands, so there are three entries. Their values fall
        // back to 1, because the stored 3 isn't read again.
        EXPECT_EQ(object->mMotorMoveSpeeds, (std::vector<float>{1.0f, 1.0f, 1.0f})) << "rebuilt from this call";
        // Back at its default, not the 9 of the first call.
        EXPECT_EQ(object->mBrokenMotorSpeedMultiplier, 2.5f);
        // Timers are appended, not replaced, so the repeated Timer0 becomes a second entry with
        // state off and 4 s.
        ASSERT_EQ(object->mTimers.size(), 2u);
        EXPECT_TRUE(object->mIsOn) << "only the first timer ever sets the state";
    }

    TEST_F(InteractiveObjectTest, IgnoreVacuumDropsTheConeButNeverAShapeOfTheFile)
    {
        // This one key is enough to ask for a vacuum, unlike the base angle in the table above.
        const std::vector<std::pair<std::string, std::string>> cone = {{"VacuumMaxD", "5"}};
        // Requested by the file's defaults, refused by the level: the file's square stays the only shape.
        std::unique_ptr<InteractiveObject> refused =
            loaded("vacuum_refused.hs", cone, ObjectTest::properties({{"IgnoreVacuum", "1"}}));
        // The level's word is known before the cone would be built, so there is no polygon to take
        // away. Removing the last one regardless would cost the object its real shape.
        EXPECT_EQ(refused->mVacuumState, -1);
        ASSERT_EQ(refused->mLocalShapes.size(), 1u);
        EXPECT_EQ(refused->mLocalShapes[0].size(), 4u);

        // Built at completion, removed afterwards: the cone was the last polygon.
        std::unique_ptr<InteractiveObject> built = loaded("vacuum_built.hs", cone);
        EXPECT_EQ(built->mVacuumState, 999);
        ASSERT_EQ(built->mLocalShapes.size(), 2u);
        EXPECT_EQ(built->mLocalShapes[1].size(), 21u) << "18 segments for -45 to 45: the centre and 20 arc points";
        // Both keys come in one call, to show that the 9 isn't taken over while the vacuum is
        // being dropped.
        built->setProperties(ObjectTest::properties({{"IgnoreVacuum", "1"}, {"VacuumMaxD", "9"}}));
        EXPECT_EQ(built->mLocalShapes.size(), 1u);
        // The shapes are held twice, in local and in world coordinates, and both lists have to
        // lose the cone together.
        EXPECT_EQ(built->mGlobalShapes.size(), 1u);
        EXPECT_EQ(built->mVacuumMaxD, 5.0f) << "the vacuum keys are skipped with IgnoreVacuum";
    }

    TEST_F(InteractiveObjectTest, StepAppliesGravityDampingAndTimersInOrder)
    {
        std::unique_ptr<InteractiveObject> falling = plain(Vector2(0.0f, 0.0f));
        falling->setProperties(ObjectTest::properties({{"GravityScale", "2"}, {"VelDamping", "0.5"}}));
        falling->update(0.1f);
        // v = (0, -1) x 2 x 10 x 0.1 = (0, -2); moved by 0.1 x v; then damped by half.
        EXPECT_NEAR(falling->getLocalPosition2D().y, -0.2f, 1e-6f);
        EXPECT_NEAR(falling->mVelocity.y, -1.0f, 1e-6f);
        // Updated at the end of the step, so it already equals the new position.
        EXPECT_EQ(falling->mPrevPosition, falling->getWorldPosition2D());

        // The velocity is still -1 from the step before and gravity is still set, yet the object
        // stops dead.
        falling->mMotorOn = true;
        falling->update(0.1f);
        EXPECT_EQ(falling->mVelocity, Vector2::Zero) << "a running motor holds the object";

        // Timers (1, 2) then (0, 3) at 60 steps a second: entry 1 once more than 2 s passed, back to 0 after 3 more.
        std::unique_ptr<InteractiveObject> timed = plain();
        timed->setProperties(ObjectTest::properties({{"Timer0", "1 2"}, {"Timer1", "0 3"}}));
        EXPECT_TRUE(timed->mIsOn);
        // 120 steps make exactly 2 s, the length of the first entry.
        steps(*timed, 120);
        EXPECT_EQ(timed->mTimerIndex, 0) << "exactly 2 s is not more than 2 s";
        steps(*timed, 1);
        EXPECT_EQ(timed->mTimerIndex, 1);
        EXPECT_NEAR(timed->mTimerElapsed, STEP, 1e-4f) << "the remainder carries over";
        // The step carried over counts: 1 + 179 = 180 steps are exactly 3 s, which again isn't
        // past the limit. The next steps pass it and wrap round to entry 0.
        steps(*timed, 179);
        EXPECT_EQ(timed->mTimerIndex, 1);
        steps(*timed, 2);
        EXPECT_EQ(timed->mTimerIndex, 0);
        EXPECT_TRUE(timed->mIsOn) << "the base never applies a timer's state";
    }

    TEST_F(InteractiveObjectTest, DraggingFollowsTheFingerWithinTheSpeedLimitAndRegrabsAtTheFirstMove)
    {
        // Speed is the finger's distance over one step, capped at 80 and then multiplied by 0.9. A
        // move of 0.5 gives 30 and so 27; a move of 100 would give 6000, is cut to 80 and ends at
        // 72.
        const struct
        {
            const char* name;
            bool draggable;
            Vector2 finger;  // where the finger moves after the first move at (1, 0)
            Vector2 velocity;
        } cases[] = {
            {"slow", true, Vector2(1.5f, 0.0f), Vector2(0.9f * 0.5f * 60.0f, 0.0f)},
            {"limited", true, Vector2(101.0f, 0.0f), Vector2(0.9f * 80.0f, 0.0f)},
            {"not draggable", false, Vector2(101.0f, 0.0f), Vector2::Zero},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<InteractiveObject> object = plain(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
            // A damping of 1 leaves the velocity unchanged after the step, so it can be compared
            // directly.
            object->setProperties(ObjectTest::properties({{"Draggable", c.draggable ? "1" : "0"}, {"VelDamping", "1"}}));
            object->handleTouchDown(Vector2(0.5f, 0.0f));
            // A step is taken after this move to show that it shifts nothing. From here on the
            // distance is measured from (1, 0), not from where the finger went down.
            object->handleTouchMoved(Vector2(1.0f, 0.0f), Vector2(0.5f, 0.0f));
            object->update(STEP);
            EXPECT_EQ(object->getLocalPosition2D(), Vector2::Zero) << "the first move takes the grab again";
            object->handleTouchMoved(c.finger, Vector2(1.0f, 0.0f));
            object->update(STEP);
            EXPECT_NEAR(object->mVelocity.x, c.velocity.x, 1e-3f);
            EXPECT_NEAR(object->getLocalPosition2D().x, c.velocity.x * STEP, 1e-4f);
            // Letting go ends the drag for the object that couldn't be dragged as well, where the
            // flag is simply false.
            object->handleTouchUp(c.finger);
            EXPECT_FALSE(object->mDragging);
        }
        EXPECT_TRUE(plain()->handleLostTouch());
        EXPECT_EQ(plain()->getTouchRadiusSlop(), 4.5f);
    }

    TEST_F(InteractiveObjectTest, TouchSpritesPlayTouchedAndIdleAndBadIndicesAreSkipped)
    {
        // Of the listed indices only 1 exists; 7 is too high and -1 too low, and neither may be
        // used to reach into the list.
        std::unique_ptr<InteractiveObject> object = loaded("touch.hs", {{"Draggable", "1"}, {"TouchSprites", "1 7 -1"}});
        object->handleTouchDown(Vector2::Zero);
        EXPECT_EQ(object->mForegroundSprites[1].sprite->getCurrentAnimation()->getName(), "TOUCHED");
        EXPECT_NE(object->mForegroundSprites[0].sprite->getCurrentAnimation()->getName(), "TOUCHED");
        object->handleTouchUp(Vector2::Zero);
        EXPECT_EQ(object->mForegroundSprites[1].sprite->getCurrentAnimation()->getName(), "IDLE");
    }

    TEST_F(InteractiveObjectTest, MotorSoundsFollowTheMotorAndTheMuteFlag)
    {
        std::unique_ptr<InteractiveObject> object = plain();
        // The sounds are looked at through pointers below, so the test stops here if there is
        // none.
        ASSERT_TRUE(object->mMotorSound);
        object->mMotorOn = true;
        object->update(STEP);
        EXPECT_EQ(object->mMotorSound->getState(), SoundEffectInstance::STATE_PLAYING);
        EXPECT_NE(object->mBrokenMotorSound->getState(), SoundEffectInstance::STATE_PLAYING);

        // With the motor still on, the flag swaps the sounds: one is paused as the other starts,
        // so they don't play together.
        object->mBrokenReturn = true;
        object->update(STEP);
        EXPECT_EQ(object->mMotorSound->getState(), SoundEffectInstance::STATE_PAUSED);
        EXPECT_EQ(object->mBrokenMotorSound->getState(), SoundEffectInstance::STATE_PLAYING);

        // The flag is still set, so it is the broken sound that has to fall silent.
        object->mMotorOn = false;
        object->update(STEP);
        EXPECT_EQ(object->mBrokenMotorSound->getState(), SoundEffectInstance::STATE_PAUSED);

        object->mMotorOn = true;
        object->mBrokenReturn = false;
        object->update(STEP);
        EXPECT_EQ(object->mMotorSound->getState(), SoundEffectInstance::STATE_PLAYING) << "resumed";
        // Despite its name it pauses the sound, which keeps its place for a later resume.
        object->stopSounds();
        EXPECT_EQ(object->mMotorSound->getState(), SoundEffectInstance::STATE_PAUSED);

        std::unique_ptr<InteractiveObject> muted = plain();
        muted->setProperties(ObjectTest::properties({{"Mute", "1"}}));
        muted->mMotorOn = true;
        muted->update(STEP);
        // Stopped, not paused: while muted, the sound was not started at all.
        EXPECT_EQ(muted->mMotorSound->getState(), SoundEffectInstance::STATE_STOPPED);
    }

    TEST_F(InteractiveObjectTest, PumpsKeepTheirSpriteInPlaceAndPulseWhileOn)
    {
        // The number at the end of a key is the pump's place in the list, not the sprite's index:
        // pump 0 drives sprite 1, and pump 1 drives sprite 0. The third asks for background sprite
        // 5, which doesn't exist, and is dropped.
        std::unique_ptr<InteractiveObject> object = loaded(
            "pumps.hs", {{"PumpIndices", "1 0 5"}, {"PumpOffset0", "1 1"}, {"PumpIsBG1", "0"}, {"PumpIsBG2", "1"}});
        ASSERT_EQ(object->mForegroundPumps.size(), 2u) << "index 5 names no sprite";
        Kelvane::Node* node = object->mForegroundPumps[0].node;
        Kelvane::Sprite* pumped = object->mForegroundSprites[1].sprite;
        EXPECT_STREQ(node->getName(), "PumpOffsetNode");
        // The node is put between object and sprite, so scaling the node pumps the sprite about
        // the offset point.
        EXPECT_EQ(pumped->getParent(), node);
        EXPECT_EQ(node->getParent(), object.get());
        // The node sits away from the sprite's centre by the offset, and the sprite is shifted
        // back by as much. Without that it would jump when the pump is made.
        EXPECT_EQ(pumped->getWorldPosition2D(), Vector2(3.0f, 0.0f)) << "the sprite stays where it was";

        object->mIsOn = true;
        object->update(STEP);
        // After one step the phase is 10 / 60, whose sine is about 0.166. Width grows to about
        // 1.033 while height shrinks to about 0.967, so the sprite is squeezed rather than
        // enlarged.
        const float s = std::sin(10.0f * STEP);
        EXPECT_NEAR(node->getLocalScale2D().x, 1.0f + 0.2f * s, 1e-5f);
        EXPECT_NEAR(node->getLocalScale2D().y, 1.0f - 0.2f * s, 1e-5f);
        const float s1 = std::sin(10.0f * STEP + 1.5707964f);
        EXPECT_NEAR(object->mForegroundPumps[1].node->getLocalScale2D().x, 1.0f + 0.2f * s1, 1e-5f)
            << "each pump a quarter turn behind the last";

        object->mIsOn = false;
        const Vector2 held = node->getLocalScale2D();
        object->update(STEP);
        // Switching off freezes the scale where it was; it isn't set back to 1.
        EXPECT_EQ(node->getLocalScale2D(), held);
    }

    TEST_F(InteractiveObjectTest, QueriesForTheWorld)
    {
        std::unique_ptr<InteractiveObject> object = loaded("queries.hs", {});
        // A value no sprite has, so the check shows that the call wrote its result.
        Vector2 gear(-7.0f, -7.0f);
        ASSERT_TRUE(object->getGearPosition(gear));
        EXPECT_EQ(gear, Vector2(3.0f, 0.0f)) << "the last foreground sprite";
        EXPECT_EQ(object->getSpriteWorldSizeAt(0), Vector2(2.0f, 2.0f));
        EXPECT_EQ(object->getSpriteWorldSizeAt(1), Vector2(1.0f, 1.0f));

        std::vector<Vector2> path;
        // Starts as true so that the false found further down must have come from the call.
        bool closed = true;
        // An object without a path says so through its return value.
        EXPECT_FALSE(object->getMotorPath(path, closed));
        object->setProperties(ObjectTest::properties({{"PathPos0", "0 0"}, {"PathPos1", "0 4"}}));
        ASSERT_TRUE(object->getMotorPath(path, closed));
        EXPECT_EQ(path.size(), 2u);
        EXPECT_FALSE(closed);

        // Without sprites there is no gear. The call returns false and must not touch the caller's
        // vector, which still holds the position found above.
        std::unique_ptr<InteractiveObject> bare = plain();
        EXPECT_FALSE(bare->getGearPosition(gear));
        EXPECT_EQ(gear, Vector2(3.0f, 0.0f)) << "left alone";

        // Level object names longer than a node holds are shortened.
        bare->setName(std::string(60, 'n'));
        EXPECT_EQ(std::string(bare->getName()), std::string(47, 'n'));
    }

    TEST_F(InteractiveObjectTest, BrokenGatesPlayTheirAnimationAtAQuarterTurn)
    {
        std::unique_ptr<InteractiveObject> object = loaded("gates.hs", {});
        // Fixes the sequence std::rand gives, so a failure can be repeated.
        std::srand(7);
        object->breakGateSprites();
        for (const auto& info : object->mForegroundSprites)
        {
            EXPECT_EQ(info.sprite->getCurrentAnimation()->getName(), "BROKEN");
            // Turns the angle into a count of quarter turns, which has to be a whole number
            // whichever turn was picked.
            const float quarters = info.sprite->getLocalAngleZ() / 1.5707964f;
            EXPECT_NEAR(quarters, std::round(quarters), 1e-5f);
            // The bounds lie halfway between whole numbers, so they admit 1 to 4 without tripping
            // over rounding. A gate left unturned, at 0, fails.
            EXPECT_GE(quarters, 0.5f);
            EXPECT_LE(quarters, 4.5f);
        }
    }

    TEST_F(InteractiveObjectTest, RemovingSpritesEmptiesBothListsAndTheNode)
    {
        std::unique_ptr<InteractiveObject> object = loaded("remove.hs", {});
        object->removeAllSprites();
        EXPECT_TRUE(object->mForegroundSprites.empty());
        EXPECT_TRUE(object->mBackgroundSprites.empty());
        // Sprites are in a list and are children of the object at once. Clearing only the lists
        // would leave them attached to the node.
        EXPECT_EQ(object->getFirstChild(), nullptr);
    }
}
