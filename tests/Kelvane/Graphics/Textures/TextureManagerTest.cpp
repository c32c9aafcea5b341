/*
 * Runs the texture manager against real GL calls and files on disk. A test writes PNGs, image
 * lists or settings XML into its temporary folder, drives the manager, then checks what the
 * callbacks recorded, which names are cached, how many texture uploads or deletions reached GL
 * and, in many cases, the colours drawn. Callbacks are expected to have run by the time the
 * requesting call returns, so records are read on the next line with no waiting. The manager is
 * fetched, not built, by the fixture, so tests keep apart by using paths in their own folder as
 * names and by undoing changes to shared switches.
 */
#include <Kelvane/Graphics/Textures/TextureManager.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/Subtexture.h>
#include <Kelvane/Graphics/Textures/Texture2D.h>
#include "ImageFiles.h"
#include "TempDir.h"
#include "TextureLoadRecord.h"
#include <Kelvane/Utilities/PlatformManager.h>
#include "LogCapture.h"

using namespace Kelvane;
using PondleTest::GLCallCounter;
using PondleTest::sameColor;
using PondleTest::TextureLoadRecord;

namespace
{
    // Receives the answer to an atlas request. The fields keep the latest answer, and the call
    // count shows whether it came exactly once; the record has to stay in scope until the load has
    // answered.
    struct AtlasRecord
    {
        int calls = 0;
        int result = 0;
        std::string path;
        // Holding the page here counts as a holder during a memory warning, so a test that expects
        // the page to be released must reset this field first.
        SharedPtr<Texture> texture;

        void loaded(void* params)
        {
            // The callback interface passes an untyped pointer. The cast is right only for atlas
            // requests; single-texture requests use TextureLoadRecord instead.
            auto* record = static_cast<TextureAtlasLoadedCallbackParameters*>(params);
            ++calls;
            result = record->result;
            path = record->path;
            texture = record->texture;
        }
        SharedPtr<Callback> callback() { return CreateMemberCallbackPtr(*this, &AtlasRecord::loaded); }
    };

    // Gives access to the parent page, which the Texture interface is not used for here. The
    // reference owns nothing, so the caller's pointer must outlive it; a temporary pointer lasts
    // just to the end of the full expression.
    Subtexture& asSubtexture(const SharedPtr<Texture>& texture)
    {
        EXPECT_EQ(TT_Subtexture, texture->getType());
        return *static_cast<Subtexture*>(texture.get());
    }

    // The 256 x 128 page of the atlas tests: grey, with a red button at (64, 0, 32, 16) and a green icon at
    // (0, 64, 64, 64).
    std::vector<Color> buttonPage()
    {
        // Pixels are stored row by row, so (x, y) is at y * 256 + x. Whatever the two tests below
        // leave untouched stays grey, and a grey sample therefore means an image's rectangle
        // reached outside its own area.
        std::vector<Color> pixels(256 * 128, Color::Grey);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
            {
                if (x >= 64 && x < 96 && y < 16)
                    pixels[y * 256 + x] = Color::Red;
                if (x < 64 && y >= 64)
                    pixels[y * 256 + x] = Color::Green;
            }
        return pixels;
    }
}

// Fixture with the temporary folder, file writers and a drawing helper. The page paths and the
// image base stay empty until writeTwoPageAtlas fills them, so tests must call it before they use
// those members.
class TextureManagerTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the GL fixture is ready before the manager is fetched
        // and used.
        GLTestFixture::SetUp();
        manager = TextureManager::getManager();
    }

    // Returns the path that was written, which the tests then use as the texture's name in the
    // cache. Writing the same name a second time yields the same path with new contents, which the
    // reload test depends on.
    std::string writePNG(const std::string& name, int width, int height, const std::vector<Color>& pixels)
    {
        return dir.write(name, PondleTest::encodePNG(width, height, pixels));
    }

    std::string writeSolidPNG(const std::string& name, const Color& colour)
    {
        // 4 x 4 needs exactly 16 pixels. One flat colour lets a single sample in the middle of the
        // drawn area prove which file was loaded.
        return writePNG(name, 4, 4, std::vector<Color>(16, colour));
    }

    // A two-page image list: the button page (drawScale 0.5, images "button.png" and "icon.png") and a
    // 64 x 64 blue page with "badge.png". Image names start with this test's folder, so they are its own.
    std::string writeTwoPageAtlas()
    {
        page0 = writePNG("page0.png", 256, 128, buttonPage());
        page1 = writePNG("page1.png", 64, 64, std::vector<Color>(64 * 64, Color::Blue));
        // The trailing slash matters: an image's cached name is this base followed directly by its
        // name attribute, as in the folder path plus "/ui/button.png".
        imageBase = dir.path() + "/ui/";
        return dir.write("ui.imagelist",
                         "<ImageList>"
                         "<Page imgSize=\"256 128\" file=\"" + page0 + "\" textureBasePath=\"" + imageBase +
                             "\" drawScale=\"0.5\">"
                             "<Image name=\"button.png\" rect=\"64 0 32 16\" offset=\"3 -2\"/>"
                             "<Image name=\"icon.png\" rect=\"0 64 64 64\" offset=\"0 0\"/>"
                             "</Page>"
                             "<Page imgSize=\"64 64\" file=\"" + page1 + "\" textureBasePath=\"" + imageBase + "\">"
                             "<Image name=\"badge.png\" rect=\"0 0 32 32\" offset=\"1 1\"/>"
                             "</Page>"
                             "</ImageList>");
    }

    // Draws the texture's UV rectangle over (0, 0, w, h) of the screen, sampled nearest.
    void drawWhole(const Texture& texture, float w, float h)
    {
        // TexParameteri acts on the texture currently bound, so the bind has to come before the
        // two filter calls.
        GraphicsGL::bindTexture(texture.getName());
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Clearing to transparent black keeps an earlier draw from passing as this one: if nothing
        // is drawn, the sampled pixel matches none of the expected colours.
        clear(Color(0, 0, 0, 0));
        drawTexture(texture.getName(), 0, 0, w, h, texture.getMinUV().x, texture.getMinUV().y,
                    texture.getMaxUV().x, texture.getMaxUV().y);
    }

    PondleTest::TempDir dir;
    TextureManager* manager = nullptr;
    std::string page0;
    std::string page1;
    std::string imageBase;
};

