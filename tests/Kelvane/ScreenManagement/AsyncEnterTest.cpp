// A screen that asks for it is entered on the game's real loading thread, with the shared GL context current
// there, while the main thread runs only the loading overlay; the first frame after the flag clears draws it.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/GraphicsGL.h>
#include <GLES/gl.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ImageFiles.h"
#include <Kelvane/KelvaneGame.h>
#include "ScreenTestKit.h"
#include "TempDir.h"
#include "TestGame.h"
#include "ThreadGate.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::Color;
using Kelvane::KelvaneGame;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::SpriteBatch;
using Kelvane::Vector2;
using namespace ScreenTestKit;

namespace
{
    const unsigned int kBackground = 200;
    const unsigned int kAsyncScreen = 201;
    const unsigned int kOverlay = 208;
    // Differs from the blue, green and black used elsewhere, so a pixel of this colour must come
    // from the loaded texture.
    const Color kTextureColour(200, 40, 90, 255);

    /// Holds the loading thread inside enter until the test lets it go.
    using Gate = PondleTest::ThreadGate;

    // Screens are created through a plain function that receives just a name, so they reach the
    // fixture's game and gate through these pointers. They are set in SetUp and cleared in
    // TearDown.
    PondleTest::TestGame* gGame = nullptr;
    Gate* gGate = nullptr;

    /// A recording screen that fills a rectangle with a flat colour on layer 0.
    class ColourScreen : public RecordingScreen
    {
    public:
        ColourScreen(unsigned int name, Color colour, Vector2 centre, Vector2 size)
            : RecordingScreen(name), mColour(colour), mCentre(centre), mSize(size)
        {
        }
        void draw(int layer) override
        {
            RecordingScreen::draw(layer);
            mBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            mBatch.setDefaultProjectionMatrix();
            mBatch.drawQuadColored(mCentre, 0.0f, mSize, mColour);
            // Flushed at once, so the screen's pixels are in the frame before the next screen
            // draws over them.
            mBatch.flush();
        }

    private:
        SpriteBatch mBatch;
        Color mColour;
        Vector2 mCentre;
        Vector2 mSize;
    };

    /// The gameplay screen's pattern: it loads on the loading thread, where it takes its texture.
    class AsyncTextureScreen : public RecordingScreen
    {
    public:
        explicit AsyncTextureScreen(unsigned int name) : RecordingScreen(name) {}

        bool shouldLoadAsync() override { return true; }
        // The overlay is set up before the thread starts, so it is ready for the frames that run
        // during the load. The expected journal shows this order: 201.beginAsync, then L:208 and
        // 208.enter.
        void beginAsyncEnter(PropertyList& properties) override
        {
            log("beginAsync");
            ScreenManager::initLoadingOverlay(kOverlay);
            gGame->launchLoadingThreadForGameScreen(this, properties);
        }
        void loadPropertyList(const PropertyList& properties) override
        {
            RecordingScreen::loadPropertyList(properties);
            // Kept for enter, which runs after this and needs the path to fetch the texture.
            mPath = properties["texture"].asString();
        }
        void enter() override
        {
            // Recorded before the gate blocks, so the event is already in the journal when the
            // test sees that the thread has arrived.
            RecordingScreen::enter();
            mEnterThread = std::this_thread::get_id();
            if (gGate)
            {
                // The thread stays here until the test opens the gate; a wait that ends without
                // that fails the test.
                EXPECT_TRUE(gGate->waitOpen());
            }
            mTexture = Kelvane::TextureManager::getManager()->getTexture(mPath);
            // Remembered so the test can compare it with the name seen on the main thread, showing
            // that the texture was made here and not again later.
            mNameOnLoadingThread = mTexture->getName();
        }
        void draw(int layer) override
        {
            RecordingScreen::draw(layer);
            // Until enter has run there is no texture to draw.
            if (!mTexture)
                return;
            mBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            mBatch.setDefaultProjectionMatrix();
            // Covers 100 by 100 around the middle of the frame, leaving the pixel at 20, 20 to the
            // background.
            mBatch.drawQuad(mTexture, Vector2(160.0f, 240.0f), 0.0f, Vector2(100.0f, 100.0f), Color::White);
            mBatch.flush();
        }

        std::string mPath;
        std::thread::id mEnterThread;
        Kelvane::SharedPtr<Kelvane::Texture> mTexture;
        unsigned int mNameOnLoadingThread = Kelvane::Texture::NO_TEXTURE;

    private:
        SpriteBatch mBatch;
    };

