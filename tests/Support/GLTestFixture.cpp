/*
 * Gives drawing tests one headless GL context for the whole process and puts it into a known state
 * before a test body runs. sharedGLContext() builds the context on its first call; SetUp() checks
 * it, makes it current and resets framebuffer, matrices, blending and pixels. The test then draws,
 * for instance with drawTexture(), and reads back through pixelAt() or readPixels(). TearDown()
 * looks for a pending GL error.
 */
#include "GLTestFixture.h"

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>

using Kelvane::gl;
using Kelvane::GraphicsGL;

namespace PondleTest
{
    ::testing::AssertionResult sameColor(const Kelvane::Color& expected, const Kelvane::Color& actual)
    {
        if (expected == actual)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ") got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << ", " << int(actual.a) << ")";
    }

    Kelvane::HeadlessGLContext* sharedGLContext()
    {
        // Lives until the process ends, like the engine's own GL objects.
        static Kelvane::HeadlessGLContext* context = [] {
            // The lambda runs once, so a failed creation is remembered too: later calls return the
            // same null without another attempt.
            auto* made = new Kelvane::HeadlessGLContext();
            if (!made->create(GLTestFixture::WIDTH, GLTestFixture::HEIGHT))
            {
                delete made;
                return static_cast<Kelvane::HeadlessGLContext*>(nullptr);
            }
            return made;
        }();
        return context;
    }

    void GLTestFixture::SetUp()
    {
        // Must come first, because context() dereferences the shared pointer unchecked. A fatal
        // failure here leaves SetUp(), and GoogleTest then skips the test body.
        ASSERT_NE(sharedGLContext(), nullptr) << "no headless GL context (EGL surfaceless platform)";
        ASSERT_TRUE(context().makeCurrent());
        GraphicsGL::bindFramebuffer(0);
        GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        // Bottom is HEIGHT and top is 0, which makes y grow downwards: y = 0 lands on the upper
        // edge, y = 480 on the lower.
        gl().Orthof(0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, -1.0f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        GraphicsGL::setBlending(false);
        clear(Kelvane::Color(0, 0, 0, 0));
    }

    void GLTestFixture::TearDown()
    {
        EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL error was left pending";
    }

    void GLTestFixture::clear(const Kelvane::Color& colour)
    {
        gl().ClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
    }

    Kelvane::Color GLTestFixture::pixelAt(int x, int y)
    {
        gl().Finish();
        return context().readPixel(x, y);
    }

    std::vector<Kelvane::Color> GLTestFixture::readPixels()
    {
        gl().Finish();
        return context().readPixels();
    }

    void GLTestFixture::drawTexture(GLuint name, float x, float y, float w, float h, float u0, float v0, float u1,
                                    float v1)
    {
        // Strip order is top left, top right, bottom left, bottom right: (10, 20, 30, 40) gives
        // (10,20), (40,20), (10,60), (40,60). The coords below must keep the same order.
        const GLfloat vertices[] = {x, y, x + w, y, x, y + h, x + w, y + h};
        const GLfloat coords[] = {u0, v0, u1, v0, u0, v1, u1, v1};
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::bindTexture(name);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        GraphicsGL::enableVertexClientState();
        GraphicsGL::enableTextureClientState();
        GraphicsGL::disableColorClientState();
        // With the colour array off this constant colour applies, and modulating by white leaves
        // the texels unchanged.
        gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Both pointers refer to local arrays, so the draw has to happen before this method
        // returns.
        gl().VertexPointer(2, GL_FLOAT, 0, vertices);
        gl().TexCoordPointer(2, GL_FLOAT, 0, coords);
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}