TEST_F(TextureManagerTest, TheErrorTextureIsAnEightByEightCheckerboard)
{
    const SharedPtr<ProgrammaticTexture2D>& error = manager->getErrorTexture();
    // An assertion, not an expectation, because the following lines dereference the pointer.
    ASSERT_TRUE(error.get());
    EXPECT_EQ("ERROR_TEX", error->getFileName());
    EXPECT_EQ(8u, error->getWidth());
    EXPECT_EQ(8u, error->getHeight());

    // Eight texels over 80 pixels make 10 pixels per texel, so adding 5 below samples the middle
    // of a texel, away from its edges.
    drawWhole(*error, 80, 80);
    const Color first(255, 26, 85, 255);
    const Color second(255, 25, 255, 255);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            // Squares are two texels wide. Column 2, row 0 gives 1 against 0, so the second
            // colour; column 2, row 2 gives 1 against 1, so the first colour again.
            const Color expected = ((row / 2) % 2 == (column / 2) % 2) ? first : second;
            EXPECT_TRUE(sameColor(expected, pixelAt(column * 10 + 5, row * 10 + 5))) << column << ", " << row;
        }
}

TEST_F(TextureManagerTest, AMissingImageDrawsAsTheErrorTexture)
{
    TextureLoadRecord record;
    // The path is only composed, no file is written there.
    const std::string missing = dir.file("missing.png");
    SharedPtr<Texture> texture = manager->getTexture(missing, record.callback());
    ASSERT_TRUE(texture.get());
    // The failure is reported through the callback while the returned pointer is still usable, so
    // callers can draw without checking for null.
    EXPECT_EQ(1, record.calls);
    EXPECT_EQ(FileManager::RC_NotFound, record.result);
    EXPECT_EQ(Texture2D::ERROR_TEXTURE_FILE_NAME, texture->getFileName());
    // The GL name is shared with the manager's error texture, so the placeholder has no GL texture
    // of its own.
    EXPECT_EQ(manager->getErrorTexture()->getName(), texture->getName());
    // The failed name takes a cache entry too. A later atlas that provides the same name has to
    // replace it, which another test covers.
    EXPECT_TRUE(manager->isCached(missing));

    drawWhole(*texture, 80, 80);
    // x = 5 falls in texel column 0 and x = 25 in column 2, one sample from each colour of the
    // checkerboard.
    EXPECT_TRUE(sameColor(Color(255, 26, 85, 255), pixelAt(5, 5)));
    EXPECT_TRUE(sameColor(Color(255, 25, 255, 255), pixelAt(25, 5)));
}

TEST_F(TextureManagerTest, ANameIsLoadedOnceAndLaterRequestsAnswerAtOnce)
{
    const std::string path = writeSolidPNG("shared.png", Color::Magenta);
    // In Forward mode the counter records calls and still passes them on, so the texture really is
    // uploaded and can be drawn below.
    GLCallCounter counter(GLCallCounter::Forward);
    TextureLoadRecord first;
    TextureLoadRecord second;
    SharedPtr<Texture> a = manager->getTexture(path, first.callback());
    SharedPtr<Texture> b = manager->getTexture(path, second.callback());
    // Comparing addresses shows that both requests share one object, not two equal copies.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(FileManager::RC_Success, first.result);
    // A cache hit has to call back as well; a requester that waits for its callback would
    // otherwise never hear.
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(FileManager::RC_Success, second.result);
    EXPECT_EQ(path, second.path);

    drawWhole(*a, 40, 40);
    EXPECT_TRUE(sameColor(Color::Magenta, pixelAt(20, 20)));
}

TEST_F(TextureManagerTest, ADeferredTextureLoadsWhenAskedForAgain)
{
    const std::string path = writeSolidPNG("later.png", Color::Cyan);
    GLCallCounter counter(GLCallCounter::Forward);
    TextureLoadRecord record;
    // The last argument asks for deferral: the request is answered with success, but the texture
    // has no GL name and nothing is uploaded yet. Success here therefore does not mean the texture
    // can be drawn.
    SharedPtr<Texture> texture = manager->getTexture(path, record.callback(), FileManager::PP_PlatformSpecific, true);
    EXPECT_EQ(1, record.calls);
    EXPECT_EQ(FileManager::RC_Success, record.result);
    EXPECT_EQ(Texture::NO_TEXTURE, texture->getName());
    EXPECT_EQ(0, counter.count("TexImage2D"));

    // A plain request for the same name performs the postponed upload on the existing object, so
    // the pointer taken earlier becomes drawable without being replaced.
    EXPECT_EQ(texture.get(), manager->getTexture(path).get());
    EXPECT_EQ(1, counter.count("TexImage2D"));
    drawWhole(*texture, 40, 40);
    EXPECT_TRUE(sameColor(Color::Cyan, pixelAt(20, 20)));
}

TEST_F(TextureManagerTest, AnUnsupportedExtensionFollowsItsSettingsToTheUncompressedFile)
{
    const std::string png = writeSolidPNG("a.png", Color::Yellow);
    // No file exists under this name. The request can succeed only by swapping the extension for
    // the one in the settings, turning a.keltex into a.png.
    const std::string keltex = dir.file("a.keltex");
    TextureSettings settings(6);
    settings.uncompressedExtension = "png";
    // The settings are stored under the requested name and must be in place before the request,
    // since they decide which file it goes to.
    manager->setTextureSettings(keltex, settings);

    TextureLoadRecord record;
    SharedPtr<Texture> texture = manager->getTexture(keltex, record.callback());
    EXPECT_EQ(png, texture->getFileName());
    EXPECT_EQ(FileManager::RC_Success, record.result);
    // The entry is filed under the resolved name alone, so requests for either name meet in one
    // texture.
    EXPECT_TRUE(manager->isCached(png));
    EXPECT_FALSE(manager->isCached(keltex));
    // A supported extension keeps its name whatever the settings say.
    EXPECT_EQ(texture.get(), manager->getTexture(png).get());

    // Clearing resolves the name the same way as loading does. Without that step it would look for
    // a.keltex, find no entry and leave a.png cached.
    manager->clearTexture(keltex);
    EXPECT_FALSE(manager->isCached(png));
    // Cleared from the cache, not destroyed: its holder keeps drawing it.
    drawWhole(*texture, 40, 40);
    EXPECT_TRUE(sameColor(Color::Yellow, pixelAt(20, 20)));
}