    /// The journal text without the events of the async screen's loadPropertyList and enter.
    std::string withoutLoadingThreadEvents(const std::string& text)
    {
        std::string kept;
        std::size_t start = 0;
        // Splits the text at single spaces. For example, "| L:201 201.enter 200.stacked" becomes
        // "| L:201 200.stacked".
        while (start <= text.size())
        {
            std::size_t end = text.find(' ', start);
            // The last event has no space after it. Its end is set to the text size, so start then
            // becomes size + 1 and the loop stops.
            if (end == std::string::npos)
                end = text.size();
            const std::string event = text.substr(start, end - start);
            if (event != "201.props(texture)" && event != "201.enter")
                kept += (kept.empty() ? "" : " ") + event;
            start = end + 1;
        }
        return kept;
    }

    // Creates the screen for a name with new; the screen manager deletes it later, which the
    // journal shows as events such as 208.deleted.
    Kelvane::GameScreen* makeScreen(unsigned int name)
    {
        switch (name)
        {
        case kBackground:
            return new ColourScreen(name, Color::Blue, Vector2(160.0f, 240.0f), Vector2(320.0f, 480.0f));
        case kAsyncScreen:
            return new AsyncTextureScreen(name);
        case kOverlay:
            return new ColourScreen(name, Color::Green, Vector2(20.0f, 20.0f), Vector2(40.0f, 40.0f));
        default:
            // Other names, such as 202, need no picture and just write to the journal.
            return new RecordingScreen(name);
        }
    }

    RangeLoader gLoader{"L", 200, 299, &makeScreen};

    class AsyncEnterTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            // As the game sets it up at start: straight alpha blending for every batch flush.
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Screen manager state is static, so it is reset here and again in TearDown to keep
            // the tests independent.
            resetScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            ScreenManager::addScreenLoader(gLoader.callback(), 50);
            // Gives the loading thread a context tied to the fixture's, so a texture made there
            // can be drawn here.
            mGame.mLoadingGLContext = &context();
            gGame = &mGame;
            gGate = &mGate;
            // All 4 x 4 = 16 pixels have the same colour, so the check does not depend on which
            // texel is sampled.
            mTexturePath = mDir.write("loaded.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, kTextureColour)));
        }

        void TearDown() override
        {
            // A failed ASSERT can end a test with the loading thread still held in enter. The gate
            // must open before the wait, or the wait would run into its deadline, and the thread
            // must finish before the reset below removes the screen it is using.
            mGate.open();
            waitForLoadingThread();
            resetScreenManager();
            // Done while the GL context still exists, before the base class tears it down.
            Kelvane::TextureManager::getManager()->clearTexture(mTexturePath);
            gGame = nullptr;
            gGate = nullptr;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        /// The platform shell's frame: only the loading overlay while the loading thread runs; otherwise (after
        /// asking once for the overlay's release when a load has ended) the game's update and draw.
        void shellFrame()
        {
            // Marks the start of a frame, so the expected journals can be read frame by frame.
            journal().add("|");
            // Whatever no screen draws on stays black, which lets a test prove that the stack was
            // not drawn.
            clear(Color::Black);
            if (KelvaneGame::mLoadingThreadIsRunning)
            {
                mSawLoad = true;
                ScreenManager::loadingOverlayUpdate(1.0f / 60.0f);
                ScreenManager::loadingOverlayDraw();
                // Skips the game's update and draw, so the main thread leaves the screen stack and
                // its queue alone during a load.
                return;
            }
            if (mSawLoad)
            {
                mSawLoad = false;
                // Asked for before the update, so the overlay exits and is deleted within this
                // same frame, ahead of the screens' own updates.
                ScreenManager::requestDestroyLoadingOverlay();
            }
            mGame.update(1.0f / 60.0f);
            mGame.draw();
        }

        bool waitForLoadingThread()
        {
            // The limit turns a stuck loading thread into a false result instead of a hanging test
            // run.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (KelvaneGame::mLoadingThreadIsRunning)
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        }

        PropertyList textureProperties() const
        {
            PropertyList properties;
            // The key must match the one that AsyncTextureScreen reads in loadPropertyList.
            properties.setValueForKey("texture", Kelvane::Property(mTexturePath));
            return properties;
        }

        PondleTest::TempDir mDir;
        PondleTest::TestGame mGame;
        Gate mGate;
        std::string mTexturePath;
        bool mSawLoad = false;
    };

