/*
 * Checks how a flag word becomes texture settings, how a texture without pixels answers requests,
 * and how a subtexture borrows the GL name of its page. The plain tests set name and size by hand
 * through a subclass, so the expected values are known in advance. The last test uses the GL
 * fixture and a real image file, because there the texture manager has to load the page itself.
 * Callback results land in small local recorders that are read right after the call.
 */
#include <Kelvane/Graphics/Textures/Texture.h>

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include "GLTestFixture.h"
#include <Kelvane/Graphics/Textures/Subtexture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>
#include "ImageFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using namespace Kelvane;

namespace
{
    // A texture whose GL name and size a test can set, standing in for a loaded atlas page.
    class PageTexture : public Texture
    {
    public:
        explicit PageTexture(const std::string& name) : Texture(name, TT_Programmatic) {}
        // Writes the inherited fields directly, so the name is just a number the test picked and
        // no texture was generated for it.
        void pretendLoaded(unsigned name, unsigned width, unsigned height)
        {
            name_ = name;
            width_ = width;
            height_ = height;
        }
    };

    struct DataCallbackRecord
    {
        int calls = 0;
        Texture* texture = nullptr;
        bool emptyPixels = false;
        // The argument arrives as an untyped pointer, so the cast holds only while getData passes
        // TextureDataCallbackParameters. Pixels are reduced to a null check here.
        void onData(void* params)
        {
            auto* data = static_cast<TextureDataCallbackParameters*>(params);
            ++calls;
            texture = data->texture;
            emptyPixels = data->pixels.get() == nullptr;
        }
    };

    // The UVs fit the 256 by 128 page used below: (0.375 - 0.25) * 256 = 32 wide and 0.125 * 128 =
    // 16 high, the same as width and height.
    TextureData placement()
    {
        TextureData data;
        data.width = 32;
        data.height = 16;
        data.maxUV = Vector2(0.375f, 0.125f);
        data.minUV = Vector2(0.25f, 0.0f);
        data.offset = Vector2(3.0f, -2.0f);
        data.flags = Texture::TF_Offset;
        return data;
    }
}

TEST(TextureSettings, FlagWordChoosesFiltersWrapAndProcessing)
{
    const TextureSettings none(0);
    EXPECT_EQ(none.minFilter, 0x2600u);
    EXPECT_EQ(none.magFilter, 0x2600u);
    EXPECT_EQ(none.wrapU, 0x2901u);
    EXPECT_EQ(none.wrapV, 0x2901u);
    EXPECT_FALSE(none.premultiplyAlpha || none.greyscale || none.colorMultiply);

    // The value 6 sets bits 2 and 4, which together change both filters and both wrap modes
    // compared with 0. A new Texture starts with this same minFilter, as the next test checks.
    const TextureSettings engine(6);
    EXPECT_EQ(engine.minFilter, 0x2601u);
    EXPECT_EQ(engine.magFilter, 0x2601u);
    EXPECT_EQ(engine.wrapU, 0x812Fu);
    EXPECT_EQ(engine.wrapV, 0x812Fu);
    for (const TextureSettings* s : {&none, &engine})
    {
        EXPECT_EQ(s->redMultiplier, 1.0f);
        EXPECT_EQ(s->greenMultiplier, 1.0f);
        EXPECT_EQ(s->blueMultiplier, 1.0f);
        EXPECT_EQ(s->alphaMultiplier, 1.0f);
        EXPECT_EQ(s->overallFactor, 1.0f);
        EXPECT_EQ(s->clipColor, Color(0, 0, 0, 255));
        EXPECT_EQ(s->colorspace, TIMC_R8G8B8A8);
        EXPECT_FALSE(s->reloadPending || s->parametersPending || s->stayInMemory);
        EXPECT_TRUE(s->uncompressedExtension.empty());
    }

    const TextureSettings processing(1 | 8 | 16);
    EXPECT_TRUE(processing.premultiplyAlpha);
    EXPECT_TRUE(processing.greyscale);
    EXPECT_TRUE(processing.colorMultiply);

    // The threshold is a static shared by the whole program, so it is saved, lowered to let the
    // debug line through, and put back before the comparison.
    const int previous = Logger::mMinimalSeverityToLog;
    Logger::mMinimalSeverityToLog = 0;
    testing::internal::CaptureStderr();
    engine.debugLog();
    const std::string line = testing::internal::GetCapturedStderr();
    Logger::mMinimalSeverityToLog = previous;
    // Filters and wraps are printed in decimal: 9729 is 0x2601 and 33071 is 0x812F from the checks
    // above.
    EXPECT_EQ(line, "[Kelvane] DEBUG:pA[0] grey[0] alphaClip[0.000000] outline[0 0 0] greyTolerance[0] minF[9729] "
                    "magF[9729] wrapU[33071] wrapV[33071] colorspace[0] stayInMem[0]");
}

