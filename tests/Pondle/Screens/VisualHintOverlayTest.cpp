// The hint overlay drawn for real on the headless context: which step's strokes and labels show, in which
// colours and with which shadow, frame by frame as the step buttons are pressed; the current step's arrows
// drawing themselves on; closing and re-opening.
#include <gtest/gtest.h>

#include <vector>

#include "AtlasImages.h"
#include "ContentSave.h"
#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Screen_VisualHints.h>
#include <Pondle/Screens/VisualHint.h>

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::Screen_VisualHints;
using Pondle::VisualHint;

namespace
{
    const char* const OVERLAY_LEVEL = "/Pondle/Levels/overlay_level.png";
    const Color BACKGROUND(0, 0, 64, 255);

    // The step buttons and the label templates; no backdrop, so that the colours read back are the hint's own.
    const char* const OVERLAY_LAYOUT = R"(<Widgets>
      <Widget type="WT_CANVAS" id="0" pos="0.5 0.5" size="1 1" layer="1"/>
      <Widget type="WT_PUSH_BUTTON" id="502" pos="0.1 0.95" size="0.1 0.05" layer="1"/>
      <Widget type="WT_PUSH_BUTTON" id="503" pos="0.9 0.95" size="0.1 0.05" layer="1"/>
      <Widget type="WT_PUSH_BUTTON" id="511" pos="0.9 0.05" size="0.1 0.05" layer="1"/>
      <Widget type="WT_LABEL" id="600" pos="0 0" size="0.0625 0.03333" visible="false"/>
      <Widget type="WT_LABEL" id="601" pos="0 0" size="0.02 0.02" visible="false"/>
    </Widgets>)";

    // Two arrows across the view: step 1 at world y = 20 (screen row 140), step 2 at y = -20 (row 340), from
    // x = -20 to 20 (columns 60 to 260); their number labels at (-25, 35) (35, 65) and (-25, -5) (35, 265).
    const char* const TWO_ARROWS = R"(<HintSteps><Meta Version="1"/>
      <Step><Action Type="arrow" LabelPos="-25 35">
        <Touch PrevPos="-20 20" CurPos="-10 20"/><Touch PrevPos="-10 20" CurPos="0 20"/>
        <Touch PrevPos="0 20" CurPos="10 20"/><Touch PrevPos="10 20" CurPos="20 20"/></Action></Step>
      <Step><Action Type="arrow" LabelPos="-25 -5">
        <Touch PrevPos="-20 -20" CurPos="0 -20"/><Touch PrevPos="0 -20" CurPos="20 -20"/></Action></Step>
    </HintSteps>)";

    class TopMenuBarRequests : public Kelvane::MessageReceiver
    {
    public:
        TopMenuBarRequests() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_ShowTopMenuBar)
                persist.push_back(message.mProperties["persist"].asBool());
            return false;
        }
        std::vector<bool> persist;
    };

    bool near(const Color& expected, const Color& actual, int tolerance = 3)
    {
        return std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
               std::abs(expected.b - actual.b) <= tolerance;
    }

    class VisualHintOverlayTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            Kelvane::ScreenCoord::sScreenSize = Vector2(float(WIDTH), float(HEIGHT));
            useLayout();
            files.add("/Pondle/Levels/overlay_level_hints.xml", hintSteps());
            files.addTexture(VisualHint::kStrokeTexture,
                             PondleTest::encodeWebP(4, 4, std::vector<Color>(16, Color(255, 255, 255, 255))));
            hint.initHints(&viewPosition, &viewSize, &viewSize, OVERLAY_LEVEL, false);
            Kelvane::PropertyList properties;
            properties.setValueForKey("Hints", Kelvane::Property(static_cast<const void*>(&hint)));
            overlay.reset(new Screen_VisualHints());
            overlay->loadPropertyList(properties);
            overlay->enter();
        }
        void TearDown() override
        {
            overlay.reset();
            Kelvane::FontManager::getInstancePtr()->removeAllFonts();
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            GLTestFixture::TearDown();
        }

        /// Serves the overlay's layout before the overlay opens.
        virtual void useLayout() { files.add(Screen_VisualHints::LAYOUT_PATH, OVERLAY_LAYOUT); }
        /// The level's hint file.
        virtual const char* hintSteps() const { return TWO_ARROWS; }

        /// One frame of the overlay, `dt` seconds after the one before, on the cleared framebuffer.
        void drawFrame(float dt = 1.0f / 60.0f)
        {
            overlay->update(dt, true);
            clear(BACKGROUND);
            overlay->draw(0);
            overlay->draw(1);
        }

        void press(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            overlay->handleEvent(id, ret, nullptr);
        }

        PondleTest::MemoryFileHandler files;
        Vector2 viewPosition{0.0f, 0.0f};
        Vector2 viewSize{64.0f, 96.0f};
        VisualHint hint;
        std::unique_ptr<Screen_VisualHints> overlay;
        Vector2 savedScreen;
    };

    /// The overlay as it ships: its own layout, the game's fonts and the step marker's picture.
    class ShippedHintOverlayTest : public VisualHintOverlayTest
    {
    protected:
        void useLayout() override
        {
            PondleTest::useGameContent();
            Pondle::GameFonts::reloadGameFonts();
            PondleTest::loadAtlasAfresh("/Pondle/Textures/ui_atlas.imagelist", {MARKER});
        }
        static constexpr const char* MARKER = "/Pondle/Textures/hint_marker.png";
    };

    /// The shipped overlay, in English, on a hint whose one step is a finger held at the view's middle (world
    /// (0, 0), screen (160, 240); 5 pixels a world unit).
    class HeldStepHintOverlayTest : public ShippedHintOverlayTest
    {
    protected:
        void useLayout() override
        {
            std::vector<Kelvane::Language> languages;
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            ShippedHintOverlayTest::useLayout();
            PondleTest::loadAtlasAfresh("/Pondle/Textures/ui_atlas.imagelist", {"/Pondle/Textures/panel_dark.png"});
        }
        void TearDown() override
        {
            ShippedHintOverlayTest::TearDown();
            Kelvane::TextManager::mDictionary.clear();
        }
        const char* hintSteps() const override
        {
            return R"(<HintSteps><Meta Version="1"/>
              <Step><Action Type="circle" LabelPos="-12 12"><Touch PrevPos="0 0" CurPos="0 0"/></Action></Step>
            </HintSteps>)";
        }
    };
}

