// The visual hint's steps and labels (order, styles, zoom), the stroke editor's operations and the raw
// recording of world touch events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Kelvane/GUI/Widgets/WidgetKit.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::VisualHint;

namespace
{
    const char* const EDIT_LEVEL = "/Pondle/Levels/edit_level.png";
    const char* const EDIT_HINT = "/Pondle/Levels/edit_level_hints.xml";

    // Step 0: an arrow along y = 0 from x = 0 to 30 (a down and three segments), labelled at (0, 10).
    // Step 1: an arrow from (40, 40) to (50, 40), labelled at (50, 50). Step 2: a circle at (-30, -30).
    const char* const THREE_STEPS = R"(<HintSteps><Meta Version="1"/>
      <Step><Action Type="arrow" LabelPos="0 10">
        <Touch PrevPos="0 0" CurPos="0 0"/><Touch PrevPos="0 0" CurPos="10 0"/>
        <Touch PrevPos="10 0" CurPos="20 0"/><Touch PrevPos="20 0" CurPos="30 0"/></Action></Step>
      <Step><Action Type="arrow" LabelPos="50 50"><Touch PrevPos="40 40" CurPos="50 40"/></Action></Step>
      <Step><Action Type="circle" LabelPos="-30 -20"><Touch PrevPos="-30 -30" CurPos="-30 -30"/></Action></Step>
    </HintSteps>)";

    class VisualHintStepsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            files.add(EDIT_HINT, THREE_STEPS);
            templates.addWidget(new Kelvane::Widget_Label(600, Vector2(0, 0), Vector2(20, 16)), 0);
            for (int type = 0; type < VisualHint::HST_Count; ++type)
                templates.addWidget(new Kelvane::Widget_Label(601 + type, Vector2(0, 0), Vector2(12, 12)), 0);
        }
        void TearDown() override
        {
            hint.reset();
            target.clearAndDestroyAllWidgets();
            templates.clearAndDestroyAllWidgets();
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
        }

        /// Loads the three steps bound to the camera and makes their labels.
        void loadWithLabels(bool editMode)
        {
            hint.reset();
            hint.setEditMode(editMode);
            hint.initHints(&camera, &reference, EDIT_LEVEL, false);
            hint.checkHintFileExists(true, Kelvane::SharedPtr<Kelvane::Callback>());
            hint.createHintLabels(&target, &templates, 600, 1000);
        }

        Kelvane::Widget_Label* number(int step) const { return hint.getStepWidgets()[size_t(step)].numbers[0]; }

        PondleTest::MemoryFileHandler files;
        // The labels fit their numbers in a known font, whatever fonts an earlier test loaded.
        PondleTest::CodeFontScope font{Kelvane::SharedPtr<Kelvane::Texture>(new PondleTest::NamedTexture(1))};
        Kelvane::WidgetManager templates{nullptr, Vector2(320.0f, 480.0f)};
        Kelvane::WidgetManager target{nullptr, Vector2(320.0f, 480.0f)};
        Kelvane::Camera camera{Vector2(0.0f, 0.0f), Vector2(64.0f, 96.0f)};
        Vector2 reference{64.0f, 96.0f};
        VisualHint hint;
        Vector2 savedScreen;
    };
}

