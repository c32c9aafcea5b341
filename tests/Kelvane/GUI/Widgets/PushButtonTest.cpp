/*
 * Drives a push button through a widget manager whose screen records what is reported, so a press
 * comes out as a string such as "event:5:1": the button's id, then the value. The press tests go
 * through frame(), which scripts the touches, runs one update and takes the events, so each
 * expectation covers exactly one frame. The other tests leave touches out, set the button's fields
 * or call its setters, and read back the text scale, the texture rectangles, the attached label or
 * the actions a draw put into a sprite batch.
 */
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>

#include <functional>

#include <gtest/gtest.h>

#include "WidgetKit.h"
#include <Kelvane/GUI/Widgets/Widget_Label.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_Label;
using Kelvane::Widget_PushButton;
using PondleTest::CodeFontScope;
using PondleTest::NamedTexture;
using PondleTest::RecordingScreen;

typedef std::vector<std::string> Events;

// One button (id 5, 100 x 40 at (100, 100)) on a manager; touches are scripted frame by frame.
class PushButtonPresses : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, so the screen already exists when
    // the manager is given its address.
    PushButtonPresses()
        : fonts(SharedPtr<Texture>(new NamedTexture(41))), manager(&screen, Vector2(320, 480)),
          button(new Widget_PushButton(5, Vector2(100, 100), Vector2(100, 40),
                                       SharedPtr<Texture>(new NamedTexture(7)), false))
    {
        manager.addWidget(button, 0);
        // Set for the tests that put a second finger down while the first still holds the button.
        manager.mAllowMultipleFingers = true;
    }
    // The button is a raw pointer that is never deleted here; the manager destroys it, along with
    // the widgets a test has added.
    ~PushButtonPresses() override { manager.clearAndDestroyAllWidgets(); }

    // One frame: the touches, then an update; the events it reported.
    Events frame(const std::function<void()>& touches = nullptr)
    {
        if (touches)
            touches();
        // The touches must come before the update, as the update turns them into events. Taking
        // the events also empties the record, so a frame without touches gives an empty list.
        manager.update(0.016f);
        return screen.takeEvents();
    }

    CodeFontScope fonts;
    RecordingScreen screen;
    WidgetManager manager;
    Widget_PushButton* button;
};

TEST_F(PushButtonPresses, NormalModeFiresOnALiftOverTheButtonOnly)
{
    // The press highlights the button but reports nothing; the one event, with value 1, comes with
    // the lift.
    EXPECT_EQ(frame([&] { manager.touchDown(1, Vector2(100, 100)); }), Events{});
    EXPECT_TRUE(button->mHighlighted);
    EXPECT_EQ(frame([&] { manager.touchUp(1, Vector2(100, 100)); }), Events{"event:5:1"});
    EXPECT_FALSE(button->mHighlighted);

    // Down, slide off (the manager releases it as left), lift: nothing.
    frame([&] { manager.touchDown(2, Vector2(100, 100)); });
    // The button covers x 50 to 150 and y 80 to 120, so (300, 300) is well outside. An mFingerId
    // of -1 means that it holds no finger, and the later lift then has no press to complete.
    frame([&] { manager.touchMoved(2, Vector2(300, 300), Vector2()); });
    EXPECT_EQ(button->mFingerId, -1);
    EXPECT_EQ(frame([&] { manager.touchUp(2, Vector2(300, 300)); }), Events{});

    // While one finger holds the button a second one is refused.
    frame([&] { manager.touchDown(3, Vector2(100, 100)); });
    // Asked directly and not through the manager, so the refusal is the button's own, and the
    // finger it holds must stay 3.
    EXPECT_FALSE(button->acceptNewFingerDown(4, nullptr));
    EXPECT_EQ(button->mFingerId, 3);
}

