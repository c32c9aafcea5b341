/*
 * Writes encoded image files to a temporary directory, loads them as Texture2D objects and
 * compares what is then drawn through GL with the pixels that went in. Most loads go through the
 * fixture's load(), which hands a recorder to the texture as callback; it has run by the time
 * load() returns, so tests read the reported path and result code straight away. Sizes that are
 * not powers of two recur because the texture is then larger than the image, which shows in its
 * size, UV bounds and padding. Failed loads are checked through the log and the shared error
 * texture.
 */
#include <Kelvane/Graphics/Textures/Texture2D.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ImageFiles.h"
#include "LogCapture.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/PlatformManager.h>

using namespace Kelvane;
using PondleTest::loggedDuring;

namespace
{
    // This opaque grey marks pixels that a draw did not reach, while CLEARED marks padding texels
    // that were drawn. The two can be told apart because the tests expect a texel's own value
    // back, alpha included, with no background blended in.
    const Color BACKGROUND(50, 50, 50, 255);
    const Color CLEARED(0, 0, 0, 0);

    // A 100 x 60 image in four quadrants: red, green / blue, white.
    std::vector<Color> quadrants(int width = 100, int height = 60)
    {
        std::vector<Color> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = y < height / 2
                                                                 ? (x < width / 2 ? Color::Red : Color::Green)
                                                                 : (x < width / 2 ? Color::Blue : Color::White);
        return pixels;
    }

    // Receives the pixels from getData(). The callback is bound to this object, so the recorder
    // has to outlive the requests made with it; the count shows a request that was answered twice
    // or not at all.
    struct DataRecorder
    {
        int calls = 0;
        SharedPtr<std::vector<Color>> pixels;
        void onData(void* params)
        {
            ++calls;
            pixels = static_cast<TextureDataCallbackParameters*>(params)->pixels;
        }
        SharedPtr<Callback> callback() { return CreateMemberCallbackPtr(*this, &DataRecorder::onData); }
    };

    bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // Nearest filtering, so that pixels drawn 1:1 are exactly the texels.
    const TextureSettings NEAREST(TextureSettings::TSF_ClampToEdge);
}

struct LoadRecorder
{
    std::vector<std::pair<std::string, int>> results;
    void onLoaded(void* params)
    {
        auto* loaded = static_cast<TextureLoadedCallbackParameters*>(params);
        // The path is kept as reported, which can differ from the requested one: a missing
        // none.png comes back as none-HD.png on the phone configured by the fixture.
        results.emplace_back(loaded->path, loaded->result);
    }
    SharedPtr<Callback> callback() { return CreateMemberCallbackPtr(*this, &LoadRecorder::onLoaded); }
};

// Each test gets a fresh directory and recorder, but PlatformManager is reached through a global
// instance. SetUp() therefore writes the device classes before every test, as the missing-file
// test switches them to a tablet halfway through.
class Texture2DTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        PondleTest::GLTestFixture::SetUp();
        // A standard-density phone, the engine's default device.
        PlatformManager::getInstancePtr()->setDeviceClasses(PlatformManager::PIXEL_DENSITY_STANDARD,
                                                            PlatformManager::DEVICE_TYPE_PHONE, 1, 64);
    }

    // PP_ExactName does not turn off the lookup of the "-HD" variant, as the missing-file test
    // shows. A texture comes back even when loading fails; the failure shows in the recorder and
    // in the texture's file name, not as a null pointer.
    SharedPtr<Texture2D> load(const std::string& path, const TextureSettings& settings = NEAREST)
    {
        SharedPtr<Texture2D> texture = createTexture2D(path, settings);
        texture->loadFromFile(recorder.callback(), FileManager::PP_ExactName);
        return texture;
    }

    PondleTest::TempDir dir;
    LoadRecorder recorder;
};

