/*
 * Checks textures whose pixels come from memory, from creation through upload, loss of the GL name
 * and reload to destruction. The texture keeps its pixels in an image buffer of the requested
 * size, while GL storage is rounded up to powers of two. Most tests therefore look at both sides:
 * the buffer through its getter, and the storage by drawing it enlarged and reading pixels back. A
 * call counter that forwards to GL shows whether an upload or a deletion took place. Where a lost
 * context is imitated, the GL name must be saved before invalidate, which forgets it.
 */
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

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
#include "LogCapture.h"
#include "TextureLoadRecord.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using PondleTest::GLCallCounter;
using PondleTest::loggedDuring;
using PondleTest::sameColor;
using PondleTest::TextureLoadRecord;

namespace
{
    // The call counter writes every non-null pointer argument the same way.
    const void* const ANY_PIXELS = reinterpret_cast<const void*>(1);

    // Each call makes a new vector, so a buffer handed to one texture is never shared with another
    // through this helper.
    SharedPtr<std::vector<Color>> pixels(size_t count, const Color& colour)
    {
        return SharedPtr<std::vector<Color>>(new std::vector<Color>(count, colour));
    }
}

class ProgrammaticTexture2DTest : public PondleTest::GLTestFixture
{
protected:
    static constexpr int SCALE = 10;

    // Draws the whole power-of-two storage, each texel as a SCALE x SCALE block from the top left, sampled
    // nearest so that every block shows its texel exactly.
    void drawStorage(const Texture& texture, unsigned potWidth, unsigned potHeight)
    {
        // TexParameteri acts on the bound texture, so the bind has to come first.
        GraphicsGL::bindTexture(texture.getName());
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // White tells a block that was never drawn from a padding texel, which is expected to be
        // transparent black.
        clear(Color::White);
        drawTexture(texture.getName(), 0, 0, static_cast<float>(potWidth * SCALE),
                    static_cast<float>(potHeight * SCALE), 0, 0, 1, 1);
    }

    // Reads the middle of a block, where rounding at the edges cannot pick a neighbour: texel (2,
    // 4) is read at pixel (25, 45).
    Color texel(int column, int row) { return pixelAt(column * SCALE + SCALE / 2, row * SCALE + SCALE / 2); }
};

TEST_F(ProgrammaticTexture2DTest, SolidColourFillsTheRequestedCornerOfItsStorage)
{
    // Must exist before the texture does, or the upload made during creation would go uncounted.
    GLCallCounter counter(GLCallCounter::Forward);
    SharedPtr<Texture> texture = createProgrammaticSolidColorTexture2D("solid", 3, 5, Color::Red, TIMC_R8G8B8A8);
    // 3 rounds up to 4 and 5 to 8, and the upload is expected once, with the padding already in
    // it.
    EXPECT_EQ(1, counter.countExactly(GLCallCounter::format("TexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 4, 8, 0, GL_RGBA,
                                                            GL_UNSIGNED_BYTE, ANY_PIXELS)));

    EXPECT_EQ("solid", texture->getFileName());
    EXPECT_EQ(TT_Programmatic, texture->getType());
    EXPECT_EQ(3u, texture->getWidth());
    EXPECT_EQ(5u, texture->getHeight());
    // The requested part of the storage: 3 / 4 = 0.75 across and 5 / 8 = 0.625 down.
    EXPECT_FLOAT_EQ(0.75f, texture->getMaxUV().x);
    EXPECT_FLOAT_EQ(0.625f, texture->getMaxUV().y);
    EXPECT_FLOAT_EQ(0.0f, texture->getRealSize().x);
    EXPECT_FLOAT_EQ(0.0f, texture->getRealSize().y);
    ASSERT_TRUE(texture->getImageBuffer().get());
    // 15 is 3 * 5: the kept buffer has no padding, unlike the 4 * 8 = 32 texels uploaded.
    EXPECT_EQ(std::vector<Color>(15, Color::Red), *texture->getImageBuffer());

    drawStorage(*texture, 4, 8);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Columns 0 to 2 and rows 0 to 4 are red; column 3 and rows 5 to 7 are padding and
            // must be zero in every channel.
            const Color expected = (column < 3 && row < 5) ? Color::Red : Color(0, 0, 0, 0);
            EXPECT_TRUE(sameColor(expected, texel(column, row))) << "texel " << column << ", " << row;
        }
}

TEST_F(ProgrammaticTexture2DTest, DataOfTheWrongSizeIsRefusedAndTheOldPixelsStay)
{
    SharedPtr<Texture> texture = createProgrammaticSolidColorTexture2D("eight", 8, 8, Color::Green, TIMC_R8G8B8A8);
    // Held so that the buffer can be compared by address: a refused call must leave the same
    // vector in place, not an equal copy.
    SharedPtr<std::vector<Color>> kept = texture->getImageBuffer();

    GLCallCounter counter(GLCallCounter::Forward);
    // One pixel short of the 8 * 8 = 64 needed.
    const std::string log = loggedDuring([&] { texture->setData(pixels(63, Color::Blue)); });
    EXPECT_NE(std::string::npos, log.find("source data size does not match texture size 8x8")) << log;
    EXPECT_EQ(0, counter.count("TexImage2D"));
    EXPECT_EQ(kept.get(), texture->getImageBuffer().get());

    // 64 pixels is the right amount here, so the refusal can only come from the region arguments.
    const std::string regionLog =
        loggedDuring([&] { texture->setData(pixels(64, Color::Blue), 0, 0, 0, 0, 2, 2, 8); });
    EXPECT_NE(std::string::npos, regionLog.find("override for specific region not currently supported"));
    // The counter runs on from the first call, so zero covers both refusals.
    EXPECT_EQ(0, counter.count("TexImage2D"));

    drawStorage(*texture, 8, 8);
    EXPECT_TRUE(sameColor(Color::Green, texel(0, 0)));
    EXPECT_TRUE(sameColor(Color::Green, texel(7, 7)));
}

