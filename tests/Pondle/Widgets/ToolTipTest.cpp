#include <Pondle/Widgets/Widget_ToolTip.h>

#include <memory>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "../../Kelvane/GUI/Widgets/WidgetKit.h"
#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::Widget_ToolTip;

namespace
{
    /// The code font registered under "outlined" as well, for the scope's lifetime.
    class OutlinedFontScope
    {
    public:
        explicit OutlinedFontScope(Kelvane::SharedPtr<Kelvane::Texture> page)
            : mNormal(page), mOutlined("outlined", mNormal.font())
        {
        }

    private:
        PondleTest::CodeFontScope mNormal;
        PondleTest::FontNameScope mOutlined;
    };
}

// Tooltips on a 768 x 1024 screen in the code font (10 points a glyph), with the box texture served from memory.
class ToolTipPlacement : public PondleTest::GLTestFixture
{
protected:
    ToolTipPlacement()
        : screenSize(Vector2(768, 1024)), files(whitePage()),
          fonts(Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/white.png"))
    {
    }

    // A file handler serving the white box texture, which is also the font's page.
    static PondleTest::MemoryFileHandler* whitePage()
    {
        PondleTest::MemoryFileHandler* handler = new PondleTest::MemoryFileHandler();
        handler->add("/Pondle/Textures/white.png", PondleTest::encodePNG(2, 2, std::vector<Color>(4, Color::White)));
        return handler;
    }

    PondleTest::ScreenSizeScope screenSize;
    std::unique_ptr<PondleTest::MemoryFileHandler> files;
    OutlinedFontScope fonts;
};

TEST_F(ToolTipPlacement, TheBoxKeepsItsMarginAndTheArrowStaysInside)
{
    Widget_ToolTip tip(1, "ABCDEFGHIJ", Color(0, 0, 200, 255)); // 100 x 10
    EXPECT_EQ(tip.mFontName, "outlined");
    EXPECT_EQ(tip.mTextColor, Color::White);
    EXPECT_EQ(tip.mBaseSize, Vector2(100, 10));
    struct Case
    {
        float arrowX;
        float boxX;
        float arrowAfter;
    };
    const Case cases[] = {
        {20, 68, 25},     // pushed off the left edge: box edge at 10, arrow at 10 + 5 + 10
        {400, 400, 400},  // free
        {750, 700, 743},  // against the right edge: box edge at 758, arrow at 758 - 5 - 10
    };
    for (const Case& c : cases)
    {
        tip.setArrowPosition(Vector2(c.arrowX, 500));
        EXPECT_FLOAT_EQ(tip.getLocalPosition2D().x, c.boxX) << c.arrowX;
        EXPECT_FLOAT_EQ(tip.mArrowPosition.x, c.arrowAfter) << c.arrowX;
    }
    // The arrow point is 10 above the given point; the box sits above it by half its height and the offset.
    EXPECT_FLOAT_EQ(tip.mArrowPosition.y, 490.0f);
    EXPECT_FLOAT_EQ(tip.getLocalPosition2D().y, 490.0f - 7.5f - 10.0f);
    tip.setPointUp(true);
    tip.setArrowPosition(Vector2(400, 500));
    EXPECT_FLOAT_EQ(tip.getLocalPosition2D().y, 490.0f + 7.5f - 10.0f) << "below the arrow";
}

TEST_F(ToolTipPlacement, ATextWiderThanTheScreenIsNarrowedAndCentred)
{
    Widget_ToolTip tip(1, std::string(80, 'W'), Color(0, 0, 200, 255)); // 800 wide
    tip.setArrowPosition(Vector2(100, 500));
    EXPECT_FLOAT_EQ(tip.mBaseSize.x, 748.0f);
    EXPECT_FLOAT_EQ(tip.getLocalPosition2D().x, 384.0f);
    EXPECT_LT(tip.mTextScale, 1.0f) << "the label refits its text";
    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    tip.draw(&batch);
    const unsigned box = tip.mBoxTexture->getName();
    const std::vector<PondleTest::QueuedQuad> quads = PondleTest::queuedQuads(batch, box);
    ASSERT_FALSE(quads.empty());
    EXPECT_NEAR(quads[0].width(), 748.0f + 16.0f, 1e-3f);
    batch.flush();
}

TEST_F(ToolTipPlacement, BoxAndArrowAreDrawnInTheBoxColourUnderWhiteText)
{
    PondleTest::ScreenSizeScope drawingScreen(Vector2(WIDTH, HEIGHT));
    Widget_ToolTip tip(1, "AB", Color(0, 0, 200, 255)); // 20 x 10: box 36 x 15
    tip.setArrowPosition(Vector2(160, 200));             // point at (160, 190), box centre (160, 172.5)
    clear(Color(0, 0, 0, 0));
    Kelvane::SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    tip.draw(&batch);
    batch.flush();
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 200, 255), pixelAt(145, 172))) << "the box beside the text";
    EXPECT_TRUE(PondleTest::sameColor(Color::White, pixelAt(155, 172))) << "the text";
    // The arrow hangs below the box: wide at its top (y 180), its point 10 below.
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 200, 255), pixelAt(160, 184)));
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(168, 188)));
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(160, 195)));
}