TEST_F(Texture2DTest, PngOf100By60IsPaddedTo128By64AndDrawsInPlace)
{
    const std::string path = dir.write("quad.png", PondleTest::encodePNG(100, 60, quadrants()));
    SharedPtr<Texture2D> texture = load(path);
    ASSERT_EQ(recorder.results, (std::vector<std::pair<std::string, int>>{{path, FileManager::RC_Success}}));
    EXPECT_NE(texture->getName(), Texture::NO_TEXTURE);
    EXPECT_EQ(texture->getWidth(), 128u);
    EXPECT_EQ(texture->getHeight(), 64u);
    // The bound is image size over texture size: 100 / 128 = 0.78125 and 60 / 64 = 0.9375. Both
    // are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(texture->getMaxUV(), Vector2(0.78125f, 0.9375f));
    EXPECT_EQ(texture->getMinUV(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture->getRealSize(), Vector2(100.0f, 60.0f));
    EXPECT_EQ(texture->getFileKind(), static_cast<unsigned>(Texture2D::FK_Common));

    // The whole GL texture, texel for pixel: the padding is transparent black.
    clear(BACKGROUND);
    drawTexture(texture->getName(), 0, 0, 128, 64, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(10, 10), Color::Red);
    EXPECT_EQ(pixelAt(60, 10), Color::Green);
    EXPECT_EQ(pixelAt(10, 40), Color::Blue);
    EXPECT_EQ(pixelAt(99, 59), Color::White);
    EXPECT_EQ(pixelAt(100, 10), CLEARED);
    EXPECT_EQ(pixelAt(127, 63), CLEARED);
    EXPECT_EQ(pixelAt(10, 60), CLEARED);
    EXPECT_EQ(pixelAt(130, 10), BACKGROUND);

    // Drawn with its UV bounds the image alone covers 100 x 60 pixels.
    clear(BACKGROUND);
    // The offset moves the borders between the quadrants to x = 20 + 50 = 70 and y = 30 + 30 = 60,
    // and the last image pixel to 119, 89. Probes on both sides of a border catch UV bounds that
    // are off by one pixel.
    drawTexture(texture->getName(), 20, 30, 100, 60, 0, 0, texture->getMaxUV().x, texture->getMaxUV().y);
    EXPECT_EQ(pixelAt(20, 30), Color::Red);
    EXPECT_EQ(pixelAt(69, 59), Color::Red);
    EXPECT_EQ(pixelAt(70, 59), Color::Green);
    EXPECT_EQ(pixelAt(20, 60), Color::Blue);
    EXPECT_EQ(pixelAt(119, 89), Color::White);
    EXPECT_EQ(pixelAt(120, 89), BACKGROUND);
    EXPECT_EQ(pixelAt(119, 90), BACKGROUND);
}

TEST_F(Texture2DTest, PremultipliedPngDrawsPremultiplied)
{
    std::vector<Color> pixels(4 * 4, Color(200, 100, 50, 128));
    const std::string path = dir.write("half.png", PondleTest::encodePNG(4, 4, pixels));
    SharedPtr<Texture2D> texture = load(path, TextureSettings(TextureSettings::TSF_PremultiplyAlpha));
    drawTexture(texture->getName(), 0, 0, 4, 4, 0, 0, 1, 1);
    // Each colour is scaled by alpha / 255: 200 * 128 / 255 = 100.4 becomes 100, and likewise 100
    // becomes 50 and 50 becomes 25. Alpha itself stays at 128.
    EXPECT_EQ(pixelAt(1, 1), Color(100, 50, 25, 128));
}

TEST_F(Texture2DTest, TextureUploadedOnTheLoadingThreadDrawsOnTheMainContext)
{
    const std::string path = dir.write("loaded.png", PondleTest::encodePNG(100, 60, quadrants()));
    // The main thread's record has some texture bound, as it would while drawing the loading overlay.
    GraphicsGL::bindTexture(0);
    SharedPtr<Texture2D> texture;
    // A failing ASSERT leaves only the lambda, not the test. The texture then stays null, and the
    // check after join() ends the test.
    std::thread loader([&] {
        ASSERT_TRUE(context().makeLoadingContextCurrent());
        texture = load(path);
        // Waits until the upload is complete before the loader gives up its context. Without it
        // the main context could draw while the upload is still pending.
        Kelvane::gl().Finish();
        context().releaseCurrent();
    });
    loader.join();
    ASSERT_TRUE(texture.get() != nullptr);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].second, FileManager::RC_Success);

    clear(BACKGROUND);
    drawTexture(texture->getName(), 0, 0, 100, 60, 0, 0, texture->getMaxUV().x, texture->getMaxUV().y);
    EXPECT_EQ(pixelAt(5, 5), Color::Red);
    EXPECT_EQ(pixelAt(95, 5), Color::Green);
    EXPECT_EQ(pixelAt(5, 55), Color::Blue);
    EXPECT_EQ(pixelAt(95, 55), Color::White);
}

