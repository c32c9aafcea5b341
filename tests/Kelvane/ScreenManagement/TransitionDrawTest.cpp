// The engine's transitions drawn for real on the headless context, with the screen manager's stack under them,
// and their pixels read back.

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "ScreenTestKit.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/ScreenManagement/Transition_Fade.h>
#include <Kelvane/ScreenManagement/Transition_Iris.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>

using Kelvane::Color;
using Kelvane::GraphicsGL;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::SpriteBatch;
using Kelvane::Transition;
using Kelvane::Vector2;
using PondleTest::sameColor;

namespace
{
    const Vector2 SCREEN(320.0f, 480.0f);

    // A widget drawn as a square of its colour at its position.
    class SwatchWidget : public Kelvane::Widget
    {
    public:
        SwatchWidget(int id, const Vector2& position, const Color& colour)
            : Widget(id, Kelvane::WT_PUSH_BUTTON, position, Vector2(40.0f, 40.0f), Kelvane::WO_PORTRAIT, 0),
              mColour(colour)
        {
        }
        void draw(SpriteBatch* batch) override
        {
            batch->drawQuadColored(getWorldPosition2D(), 0.0f, getSize(), mColour);
        }
        Color mColour;
    };

    // A screen that fills itself with one colour and draws its widgets, if it has any, over it.
    class PaintedScreen : public ScreenTestKit::RecordingScreen
    {
    public:
        PaintedScreen(unsigned int name, const Color& colour, Kelvane::WidgetManager* widgets)
            : RecordingScreen(name), mColour(colour)
        {
            mWidgetManager = widgets;
        }
        void draw(int) override
        {
            mBatch.setDefaultProjectionMatrix();
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            mBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            if (mColour.a != 0)
                mBatch.drawQuadColored(SCREEN * 0.5f, 0.0f, SCREEN, mColour);
            if (mWidgetManager)
                mWidgetManager->drawAll(mBatch);
            mBatch.flush();
        }
        Color mColour;
        SpriteBatch mBatch;
    };

    void drawOver(Transition& transition)
    {
        transition.draw();
        Kelvane::gl().Finish();
    }
}

class TransitionDraw : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Kelvane::ScreenCoord::sScreenSize = SCREEN;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        ScreenTestKit::resetScreenManager();
        ScreenManager::addScreenLoader(mLoader.callback(), 50);
    }
    void TearDown() override
    {
        ScreenTestKit::resetScreenManager();
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        GLTestFixture::TearDown();
    }

    /// Screen `id` will be painted `colour`, with `widgets` (not owned) when given.
    void paint(unsigned int id, const Color& colour, Kelvane::WidgetManager* widgets = nullptr)
    {
        mPaint[id] = {colour, widgets};
    }

    /// One frame as the shell runs it: update, clear, draw the stack and the transitions.
    void frame(float dt)
    {
        ScreenManager::update(dt);
        clear(Color(0, 0, 0, 0));
        ScreenManager::draw(ScreenManager::DM_All);
        Kelvane::gl().Finish();
    }

    std::map<unsigned int, std::pair<Color, Kelvane::WidgetManager*>> mPaint;
    ScreenTestKit::RangeLoader mLoader{"L", 100, 199, [this](unsigned int id) -> Kelvane::GameScreen* {
                                           const auto& p = mPaint[id];
                                           return new PaintedScreen(id, p.first, p.second);
                                       }};
};

// The quad's colour along the schedule, and the frame at a quarter of the time: alpha 127 over white.
TEST_F(TransitionDraw, AFadeAtAQuarterOfItsTimeIsHalfCovered)
{
    Kelvane::Transition_Fade fade;
    fade.setup(1.0f, PropertyList());
    const std::vector<std::tuple<float, unsigned int, int>> steps = {
        {0.25f, 1, 127}, {0.25f, 1, 255}, {0.01f, 2, 255}, {0.24f, 3, 128}, {0.25f, 4, 0}};
    bool drawn = false;
    for (const auto& step : steps)
    {
        EXPECT_EQ(fade.update(std::get<0>(step)), std::get<1>(step));
        EXPECT_EQ(fade.mCurrentColor.a, std::get<2>(step)) << "at " << fade.mElapsed;
        if (drawn)
            continue;
        clear(Color::White);
        drawOver(fade);
        // Blending one, one-minus-source-alpha: black at 127 over white leaves 128 of white.
        const Color p = pixelAt(160, 240);
        EXPECT_NEAR(p.r, 128, 1);
        EXPECT_NEAR(p.b, 128, 1);
        EXPECT_EQ(p.a, 255);
        drawn = true;
    }
}

// A red screen, then a blue one pushed over it under a slide: the red picture leaves upward as the black mask
// rises over it, the mask covers everything at the midpoint, and the blue picture follows it up.
TEST_F(TransitionDraw, ASlideMovesTheOldPictureOutAndTheNewOneInBehindTheMask)
{
    paint(101, Color::Red);
    paint(102, Color::Blue);
    ScreenManager::pushScreen(101);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.01f);
    ScreenManager::pushScreen(102);
    ScreenManager::commitScreenChanges(Kelvane::TransitionLoader::TT_Slide, 1.0f, PropertyList());
    const Color black(0, 0, 0, 255);

    frame(0.25f); // a quarter: the picture is half way up, the mask holds the lower half
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(160, 100)));
    EXPECT_TRUE(sameColor(black, pixelAt(160, 400)));

    frame(0.25f); // the midpoint: the mask covers the screen
    for (int y : {5, 240, 475})
        EXPECT_TRUE(sameColor(black, pixelAt(160, y))) << y;

    frame(0.05f); // the blue screen is in now, its picture taken
    frame(0.2f);  // three quarters: the new picture holds the lower half, the mask the upper
    EXPECT_TRUE(sameColor(black, pixelAt(160, 100)));
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(160, 400)));

    frame(0.25f);
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