TEST_F(TextureManagerTest, ASamplingOnlySettingAppliesWithoutReloading)
{
    // Left half red, right half blue: drawn with u from 0 to 2, clamping repeats the blue edge, repeating the image.
    std::vector<Color> halves(16);
    // The column is i % 4, so columns 0 and 1 are red and columns 2 and 3 are blue in each of the
    // four rows.
    for (int i = 0; i < 16; ++i)
        halves[i] = (i % 4) < 2 ? Color::Red : Color::Blue;
    const std::string path = writePNG("halves.png", 4, 4, halves);
    // The same pixels under an extension that the settings load does not look for, so the two
    // textures pick up their new wrap mode at different moments.
    const std::string other = writePNG("stripes.image", 4, 4, halves);
    SharedPtr<Texture> texture = manager->getTexture(path);
    SharedPtr<Texture> otherTexture = manager->getTexture(other);
    // Unlike drawWhole, this passes fixed coordinates that run past 1, because the wrap mode shows
    // only outside the 0 to 1 range.
    auto drawTwice = [&](const Texture& t) {
        GraphicsGL::bindTexture(t.getName());
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        clear(Color(0, 0, 0, 0));
        drawTexture(t.getName(), 0, 0, 80, 20, 0, 0, 2, 1);
    };
    drawTwice(*texture);
    // Pixel 50 of 80 has u of about 1.26. Clamped, that reads the last column, which is blue;
    // repeated, it becomes 0.26 and reads red. Pixel 70 has u of about 1.76, which repeats to 0.76
    // and is blue again.
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(50, 10)));

    // The two spellings of the wrap mode must give the same result, so values are matched without
    // regard to case. The Comment element carries a name as well, to show that elements other than
    // Texture are passed over.
    const std::string settingsFile =
        dir.write("textureSettings.xml", "<TextureSettings>"
                                         "<Texture name=\"" + path + "\" wrapU=\"REPEAT\"/>"
                                         "<Texture name=\"" + other + "\" wrapU=\"repeat\"/>"
                                         "<Comment name=\"ignored\"/>"
                                         "</TextureSettings>");
    GLCallCounter counter(GLCallCounter::Forward);
    manager->loadTextureSettings(settingsFile);
    EXPECT_EQ(0, counter.count("TexImage2D"));
    // The whole call with its arguments is compared, so the filter calls made by the drawing
    // helper do not count as wrap changes.
    const std::string repeatS = GLCallCounter::format("TexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // One call, not two: the texture with the .png name is updated during the settings load, the
    // other one is not touched yet.
    EXPECT_EQ(1, counter.countExactly(repeatS));
    EXPECT_EQ(static_cast<unsigned>(GL_REPEAT), texture->getSettings().wrapU);
    // The file names no wrapV, so that axis keeps its previous mode.
    EXPECT_EQ(static_cast<unsigned>(GL_CLAMP_TO_EDGE), texture->getSettings().wrapV);
    drawTwice(*texture);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(50, 10)));
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(70, 10)));

    // Applied again at the next request, once; still nothing decoded again.
    counter.clear();
    manager->getTexture(path);
    manager->getTexture(path);
    EXPECT_EQ(1, counter.countExactly(repeatS));
    EXPECT_EQ(0, counter.count("TexImage2D"));

    // Under an extension the manager does not look for, the mode waits for that texture's next request.
    EXPECT_EQ(static_cast<unsigned>(GL_CLAMP_TO_EDGE), otherTexture->getSettings().wrapU);
    counter.clear();
    manager->getTexture(other);
    EXPECT_EQ(1, counter.countExactly(repeatS));
    EXPECT_EQ(0, counter.count("TexImage2D"));
    EXPECT_EQ(static_cast<unsigned>(GL_REPEAT), otherTexture->getSettings().wrapU);
}

TEST_F(TextureManagerTest, APixelSettingReloadsTheCachedTexture)
{
    // Alpha 128 is about half, so premultiplying changes the colours by a clearly visible amount.
    const std::string path = writePNG("faded.png", 2, 2, std::vector<Color>(4, Color(200, 100, 50, 128)));
    SharedPtr<Texture> texture = manager->getTexture(path);
    drawWhole(*texture, 20, 20);
    EXPECT_TRUE(sameColor(Color(200, 100, 50, 128), pixelAt(10, 10)));

    const std::string settingsFile = dir.write(
        "textureSettings.xml",
        "<TextureSettings><Texture name=\"" + path + "\" premultiplyAlpha=\"Yes\"/></TextureSettings>");
    GLCallCounter counter(GLCallCounter::Forward);
    manager->loadTextureSettings(settingsFile);
    // Premultiplying changes the stored pixels, so a GL parameter cannot express it and the image
    // must be uploaded again. That happens inside the settings load, before anyone requests the
    // texture.
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_TRUE(texture->getSettings().premultiplyAlpha);
    EXPECT_FALSE(texture->getSettings().reloadPending);
    // Drawn through the pointer taken before the settings changed, so the reload has to refill the
    // existing object instead of putting a new one in the cache.
    drawWhole(*texture, 20, 20);
    // Each colour is scaled by 128 / 255: 200 gives 100, 100 gives 50 and 50 gives 25, while alpha
    // stays 128.
    EXPECT_TRUE(sameColor(Color(100, 50, 25, 128), pixelAt(10, 10)));

    // Nothing is left pending: the next request reloads nothing.
    counter.clear();
    manager->getTexture(path);
    EXPECT_EQ(0, counter.count("TexImage2D"));
}