// Three pixels per row become four texels, so a mix-up of image width and texture width shows. The
// pixel with full blue at zero alpha comes back only if neither loading nor drawing premultiplies
// or blends.
TEST_F(Texture2DTest, KeltexLoadsBackToTheSamePixels)
{
    const std::vector<Color> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                       {10, 20, 30, 40}, {255, 255, 255, 255}, {1, 2, 3, 4}};
    const std::string path = dir.write("raw.keltex", PondleTest::encodeKeltexRGBA(3, 2, pixels));
    SharedPtr<Texture2D> texture = load(path);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].second, FileManager::RC_Success);
    EXPECT_EQ(texture->getFileKind(), static_cast<unsigned>(Texture2D::FK_KELT));
    EXPECT_EQ(texture->getWidth(), 4u);
    EXPECT_EQ(texture->getHeight(), 2u);
    EXPECT_EQ(texture->getRealSize(), Vector2(3.0f, 2.0f));
    EXPECT_EQ(texture->getMaxUV(), Vector2(0.75f, 1.0f));

    drawTexture(texture->getName(), 0, 0, 4, 2, 0, 0, 1, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(x, y), pixels[static_cast<size_t>(y) * 3 + x]) << x << "," << y;
    EXPECT_EQ(pixelAt(3, 0), CLEARED);
}

// NEAREST is built without naming a colour space, so the 565 found in the settings afterwards
// comes from the file. Pure colours are used because they expand to exactly 0 or 255 per channel.
TEST_F(Texture2DTest, Keltex565TakesTheFilesColourSpace)
{
    const std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const std::string path = dir.write("rgb.keltex", PondleTest::encodeKeltex565(2, 2, pixels));
    SharedPtr<Texture2D> texture = load(path);
    EXPECT_EQ(texture->getSettings().colorspace, TIMC_R5G6B5);
    drawTexture(texture->getName(), 0, 0, 2, 2, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(0, 0), Color::Red);
    EXPECT_EQ(pixelAt(1, 0), Color::Green);
    EXPECT_EQ(pixelAt(0, 1), Color::Blue);
    EXPECT_EQ(pixelAt(1, 1), Color::White);
}

TEST_F(Texture2DTest, WebPDecodesAndScales)
{
    const std::string plain = dir.write("plain.webp", PondleTest::encodeWebP(100, 60, quadrants()));
    SharedPtr<Texture2D> texture = load(plain);
    EXPECT_EQ(texture->getFileKind(), static_cast<unsigned>(Texture2D::FK_WebP));
    EXPECT_EQ(texture->getRealSize(), Vector2(100.0f, 60.0f));
    drawTexture(texture->getName(), 0, 0, 128, 64, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(10, 10), Color::Red);
    EXPECT_EQ(pixelAt(99, 59), Color::White);
    EXPECT_EQ(pixelAt(101, 10), CLEARED);

    // On a standard phone a missing image is looked up as its "-HD" variant at half size.
    dir.write("big-HD.webp", PondleTest::encodeWebP(200, 100, quadrants(200, 100)));
    // Only big-HD.webp exists on disk. Its 200 x 100 pixels are halved to 100 x 50 first, and it
    // is this scaled size that is padded to 128 x 64.
    SharedPtr<Texture2D> scaled = createTexture2D(dir.file("big.webp"), NEAREST);
    scaled->loadFromFile(recorder.callback(), FileManager::PP_ExactName);
    EXPECT_EQ(scaled->getRealSize(), Vector2(100.0f, 50.0f));
    EXPECT_EQ(scaled->getWidth(), 128u);
    EXPECT_EQ(scaled->getHeight(), 64u);
    // A variant that loads is reported under the requested name, without "-HD".
    EXPECT_EQ(recorder.results.back(), std::make_pair(dir.file("big.webp"), static_cast<int>(FileManager::RC_Success)));
}