// At full cover the default eight flat blades leave no pixel uncovered and show only their greys 144 ... 240
// (each blade a shade lighter than the one before); the first, 128, lies under the others, and alone it covers
// the quarter of the screen below and right of the centre.
TEST_F(TransitionDraw, IrisBladesCoverTheScreenInTheirGreys)
{
    auto closedIris = [](PropertyList properties) {
        auto iris = std::make_unique<Kelvane::Transition_Iris>();
        iris->setup(0.2f, properties);
        for (int i = 0; i < 20 && !iris->mCovered; ++i)
            iris->update(Kelvane::Transition_Iris::MAX_STEP);
        EXPECT_TRUE(iris->mCovered);
        return iris;
    };
    drawOver(*closedIris(PropertyList()));
    std::set<int> greys;
    for (const Color& p : readPixels())
    {
        ASSERT_EQ(p.a, 255) << "an uncovered pixel";
        ASSERT_TRUE(p.r == p.g && p.g == p.b);
        greys.insert(p.r);
    }
    EXPECT_EQ(greys, (std::set<int>{144, 160, 176, 192, 208, 224, 240}));

    clear(Color(0, 0, 0, 0));
    PropertyList oneBlade;
    oneBlade.setValueForKey(Transition::tk_irisBladeCount, Kelvane::Property(1));
    drawOver(*closedIris(oneBlade));
    EXPECT_TRUE(sameColor(Color(128, 128, 128, 255), pixelAt(240, 360)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(80, 120)));
}

// A one-second frame moves the iris as far as a 1/30 s frame does: the same picture, the centre still open.
TEST_F(TransitionDraw, ALongFrameAdvancesTheIrisOnlyByItsLimit)
{
    Kelvane::Transition_Iris slow;
    slow.setup(1.0f, PropertyList());
    slow.update(1.0f);
    EXPECT_FLOAT_EQ(slow.mElapsed, Kelvane::Transition_Iris::MAX_STEP);
    drawOver(slow);
    const std::vector<Color> afterLongFrame = readPixels();
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(160, 240)));

    clear(Color(0, 0, 0, 0));
    Kelvane::Transition_Iris steady;
    steady.setup(1.0f, PropertyList());
    steady.update(Kelvane::Transition_Iris::MAX_STEP);
    drawOver(steady);
    EXPECT_TRUE(afterLongFrame == readPixels());
}

// Leaving widgets slide off downward in a wave that reaches the lowest first; the arriving screen's widget comes
// in from above and ends where its layout put it.
TEST_F(TransitionDraw, AWidgetSlideDisplacesTheWidgetsAndBringsTheNewOnesHome)
{
    Kelvane::WidgetManager leaving(nullptr, SCREEN);
    auto* low = new SwatchWidget(1, Vector2(160.0f, 400.0f), Color::Red);
    auto* high = new SwatchWidget(2, Vector2(160.0f, 80.0f), Color::Green);
    leaving.addWidget(low, 0);
    leaving.addWidget(high, 0);
    Kelvane::WidgetManager arriving(nullptr, SCREEN);
    auto* incoming = new SwatchWidget(1, Vector2(100.0f, 240.0f), Color::Blue);
    arriving.addWidget(incoming, 0);
    paint(101, Color(0, 0, 0, 0), &leaving);
    paint(102, Color(0, 0, 0, 0), &arriving);

    ScreenManager::pushScreen(101);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.01f);
    ScreenManager::popScreen(false);
    ScreenManager::pushScreen(102);
    ScreenManager::commitScreenChanges(Kelvane::TransitionLoader::TT_WidgetSlide, 1.0f, PropertyList());

    int lowStarted = -1;
    int highStarted = -1;
    bool sawIncomingAbove = false;
    for (int f = 0; f < 100 && ScreenManager::isTransitioning(); ++f)
    {
        const bool midpointPassed =
            ScreenManager::mCurrentTransitionPhase >= static_cast<int>(Transition::PHASE_MIDPOINT);
        frame(0.02f);
        if (!midpointPassed)
        {
            if (lowStarted < 0 && low->getWorldPosition2D().y != 400.0f)
                lowStarted = f;
            if (highStarted < 0 && high->getWorldPosition2D().y != 80.0f)
                highStarted = f;
            if (f == 15) // half way through the first half
            {
                EXPECT_FALSE(sameColor(Color::Red, pixelAt(160, 400))) << "the red widget has moved away";
            }
        }
        else if (incoming->getWorldPosition2D().y < 240.0f - 1.0f)
        {
            sawIncomingAbove = true;
        }
    }
    EXPECT_FALSE(ScreenManager::isTransitioning());
    ASSERT_GE(lowStarted, 0);
    ASSERT_GE(highStarted, 0);
    EXPECT_LT(lowStarted, highStarted);
    // The swept area is the screen: the leaving widgets end one screen height lower.
    EXPECT_NEAR(low->getWorldPosition2D().y, 880.0f, 0.01f);
    EXPECT_NEAR(high->getWorldPosition2D().y, 560.0f, 0.01f);
    EXPECT_TRUE(sawIncomingAbove);
    EXPECT_NEAR(incoming->getWorldPosition2D().x, 100.0f, 0.01f);
    EXPECT_NEAR(incoming->getWorldPosition2D().y, 240.0f, 0.01f);
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(100, 240)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(160, 400)));
}