TEST_F(ProgrammaticTexture2DTest, ReloadAfterInvalidateUploadsTheKeptPixelsAgain)
{
    SharedPtr<Texture> texture = createProgrammaticTexture2D("pattern", 2, 2, TIMC_R8G8B8A8);
    SharedPtr<std::vector<Color>> data = texture->create_empty_buffer();
    (*data)[0] = Color::Red;
    (*data)[1] = Color::Green;
    (*data)[2] = Color::Blue;
    (*data)[3] = Color::White;
    texture->setData(data);
    // Taken now because invalidate resets the name without deleting the GL texture, which could
    // then no longer be reached.
    const unsigned lost = texture->getName();

    texture->invalidate();
    EXPECT_EQ(Texture::NO_TEXTURE, texture->getName());
    GraphicsGL::deleteTexture(lost); // what a lost context would have taken with it

    // Pixels given while there is no GL texture are kept for the reload, not uploaded to a made-up name.
    {
        GLCallCounter counter(GLCallCounter::Forward);
        (*data)[3] = Color::Yellow;
        // The last pixel turns from white to yellow while there is no GL name, so the yellow texel
        // after the reload shows that this call was kept.
        texture->setData(data);
        EXPECT_EQ(0, counter.count("TexImage2D"));
        EXPECT_EQ(0, counter.count("BindTexture"));
    }

    TextureLoadRecord record;
    texture->reload(CreateMemberCallbackPtr(record, &TextureLoadRecord::loaded), FileManager::PP_PlatformSpecific);
    EXPECT_EQ(1, record.calls);
    EXPECT_EQ("pattern", record.path);
    EXPECT_EQ(FileManager::RC_Success, record.result);
    // Fatal on failure, since drawing without a texture would make the pixel checks below
    // meaningless.
    ASSERT_NE(Texture::NO_TEXTURE, texture->getName());

    drawStorage(*texture, 2, 2);
    EXPECT_TRUE(sameColor(Color::Red, texel(0, 0)));
    EXPECT_TRUE(sameColor(Color::Green, texel(1, 0)));
    EXPECT_TRUE(sameColor(Color::Blue, texel(0, 1)));
    EXPECT_TRUE(sameColor(Color::Yellow, texel(1, 1)));

    // A texture that still has its GL name only answers.
    GLCallCounter counter(GLCallCounter::Forward);
    // The callback still runs, taking the count from 1 to 2, but nothing is uploaded.
    texture->reload(CreateMemberCallbackPtr(record, &TextureLoadRecord::loaded), FileManager::PP_PlatformSpecific);
    EXPECT_EQ(2, record.calls);
    EXPECT_EQ(0, counter.count("TexImage2D"));
}

TEST_F(ProgrammaticTexture2DTest, PremultipliedUploadsLeaveTheKeptPixelsAsGiven)
{
    SharedPtr<Texture> texture = createProgrammaticTexture2D("faded", 2, 2, TIMC_R8G8B8A8);
    TextureSettings settings(TextureSettings::TSF_PremultiplyAlpha | TextureSettings::DEFAULT_FLAGS);
    // Set before the data, so that the very first upload is already premultiplied.
    texture->setSettings(settings);
    const Color translucent(200, 100, 50, 128);
    texture->setData(pixels(4, translucent));
    EXPECT_EQ(std::vector<Color>(4, translucent), *texture->getImageBuffer());

    // Uploading the kept pixels again must not premultiply them twice.
    const unsigned lost = texture->getName();
    texture->invalidate();
    GraphicsGL::deleteTexture(lost);
    texture->reload(SharedPtr<Callback>(), FileManager::PP_PlatformSpecific);
    EXPECT_EQ(std::vector<Color>(4, translucent), *texture->getImageBuffer());

    // 200 * 128 / 255 is 100.4, kept as 100; 100 gives 50 and 50 gives 25. A second pass over
    // those results would have left 50, 25 and 12.
    drawStorage(*texture, 2, 2);
    // 128/255 of each channel, truncated; alpha itself is written unchanged.
    EXPECT_TRUE(sameColor(Color(100, 50, 25, 128), texel(1, 1)));
}

TEST_F(ProgrammaticTexture2DTest, DestructionDeletesTheGLTextureUnlessInvalidated)
{
    SharedPtr<Texture> texture = createProgrammaticTexture2D("short-lived", 4, 4, TIMC_R8G8B8A8);
    SharedPtr<Texture> forgotten = createProgrammaticTexture2D("forgotten", 4, 4, TIMC_R8G8B8A8);
    const unsigned lost = forgotten->getName();

    // Started after both textures exist, so it sees only what their end causes.
    GLCallCounter counter(GLCallCounter::Forward);
    texture.reset();
    EXPECT_EQ(1, counter.count("DeleteTextures"));
    forgotten->invalidate();
    forgotten.reset();
    // Still 1 in total: the invalidated texture has no name left to delete, so its destruction
    // adds no call.
    EXPECT_EQ(1, counter.count("DeleteTextures"));
    // The context was never really lost here, so the GL texture still exists and is deleted by its
    // saved name.
    GraphicsGL::deleteTexture(lost);
}
