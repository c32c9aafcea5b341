// Archive descriptions that make the texture cache read downloaded images again.
#include <Kelvane/IO/ZipUtilities.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtlasImages.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/Textures/Subtexture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ImageFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::Color;
using Kelvane::Texture;
using Kelvane::TextureManager;
using Kelvane::ZipUtilities;

// Keeps images and the description file together in one temporary store. A test writes pictures,
// lets the cache read them, changes the files behind the same paths, then applies a description
// and looks at what the cache hands out.
class ArchiveDescriptionTextureTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        PondleTest::GLTestFixture::SetUp();
        // Raised only after the base fixture is up, so its set-up still logs at the earlier level.
        // TearDown puts 0 back rather than a remembered value, so a test that changes the level
        // itself is reset too.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
    }
    void TearDown() override
    {
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        PondleTest::GLTestFixture::TearDown();
    }

    // Writes a square PNG of one colour and returns its path. Calling it again with the same name
    // puts a new picture behind the old path, which is how the tests make a cached texture out of
    // date.
    std::string image(const std::string& name, int size, const Color& colour)
    {
        return mStore.write(name, PondleTest::encodePNG(size, size, std::vector<Color>(size * size, colour)));
    }

    void apply(const std::string& files)
    {
        const std::string description =
            mStore.write("description.xml", "<ArchiveDescription><Files>" + files + "</Files></ArchiveDescription>");
        ZipUtilities::LoadArchiveDescription(description, mStore.path(), false);
    }

    PondleTest::TempDir mStore;
};

TEST_F(ArchiveDescriptionTextureTest, TexturesAreReadAgainOnlyWhenTheItemSaysReload)
{
    TextureManager* textures = TextureManager::getManager();
    const std::string asked = image("asked.png", 2, Color(255, 0, 0, 255));
    const std::string silent = image("silent.png", 2, Color(255, 0, 0, 255));
    const std::string zero = image("zero.png", 2, Color(255, 0, 0, 255));
    // Loading all three first gives the cache entries to compare with. Holding them also keeps
    // their addresses from being used again, so a differing pointer later really means another
    // texture.
    const Kelvane::SharedPtr<Texture> before = textures->getTexture(asked);
    const Kelvane::SharedPtr<Texture> silentBefore = textures->getTexture(silent);
    const Kelvane::SharedPtr<Texture> zeroBefore = textures->getTexture(zero);

    // Only this file changes, from 2x2 to 4x4, so a width of 4 proves it was read again. The other
    // two are judged by pointer alone.
    image("asked.png", 4, Color(0, 255, 0, 255));
    // The last item asks for a reload but has no path; it must not disturb the items before it.
    apply("<Textures><Texture reload=\"1\" path=\"" + asked + "\"/><Texture path=\"" + silent +
          "\"/><Texture reload=\"0\" path=\"" + zero + "\"/><Texture reload=\"1\"/></Textures>");

    const Kelvane::SharedPtr<Texture> after = textures->getTexture(asked);
    EXPECT_NE(after.get(), before.get()) << "the cache holds a new texture";
    EXPECT_EQ(after->getWidth(), 4u);
    EXPECT_EQ(before->getWidth(), 2u) << "holders keep the old one";
    EXPECT_EQ(textures->getTexture(silent).get(), silentBefore.get()) << "no reload attribute: ignored";
    EXPECT_EQ(textures->getTexture(zero).get(), zeroBefore.get());
}

TEST_F(ArchiveDescriptionTextureTest, AtlasesAreRebuiltUnlessReloadIsZero)
{
    TextureManager* textures = TextureManager::getManager();
    const std::string page = image("page.png", 4, Color(0, 0, 255, 255));
    const std::string otherPage = image("other.png", 4, Color(0, 0, 255, 255));
    const std::string list = mStore.write("atlas.imagelist", "<ImageList imgSize=\"4 4\" file=\"" + page +
                                                                 "\" textureBasePath=\"\"><Image name=\"atlas_a.png\""
                                                                 " rect=\"0 0 2 2\" offset=\"0 0\"/></ImageList>");
    const std::string otherList = mStore.write("other.imagelist", "<ImageList imgSize=\"4 4\" file=\"" + otherPage +
                                                                      "\" textureBasePath=\"\"><Image name=\"atlas_b.png\""
                                                                      " rect=\"0 0 2 2\" offset=\"0 0\"/></ImageList>");
    PondleTest::loadAtlasAfresh(list, {"atlas_a.png"});
    PondleTest::loadAtlasAfresh(otherList, {"atlas_b.png"});
    // The cast is unchecked, so pass only names that come from an atlas; the isCached assertions
    // guard this before each use. The parent is reloaded before drawing, and the pixel is taken
    // from the middle of the 8x8 square, away from its edges.
    const auto drawn = [&](const std::string& name) {
        const Kelvane::SharedPtr<Texture> texture = textures->getTexture(name);
        static_cast<Kelvane::Subtexture*>(texture.get())->reloadParent(Kelvane::SharedPtr<Kelvane::Callback>());
        drawTexture(texture->getName(), 0, 0, 8, 8, texture->getMinUV().x, texture->getMinUV().y,
                    texture->getMaxUV().x, texture->getMaxUV().y);
        return pixelAt(4, 4);
    };
    ASSERT_TRUE(textures->isCached("atlas_a.png"));
    ASSERT_TRUE(textures->isCached("atlas_b.png"));
    ASSERT_TRUE(PondleTest::sameColor(Color(0, 0, 255, 255), drawn("atlas_a.png")));
    ASSERT_TRUE(PondleTest::sameColor(Color(0, 0, 255, 255), drawn("atlas_b.png")));

    // Both pages change on disk; only a rebuilt atlas shows the new picture.
    image("page.png", 4, Color(255, 0, 0, 255));
    image("other.png", 4, Color(255, 0, 0, 255));
    // The default is the reverse of the one for textures: an atlas without the attribute is
    // rebuilt, and only an explicit 0 keeps it.
    apply("<Atlases><Atlas path=\"" + list + "\"/><Atlas reload=\"0\" path=\"" + otherList + "\"/></Atlases>");

    ASSERT_TRUE(textures->isCached("atlas_a.png"));
    EXPECT_TRUE(PondleTest::sameColor(Color(255, 0, 0, 255), drawn("atlas_a.png"))) << "no reload attribute: rebuilt";
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 255, 255), drawn("atlas_b.png"))) << "reload=\"0\": kept";
}