TEST_F(TextureManagerTest, SettingsFileAttributesReachTexturesMadeLater)
{
    const std::string path = writeSolidPNG("tuned.png", Color::White);
    const std::string untouched = writeSolidPNG("untouched.png", Color::White);
    const std::string settingsFile = dir.write(
        "textureSettings.xml",
        "<TextureSettings>"
        "<Texture name=\"" + path + "\" minFilter=\"Nearest_Mipmap_Linear\" magFilter=\"NEAREST\" wrapU=\"clamp\""
        " wrapV=\"repeat\" colorspace=\"RGBA4444\" premultiplyAlpha=\"YES\" alwaysInMemory=\"True\""
        " alphaClip=\"0.5\" clipColor=\"10 20 30\" clipTolerance=\"4\"/>"
        "<Texture name=\"" + untouched + "\" minFilter=\"bilinear\" colorspace=\"rgb999\" premultiplyAlpha=\"on\""
        " alwaysInMemory=\"1\"/>"
        "</TextureSettings>");
    // Neither texture has been requested at this point, so the manager has to remember the
    // settings by name until it creates them.
    manager->loadTextureSettings(settingsFile);

    // No pointer is kept here, so the texture stays alive through the cache alone while its
    // settings are read.
    const TextureSettings& tuned = manager->getTexture(path)->getSettings();
    // 0x2702 is GL's value for nearest-mipmap-linear, which the file spells in mixed case.
    EXPECT_EQ(0x2702u, tuned.minFilter);
    EXPECT_EQ(static_cast<unsigned>(GL_NEAREST), tuned.magFilter);
    EXPECT_EQ(static_cast<unsigned>(GL_CLAMP_TO_EDGE), tuned.wrapU);
    EXPECT_EQ(static_cast<unsigned>(GL_REPEAT), tuned.wrapV);
    EXPECT_EQ(TIMC_R4G4B4A4, tuned.colorspace);
    EXPECT_TRUE(tuned.premultiplyAlpha);
    EXPECT_TRUE(tuned.stayInMemory);
    EXPECT_FLOAT_EQ(0.5f, tuned.alphaClip);
    // The attribute gives three numbers; the fourth component, alpha, comes out as 255.
    EXPECT_EQ(Color(10, 20, 30, 255), tuned.clipColor);
    EXPECT_FLOAT_EQ(4.0f, tuned.clipTolerance);

    // Values outside the lists are ignored; booleans are only the words for true.
    const TextureSettings& plain = manager->getTexture(untouched)->getSettings();
    // "bilinear" and "rgb999" are not recognised, so the filter and colour format keep their
    // defaults. "on" and "1" do not count as true, whereas "Yes", "YES", "True" and "true" do in
    // these tests.
    EXPECT_EQ(static_cast<unsigned>(GL_LINEAR), plain.minFilter);
    EXPECT_EQ(TIMC_R8G8B8A8, plain.colorspace);
    EXPECT_FALSE(plain.premultiplyAlpha);
    EXPECT_FALSE(plain.stayInMemory);
}

TEST_F(TextureManagerTest, ABadSettingsFileChangesNothing)
{
    const std::string path = writeSolidPNG("steady.png", Color::White);
    SharedPtr<Texture> texture = manager->getTexture(path);
    // The Texture element inside is well formed and would change the wrap mode if it were read, so
    // an unchanged texture proves that a wrong root stops the whole file.
    const std::string wrongRoot = dir.write(
        "wrong.xml", "<Settings><Texture name=\"" + path + "\" wrapU=\"repeat\"/></Settings>");
    const std::string broken = dir.write("broken.xml", "<TextureSettings><Texture name=");

    const std::string printed = PondleTest::loggedDuring([&] {
        manager->loadTextureSettings(wrongRoot);
        manager->loadTextureSettings(broken);
        // The third case is a file that does not exist. No log line is required for it, just that
        // the settings survive.
        manager->loadTextureSettings(dir.file("absent.xml"));
    });
    EXPECT_NE(std::string::npos, printed.find("ERROR! Xml file root(Settings) does not match 'TextureSettings'"));
    EXPECT_NE(std::string::npos, printed.find("ERROR! no root element in XML"));
    EXPECT_EQ(static_cast<unsigned>(GL_CLAMP_TO_EDGE), texture->getSettings().wrapU);
    // Checked again after a new request because a setting can also wait and be applied at the next
    // request; the first check alone would miss one left pending.
    EXPECT_EQ(static_cast<unsigned>(GL_CLAMP_TO_EDGE), manager->getTexture(path)->getSettings().wrapU);
}