TEST_F(PushButtonPresses, ReactOnDownFiresOnTouchAndReleasesOnLift)
{
    // In this mode the value tells the two moments apart: 1 for the press, 0 for the lift. An idle
    // frame between them adds nothing.
    button->mReactOnDown = true;
    EXPECT_EQ(frame([&] { manager.touchDown(1, Vector2(100, 100)); }), Events{"event:5:1"});
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(frame([&] { manager.touchUp(1, Vector2(100, 100)); }), Events{"event:5:0"});
    // Press and lift inside one frame come out on two updates, press first.
    EXPECT_EQ(frame([&] {
                  manager.touchDown(2, Vector2(100, 100));
                  manager.touchUp(2, Vector2(100, 100));
              }),
              Events{"event:5:1"});
    EXPECT_EQ(frame(), Events{"event:5:0"});
    EXPECT_EQ(frame(), Events{});
}

TEST_F(PushButtonPresses, ADisabledButtonSwallowsTheFingerAndReportsNothing)
{
    // A catcher of every finger beneath the button, offered fingers after it.
    class Beneath : public Kelvane::Widget
    {
    public:
        Beneath() : Widget(9, 6, Vector2(100, 100), Vector2(300, 300), Kelvane::WO_PORTRAIT, 1) {}
        // The comma expression counts the offer and then accepts the finger, so mOffered is the
        // number of fingers that got past the button.
        bool acceptNewFingerDown(int, Kelvane::FingerInfo*) override { return ++mOffered, true; }
        int mOffered = 0;
    };
    Beneath* beneath = new Beneath();
    manager.addWidget(beneath, 1);
    // Both modes are tried because they report at different moments. Disabled, the button must
    // stay silent on touch and on lift, yet still take the finger so that the widget beneath is
    // not pressed through it.
    for (const bool reactOnDown : {false, true})
    {
        button->mReactOnDown = reactOnDown;
        button->setEnabled(false);
        EXPECT_EQ(frame([&] { manager.touchDown(1, Vector2(100, 100)); }), Events{}) << reactOnDown;
        EXPECT_EQ(frame([&] { manager.touchUp(1, Vector2(100, 100)); }), Events{}) << reactOnDown;
        EXPECT_EQ(beneath->mOffered, 0) << reactOnDown;
    }
    // A disabled react-on-down button holding one finger refuses a second.
    frame([&] { manager.touchDown(1, Vector2(100, 100)); });
    EXPECT_EQ(button->mFingerId, 1);
    // The button keeps finger 1, so finger 2 goes on to the widget beneath and raises its count
    // from 0 to 1.
    frame([&] { manager.touchDown(2, Vector2(100, 100)); });
    EXPECT_EQ(beneath->mOffered, 1);
}

TEST_F(PushButtonPresses, TheTextFitsTheSizeLessTheEdgePadding)
{
    struct Case
    {
        std::string text; // 10 points per character, 10 per line
        float expected;
    };
    const std::string line30(30, 'A');
    const std::string line10(10, 'A');
    // The scale is the smallest of a (fit in width), b (fit in height) and 1. A 200 x 60 button
    // leaves 180 x 55 for the text, so the first case gives a = 180 / 300 = 0.6 and the second b =
    // 55 / 80 = 0.6875. "AB" is 20 x 10 and would allow 9 and 5.5, so the cap of 1 decides.
    const Case cases[] = {
        {line30 + "\n" + line30 + "\n" + line30 + "\n" + line30, 0.6f}, // 300 x 40: a = 0.6, b = 1.375
        {line10 + "\n" + line10 + "\n" + line10 + "\n" + line10 + "\n" + line10 + "\n" + line10 + "\n" + line10 +
             "\n" + line10,
         0.6875f},                                                      // 100 x 80: b = 0.6875 < a
        {"AB", 1.0f},                                                   // fits: never grows
    };
    for (const Case& c : cases)
    {
        Widget_PushButton sized(1, Vector2(0, 0), Vector2(200, 60), SharedPtr<Texture>(), false, c.text, "normal");
        EXPECT_FLOAT_EQ(sized.mTextScale, c.expected);
    }
}