TEST_F(VisualHintStepsTest, StepsGoForwardAndBackInTheirOrderWithTheirStyles)
{
    loadWithLabels(false);
    ASSERT_TRUE(hint.labelsCreated());
    EXPECT_EQ(-1, hint.getCurrentStep());
    EXPECT_TRUE(hint.getRenderOrder().empty());
    // Two labels a stroke, from the first id; the icon is the template of the stroke's type.
    EXPECT_NE(nullptr, target.getWidget(1000));
    EXPECT_NE(nullptr, target.getWidget(1005));
    EXPECT_EQ("3", number(2)->mText);

    hint.setNextStep(false);
    EXPECT_EQ(0, hint.getCurrentStep());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), hint.getRenderOrder());
    hint.setNextStep(false);
    EXPECT_EQ((std::vector<int>{1, 0, 2}), hint.getRenderOrder());
    // Step 1 current: its colour and full alpha, step 0 faded, step 2 not yet shown; each on its own layer. The
    // marker takes the step's colour, the number on it the light ink.
    EXPECT_EQ(VisualHint::kCurrentStepColour.r, number(1)->mBGColor.r);
    EXPECT_EQ(VisualHint::kOtherStepColour.g, number(0)->mBGColor.g);
    EXPECT_EQ(VisualHint::kStepNumberInk.b, number(1)->mTextColor.b);
    EXPECT_EQ(VisualHint::kStepNumberInk.b, number(0)->mTextColor.b);
    EXPECT_FLOAT_EQ(1.0f, number(1)->mTransparency);
    EXPECT_FLOAT_EQ(0.5f, number(0)->mTransparency);
    EXPECT_FLOAT_EQ(0.0f, number(2)->mTransparency);
    EXPECT_EQ(2, number(2)->getLayer());
    EXPECT_FLOAT_EQ(-0.02f, hint.getHintZDepth(2, false));
    EXPECT_FLOAT_EQ(-0.03f, hint.getHintZDepth(0, true));
    hint.enableGameplayFade(true);
    EXPECT_FLOAT_EQ(0.6f, number(1)->mTransparency);
    EXPECT_FLOAT_EQ(0.4f, number(0)->mTransparency);
    hint.enableGameplayFade(false);

    hint.setNextStep(false);
    hint.setNextStep(false); // stays on the last step
    EXPECT_EQ(2, hint.getCurrentStep());
    hint.setNextStep(true); // hides after the last step
    EXPECT_EQ(-1, hint.getCurrentStep());
    hint.setPrevStep(false);
    EXPECT_EQ(-1, hint.getCurrentStep());
    hint.setPrevStep(true); // wraps to the last step
    EXPECT_EQ(2, hint.getCurrentStep());
    hint.setShadowHints(true);
    EXPECT_EQ(0, number(2)->mTextColor.r);
    hint.setShadowHints(false);

    hint.destroyHintLabels();
    EXPECT_EQ(nullptr, target.getWidget(1000));
    EXPECT_EQ(3, hint.getStepCount());
}

TEST_F(VisualHintStepsTest, LabelsFollowTheCameraAndGrowWhenItZoomsIn)
{
    loadWithLabels(false);
    hint.update();
    // World (0, 10) in a 64 x 96 view centred on the origin over 320 x 480 points.
    EXPECT_NEAR(160.0f, number(0)->getLocalPosition2D().x, 1e-3f);
    EXPECT_NEAR(190.0f, number(0)->getLocalPosition2D().y, 1e-3f);
    EXPECT_FLOAT_EQ(20.0f, number(0)->mBaseSize.x);
    camera.setSize(Vector2(32.0f, 48.0f));
    hint.update();
    EXPECT_FLOAT_EQ(40.0f, number(0)->mBaseSize.x);
    EXPECT_FLOAT_EQ(2.0f, number(0)->mTextScale);
    EXPECT_NEAR(140.0f, number(0)->getLocalPosition2D().y, 1e-3f);
    // The arrow's icon turns with the direction of its last segment (along +x: no turn).
    const Kelvane::Widget_Label* icon = hint.getStepWidgets()[0].icons[0];
    EXPECT_NEAR(0.0f, icon->getLocalAngleZ(), 1e-5f);
    EXPECT_FLOAT_EQ(2.0f, icon->getLocalScale2D().x);
}

TEST_F(VisualHintStepsTest, TheEditorSelectsPointsLabelsAndStrokes)
{
    loadWithLabels(true);
    // The end of an arrow selects its last touch.
    EXPECT_FALSE(hint.editorSelectObject(Vector2(30.5f, 0.5f)));
    EXPECT_EQ(0, hint.getSelectedStep());
    EXPECT_EQ(3, hint.getSelectedPoint());
    // With a point selected, a tap near another touch of the stroke picks it.
    EXPECT_TRUE(hint.editorSelectObject(Vector2(10.5f, 0.5f)));
    EXPECT_EQ(1, hint.getSelectedPoint());
    EXPECT_FLOAT_EQ(10.0f, hint.editorGetSelectedObjectPos()->x);
    // Empty space clears everything.
    EXPECT_FALSE(hint.editorSelectObject(Vector2(-60.0f, 60.0f)));
    EXPECT_EQ(-1, hint.getSelectedStep());
    EXPECT_EQ(nullptr, hint.editorGetSelectedObjectPos());
    // A label selects its stroke; a second tap on it selects the label alone.
    hint.editorSelectObject(Vector2(49.0f, 49.0f));
    EXPECT_EQ(1, hint.getSelectedStep());
    EXPECT_FALSE(hint.isLabelSelected());
    EXPECT_FLOAT_EQ(50.0f, hint.editorGetSelectedObjectPos()->x); // the first touch
    hint.editorSelectObject(Vector2(49.0f, 49.0f));
    EXPECT_TRUE(hint.isLabelSelected());
    EXPECT_FLOAT_EQ(50.0f, hint.editorGetSelectedObjectPos()->y);
    hint.editorSetSelectedPos(Vector2(55.0f, 45.0f));
    EXPECT_FLOAT_EQ(55.0f, hint.getSteps()[1][0].labelPos.x);
    EXPECT_FLOAT_EQ(50.0f, hint.getSteps()[1][0].touches[0].curPos.x); // the stroke stays
}

