/*
 * Draws quads through QuadHelper's static functions and checks both the pixels read back and the
 * static arrays a draw leaves behind. The fixture loads projection and blending first, because the
 * draw calls take neither as an argument. Since mCustomTexCoords and mColors are shared by all
 * draws, they describe the latest one and are read before another quad is drawn.
 */
#include <Kelvane/Graphics/QuadHelper.h>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

using Kelvane::Color;
using Kelvane::GraphicsGL;
using Kelvane::QuadHelper;
using Kelvane::Rect;
using Kelvane::Vector2;

class QuadHelperDrawing : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // The batch's own screen projection, whose near plane lies in front of z = 0.
        Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
        // A temporary batch is enough, as the matrix it loads stays in GL state after it is gone.
        Kelvane::SpriteBatch().setDefaultProjectionMatrix();
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
};

TEST_F(QuadHelperDrawing, ColouredAndTexturedQuadsUnderTheBatchProjection)
{
    QuadHelper::drawQuadColored(Vector2(100, 100), 0.0f, Vector2(40, 20), Color::Red);
    const auto blue = Kelvane::createProgrammaticSolidColorTexture2D("blue", 8, 8, Color::Blue, Kelvane::TIMC_R8G8B8A8);
    // The angle is in degrees here, whereas SpriteBatch::drawQuad takes radians.
    QuadHelper::drawQuad(blue->getName(), Vector2(200, 100), 90.0f, Vector2(40, 20), Rect(0, 0, 1, 1), Color::White);

    // Centre (100, 100) and size 40 x 20 cover x 80 to 120 and y 90 to 110.
    EXPECT_EQ(pixelAt(100, 100), Color::Red);
    EXPECT_EQ(pixelAt(82, 92), Color::Red);
    EXPECT_EQ(pixelAt(100, 113), Color(0, 0, 0, 0));
    EXPECT_EQ(pixelAt(122, 100), Color(0, 0, 0, 0));
    // Turned a quarter: 20 wide, 40 tall.
    EXPECT_EQ(pixelAt(200, 82), Color::Blue);
    // Unturned, the quad would reach x = 220 and cover this point.
    EXPECT_EQ(pixelAt(215, 100), Color(0, 0, 0, 0));

    // The unit UV rectangle gives (0, 1), (1, 1), (0, 0), (1, 0); the model-view is left as it was.
    EXPECT_EQ(QuadHelper::mCustomTexCoords[0], Vector2(0, 1));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[1], Vector2(1, 1));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[2], Vector2(0, 0));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[3], Vector2(1, 0));
    GLfloat modelView[16];
    Kelvane::gl().GetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f);
    EXPECT_EQ(modelView[14], 0.0f);
}

TEST_F(QuadHelperDrawing, TextureCoordinatesFollowTheUVRectangle)
{
    QuadHelper::drawQuad(0, Vector2(10, 10), 0.0f, Vector2(2, 2), Rect(0.25f, 0.5f, 0.5f, 0.25f), 0, 0,
                         Color::White, false);
    // u runs from 0.25 to 0.25 + 0.5, v from 0.5 to 0.5 + 0.25.
    EXPECT_EQ(QuadHelper::mCustomTexCoords[0], Vector2(0.25f, 0.75f));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[1], Vector2(0.75f, 0.75f));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[2], Vector2(0.25f, 0.5f));
    EXPECT_EQ(QuadHelper::mCustomTexCoords[3], Vector2(0.75f, 0.5f));
    EXPECT_EQ(QuadHelper::mColors[2], Color::White);
}