TEST(Texture, StartsWithoutGLTextureAndAnswersDataRequests)
{
    PageTexture texture("t.png");
    EXPECT_EQ(texture.getName(), Texture::NO_TEXTURE);
    EXPECT_EQ(texture.getWidth(), 0u);
    EXPECT_EQ(texture.getMaxUV(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture.getSettings().minFilter, 0x2601u);
    EXPECT_TRUE(texture.create_empty_buffer()->empty());

    texture.getData(SharedPtr<Callback>()); // nothing to call
    DataCallbackRecord recorder;
    // The callback works on recorder itself, not on a copy, so recorder has to live until the
    // request has been answered.
    texture.getData(CreateMemberCallbackPtr(recorder, &DataCallbackRecord::onData));
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.texture, &texture);
    EXPECT_TRUE(recorder.emptyPixels);

    texture.pretendLoaded(5, 2, 3);
    const SharedPtr<std::vector<Color>> buffer = texture.create_empty_buffer();
    // One opaque black entry per pixel: 2 * 3 = 6.
    EXPECT_EQ(*buffer, std::vector<Color>(6, Color(0, 0, 0, 255)));
    EXPECT_TRUE(texture.getImageBuffer().get() == nullptr);
    texture.invalidate();
    EXPECT_EQ(texture.getName(), Texture::NO_TEXTURE);
}

TEST(Subtexture, TakesItsPlacementAndThePagesGLName)
{
    SharedPtr<PageTexture> page(new PageTexture("/atlas/page.png"));
    SharedPtr<Subtexture> unloaded = createSubtexture("icon", page, placement());
    // The page has no GL name yet, so the subtexture has none to take. It still holds a reference
    // to the page, which counts further down.
    EXPECT_EQ(unloaded->getName(), Texture::NO_TEXTURE);

    page->pretendLoaded(42, 256, 128);
    SharedPtr<Subtexture> sub = createSubtexture("icon", page, placement());
    EXPECT_EQ(sub->getType(), TT_Subtexture);
    EXPECT_EQ(sub->getFileName(), "icon");
    EXPECT_EQ(sub->getName(), 42u);
    EXPECT_EQ(sub->getWidth(), 32u);
    EXPECT_EQ(sub->getHeight(), 16u);
    EXPECT_EQ(sub->getRealSize(), Vector2(32.0f, 16.0f));
    EXPECT_EQ(sub->getMinUV(), Vector2(0.25f, 0.0f));
    EXPECT_EQ(sub->getMaxUV(), Vector2(0.375f, 0.125f));
    EXPECT_EQ(sub->getOffset(), Vector2(3.0f, -2.0f));
    EXPECT_EQ(sub->getFlags(), static_cast<unsigned>(Texture::TF_Offset));
    EXPECT_EQ(sub->getParentFileName(), "/atlas/page.png");
    // The three owners are the local page pointer, unloaded and sub.
    EXPECT_EQ(page.getStrongCount(), 3);

    // Detaching gives up the reference to the page, so the count falls from 3 to 2, and the GL
    // name goes with it. The file name of the page stays, and that is what a later reload can work
    // from.
    sub->detach();
    EXPECT_EQ(sub->getName(), Texture::NO_TEXTURE);
    EXPECT_TRUE(sub->getParent().get() == nullptr);
    EXPECT_EQ(sub->getParentFileName(), "/atlas/page.png");
    EXPECT_EQ(page.getStrongCount(), 2);
}

TEST(SubtextureDeathTest, UnsupportedOperationsStopTheProgram)
{
    SharedPtr<PageTexture> page(new PageTexture("page.png"));
    SharedPtr<Subtexture> sub = createSubtexture("icon", page, placement());
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { sub->setData(SharedPtr<std::vector<Color>>()); }),
                HasSubstr("Subtexture::setData is not supported"));
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { sub->writeToFile("/tmp/x.png"); }),
                HasSubstr("Subtexture::writeToFile is not supported"));
    // EXPECT_DEATH runs the statement in a child process and matches its error output, so the test
    // program itself carries on.
    EXPECT_DEATH(createSubtexture("orphan", SharedPtr<Texture>(), placement()), "a subtexture needs its page");
}

class SubtextureGLTest : public PondleTest::GLTestFixture
{
};

TEST_F(SubtextureGLTest, ReloadParentAttachesToThePageTheManagerLoads)
{
    PondleTest::TempDir dir;
    const std::string pagePath = dir.write("page.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, Color::Red)));
    // This page is never loaded. It only supplies the path that the subtexture still knows after
    // detach, so the parent found later must come from the manager.
    SharedPtr<PageTexture> stale(new PageTexture(pagePath));
    SharedPtr<Subtexture> sub = createSubtexture("icon", stale, placement());
    sub->detach();

    struct Loaded
    {
        int result = 0;
        void onLoaded(void* p) { result = static_cast<TextureLoadedCallbackParameters*>(p)->result; }
    } loaded;
    sub->reloadParent(CreateMemberCallbackPtr(loaded, &Loaded::onLoaded));
    // The result is read straight after the call, so the test relies on the load finishing and the
    // callback running before reloadParent returns.
    EXPECT_EQ(loaded.result, FileManager::RC_Success);
    ASSERT_TRUE(sub->getParent().get() != nullptr);
    EXPECT_EQ(sub->getParent()->getFileName(), pagePath);
    EXPECT_NE(sub->getName(), Texture::NO_TEXTURE);
    EXPECT_EQ(sub->getName(), sub->getParent()->getName());
    // The manager is reached through a static getter and outlasts this test, so the page is
    // cleared by its path.
    TextureManager::getManager()->clearTexture(pagePath);
}