TEST_F(VisualHintStepsTest, TheEditorMovesExtendsAndThinsAStroke)
{
    loadWithLabels(true);
    const auto& touches = hint.getSteps()[0][0].touches;
    // Nothing happens without a selection.
    hint.editorAddPoint(Vector2(1, 1));
    hint.editorReduceCurve();
    hint.editorRemoveCurSelectedPoint();
    EXPECT_EQ(4u, touches.size());

    // Dragging the whole stroke puts its first touch at the finger and moves the rest and the label with it.
    hint.editorSelectObject(Vector2(0.0f, 9.0f));
    hint.editorSetSelectedPos(Vector2(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(5.0f, touches[0].curPos.x);
    EXPECT_FLOAT_EQ(35.0f, touches[3].curPos.x);
    EXPECT_FLOAT_EQ(5.0f, touches[3].curPos.y);
    EXPECT_FLOAT_EQ(15.0f, hint.getSteps()[0][0].labelPos.y);
    EXPECT_FLOAT_EQ(0.0f, hint.getSteps()[0][0].groupOffset.x);

    // A point beyond the last touch extends the stroke; one before the first on the far side starts it.
    hint.editorAddPoint(Vector2(45.0f, 5.0f));
    ASSERT_EQ(5u, touches.size());
    EXPECT_FLOAT_EQ(35.0f, touches[4].prevPos.x);
    EXPECT_FLOAT_EQ(45.0f, touches[4].curPos.x);
    hint.editorAddPoint(Vector2(0.0f, 5.0f));
    ASSERT_EQ(6u, touches.size());
    EXPECT_FLOAT_EQ(0.0f, touches[0].prevPos.x);
    EXPECT_FLOAT_EQ(0.0f, touches[0].curPos.x);
    EXPECT_FLOAT_EQ(0.0f, touches[1].prevPos.x);
    // A point between two touches goes between them and the path stays continuous.
    hint.editorAddPoint(Vector2(18.0f, 7.0f));
    ASSERT_EQ(7u, touches.size());
    for (size_t i = 1; i < touches.size(); ++i)
        EXPECT_FLOAT_EQ(touches[i - 1].curPos.x, touches[i].prevPos.x) << i;

    // Removing the second-to-last touch: the last one starts at the newly selected point.
    hint.editorSelectObject(Vector2(45.0f, 5.0f)); // the arrow's end: the last touch
    hint.editorSelectObject(touches[5].curPos);
    ASSERT_EQ(5, hint.getSelectedPoint());
    hint.editorRemoveCurSelectedPoint();
    ASSERT_EQ(6u, touches.size());
    EXPECT_EQ(4, hint.getSelectedPoint());
    EXPECT_FLOAT_EQ(touches[4].curPos.x, touches[5].prevPos.x);
    EXPECT_FLOAT_EQ(touches[4].curPos.y, touches[5].prevPos.y);
    // Thinning halves the segments: six touches leave four.
    hint.editorReduceCurve();
    EXPECT_EQ(4u, touches.size());
    EXPECT_LT(hint.getSelectedPoint(), 4);

    // A stroke never loses its last touch.
    hint.editorSelectObject(Vector2(50.0f, 40.0f));
    ASSERT_EQ(1, hint.getSelectedStep());
    ASSERT_EQ(0, hint.getSelectedPoint());
    hint.editorRemoveCurSelectedPoint();
    EXPECT_EQ(1u, hint.getSteps()[1][0].touches.size());
}

TEST(VisualHintRecording, TouchEventsBecomeStrokesOfTheirKind)
{
    VisualHint hint;
    Vector2 size(64.0f, 96.0f);
    using Event = Pondle::World::TouchCallbackParameters;
    const auto send = [&hint](Event event) { hint.onTouchCallback(&event); };
    // Nothing is recorded before recording is on.
    send({1, Pondle::TouchInput::TET_Down, Vector2(1, 1), Vector2(1, 1), false, false, 2});
    EXPECT_TRUE(hint.getRawSteps().empty());
    hint.initHints(nullptr, &size, EDIT_LEVEL, true);
    // A tap on an interactive object: a circle step only.
    send({1, Pondle::TouchInput::TET_Down, Vector2(1, 1), Vector2(1, 1), false, false, 2});
    ASSERT_EQ(1u, hint.getRawSteps().size());
    EXPECT_EQ(VisualHint::HST_Circle, hint.getRawSteps()[0][0].type);
    EXPECT_EQ(2, hint.getRawSteps()[0][0].interactiveObject);
    EXPECT_FLOAT_EQ(6.0f, hint.getRawSteps()[0][0].labelPos.y);
    // A tap on a rain cloud: a rain step, and an arrow under construction for the finger.
    send({2, Pondle::TouchInput::TET_Down, Vector2(4, 4), Vector2(4, 4), false, true, -1});
    ASSERT_EQ(2u, hint.getRawSteps().size());
    EXPECT_EQ(VisualHint::HST_Rain, hint.getRawSteps()[1][0].type);
    // A move shorter than 0.1 adds no touch; the arrow that acted is saved when its finger lifts.
    send({2, Pondle::TouchInput::TET_Moved, Vector2(4, 4), Vector2(4.05f, 4), true, false, -1});
    send({2, Pondle::TouchInput::TET_Moved, Vector2(4.05f, 4), Vector2(6, 4), false, false, -1});
    EXPECT_EQ(2u, hint.getRawSteps().size());
    send({2, Pondle::TouchInput::TET_Up, Vector2(6, 4), Vector2(6, 4), false, false, -1});
    ASSERT_EQ(3u, hint.getRawSteps().size());
    const VisualHint::StrokeInfo arrow = hint.getRawSteps()[2][0];
    EXPECT_EQ(VisualHint::HST_Arrow, arrow.type);
    ASSERT_EQ(3u, arrow.touches.size()); // down, the long move, up
    EXPECT_FLOAT_EQ(6.0f, arrow.touches[1].curPos.x);
    EXPECT_FLOAT_EQ(9.0f, arrow.labelPos.y);
    // A press that never acts leaves no step; the next one that acts is a stroke of its own, from its own start.
    send({2, Pondle::TouchInput::TET_Down, Vector2(20, 20), Vector2(20, 20), false, false, -1});
    send({2, Pondle::TouchInput::TET_Up, Vector2(20, 20), Vector2(20, 20), false, false, -1});
    send({2, Pondle::TouchInput::TET_Down, Vector2(30, 30), Vector2(30, 30), false, false, -1});
    send({2, Pondle::TouchInput::TET_Moved, Vector2(30, 30), Vector2(30, 25), true, false, -1});
    send({2, Pondle::TouchInput::TET_Up, Vector2(30, 25), Vector2(30, 25), false, false, -1});
    ASSERT_EQ(4u, hint.getRawSteps().size());
    EXPECT_FLOAT_EQ(30.0f, hint.getRawSteps()[3][0].touches[0].prevPos.y);
    EXPECT_FLOAT_EQ(35.0f, hint.getRawSteps()[3][0].labelPos.y);
    // A move of a finger that never went down is logged and dropped.
    const std::string log = PondleTest::loggedDuring(
        [&] { send({9, Pondle::TouchInput::TET_Moved, Vector2(0, 0), Vector2(5, 5), true, false, -1}); });
    EXPECT_NE(std::string::npos, log.find("NOT in map! [9]"));
    EXPECT_EQ(4u, hint.getRawSteps().size());
    hint.reset();
    EXPECT_FALSE(hint.isRecording());
    EXPECT_TRUE(hint.getRawSteps().empty());
}