TEST_F(TextureManagerTest, AtlasImagesGetTheirPlaceAndPagesLoadOnFirstUse)
{
    const std::string list = writeTwoPageAtlas();
    GLCallCounter counter(GLCallCounter::Forward);
    AtlasRecord record;
    // Loading an atlas reads its list and registers pages and images by name. Pixels are decoded
    // later, when one of the images is requested.
    manager->loadTextureAtlas(list, record.callback());
    // The file manager answers at once, so the atlas is made when the call returns, without decoding a page.
    EXPECT_EQ(1, record.calls);
    EXPECT_EQ(FileManager::RC_Success, record.result);
    EXPECT_EQ(list, record.path);
    ASSERT_TRUE(record.texture.get());
    // With several pages, the callback receives the last one in the list, here the blue page.
    EXPECT_EQ(page1, record.texture->getFileName());
    EXPECT_EQ(Texture::NO_TEXTURE, record.texture->getName());
    EXPECT_EQ(0, counter.count("TexImage2D"));
    for (const char* image : {"button.png", "icon.png", "badge.png"})
        EXPECT_TRUE(manager->isCached(imageBase + image)) << image;
    EXPECT_TRUE(manager->isCached(page0));
    EXPECT_TRUE(manager->isCached(page1));

    // First use of an image decodes its page, and only its page.
    TextureLoadRecord loaded;
    // Requesting an image loads its parent page, and the image then takes over the page's GL name,
    // so both draw from one GL texture.
    SharedPtr<Texture> button = manager->getTexture(imageBase + "button.png", loaded.callback());
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_EQ(1, loaded.calls);
    EXPECT_EQ(FileManager::RC_Success, loaded.result);
    const SharedPtr<Texture> page = asSubtexture(button).getParent();
    ASSERT_TRUE(page.get());
    EXPECT_EQ(page0, page->getFileName());
    EXPECT_NE(Texture::NO_TEXTURE, page->getName());
    EXPECT_EQ(page->getName(), button->getName());
    // The callback's page is the second one, which no request has needed so far.
    EXPECT_EQ(Texture::NO_TEXTURE, record.texture->getName());
    // The page's other image attached in the same step: cache, button, icon and this test hold the page.
    EXPECT_EQ(4, page.getStrongCount());

    // The 32 x 16 rectangle is halved by drawScale 0.5 to 16 x 8. Scaling affects the reported
    // size only: the UVs come from the unscaled rectangle, 64 / 256 = 0.25 to 96 / 256 = 0.375
    // across and 0 to 16 / 128 = 0.125 down.
    EXPECT_EQ(16u, button->getWidth());
    EXPECT_EQ(8u, button->getHeight());
    EXPECT_FLOAT_EQ(0.25f, button->getMinUV().x);
    EXPECT_FLOAT_EQ(0.0f, button->getMinUV().y);
    EXPECT_FLOAT_EQ(0.375f, button->getMaxUV().x);
    EXPECT_FLOAT_EQ(0.125f, button->getMaxUV().y);
    // The offset is passed on as written in the list, without the page's drawScale.
    EXPECT_FLOAT_EQ(3.0f, button->getOffset().x);
    EXPECT_FLOAT_EQ(-2.0f, button->getOffset().y);
    // The unary plus turns the constant into a plain integer value before EXPECT_EQ takes it by
    // reference. Equality also shows that no other flag is set.
    EXPECT_EQ(+Texture::TF_Offset, button->getFlags());

    counter.clear();
    SharedPtr<Texture> icon = manager->getTexture(imageBase + "icon.png");
    // The button's request already decoded the shared page, so its neighbour costs no upload.
    EXPECT_EQ(0, counter.count("TexImage2D"));
    // 64 * 0.5 gives the width, 64 / 128 the top edge and 64 / 256 the right edge.
    EXPECT_EQ(32u, icon->getWidth());
    EXPECT_FLOAT_EQ(0.5f, icon->getMinUV().y);
    EXPECT_FLOAT_EQ(0.25f, icon->getMaxUV().x);

    drawWhole(*button, 64, 32);
    // At two pixels per texel, the samples at (1, 1) and (62, 30) land in the first and last texel
    // of the 32 x 16 button. A rectangle off by one texel would show grey in one of them.
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(1, 1)));
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(62, 30)));
    drawWhole(*icon, 64, 64);
    EXPECT_TRUE(sameColor(Color::Green, pixelAt(1, 1)));
    EXPECT_TRUE(sameColor(Color::Green, pixelAt(62, 62)));

    SharedPtr<Texture> badge = manager->getTexture(imageBase + "badge.png");
    // Counted since the clear above, so this one upload is the second page's.
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_EQ(record.texture->getName(), badge->getName());
    // This page has no drawScale, so the 32-texel image keeps its full width; 32 / 64 gives the
    // right edge at 0.5.
    EXPECT_EQ(32u, badge->getWidth());
    EXPECT_FLOAT_EQ(0.5f, badge->getMaxUV().x);
    drawWhole(*badge, 32, 32);
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(16, 16)));
}

TEST_F(TextureManagerTest, AnImageAskedForBeforeItsAtlasLoadedIsServedFromTheAtlasOnceItHas)
{
    const std::string list = writeTwoPageAtlas();
    // With no atlas known, the name is treated as a loose file, which does not exist, and the
    // error texture is cached for it. Loading the atlas afterwards must displace that entry or the
    // button would stay a checkerboard.
    const SharedPtr<Texture> early = manager->getTexture(imageBase + "button.png");
    EXPECT_EQ(Texture2D::ERROR_TEXTURE_FILE_NAME, early->getFileName()) << "no such loose file";
    // Fetches the list anew on each call, since the test compares its state before and after the
    // atlas is loaded.
    const auto missing = [this] {
        const std::vector<std::string> names = manager->namesOfMissingFiles();
        return std::find(names.begin(), names.end(), imageBase + "button.png") != names.end();
    };
    EXPECT_TRUE(missing());

    AtlasRecord record;
    manager->loadTextureAtlas(list, record.callback());
    // Stops the test if the list failed to load, because the request below would then not return a
    // subtexture and the cast would be invalid.
    ASSERT_EQ(FileManager::RC_Success, record.result);
    const SharedPtr<Texture> button = manager->getTexture(imageBase + "button.png");
    EXPECT_EQ(page0, asSubtexture(button).getParent()->getFileName());
    EXPECT_EQ(16u, button->getWidth());
    // Being served from the atlas also takes the name off the list of missing files.
    EXPECT_FALSE(missing());
    drawWhole(*button, 64, 32);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(1, 1)));
}

TEST_F(TextureManagerTest, ALoadedAtlasAnswersAtOnceWithoutReadingItsListAgain)
{
    const std::string list = writeTwoPageAtlas();
    AtlasRecord first;
    manager->loadTextureAtlas(list, first.callback());
    ASSERT_EQ(FileManager::RC_Success, first.result);
    // With the file gone, a second success can come only from what the manager remembers about the
    // list.
    std::remove(list.c_str());

    AtlasRecord second;
    manager->loadTextureAtlas(list, second.callback());
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(FileManager::RC_Success, second.result);
    EXPECT_EQ(list, second.path);
    ASSERT_TRUE(second.texture.get());
    EXPECT_EQ(page1, second.texture->getFileName());
    // The second request answers its own callback and does not call the first one again.
    EXPECT_EQ(1, first.calls);
}