    TEST_F(AsyncEnterTest, TheScreenLoadsOnTheLoadingThreadWhileOnlyTheOverlayRuns)
    {
        ScreenManager::pushScreen(kBackground);
        shellFrame();
        EXPECT_EQ(pixelAt(160, 240), Color::Blue);

        ScreenManager::pushScreen(kAsyncScreen, textureProperties());
        ScreenManager::pushScreen(202); // waits for the loading thread
        ScreenManager::commitScreenChanges();
        // Drops the events of the background screen's push, so the expected text begins with the
        // next frame.
        journal().clear();
        shellFrame();
        EXPECT_TRUE(KelvaneGame::mLoadingThreadIsRunning);
        ASSERT_EQ(ScreenManager::peekTop()->mName, kAsyncScreen) << "stacked without being entered on this thread";
        // The push of 202 is still queued behind the load.
        EXPECT_EQ(ScreenManager::mPrepList.size(), 1u);
        // From here the thread is held in enter until the gate opens, so the three frames below
        // are certain to run during the load.
        ASSERT_TRUE(mGate.waitArrived()) << "the loading thread reached the screen's enter";

        for (int i = 0; i < 3; ++i)
        {
            shellFrame();
            EXPECT_EQ(pixelAt(20, 20), Color::Green) << "the overlay is drawn";
            EXPECT_EQ(pixelAt(160, 240), Color::Black) << "nothing of the stack is drawn while loading";
        }
        // Taking the text also empties the journal, so the later text holds just what follows.
        const std::string whileLoading = journal().take();

        mGate.open();
        ASSERT_TRUE(waitForLoadingThread());
        shellFrame();
        const std::string afterLoading = journal().take();

        auto* screen = static_cast<AsyncTextureScreen*>(ScreenManager::getScreenWithName(kAsyncScreen));
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen->mEnterThread, std::this_thread::get_id());
        EXPECT_NE(screen->mNameOnLoadingThread, Kelvane::Texture::NO_TEXTURE) << "uploaded on the loading thread";
        EXPECT_EQ(screen->mTexture->getName(), screen->mNameOnLoadingThread);
        EXPECT_EQ(pixelAt(160, 240), kTextureColour) << "drawn on the main thread with the texture made there";
        EXPECT_EQ(pixelAt(20, 20), Color::Blue) << "the overlay is gone";

        // The loading thread's own events land wherever it ran; pin their order, then the main thread's.
        const std::size_t props = whileLoading.find("201.props(texture)");
        ASSERT_NE(props, std::string::npos) << whileLoading;
        EXPECT_GT(whileLoading.find("201.enter"), props);
        // Four frames: the first handles the push and draws nothing, and the other three hold the
        // overlay's update and draw alone.
        EXPECT_EQ(withoutLoadingThreadEvents(whileLoading),
                  "| L:201 201.beginAsync L:208 208.enter 200.stacked | 208.update* 208.draw0 | 208.update* 208.draw0 "
                  "| 208.update* 208.draw0");

        // One frame does everything that waited: 202 is pushed, the screens are recreated and the
        // overlay goes. Updates then run from the top screen down (202, 201, 200) and draws from
        // the bottom up (200, 201, 202).
        EXPECT_EQ(afterLoading,
                  "| L:202 202.props() 202.enter 201.stacked 200.recreate 201.recreate 202.recreate 208.exit 208.deleted "
                  "202.update* 201.update 200.update 200.draw0 201.draw0 202.draw0");
    }

    TEST_F(AsyncEnterTest, APopQueuedAfterAnAsyncPushRunsOnlyOnceTheThreadHasFinished)
    {
        ScreenManager::pushScreen(kBackground);
        shellFrame();
        ScreenManager::pushScreen(kAsyncScreen, textureProperties());
        ScreenManager::popScreen(true);
        ScreenManager::commitScreenChanges();
        shellFrame();
        shellFrame();
        // The background and the async screen; the pop would leave one.
        EXPECT_EQ(ScreenManager::mScreenStack.size(), 2u) << "the pop waits for the loading thread";
        EXPECT_EQ(ScreenManager::mPrepList.size(), 1u);
        mGate.open();
        ASSERT_TRUE(waitForLoadingThread());
        journal().clear();
        shellFrame(); // runs the pop and releases the overlay that this frame asks to go
        // The pop comes first: 201 exits and is deleted and 200 becomes the top. The overlay is
        // removed next, and 200 is updated and drawn in the same frame.
        EXPECT_EQ(journal().take(),
                  "| 201.exit 201.deleted 200.top 200.recreate 208.exit 208.deleted 200.update* 200.draw0");
        EXPECT_EQ(ScreenManager::mScreenStack.size(), 1u);
        EXPECT_EQ(ScreenManager::mFlushMethod, ScreenManager::SCM_Hold);
    }
}
