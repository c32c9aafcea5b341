/*
 * Loads small font files and page images, written to a temporary directory, through the one
 * FontManager instance and inspects the fonts it registers. A font is added under a name, its
 * pages are requested as textures while it loads, and getFont() then hands out a plain pointer.
 * Since the instance is shared, its fonts and texture path are emptied before and after each test.
 * Page textures need GL, hence the GL fixture underneath.
 */
#include <Kelvane/Graphics/FontManager.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ImageFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;

namespace
{
    // A font file of two glyphs on the given pages.
    std::string managedFontFile(const std::vector<std::string>& pages)
    {
        std::string xml = "<font><info face=\"Managed\"/>"
                          "<common lineHeight=\"16\" base=\"12\" scaleW=\"16\" scaleH=\"16\" pages=\"1\"/><pages>";
        // Every page gets id 0, and the header says one page however many are listed. A font with
        // two pages thus shows that the order of the entries decides which texture is which.
        for (const std::string& page : pages)
            xml += "<page id=\"0\" file=\"" + page + "\"/>";
        // Both glyphs advance by 9, so "AB" measures 18 at scale 1.
        xml += "</pages><chars>"
               "<char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" "
               "page=\"0\"/>"
               "<char id=\"66\" x=\"8\" y=\"0\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" "
               "page=\"0\"/></chars></font>";
        return xml;
    }

    // A different side per page lets a test tell the textures apart by their width.
    std::string managedFontPage(int side)
    {
        return PondleTest::encodePNG(side, side, std::vector<Color>(static_cast<size_t>(side * side),
                                                                    Color(255, 255, 255, 255)));
    }
}

class FontManagerTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Logger::mMinimalSeverityToLog = Logger::WARN;
        manager = FontManager::getInstancePtr();
        manager->removeAllFonts();
        manager->mTexturePath.clear();
    }

    void TearDown() override
    {
        manager->removeAllFonts();
        manager->mTexturePath.clear();
        Logger::mMinimalSeverityToLog = savedSeverity;
        GLTestFixture::TearDown();
    }

    FontManager* manager = nullptr;
    PondleTest::TempDir dir;
    // Read while the fixture is constructed, before SetUp() changes the level.
    int savedSeverity = Logger::mMinimalSeverityToLog;
};

TEST_F(FontManagerTest, FontsAreLoadedWithTheirPagesUnderTheTexturePath)
{
    EXPECT_EQ(nullptr, manager->getFont("never added"));

    dir.write("first.png", managedFontPage(16));
    dir.write("second.png", managedFontPage(32));
    const std::string fontPath = dir.write("managed.xml", managedFontFile({"first.png", "second.png"}));
    // The path and page name are joined without a separator, so the slash belongs here. It has to
    // be set before addFont(), which requests the pages.
    manager->mTexturePath = dir.path() + "/";
    manager->addFont("body", fontPath);

    BitmapFont* font = manager->getFont("body");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("Managed", font->mName);
    // The file defines two glyphs; a font that was read holds four more entries, while one whose
    // file fails to load holds none.
    EXPECT_EQ(4u + 2u, font->mGlyphs.size());
    // Page i of the file is texture i, asked for as the texture path followed directly by the file name.
    ASSERT_EQ(2u, font->mPageTextures.size());
    EXPECT_EQ(dir.path() + "/first.png", font->mPageTextures[0]->getFileName());
    EXPECT_EQ(dir.path() + "/second.png", font->mPageTextures[1]->getFileName());
    EXPECT_EQ(16u, font->mPageTextures[0]->getWidth());
    EXPECT_EQ(32u, font->mPageTextures[1]->getWidth());
    EXPECT_NE(Texture::NO_TEXTURE, font->mPageTextures[0]->getName());
}

TEST_F(FontManagerTest, AnEmptyTexturePathAsksForThePageNameAlone)
{
    // dir.write() returns the full path, which serves as the page name here because SetUp() left
    // the texture path empty.
    const std::string page = dir.write("alone.png", managedFontPage(8));
    manager->addFont("alone", dir.write("alone.xml", managedFontFile({page})));
    BitmapFont* font = manager->getFont("alone");
    ASSERT_NE(nullptr, font);
    ASSERT_EQ(1u, font->mPageTextures.size());
    EXPECT_EQ(page, font->mPageTextures[0]->getFileName());
    EXPECT_EQ(8u, font->mPageTextures[0]->getWidth());
}

TEST_F(FontManagerTest, MissingAndBrokenFilesLeaveRegisteredFontsThatAnswerSafely)
{
    // A page that is not there still gives a texture (the error texture's stand-in).
    manager->mTexturePath = dir.path() + "/";
    manager->addFont("no page", dir.write("nopage.xml", managedFontFile({"missing.png"})));
    BitmapFont* withoutPage = manager->getFont("no page");
    ASSERT_NE(nullptr, withoutPage);
    ASSERT_EQ(1u, withoutPage->mPageTextures.size());
    EXPECT_TRUE(withoutPage->mPageTextures[0]);

    // This file is only named, never written, so three kinds of failure are covered: no file, an
    // empty one, and valid XML with the wrong root element.
    manager->addFont("missing", dir.file("nothing.xml"));
    manager->addFont("empty", dir.write("empty.xml", ""));
    manager->addFont("wrong", dir.write("wrong.xml", "<notafont/>"));
    for (const char* name : {"missing", "empty", "wrong"})
    {
        SCOPED_TRACE(name);
        BitmapFont* font = manager->getFont(name);
        ASSERT_NE(nullptr, font);
        EXPECT_TRUE(font->mGlyphs.empty());
        EXPECT_TRUE(font->mPageTextures.empty());
        unsigned pos = 0;
        // Without a single glyph the font still answers: an advance of 0 and a size of (0, 0), so
        // its text takes up no room.
        EXPECT_FLOAT_EQ(0.0f, font->getGlyph(pos, "A").xAdvance);
        EXPECT_EQ(Vector2(0.0f, 0.0f), font->measureString("AB", 1.0f));
    }
}

TEST_F(FontManagerTest, ReAddingANameKeepsTheEarlierFontAliveAndRemoveAllForgetsEverything)
{
    const std::string page = dir.write("p.png", managedFontPage(8));
    const std::string path = dir.write("f.xml", managedFontFile({page}));
    manager->addFont("title", path);
    BitmapFont* first = manager->getFont("title");
    manager->addFont("title", path);
    BitmapFont* second = manager->getFont("title");
    ASSERT_NE(nullptr, first);
    // Both fonts exist at the same time, so their addresses must differ; had the first been freed,
    // the second could have reused its memory.
    ASSERT_NE(first, second);
    // The second font took over the name instead of being added beside the first.
    EXPECT_EQ(1u, manager->mFonts.size());
    // The first font is no longer the registry's, but whoever held it can still use it.
    EXPECT_FLOAT_EQ(18.0f, first->measureString("AB", 1.0f).x);

    manager->addFont("body", path);
    // Fetched before everything is removed, since afterwards the name leads to null while this
    // pointer still works.
    BitmapFont* body = manager->getFont("body");
    manager->removeAllFonts();
    EXPECT_FLOAT_EQ(18.0f, body->measureString("AB", 1.0f).x) << "a laid-out label may still draw with it";
    EXPECT_EQ(nullptr, manager->getFont("title"));
    EXPECT_EQ(nullptr, manager->getFont("body"));
    EXPECT_TRUE(manager->mFonts.empty());
}