TEST_F(PushButtonPresses, FlippingMirrorsTheNormalRectangleOnly)
{
    button->mNormalUVRect = Kelvane::Rect(0.25f, 0.0f, 0.5f, 1.0f);
    button->mHilightUVRect = Kelvane::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    // Each call flips what is there and does not set an absolute state. Flipping x moves the
    // origin to the far edge and negates the width: 0.25 + 0.5 = 0.75 with width -0.5. The second
    // call flips x back to 0.25 and turns y over for the first time.
    button->setTextureFlipped(true, false);
    EXPECT_EQ(button->mNormalUVRect, Kelvane::Rect(0.75f, 0.0f, -0.5f, 1.0f));
    button->setTextureFlipped(true, true);
    EXPECT_EQ(button->mNormalUVRect, Kelvane::Rect(0.25f, 1.0f, 0.5f, -1.0f));
    EXPECT_EQ(button->mHilightUVRect, Kelvane::Rect(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(PushButtonPresses, DrawingPicksTextureTintAndTextColourByState)
{
    button->mHilightTexture = SharedPtr<Texture>(new NamedTexture(8));
    button->mText = "AB";
    button->mNormalColor = Color(10, 20, 30, 255);
    button->mTextColor = Color(1, 2, 3, 255);
    button->setLayer(2);
    struct Case
    {
        bool highlighted;
        bool enabled;
        unsigned texture;
        Color tint;
        Color text;
    };
    // The third row has the button highlighted and disabled at once: it looks the same as the
    // enabled one, so being disabled does not change the highlighted look.
    const Case cases[] = {
        {false, true, 7, Color(10, 20, 30, 255), Color(1, 2, 3, 255)},
        {true, true, 8, Color(127, 127, 127, 255), Color(127, 127, 127, 255)},
        {true, false, 8, Color(127, 127, 127, 255), Color(127, 127, 127, 255)},
    };
    for (const Case& c : cases)
    {
        button->mHighlighted = c.highlighted;
        button->setEnabled(c.enabled);
        Kelvane::SpriteBatch batch;
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        button->draw(&batch);
        const auto actions = PondleTest::queuedActions(batch);
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0].layer, 2);
        EXPECT_EQ(actions[0].texture, c.texture);
        EXPECT_EQ(actions[0].colour, c.tint);
        // The text goes one layer above the button's texture, so that it is not hidden by it.
        EXPECT_EQ(actions[1].layer, 3);
        EXPECT_EQ(actions[1].colour, c.text);
    }
    // The last case left the button highlighted and its highlight texture is still set, so the
    // missing normal texture alone stops the draw.
    button->mNormalTexture = SharedPtr<Texture>();
    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    button->draw(&batch);
    EXPECT_TRUE(PondleTest::queuedActions(batch).empty()); // no texture: nothing, not even the text
}

TEST_F(PushButtonPresses, AttachedLabelsFollowTheButtonAndTakeItsTextColour)
{
    Widget_Label* label = new Widget_Label(6, Vector2(100, 120), Vector2(50, 10));
    manager.addWidget(label, 0);
    button->addLabel(label);
    button->mTextOffset = Vector2(3, 4);
    button->mTextColor = Color(9, 8, 7, 255);
    // The label moves by the button's step and not to its position: (100, 100) to (150, 200) is
    // (50, 100), which takes the label from (100, 120) to (150, 220). Scaling the button leaves
    // the label's scale alone.
    button->setLocalPosition2D(Vector2(150, 200));
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(150, 220));
    button->applyPositionOffset2D(Vector2(-10, 0));
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(140, 220));
    button->setLocalScale2D(Vector2(2, 2));
    EXPECT_EQ(label->getLocalScale2D(), Vector2(1, 1));

    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    button->draw(&batch);
    EXPECT_EQ(label->mDrawOffset, Vector2(3, 4));
    EXPECT_EQ(label->mTextColor, Color(9, 8, 7, 255));

    // Copies carry no labels; a label deleted through the manager is let go.
    Widget_PushButton copy(*button);
    EXPECT_TRUE(copy.mLabels.empty());
    EXPECT_FALSE(copy.mLabelGroup);
    manager.destroyWidget(label);
    EXPECT_TRUE(button->mLabels.empty());
    // A move and a draw both go through the labels, so they would reach the deleted one if the
    // button still kept a pointer to it.
    button->setLocalPosition2D(Vector2(0, 0));
    button->draw(&batch);
}
