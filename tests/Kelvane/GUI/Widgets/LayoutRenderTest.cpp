#include <Kelvane/GUI/WidgetHelper.h>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Containers/Callback.h>
#include <GLES/gl.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

using Kelvane::Color;
using Kelvane::Vector2;
using PondleTest::sameColor;

namespace
{
    std::string solidPNG(const Color& colour)
    {
        return PondleTest::encodePNG(4, 4, std::vector<Color>(16, colour));
    }
}

// A screen of a label over a flat red background with blue text and a button textured from a green PNG, built
// from a layout and drawn through the sprite batch on the headless context.
class LayoutRendering : public PondleTest::GLTestFixture
{
protected:
    /// Clears the surface and draws every widget of `manager` through a sprite batch, as a screen does.
    void drawWidgets(Kelvane::WidgetManager& manager)
    {
        clear(Color(0, 0, 0, 0));
        Kelvane::SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        manager.drawAll(batch);
        batch.flush();
    }
};

TEST_F(LayoutRendering, AScreenFromALayoutIsDrawnAsLaidOut)
{
    PondleTest::ScreenSizeScope screen(Vector2(WIDTH, HEIGHT));
    PondleTest::MemoryFileHandler files;
    files.add("/Render/white.png", solidPNG(Color::White));
    files.add("/Render/Tex/green.png", solidPNG(Color(0, 255, 0, 255)));
    files.add("/Render/Tex/dark.png", solidPNG(Color(0, 0, 0, 255)));
    files.add("/Render/Screen.xml", R"(<Widgets texturePath="/Render/Tex/">
        <Widget type="WT_LABEL" id="1" pos="0 0 80 100" size="0 0 120 40" textNT="AB"
                bgBlendColorRGBA="255 0 0 255" textColorRGB="0 0 255"/>
        <Widget type="WT_PUSH_BUTTON" id="2" pos="0 0 240 100" size="0 0 60 40" texNormalName="green.png"
                texHilightName="dark.png"/>
        <Widget type="WT_PUSH_BUTTON" id="3" pos="0 0 240 300" size="0 0 60 40" texNormalName="green.png"
                visible="false"/>
    </Widgets>)");
    PondleTest::CodeFontScope fonts(Kelvane::TextureManager::getManager()->getTexture("/Render/white.png"));
    Kelvane::WidgetManager manager(nullptr, Vector2(WIDTH, HEIGHT));
    int result = 0;
    struct Done
    {
        int* result;
        void onDone(void* params) { *result = *static_cast<int*>(params); }
    } done{&result};
    Kelvane::WidgetHelper::loadWidgetsXML("/Render/Screen.xml", &manager,
                                          Kelvane::CreateMemberCallbackPtr(done, &Done::onDone));
    ASSERT_EQ(result, Kelvane::WidgetHelper::LR_Built);

    drawWidgets(manager);
    // The label: red background, the text's two glyph blocks (20 x 10) centred on it in blue.
    EXPECT_TRUE(sameColor(Color(255, 0, 0, 255), pixelAt(30, 100)));
    EXPECT_TRUE(sameColor(Color(0, 0, 255, 255), pixelAt(75, 100)));
    EXPECT_TRUE(sameColor(Color(0, 0, 255, 255), pixelAt(85, 100)));
    EXPECT_TRUE(sameColor(Color(255, 0, 0, 255), pixelAt(80, 110)));
    // The button in its normal texture; the hidden one and the space between them stay clear.
    EXPECT_TRUE(sameColor(Color(0, 255, 0, 255), pixelAt(240, 100)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(180, 100)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(240, 300)));

    // A finger on the button shows its highlight texture.
    manager.touchDown(1, Vector2(240, 100));
    manager.update(0.016f);
    drawWidgets(manager);
    const Color held = pixelAt(240, 100);
    EXPECT_LT(held.g, 255) << "the highlight texture in the highlight tint";
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 255), held));
    manager.clearAndDestroyAllWidgets();
}