TEST_F(TextureManagerTest, ASinglePageListCarriesItsPageOnItsRoot)
{
    const std::string page = writePNG("solo.png", 64, 64, std::vector<Color>(64 * 64, Color::Yellow));
    const std::string base = dir.path() + "/solo/";
    // The page attributes sit on the ImageList element itself and the images are its direct
    // children, with no Page element between them.
    const std::string list = dir.write("solo.imagelist", "<ImageList imgSize=\"64 64\" file=\"" + page +
                                                             "\" textureBasePath=\"" + base +
                                                             "\"><Image name=\"a\" rect=\"16 16 16 32\" "
                                                             "offset=\"0 0\"/></ImageList>");
    AtlasRecord record;
    manager->loadTextureAtlas(list, record.callback());
    EXPECT_EQ(FileManager::RC_Success, record.result);
    SharedPtr<Texture> image = manager->getTexture(base + "a");
    EXPECT_EQ(16u, image->getWidth());
    EXPECT_EQ(32u, image->getHeight());
    // The left edge is 16 / 64 = 0.25 and the bottom edge is (16 + 32) / 64 = 0.75. Without a
    // drawScale the size stays 16 x 32.
    EXPECT_FLOAT_EQ(0.25f, image->getMinUV().x);
    EXPECT_FLOAT_EQ(0.75f, image->getMaxUV().y);
    drawWhole(*image, 16, 32);
    EXPECT_TRUE(sameColor(Color::Yellow, pixelAt(8, 16)));
}

TEST_F(TextureManagerTest, APixelSettingForAnAtlasImageReloadsItsPage)
{
    const std::string page = writePNG("faded-page.png", 8, 8, std::vector<Color>(64, Color(200, 100, 50, 128)));
    const std::string image = dir.path() + "/faded/a";
    const std::string list = dir.write("faded.imagelist", "<ImageList imgSize=\"8 8\" file=\"" + page +
                                                              "\" textureBasePath=\"" + dir.path() +
                                                              "/faded/\"><Image name=\"a\" rect=\"0 0 4 4\" "
                                                              "offset=\"0 0\"/></ImageList>");
    AtlasRecord record;
    manager->loadTextureAtlas(list, record.callback());
    // This first request decodes the page, so the setting applied below meets pixels that are
    // already uploaded.
    SharedPtr<Texture> sub = manager->getTexture(image);
    drawWhole(*sub, 16, 16);
    EXPECT_TRUE(sameColor(Color(200, 100, 50, 128), pixelAt(8, 8)));

    // The setting names the image, not the page file. An image has no pixels of its own, so the
    // manager has to pass the change on to the parent page.
    manager->loadTextureSettings(dir.write(
        "textureSettings.xml",
        "<TextureSettings><Texture name=\"" + image + "\" premultiplyAlpha=\"true\"/></TextureSettings>"));
    // Created after the settings were loaded, so the single upload counted below belongs to the
    // image's next request.
    GLCallCounter counter(GLCallCounter::Forward);
    EXPECT_EQ(sub.get(), manager->getTexture(image).get());
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_TRUE(asSubtexture(sub).getParent()->getSettings().premultiplyAlpha);
    // The image must show the page's current GL name after the reload; a stale name would draw
    // something else or nothing.
    EXPECT_EQ(asSubtexture(sub).getParent()->getName(), sub->getName());
    drawWhole(*sub, 16, 16);
    EXPECT_TRUE(sameColor(Color(100, 50, 25, 128), pixelAt(8, 8)));
}

TEST_F(TextureManagerTest, ABadImageListReachesItsCallbacksWithItsReason)
{
    // One faulty list and the result its callbacks should receive.
    struct Case
    {
        const char* file;
        const char* contents; // null: no file at all
        int result;
    };
    // An unexpected root and XML that cannot be parsed share result 4, while a list that parses
    // but has no page gives 2.
    const Case cases[] = {
        {"absent.imagelist", nullptr, FileManager::RC_NotFound},
        {"wrong.imagelist", "<Atlas imgSize=\"4 4\"/>", 4},
        {"broken.imagelist", "<ImageList", 4},
        // No page at all: nothing could ever finish it, so its requesters hear at once.
        {"empty.imagelist", "<ImageList><Note/></ImageList>", 2},
    };
    for (const Case& c : cases)
    {
        // For the case without contents the path is composed but nothing is written, which makes
        // the file absent.
        const std::string path = c.contents ? dir.write(c.file, c.contents) : dir.file(c.file);
        AtlasRecord first;
        AtlasRecord second;
        manager->loadTextureAtlas(path, first.callback());
        EXPECT_EQ(1, first.calls) << c.file;
        EXPECT_EQ(c.result, first.result) << c.file;
        EXPECT_EQ(path, first.path) << c.file;
        EXPECT_FALSE(first.texture.get()) << c.file;
        // Nothing is left waiting or cached: asking again reads the list again.
        manager->loadTextureAtlas(path, second.callback());
        EXPECT_EQ(1, second.calls) << c.file;
        // Unloading reports false because a failed list is not recorded as loaded.
        EXPECT_FALSE(manager->unloadTextureAtlas(path)) << c.file;
    }
}