TEST_F(VisualHintOverlayTest, StepsShowOneAtATimeWithTheEarlierOnesFaded)
{
    ASSERT_TRUE(hint.labelsCreated());
    ASSERT_EQ(0, hint.getCurrentStep()); // opening shows step 1
    const Color current = VisualHint::kCurrentStepColour;

    drawFrame(VisualHint::ARROW_DRAW_SECONDS); // the arrow has drawn itself whole
    EXPECT_TRUE(near(current, pixelAt(160, 140))) << int(pixelAt(160, 140).r);
    EXPECT_TRUE(near(current, pixelAt(250, 140)));
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(160, 340))); // step 2 is not shown yet
    // The drop shadow lies below and to the right of the stroke, behind it.
    const Color shadow = pixelAt(160, 143);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, 60) << int(shadow.r) << " " << int(shadow.g) << " " << int(shadow.b);
    EXPECT_TRUE(near(current, pixelAt(35, 65))); // step 1's number label

    press(Screen_VisualHints::W_NEXT);
    drawFrame(VisualHint::ARROW_DRAW_SECONDS);
    EXPECT_TRUE(near(current, pixelAt(160, 340)));
    EXPECT_TRUE(near(current, pixelAt(35, 265)));
    // Step 1 is drawn at half strength in the other colour, over the background.
    const Color other = VisualHint::kOtherStepColour;
    const Color faded(other.r / 2, other.g / 2, other.b / 2 + BACKGROUND.b / 2, 255);
    EXPECT_TRUE(near(faded, pixelAt(160, 140), 4)) << int(pixelAt(160, 140).r) << " " << int(pixelAt(160, 140).b);

    press(Screen_VisualHints::W_NEXT); // after the last step the hint hides
    drawFrame();
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(160, 140)));
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(160, 340)));
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(35, 65)));
    press(Screen_VisualHints::W_NEXT);
    EXPECT_EQ(-1, hint.getCurrentStep());

    press(Screen_VisualHints::W_PREVIOUS); // "previous" shows the last step again
    drawFrame(VisualHint::ARROW_DRAW_SECONDS);
    EXPECT_TRUE(near(current, pixelAt(160, 340)));
}

