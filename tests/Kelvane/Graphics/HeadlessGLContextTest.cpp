/*
 * Runs the headless context against real GL: its version and framebuffer entry points, the row
 * order of pixels read back, and textures shared between its loading context and its main one. The
 * fixture supplies the context and the helpers that clear, draw and read pixels.
 */
#include <Kelvane/Graphics/HeadlessGLContext.h>

#include <thread>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>

using Kelvane::Color;
using Kelvane::gl;
using Kelvane::GraphicsGL;

class HeadlessGLContextTest : public PondleTest::GLTestFixture
{
};

TEST_F(HeadlessGLContextTest, IsOpenGLES11WithFramebufferObjects)
{
    const std::string version = reinterpret_cast<const char*>(gl().GetString(GL_VERSION));
    // Only the prefix is compared, since drivers append text of their own.
    EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    EXPECT_TRUE(GraphicsGL::getExtensions().renderToTexture);
    EXPECT_NE(Kelvane::GLDispatch::real().BindFramebufferOES, nullptr);
    EXPECT_NE(Kelvane::GLDispatch::real().GenFramebuffersOES, nullptr);
}

TEST_F(HeadlessGLContextTest, ReadsBackTopRowFirst)
{
    clear(Color(0, 0, 255, 255));
    // Paint the top 10 rows red with a scissored clear (GL's scissor counts rows from the bottom).
    gl().Enable(GL_SCISSOR_TEST);
    // With rows counted from the bottom, starting at HEIGHT - 10 covers rows 0 to 9 as pixelAt
    // counts them, so row 10 stays blue.
    gl().Scissor(0, HEIGHT - 10, WIDTH, 10);
    clear(Color(255, 0, 0, 255));
    gl().Disable(GL_SCISSOR_TEST);

    EXPECT_EQ(pixelAt(0, 0), Color(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(WIDTH - 1, 9), Color(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(0, 10), Color(0, 0, 255, 255));
    const std::vector<Color> all = readPixels();
    ASSERT_EQ(all.size(), static_cast<size_t>(WIDTH * HEIGHT));
    EXPECT_EQ(all[0], Color(255, 0, 0, 255));
    EXPECT_EQ(all[static_cast<size_t>(WIDTH * HEIGHT - 1)], Color(0, 0, 255, 255));
    // A position outside the surface reads as transparent black.
    EXPECT_EQ(pixelAt(-1, 0), Color(0, 0, 0, 0));
}

TEST_F(HeadlessGLContextTest, LoadingContextSharesTexturesWithTheMainContext)
{
    GLuint name = 0;
    std::thread loader([&] {
        // A failed ASSERT_ leaves only this lambda; name then stays 0 and the check after the join
        // stops the test.
        ASSERT_TRUE(context().makeLoadingContextCurrent());
        const unsigned char green[4] = {0, 255, 0, 255};
        gl().GenTextures(1, &name);
        GraphicsGL::bindTexture(name);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        // Completes the upload before the main context samples the texture.
        gl().Finish();
        context().releaseCurrent();
    });
    loader.join();
    ASSERT_NE(name, 0u);
    drawTexture(name, 0, 0, 8, 8, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(4, 4), Color(0, 255, 0, 255));
    GraphicsGL::deleteTexture(name);
}