TEST_F(TextureManagerTest, AListFoundUnderAPlatformTagAnswersUnderTheRequestedName)
{
    FileManager* files = FileManager::getInstancePtr();
    // The file manager is shared, so its tags are saved here and put back right after the two
    // loads. Later tests would otherwise look for tagged files first.
    const std::vector<std::string> previousTags = files->getPlatformTags();
    files->setPlatformTags({"-HD", ""}, PlatformManager::getInstancePtr()->mIgnoredExtensions);

    const std::string page = writePNG("tagged.png", 64, 64, std::vector<Color>(64 * 64, Color::Red));
    // Only the tagged file name exists on disk. The request below uses the name without "-HD", so
    // the lookup has to find the tagged variant.
    dir.write("tagged-HD.imagelist", "<ImageList imgSize=\"64 64\" file=\"" + page + "\" textureBasePath=\"" +
                                         dir.path() + "/tagged/\"><Image name=\"a\" rect=\"0 0 8 8\" "
                                         "offset=\"0 0\"/></ImageList>");
    dir.write("broken-HD.imagelist", "<ImageList");
    AtlasRecord tagged;
    AtlasRecord broken;
    manager->loadTextureAtlas(dir.file("tagged.imagelist"), tagged.callback());
    manager->loadTextureAtlas(dir.file("broken.imagelist"), broken.callback());
    files->setPlatformTags(previousTags, PlatformManager::getInstancePtr()->mIgnoredExtensions);

    EXPECT_EQ(1, tagged.calls);
    EXPECT_EQ(FileManager::RC_Success, tagged.result);
    // The answer carries the name that was asked for, not the file that was found, so requesters
    // can match it to their request. The broken list below checks the same for a failure.
    EXPECT_EQ(dir.file("tagged.imagelist"), tagged.path);
    EXPECT_TRUE(manager->isCached(dir.path() + "/tagged/a"));
    EXPECT_EQ(1, broken.calls);
    EXPECT_EQ(4, broken.result);
    EXPECT_EQ(dir.file("broken.imagelist"), broken.path);
}

TEST_F(TextureManagerTest, UnloadingAnAtlasRemovesItsRecordedPageAndItsImages)
{
    const std::string list = writeTwoPageAtlas();
    AtlasRecord record;
    manager->loadTextureAtlas(list, record.callback());
    // A list that was never loaded has nothing to unload, which is reported as false.
    EXPECT_FALSE(manager->unloadTextureAtlas(dir.file("other.imagelist")));

    EXPECT_TRUE(manager->unloadTextureAtlas(list));
    // The record still holds this page, yet its cache entry goes: unloading, unlike a memory
    // warning, does not spare held textures.
    EXPECT_FALSE(manager->isCached(page1));
    EXPECT_FALSE(manager->isCached(imageBase + "badge.png"));
    // Only the page the list recorded goes; the first page and its images stay.
    EXPECT_TRUE(manager->isCached(page0));
    EXPECT_TRUE(manager->isCached(imageBase + "button.png"));
    EXPECT_FALSE(manager->unloadTextureAtlas(list));

    AtlasRecord again;
    // Reloading works although the list was just unloaded, and it registers the removed page and
    // its image again.
    manager->reloadTextureAtlas(list, again.callback());
    EXPECT_EQ(1, again.calls);
    EXPECT_EQ(FileManager::RC_Success, again.result);
    EXPECT_TRUE(manager->isCached(imageBase + "badge.png"));
    drawWhole(*manager->getTexture(imageBase + "badge.png"), 32, 32);
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(16, 16)));
}

TEST_F(TextureManagerTest, AnOrdinaryMemoryWarningSparesHeldAndStayInMemoryTextures)
{
    // Without this, textures left over from other tests would add to the deletions counted below.
    manager->memoryWarning(true); // start from a cache that only holds what other holders keep
    const std::string held = writeSolidPNG("held.png", Color::Red);
    const std::string dropped = writeSolidPNG("dropped.png", Color::Red);
    const std::string staying = writeSolidPNG("staying.png", Color::Red);
    TextureSettings stay(6);
    stay.stayInMemory = true;
    manager->setTextureSettings(staying, stay);

    SharedPtr<Texture> heldTexture = manager->getTexture(held);
    // The returned pointers are dropped at once, so these two textures are held by the cache
    // alone. They differ just in the stay-in-memory setting.
    manager->getTexture(dropped);
    manager->getTexture(staying);
    // Puts a non-zero name into the state cache, so that the later check for 0 proves the warning
    // cleared it.
    GraphicsGL::bindTexture(heldTexture->getName());

    GLCallCounter counter(GLCallCounter::Forward);
    const std::string printed = PondleTest::loggedDuring([&] { manager->memoryWarning(false); });
    EXPECT_NE(std::string::npos, printed.find("Memory Warning (0) cache count: "));
    EXPECT_NE(std::string::npos, printed.find("Unloading " + dropped + "\n"));
    EXPECT_NE(std::string::npos, printed.find("Cache count after warning: "));
    // The one deletion is the dropped texture; the held and the staying one survive.
    EXPECT_EQ(1, counter.count("DeleteTextures"));
    EXPECT_TRUE(manager->isCached(held));
    EXPECT_FALSE(manager->isCached(dropped));
    EXPECT_TRUE(manager->isCached(staying));
    // The state cache forgets its bindings, so the next bind reaches GL whatever name GL reuses.
    EXPECT_EQ(0u, GraphicsGL::getState().textures[0].boundTexture);
    EXPECT_EQ(0, GraphicsGL::getState().activeTextureUnit);

    counter.clear();
    manager->memoryWarning(true);
    // The stronger warning overrides stay-in-memory but still spares a texture that someone holds.
    EXPECT_EQ(1, counter.count("DeleteTextures"));
    EXPECT_TRUE(manager->isCached(held));
    EXPECT_FALSE(manager->isCached(staying));
    drawWhole(*heldTexture, 40, 40);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(20, 20)));
}