TEST_F(Texture2DTest, MissingFileStandsInWithTheErrorTexture)
{
    const Texture& error = *TextureManager::getManager()->getErrorTexture();
    dir.write("variant-HD.png", PondleTest::encodePNG(4, 2, std::vector<Color>(8, Color::Green)));
    SharedPtr<Texture2D> variant = load(dir.file("variant.png"));
    EXPECT_EQ(variant->getFileName(), dir.file("variant.png"));
    EXPECT_EQ(variant->getRealSize(), Vector2(4.0f, 2.0f)); // only WebP honours the half scale

    recorder.results.clear();
    SharedPtr<Texture2D> missing;
    // Neither none.png nor none-HD.png exists, so the retry fails too. Callback and log then name
    // the last path tried, the "-HD" one.
    const std::string log = loggedDuring([&] { missing = load(dir.file("none.png")); });
    EXPECT_EQ(recorder.results,
              (std::vector<std::pair<std::string, int>>{{dir.file("none-HD.png"), FileManager::RC_NotFound}}));
    EXPECT_TRUE(contains(log, "FAILED TO FIND TEXTURE: " + dir.file("none-HD.png")));
    EXPECT_EQ(missing->getFileName(), Texture2D::ERROR_TEXTURE_FILE_NAME);
    EXPECT_EQ(missing->getName(), error.getName());
    EXPECT_EQ(missing->getWidth(), 8u);
    EXPECT_EQ(missing->getMaxUV(), Vector2(1.0f, 1.0f));

    // Without the phone retry the plain path is reported; reloading keeps the shared error texture alive.
    PlatformManager::getInstancePtr()->setDeviceClasses(PlatformManager::PIXEL_DENSITY_HIGH,
                                                        PlatformManager::DEVICE_TYPE_TABLET, 1, 64);
    recorder.results.clear();
    SharedPtr<Texture2D> other = load(dir.file("gone.png"));
    EXPECT_EQ(recorder.results,
              (std::vector<std::pair<std::string, int>>{{dir.file("gone.png"), FileManager::RC_NotFound}}));
    // The texture carries the name of the shared error texture here. Reloading it and then
    // dropping both failed textures must not delete that GL texture, which the draw below checks
    // through the manager's own reference.
    other->reload(recorder.callback(), FileManager::PP_ExactName);
    other.reset();
    missing.reset();
    drawTexture(error.getName(), 0, 0, 8, 8, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(0, 0), Color(255, 26, 85, 255));
    EXPECT_EQ(pixelAt(2, 0), Color(255, 25, 255, 255));
}