TEST_F(VisualHintOverlayTest, TheCurrentStepsArrowDrawsItselfOnFromItsStartHoldsAndDrawsAgain)
{
    const Color current = VisualHint::kCurrentStepColour;
    // Step 1's arrow runs from column 60 to 260 along row 140; its shadow 3 rows below.
    const auto drawnTo = [this, current](int column) { return near(current, pixelAt(column, 140)); };
    const auto shadowTo = [this](int column) { return !PondleTest::sameColor(BACKGROUND, pixelAt(column, 143)); };

    drawFrame(); // the first frame: only the stroke's start, its shadow with it; the number is there at once
    EXPECT_TRUE(drawnTo(63));
    EXPECT_TRUE(shadowTo(63));
    EXPECT_FALSE(drawnTo(160));
    EXPECT_FALSE(shadowTo(160));
    EXPECT_FALSE(drawnTo(250));
    EXPECT_TRUE(near(current, pixelAt(35, 65)));

    drawFrame(VisualHint::ARROW_DRAW_SECONDS / 2.0f - 1.0f / 60.0f); // halfway along the path
    EXPECT_TRUE(drawnTo(63));
    EXPECT_TRUE(drawnTo(120));
    EXPECT_FALSE(drawnTo(250));

    drawFrame(VisualHint::ARROW_DRAW_SECONDS / 2.0f); // whole at the end of its time, and held so
    EXPECT_TRUE(drawnTo(63));
    EXPECT_TRUE(drawnTo(160));
    EXPECT_TRUE(drawnTo(250));
    EXPECT_TRUE(shadowTo(160));
    drawFrame(VisualHint::ARROW_HOLD_SECONDS - 0.05f);
    EXPECT_TRUE(drawnTo(250));

    drawFrame(0.1f); // then it starts over from the stroke's start
    EXPECT_TRUE(drawnTo(63));
    EXPECT_FALSE(drawnTo(250));

    // A new step draws itself on from its start; the earlier one stays whole, faded.
    drawFrame(VisualHint::ARROW_DRAW_SECONDS / 2.0f);
    press(Screen_VisualHints::W_NEXT);
    drawFrame();
    EXPECT_TRUE(near(current, pixelAt(63, 340)));
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(250, 340)));
    EXPECT_FALSE(PondleTest::sameColor(BACKGROUND, pixelAt(250, 140)));
}

TEST_F(VisualHintOverlayTest, ClosingLeavesTheHintFadedAndReopeningMovesOn)
{
    TopMenuBarRequests bar;
    press(Screen_VisualHints::W_CLOSE);
    EXPECT_FALSE(overlay->isActive());
    EXPECT_FALSE(overlay->consumesInput());
    ASSERT_EQ(1u, bar.persist.size());
    EXPECT_TRUE(bar.persist[0]);
    EXPECT_FLOAT_EQ(0.6f, hint.getStepAlpha(0));
    // Inactive, the overlay draws nothing itself; the gameplay screen draws the faded hint through drawHints.
    drawFrame();
    EXPECT_TRUE(PondleTest::sameColor(BACKGROUND, pixelAt(160, 140)));
    clear(BACKGROUND);
    overlay->drawHints(0);
    overlay->drawHints(1);
    // It stands still behind the play: whole at once, not drawing itself on.
    const Color faded = pixelAt(160, 140);
    EXPECT_TRUE(near(Color(149, 141, 21 + 26, 255), faded, 4)) << int(faded.r) << " " << int(faded.b);
    EXPECT_TRUE(near(faded, pixelAt(250, 140), 4));
    // Buttons are ignored while inactive.
    press(Screen_VisualHints::W_NEXT);
    EXPECT_EQ(0, hint.getCurrentStep());

    overlay->reEnter();
    EXPECT_TRUE(overlay->isActive());
    EXPECT_EQ(1, hint.getCurrentStep());
    EXPECT_FLOAT_EQ(1.0f, hint.getStepAlpha(1));
    drawFrame(VisualHint::ARROW_DRAW_SECONDS);
    EXPECT_TRUE(near(VisualHint::kCurrentStepColour, pixelAt(160, 340)));
}

