#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/GLTypes.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>

namespace PondleTest
{
    /// Succeeds when the colours are equal; otherwise says both as (r, g, b, a).
    ::testing::AssertionResult sameColor(const Kelvane::Color& expected, const Kelvane::Color& actual);

    /// The test program's one headless GL context (WIDTH x HEIGHT pixels), made on first use and kept until exit.
    /// Null when it could not be made.
    Kelvane::HeadlessGLContext* sharedGLContext();

    /// Base fixture for drawing tests: the shared context current on the test's thread, the viewport over the whole
    /// framebuffer, a projection in pixels with (0, 0) at the top left, identity model-view, cleared to
    /// transparent black. Reads pixels back in the same top-left coordinates.
    class GLTestFixture : public ::testing::Test
    {
    public:
        static constexpr int WIDTH = 320;
        static constexpr int HEIGHT = 480;

    protected:
        void SetUp() override;
        void TearDown() override;

        Kelvane::HeadlessGLContext& context() { return *sharedGLContext(); }

        /// Clears the framebuffer to `colour`.
        void clear(const Kelvane::Color& colour);
        /// The pixel in column x, row y from the top (waits for drawing to finish).
        Kelvane::Color pixelAt(int x, int y);
        /// The whole framebuffer, top row first.
        std::vector<Kelvane::Color> readPixels();

        /// Draws GL texture `name` on the rectangle (x, y, w, h) in pixels with the texture coordinates
        /// (u0, v0) at its top left and (u1, v1) at its bottom right, white vertex colour, no blending.
        /// Goes through the engine's GL state cache.
        void drawTexture(GLuint name, float x, float y, float w, float h, float u0, float v0, float u1, float v1);
    };
}