// Whichever decoder refuses the file, the outcome must be the same: a log line that names it, the
// error texture in its place, and RC_NotFound even though the file exists.
TEST_F(Texture2DTest, TruncatedFilesOfEveryFormatLoadAsTheErrorTexture)
{
    const Texture& error = *TextureManager::getManager()->getErrorTexture();
    const std::string png = PondleTest::encodePNG(16, 16, quadrants(16, 16));
    const std::string webp = PondleTest::encodeWebP(16, 16, quadrants(16, 16));
    const std::string keltex = PondleTest::encodeKeltexRGBA(16, 16, quadrants(16, 16));
    const std::string pvr = PondleTest::encodePVR(16, 16, 0x19, true, 128, std::string(128, '\0'));
    struct Case
    {
        const char* file;
        std::string bytes;
        const char* line;
    };
    // Each format is cut once early and once late, and for KELTEX and PVR a single byte missing at
    // the end is enough. g.keltex has all its pixels but a header of version 2, and j.png is an
    // empty file.
    const Case cases[] = {
        {"a.png", png.substr(0, png.size() / 2), "error loading image!  reason: "},
        {"b.png", png.substr(0, 8), "error loading image!  reason: "},
        {"c.webp", webp.substr(0, webp.size() / 2), "error loading webp image! --> filename:"},
        {"d.webp", webp.substr(0, 12), "error loading webp image! --> filename:"},
        {"e.keltex", keltex.substr(0, keltex.size() - 1), "error loading kelvane raw texture --> filename:"},
        {"f.keltex", keltex.substr(0, 9), "error loading kelvane raw texture --> filename:"},
        {"g.keltex", PondleTest::encodeKeltex(16, 16, 0, keltex.substr(16), 2),
         "error loading kelvane raw texture --> filename:"},
        {"h.pvr", pvr.substr(0, pvr.size() - 1), "error loading compressed image! --> filename:"},
        {"i.pvr", pvr.substr(0, 40), "error loading compressed image! --> filename:"},
        {"j.png", "", "error loading image!  reason: "},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.write(c.file, c.bytes);
        recorder.results.clear();
        SharedPtr<Texture2D> texture;
        const std::string log = loggedDuring([&] { texture = load(path); });
        EXPECT_TRUE(contains(log, std::string("[Kelvane] ERROR:") + c.line)) << c.file << "\n" << log;
        EXPECT_TRUE(contains(log, path)) << c.file;
        EXPECT_EQ(texture->getFileName(), Texture2D::ERROR_TEXTURE_FILE_NAME) << c.file;
        EXPECT_EQ(texture->getName(), error.getName()) << c.file;
        EXPECT_EQ(recorder.results, (std::vector<std::pair<std::string, int>>{{path, FileManager::RC_NotFound}}))
            << c.file;
    }
}

TEST_F(Texture2DTest, PvrtcIsRejectedByThisGLAndLogged)
{
    const std::string path = dir.write("tex.pvr", PondleTest::encodePVR(16, 16, 0x19, true, 128, std::string(128, '\0')));
    SharedPtr<Texture2D> texture;
    const std::string log = loggedDuring([&] { texture = load(path); });
    // 0x0500 is GL_INVALID_ENUM, the answer to a compressed format that GL does not support.
    // Unlike a file that cannot be decoded, the texture is not replaced by the error texture, and
    // the messages below still name its own path.
    EXPECT_TRUE(contains(log, "[Kelvane] ERROR:Error creating gl texture from compressed data for file '" + path +
                                  "' --> 0x0500\n"))
        << log;
    // The load still counts as done: the texture keeps its (empty) GL name.
    EXPECT_EQ(recorder.results, (std::vector<std::pair<std::string, int>>{{path, FileManager::RC_Success}}));
    EXPECT_NE(texture->getName(), Texture::NO_TEXTURE);
    EXPECT_EQ(texture->getFileKind(), static_cast<unsigned>(Texture2D::FK_PVR));

    // A PVR whose data length is 0 uploads no bytes.
    const std::string empty = dir.write("empty.pvr", PondleTest::encodePVR(64, 64, 0x18, false, 0, ""));
    {
        PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
        SharedPtr<Texture2D> emptyTexture = load(empty);
        // The pointer passed to GL cannot be known here, so another address is formatted instead.
        // The expected match relies on the recorded text not telling one pointer from another.
        const void* anyData = &counter;
        EXPECT_EQ(counter.countExactly(PondleTest::GLCallCounter::format("CompressedTexImage2D", GL_TEXTURE_2D, 0,
                                                                         0x8C01, 64, 64, 0, 0, anyData)),
                  1);
    }

    // Pixels of a compressed texture are not to be had.
    const std::string refused = loggedDuring([&] {
        texture->getData(SharedPtr<Callback>());
        // 256 is 16 * 16, the full size of the texture, so the refusal is not about the number of
        // pixels.
        texture->setData(SharedPtr<std::vector<Color>>(new std::vector<Color>(256)));
    });
    EXPECT_TRUE(contains(refused, "cannot get data on compressed texture '" + path + "'!"));
    EXPECT_TRUE(contains(refused, "Cannot set data on compressed texture '" + path + "'!"));
}