// The step's number reads on its marker: the disc takes the step's colour, the number is light ink in the font's
// dark rim, not the disc's colour.
TEST_F(ShippedHintOverlayTest, TheStepNumberStandsOutOnItsMarker)
{
    ASSERT_TRUE(hint.labelsCreated());
    const Kelvane::Widget_Label* number = hint.getStepWidgets()[0].numbers[0];
    EXPECT_EQ("1", number->mText);
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(VisualHint::ARROW_DRAW_SECONDS);
    const Vector2 centre = number->getWorldPosition2D();
    const Vector2 half = number->getSize() * 0.5f;
    ASSERT_GT(half.x, 6.0f);
    int disc = 0, ink = 0, rim = 0;
    for (int y = int(centre.y - half.y); y < int(centre.y + half.y); ++y)
        for (int x = int(centre.x - half.x); x < int(centre.x + half.x); ++x)
        {
            const Color c = pixelAt(x, y);
            disc += near(VisualHint::kCurrentStepColour, c, 12);
            ink += c.r > 220 && c.g > 220 && c.b > 220;
            rim += c.r + c.g + c.b < 150 && !PondleTest::sameColor(BACKGROUND, c);
        }
    EXPECT_GT(disc, 40) << "the marker shows the step's colour";
    EXPECT_GT(ink, 8) << "the number's ink differs from the disc";
    EXPECT_GT(rim, 8) << "the number has its dark rim";
}

// A finger held in one place: a ring closes onto the place as the step draws itself on and stays there while
// the step holds, and a caption under it says to hold.
TEST_F(HeldStepHintOverlayTest, AHeldStepClosesARingOntoItsPlaceAndSaysHold)
{
    ASSERT_TRUE(hint.labelsCreated());
    const Color current = VisualHint::kCurrentStepColour;
    // Pixels of the step's colour on the ring's radius r (in pixels) right, left and below the place.
    const auto onRing = [this, current](int r) {
        int hits = 0;
        for (const Vector2& d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, -1)})
            hits += near(current, pixelAt(160 + int(d.x) * r, 240 + int(d.y) * r), 40);
        return hits;
    };
    drawFrame();
    EXPECT_EQ(3, onRing(20)) << "wide as the press begins";
    EXPECT_EQ(0, onRing(8));
    drawFrame(VisualHint::ARROW_DRAW_SECONDS);
    EXPECT_EQ(0, onRing(20));
    EXPECT_EQ(3, onRing(8)) << "closed onto the place";
    drawFrame(VisualHint::ARROW_HOLD_SECONDS / 2.0f);
    EXPECT_EQ(3, onRing(8)) << "and held there";

    const Kelvane::Widget_Label* caption = hint.getStepWidgets()[0].icons[0];
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ("Hold", caption->mText);
    const float top = caption->getWorldPosition2D().y - caption->getSize().y * 0.5f;
    EXPECT_GT(top, 240.0f + 8.0f + 2.0f) << "the caption stands under the ring";
    EXPECT_NEAR(caption->getWorldPosition2D().x, 160.0f, 1.0f);
    int ink = 0;
    for (int y = int(top); y < int(top + caption->getSize().y); ++y)
        for (int x = int(160 - caption->getSize().x / 2); x < int(160 + caption->getSize().x / 2); ++x)
        {
            const Color c = pixelAt(x, y);
            ink += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(ink, 20) << "its letters are drawn";
}