TEST_F(TextureManagerTest, AMemoryWarningDetachesUnheldImagesAndFreesTheirPage)
{
    manager->memoryWarning(true);
    const std::string list = writeTwoPageAtlas();
    AtlasRecord record;
    manager->loadTextureAtlas(list, record.callback());
    // The record's pointer would otherwise keep the second page alive through the warning.
    record.texture.reset();
    SharedPtr<Texture> button = manager->getTexture(imageBase + "button.png");
    // A weak pointer watches the icon without holding it. Requesting it after the button costs
    // nothing extra, as both are on the same page.
    WeakPtr<Texture> icon(manager->getTexture(imageBase + "icon.png"));
    const unsigned pageName = button->getName();

    GLCallCounter counter(GLCallCounter::Forward);
    manager->memoryWarning(false);
    // The held image keeps its page; the unheld one lets go of it but stays known.
    EXPECT_EQ(0, counter.count("DeleteTextures"));
    EXPECT_EQ(pageName, button->getName());
    ASSERT_TRUE(icon.isValid());
    EXPECT_FALSE(asSubtexture(icon.lock()).getParent().get());
    EXPECT_EQ(Texture::NO_TEXTURE, icon.lock()->getName());
    // The never-used second page, held by nothing, goes too.
    EXPECT_FALSE(manager->isCached(page1));
    EXPECT_TRUE(manager->isCached(page0));

    // The button was the last outside holder. With it gone, one warning both detaches the image
    // and frees the page, so no second pass is needed.
    button.reset();
    manager->memoryWarning(false);
    EXPECT_EQ(1, counter.count("DeleteTextures"));
    EXPECT_FALSE(manager->isCached(page0));
    // The image outlives its page in the cache and remembers where it belongs; that is what allows
    // the request below to bring the page back without loading the list again.
    EXPECT_TRUE(manager->isCached(imageBase + "button.png"));

    // Asked for again, the image reloads its page and its sibling attaches with it.
    counter.clear();
    button = manager->getTexture(imageBase + "button.png");
    EXPECT_EQ(1, counter.count("TexImage2D"));
    EXPECT_NE(Texture::NO_TEXTURE, button->getName());
    // The icon is not requested again, so its new name shows that reloading a page attaches its
    // other known images as well.
    EXPECT_EQ(button->getName(), icon.lock()->getName());
    drawWhole(*button, 64, 32);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(32, 16)));
    // This page's cache entry went with the first warning, so the image has to bring back a page
    // that is no longer cached.
    SharedPtr<Texture> badge = manager->getTexture(imageBase + "badge.png");
    drawWhole(*badge, 32, 32);
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(16, 16)));
}

TEST_F(TextureManagerTest, IgnoringMemoryWarningsKeepsEverything)
{
    const std::string path = writeSolidPNG("ignored.png", Color::Red);
    manager->getTexture(path);
    // The switch lives on the shared manager, so it is turned off again right after the warning;
    // left on, it would defeat the other memory tests.
    manager->ignoreMemoryWarning = true;
    // Uses the stronger warning on a texture nobody holds, which would be dropped if the switch
    // had no effect.
    const std::string printed = PondleTest::loggedDuring([&] { manager->memoryWarning(true); });
    manager->ignoreMemoryWarning = false;
    EXPECT_NE(std::string::npos, printed.find("TextureManager received memory warning, but ignoreMemoryWarning was set!"));
    EXPECT_TRUE(manager->isCached(path));
}

TEST_F(TextureManagerTest, ReloadingFromDiskReplacesTheCachedTexture)
{
    const std::string path = writeSolidPNG("changing.png", Color::Red);
    SharedPtr<Texture> old = manager->getTexture(path);
    // Overwrites the file while the red version is cached, so the cache and the disk now disagree.
    writeSolidPNG("changing.png", Color::Blue);

    TextureLoadRecord record;
    manager->reloadTextureFromDisk(path, record.callback());
    EXPECT_EQ(1, record.calls);
    EXPECT_EQ(FileManager::RC_Success, record.result);
    SharedPtr<Texture> fresh = manager->getTexture(path);
    // Reloading from disk makes a new object, unlike a reload caused by a settings change, which
    // refills the existing one. Earlier holders therefore keep the old pixels until they request
    // the name again.
    EXPECT_NE(old.get(), fresh.get());
    drawWhole(*fresh, 40, 40);
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(20, 20)));
    drawWhole(*old, 40, 40);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(20, 20)));

    // A name never loaded has nothing stale: it is only answered, and its first request reads the file.
    const std::string never = writeSolidPNG("never.png", Color::Green);
    TextureLoadRecord neverRecord;
    manager->reloadTextureFromDisk(never, neverRecord.callback());
    EXPECT_EQ(1, neverRecord.calls);
    // Success here only acknowledges the call: the file has not been read and no entry was made.
    EXPECT_EQ(FileManager::RC_Success, neverRecord.result);
    EXPECT_FALSE(manager->isCached(never));
}

TEST_F(TextureManagerTest, ImagesNamedLikeTheirPageOrNamelessOnANamelessPageAreLeftOutWithALine)
{
    const std::string page = writeSolidPNG("self.png", Color::Red);
    // A list with one image that must be left out; the name labels failures and also forms the
    // list's file name.
    struct Case
    {
        const char* name;
        std::string list;
    };
    // The first page has no textureBasePath, so its image names are full paths and one of them can
    // equal the page's own. Such an image would compete with the page for a single cache name. A
    // sound image follows it to show that the rest of the page is still read.
    const Case cases[] = {
        {"named like its page", "<ImageList><Page imgSize=\"4 4\" file=\"" + page + "\">"
                                "<Image name=\"" + page + "\" rect=\"0 0 2 2\" offset=\"0 0\"/>"
                                "<Image name=\"" + dir.path() + "/fine.png\" rect=\"0 0 2 2\" offset=\"0 0\"/>"
                                "</Page></ImageList>"},
        {"no file and no name", "<ImageList><Page imgSize=\"4 4\"><Image rect=\"0 0 2 2\" offset=\"0 0\"/>"
                                "</Page></ImageList>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string list = dir.write(std::string(c.name) + ".imagelist", c.list);
        AtlasRecord record;
        const std::string log = PondleTest::loggedDuring([&] { manager->loadTextureAtlas(list, record.callback()); });
        EXPECT_NE(log.find("TextureManager: image list '" + list + "' names an image"), std::string::npos) << log;
        // Leaving out an image does not stop the load from answering its requester.
        EXPECT_EQ(1, record.calls);
    }
    // The sound image of the first list was still made, and the page stayed a page.
    EXPECT_EQ(TT_Subtexture, manager->getTexture(dir.path() + "/fine.png")->getType());
    EXPECT_NE(TT_Subtexture, manager->getTexture(page)->getType());
}
