// The GL state cache across contexts, on the real headless GL: a context that the engine makes current gets a
// record of its own state, so drawing in it works however the previous context left the record.

#include <Kelvane/Graphics/GraphicsGL.h>

#include <thread>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

using Kelvane::Color;
using Kelvane::gl;
using Kelvane::GraphicsGL;
using Kelvane::HeadlessGLContext;
using Kelvane::SpriteBatch;
using Kelvane::Vector2;

namespace
{
    // A frame as a screen draws it, on whatever context is current: cleared, one textured quad of `colour`
    // centred at (cx, cy), 20 points square, in the screen projection of a width x height screen.
    void drawOneQuad(int width, int height, float cx, float cy, const Color& colour, bool chooseBlending)
    {
        Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(width), static_cast<float>(height));
        GraphicsGL::setViewport(0, 0, width, height);
        gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        const Kelvane::SharedPtr<Kelvane::Texture> white = Kelvane::createProgrammaticSolidColorTexture2D(
            "white", 4, 4, Color::White, Kelvane::TIMC_R8G8B8A8);
        SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        if (chooseBlending)
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        batch.drawQuad(white, Vector2(cx, cy), 0.0f, Vector2(20.0f, 20.0f), colour);
        batch.flush();
        gl().Finish();
    }
}

using GLContextSwitch = PondleTest::GLTestFixture;

// Each context of a run (a benchmark's, a tool's) used to inherit the first context's record: GL said arrays,
// texturing and blending were off while the record said on, and nothing was drawn.
TEST_F(GLContextSwitch, ANewContextDrawsAfterAnotherFilledTheRecord)
{
    drawOneQuad(WIDTH, HEIGHT, 30.0f, 30.0f, Color::Blue, true);
    ASSERT_EQ(pixelAt(30, 30), Color::Blue);

    {
        HeadlessGLContext other;
        ASSERT_TRUE(other.create(64, 48));
        ASSERT_TRUE(other.makeCurrent());
        const GraphicsGL::State& fresh = GraphicsGL::getState();
        EXPECT_FALSE(fresh.blendingEnabled);
        EXPECT_FALSE(fresh.vertexArrayEnabled);
        // The viewport is GL's own: the whole new surface.
        EXPECT_EQ(fresh.viewportWidth, 64);
        EXPECT_EQ(fresh.viewportHeight, 48);

        drawOneQuad(64, 48, 32.0f, 24.0f, Color::Red, true);
        EXPECT_TRUE(PondleTest::sameColor(Color::Red, other.readPixel(32, 24)));
        EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), other.readPixel(2, 2)));
        other.releaseCurrent();
    }

    // Back on the shared context, whose state the record no longer knew: it starts again and draws.
    ASSERT_TRUE(context().makeCurrent());
    drawOneQuad(WIDTH, HEIGHT, 60.0f, 60.0f, Color::Green, true);
    EXPECT_EQ(pixelAt(60, 60), Color::Green);
}

// The first quad of a thread's first frame, drawn before anything chose blend factors, used to come out
// transparent black: the flush turns blending on with the cached factors, and a fresh record held (0, 0).
TEST_F(GLContextSwitch, TheFirstQuadBeforeAnyBlendChoiceShowsItsColour)
{
    context().releaseCurrent();
    Color drawn(0, 0, 0, 0);
    std::thread frame([&] {
        if (!context().makeCurrent())
            return;
        drawOneQuad(WIDTH, HEIGHT, 40.0f, 40.0f, Color(0, 200, 0, 255), false);
        drawn = context().readPixel(40, 40);
        context().releaseCurrent();
    });
    frame.join();
    ASSERT_TRUE(context().makeCurrent());
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 200, 0, 255), drawn));
}