TEST_F(Texture2DTest, DataRequestsKeepPixelsWithoutTouchingGL)
{
    const std::string path = dir.write("data.png", PondleTest::encodePNG(3, 2, std::vector<Color>(6, Color::Blue)));
    SharedPtr<Texture2D> texture = load(path);
    const unsigned name = texture->getName();
    DataRecorder data;
    {
        // The file is decoded again for its pixels alone: no GL call is made, the GL name stays
        // the same and the load callback does not run a second time.
        PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
        const std::string log = loggedDuring([&] { texture->getData(data.callback()); });
        EXPECT_TRUE(contains(log, "Texture2D::_getData() - reading data from disk"));
        EXPECT_TRUE(counter.calls().empty());
    }
    ASSERT_EQ(data.calls, 1);
    // The pixels come in the padded 4 x 2 layout, not as 3 x 2, so index 3 is the padding texel at
    // the end of the first row.
    ASSERT_EQ(data.pixels->size(), 4u * 2u);
    EXPECT_EQ((*data.pixels)[0], Color::Blue);
    EXPECT_EQ((*data.pixels)[3], CLEARED);
    EXPECT_EQ(texture->getName(), name);
    EXPECT_EQ(recorder.results.size(), 1u);

    const std::string again = loggedDuring([&] { texture->getData(data.callback()); });
    EXPECT_TRUE(contains(again, "Texture2D::_getData() - returning EXISTING data"));
    EXPECT_EQ(data.calls, 2);

    // A region that ends exactly at the right edge is accepted and uploaded.
    SharedPtr<std::vector<Color>> red(new std::vector<Color>(4, Color::Red));
    // The region covers columns 2 and 3 of row 1, which are indices 1 * 4 + 2 = 6 and 7 in a
    // buffer four wide. Column 3 is padding, so the limit is the texture's width and not the
    // image's. Index 5 beside it must stay blue.
    texture->setData(red, 0, 0, 2, 1, 2, 1, 2);
    EXPECT_EQ((*texture->getImageBuffer())[6], Color::Red);
    EXPECT_EQ((*texture->getImageBuffer())[7], Color::Red);
    EXPECT_EQ((*texture->getImageBuffer())[5], Color::Blue);
    drawTexture(texture->getName(), 0, 0, 4, 2, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(3, 1), Color::Red);
    EXPECT_EQ(pixelAt(1, 1), Color::Blue);

    // A 16-bit texture keeps no pixels.
    TextureSettings settings565(TextureSettings::TSF_ClampToEdge);
    settings565.colorspace = TIMC_R5G6B5;
    SharedPtr<Texture2D> packed = load(path, settings565);
    DataRecorder packedData;
    // The refusal shows only in the log. The callback is not run, so a caller must not count on
    // it.
    const std::string refused = loggedDuring([&] { packed->getData(packedData.callback()); });
    EXPECT_TRUE(contains(refused, "ERROR!  cannot keep buffer on image with colorspace that is not R8G8B8A8!"));
    EXPECT_EQ(packedData.calls, 0);
}

// The file is overwritten under the same path between the two loads, so green pixels prove that
// reload() reads the disk again and uploads the result.
TEST_F(Texture2DTest, ReloadReplacesTheGLTexture)
{
    const std::string path = dir.write("re.png", PondleTest::encodePNG(2, 2, std::vector<Color>(4, Color::Red)));
    SharedPtr<Texture2D> texture = load(path);
    dir.write("re.png", PondleTest::encodePNG(2, 2, std::vector<Color>(4, Color::Green)));
    const std::string log = loggedDuring([&] { texture->reload(recorder.callback(), FileManager::PP_ExactName); });
    EXPECT_TRUE(contains(log, "[Kelvane] VERBOSE:Texture2D::reload( " + path + " )\n"));
    EXPECT_EQ(recorder.results.size(), 2u);
    // The name is asked for again after the reload, as an earlier one may no longer be valid.
    drawTexture(texture->getName(), 0, 0, 2, 2, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(1, 1), Color::Green);
}