// A button showing an image of an atlas keeps drawing it when the atlas goes from under it, the way a screen's
// atlases go when the game leaves for a level, and after the memory warning of a screen pop or a level load.
TEST_F(LayoutRendering, AButtonKeepsItsAtlasImageWhenTheAtlasIsUnloaded)
{
    PondleTest::ScreenSizeScope screen(Vector2(WIDTH, HEIGHT));
    PondleTest::MemoryFileHandler files;
    std::vector<Color> page(16 * 16, Color(0, 0, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            page[y * 16 + x] = Color(0, 255, 0, 255);
    files.addTexture("/Unload/page.png", PondleTest::encodePNG(16, 16, page));
    files.add("/Unload/ui.imagelist", R"(<ImageList imgSize="16 16" file="/Unload/page.png" textureBasePath="/Unload/Tex/">
        <Image name="green.png" rect="0 0 8 8" offset="0 0"/></ImageList>)");
    files.add("/Unload/Screen.xml", R"(<Widgets texturePath="/Unload/Tex/">
        <Widget type="WT_PUSH_BUTTON" id="2" pos="0 0 160 240" size="0 0 60 40" texNormalName="green.png"/>
    </Widgets>)");
    Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
    textures->loadTextureAtlas("/Unload/ui.imagelist", Kelvane::SharedPtr<Kelvane::Callback>());
    Kelvane::WidgetManager manager(nullptr, Vector2(WIDTH, HEIGHT));
    Kelvane::WidgetHelper::loadWidgetsXML("/Unload/Screen.xml", &manager, Kelvane::SharedPtr<Kelvane::Callback>());

    const auto drawn = [&] {
        drawWidgets(manager);
        return pixelAt(160, 240);
    };
    EXPECT_TRUE(sameColor(Color(0, 255, 0, 255), drawn()));

    EXPECT_TRUE(textures->unloadTextureAtlas("/Unload/ui.imagelist"));
    textures->memoryWarning(false);
    EXPECT_TRUE(sameColor(Color(0, 255, 0, 255), drawn())) << "after the unload and a screen pop";
    textures->loadTextureAtlas("/Unload/ui.imagelist", Kelvane::SharedPtr<Kelvane::Callback>());
    textures->memoryWarning(true);
    EXPECT_TRUE(sameColor(Color(0, 255, 0, 255), drawn())) << "after the atlas came back and a level load";
    textures->getTexture("/Unload/Tex/green.png");
    EXPECT_TRUE(sameColor(Color(0, 255, 0, 255), drawn())) << "after another holder asked for the image";
    manager.clearAndDestroyAllWidgets();
    textures->unloadTextureAtlas("/Unload/ui.imagelist");
}

// On a screen whose texts grow with its layout, a layout's texts start at the screen's text scale: a label's two
// glyphs of 10 draw 20 each, a label too narrow for that is fitted to its box, a button's caption grows the same
// way. The glyphs are the code font's blocks, blue on the labels' red and the button's green.
TEST_F(LayoutRendering, ALayoutsTextsGrowWithTheScreensTextScaleAndStillFitTheirBoxes)
{
    PondleTest::ScreenSizeScope screen(Vector2(WIDTH, HEIGHT));
    PondleTest::MemoryFileHandler files;
    files.add("/Grow/white.png", solidPNG(Color::White));
    files.add("/Grow/Tex/green.png", solidPNG(Color(0, 255, 0, 255)));
    files.add("/Grow/Screen.xml", R"(<Widgets texturePath="/Grow/Tex/">
        <Widget type="WT_LABEL" id="1" pos="0 0 80 100" size="0 0 120 40" textNT="AB"
                bgBlendColorRGBA="255 0 0 255" textColorRGB="0 0 255"/>
        <Widget type="WT_LABEL" id="2" pos="0 0 80 300" size="0 0 30 40" textNT="AB" textScale="1"
                bgBlendColorRGBA="255 0 0 255" textColorRGB="0 0 255"/>
        <Widget type="WT_PUSH_BUTTON" id="3" pos="0 0 240 100" size="0 0 140 60" texNormalName="green.png"
                textNT="AB" textColorRGB="0 0 255"/>
    </Widgets>)");
    PondleTest::CodeFontScope fonts(Kelvane::TextureManager::getManager()->getTexture("/Grow/white.png"));
    struct TextScaleScope
    {
        TextScaleScope() { Kelvane::Widget::sTextScale = 2.0f; }
        ~TextScaleScope() { Kelvane::Widget::sTextScale = 1.0f; }
    } grown;
    Kelvane::WidgetManager manager(nullptr, Vector2(WIDTH, HEIGHT));
    Kelvane::WidgetHelper::loadWidgetsXML("/Grow/Screen.xml", &manager, Kelvane::SharedPtr<Kelvane::Callback>());
    drawWidgets(manager);

    const Color blue(0, 0, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);
    // The wide label's text spans 60 to 100 across and 90 to 110 down.
    EXPECT_TRUE(sameColor(blue, pixelAt(62, 92)));
    EXPECT_TRUE(sameColor(blue, pixelAt(98, 108)));
    EXPECT_TRUE(sameColor(red, pixelAt(57, 100)));
    EXPECT_TRUE(sameColor(red, pixelAt(80, 87)));
    // The narrow one's text fills its 30 across and no more: 65 to 95, 292.5 to 307.5 down.
    EXPECT_TRUE(sameColor(blue, pixelAt(66, 300)));
    EXPECT_TRUE(sameColor(blue, pixelAt(94, 300)));
    EXPECT_TRUE(sameColor(red, pixelAt(80, 289)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(62, 300)));
    // The button's caption spans 220 to 260 and 90 to 110.
    EXPECT_TRUE(sameColor(blue, pixelAt(222, 92)));
    EXPECT_TRUE(sameColor(blue, pixelAt(258, 108)));
    EXPECT_TRUE(sameColor(green, pixelAt(216, 100)));
    manager.clearAndDestroyAllWidgets();
}
