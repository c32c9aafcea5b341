/*
 * Checks how pixel density, device type and GL's texture limit become an ordered list of file-name
 * tags, and how such tags are cut from and added to names. One fixture fakes the limit through a
 * GL call counter; the other uses a real GL context and follows the tags into a file read.
 * Platform manager and graphics state outlive a test, so both fixtures go back to a standard phone
 * before and after it. The limit has to reach the platform manager before tags are requested,
 * because the tags depend on the value it holds then.
 */
#include <Kelvane/Utilities/PlatformManager.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/IO/FileManager.h>
#include "LogCapture.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

using Kelvane::GraphicsGL;
using Kelvane::PlatformManager;
using PondleTest::GLCallCounter;
using PondleTest::loggedDuring;

namespace
{
    const int STANDARD = PlatformManager::PIXEL_DENSITY_STANDARD;
    const int HIGH = PlatformManager::PIXEL_DENSITY_HIGH;
    const int PHONE = PlatformManager::DEVICE_TYPE_PHONE;
    const int TABLET = PlatformManager::DEVICE_TYPE_TABLET;

    PlatformManager& platform() { return *PlatformManager::getInstancePtr(); }

    void restoreDefaults()
    {
        platform().setDeviceClasses(STANDARD, PHONE, 1, 64);
        // Has to come after setDeviceClasses, which fills the flags from the four classes; cleared
        // earlier, they would end up as 0x800 | 0x2000 | 1 | 64.
        platform().mPlatformFlags = 0;
        // Also takes mDeviceMaxTextureSize back to 0, so a limit faked in one test does not gate
        // the tags of the next.
        GraphicsGL::forgetDeviceMaxTexSize();
    }

    using Tags = std::vector<std::string>;
}

class PlatformManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { restoreDefaults(); }
    void TearDown() override { restoreDefaults(); }
};

TEST_F(PlatformManagerTest, DefaultsDescribeAStandardPhone)
{
    EXPECT_EQ(platform().mIgnoredExtensions, std::set<std::string>{".wav"});
    EXPECT_EQ(platform().mPixelDensity, 0x800);
    EXPECT_EQ(platform().mDeviceType, 0x2000);
    EXPECT_EQ(platform().mProcessorClass, 1);
    EXPECT_EQ(platform().mGraphicsClass, 64);
    // Six characters, the length of "-TabHD".
    EXPECT_EQ(platform().mLongestTagLength, 6);
    EXPECT_EQ(PlatformManager::PlatformStrings[PlatformManager::PS_TabHD], "-TabHD");

    platform().setDeviceClasses(HIGH, TABLET, 8, 256);
    EXPECT_EQ(platform().mPlatformFlags, 0x1000 | 0x4000 | 8 | 256);
    // Writing the field leaves the flags stale until updatePlatformFlags runs. The update rebuilds
    // them instead of adding to them: the old 256 is gone and 1024 stands in its place.
    platform().mGraphicsClass = 1024;
    platform().updatePlatformFlags();
    EXPECT_EQ(platform().mPlatformFlags, 0x1000 | 0x4000 | 8 | 1024);
}

TEST_F(PlatformManagerTest, TagsFollowTheDeviceAndTheGLTextureLimit)
{
    struct Case
    {
        int density, type, maxTextureSide;
        Tags tags;
        const char* blocked; // a log line that must appear, or null
    };
    // "-TabHD" takes a high-density tablet and a side of 4096; "-HD" takes a tablet or high
    // density and a side of 2048. So a standard tablet at 2048 gets "-HD" but logs nothing about
    // "-TabHD", which it did not qualify for anyway. The empty tag, the plain name, closes each
    // list.
    const Case cases[] = {
        {HIGH, TABLET, 4096, {"-TabHD", "-Tab", "-HD", ""}, nullptr},
        {HIGH, TABLET, 2048, {"-Tab", "-HD", ""},
         "[PLATFORM_MANAGER] DEBUG:Blocked TabHD Prioritized Tag, given DeviceMaxTextureSize( 2048 ) and "
         "PlatformExpectedPixDensity( 4096 )\n"},
        {HIGH, TABLET, 1024, {"-Tab", ""},
         "[PLATFORM_MANAGER] DEBUG:Blocked StdHD Prioritized Tag, given DeviceMaxTextureSize( 1024 ) and "
         "PlatformExpectedPixDensity( 2048 )\n"},
        {STANDARD, TABLET, 2048, {"-Tab", "-HD", ""}, nullptr},
        {HIGH, PHONE, 2048, {"-HD", ""}, nullptr},
        {HIGH, PHONE, 1024, {""}, "Blocked StdHD Prioritized Tag"},
        {STANDARD, PHONE, 16384, {""}, nullptr},
    };
    for (const Case& c : cases)
    {
        GLCallCounter counter;
        counter.setInteger(GL_MAX_TEXTURE_SIZE, c.maxTextureSide);
        // Without this the second case would still work with the first one's 4096, since a nonzero
        // limit is kept once it has been read.
        GraphicsGL::forgetDeviceMaxTexSize();
        EXPECT_EQ(platform().mDeviceMaxTextureSize, 0);
        GraphicsGL::getDeviceMaxTexSize(); // graphics reports GL's limit to the platform manager
        platform().setDeviceClasses(c.density, c.type, 1, 64);
        Tags tags;
        const std::string log = loggedDuring([&] { tags = platform().getPrioritizedPlatformTags(); });
        EXPECT_EQ(tags, c.tags) << c.density << " " << c.type << " " << c.maxTextureSide;
        if (c.blocked)
            EXPECT_NE(log.find(c.blocked), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Blocked"), std::string::npos) << log;
    }
}

TEST_F(PlatformManagerTest, LargestTextureSideIsAskedOnceWhileKnown)
{
    GLCallCounter counter;
    counter.setInteger(GL_MAX_TEXTURE_SIZE, 0);
    EXPECT_EQ(GraphicsGL::getDeviceMaxTexSize(), 0);
    counter.setInteger(GL_MAX_TEXTURE_SIZE, 4096);
    EXPECT_EQ(GraphicsGL::getDeviceMaxTexSize(), 4096); // 0 is not kept: asked again
    EXPECT_EQ(GraphicsGL::getDeviceMaxTexSize(), 4096);
    EXPECT_EQ(platform().mDeviceMaxTextureSize, 4096);
    platform().setDeviceClasses(HIGH, TABLET, 1, 64);
    platform().getPrioritizedPlatformTags();
    // The two GL queries are the one that gave 0 and the first that gave 4096; the later size
    // calls and the tag list use the kept value.
    EXPECT_EQ(counter.count("GetIntegerv"), 2);
}

TEST_F(PlatformManagerTest, StripsAndAppendsTags)
{
    // The tag has to stand directly before the dot, so a name without a dot keeps its "-HD".
    // "-TabHD" must go as a whole: cutting just "-Tab" would turn "/a/b-TabHD.png" into
    // "/a/bHD.png".
    const char* const stripped[][2] = {
        {"/a/b-HD.png", "/a/b.png"},
        {"/a/b-Tab.png", "/a/b.png"},
        {"/a/b-TabHD.png", "/a/b.png"},
        {"x-TabHD.imagelist", "x.imagelist"},
        {"a-HD.png", "a.png"},
        {"noextension-HD", "noextension-HD"},
        {"/a/b.png", "/a/b.png"},
        // A tag further left than the window before the dot stays.
        {"/a-HD/longername.png", "/a-HD/longername.png"},
    };
    for (const auto& c : stripped)
        EXPECT_EQ(platform().stripPlatformSpecificFilename(c[0]), c[1]) << c[0];

    EXPECT_EQ(platform().appendSpecificPlatformTagToFilename("/a/b.png", PlatformManager::PS_HD), "/a/b-HD.png");
    EXPECT_EQ(platform().appendSpecificPlatformTagToFilename("/a/b.png", PlatformManager::PS_TabHD), "/a/b-TabHD.png");
    EXPECT_EQ(platform().appendSpecificPlatformTagToFilename("/a/b.png", PlatformManager::PS_Standard), "/a/b.png");

    EXPECT_TRUE(platform().extensionShouldBeIgnored("/Sounds/hit.wav"));
    // The match is case-sensitive: the ignored set holds ".wav", not ".WAV".
    EXPECT_FALSE(platform().extensionShouldBeIgnored("/Sounds/hit.WAV"));
    EXPECT_FALSE(platform().extensionShouldBeIgnored("/Sounds/hit.ogg"));
}

class PlatformManagerGLTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        PondleTest::GLTestFixture::SetUp();
        restoreDefaults();
    }
    void TearDown() override
    {
        restoreDefaults();
        // Passes the restored tags on to the file manager, which would otherwise go on trying the
        // tablet names in later tests.
        platform().updateFileManagerTags();
        PondleTest::GLTestFixture::TearDown();
    }
};

TEST_F(PlatformManagerGLTest, RealGLLimitGatesTheTagsTheFileManagerTries)
{
    GLint realMax = 0;
    Kelvane::gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &realMax);
    EXPECT_EQ(GraphicsGL::getDeviceMaxTexSize(), realMax);
    // An ASSERT, because with a smaller limit "-TabHD" is blocked and the tag list expected below
    // could not come out.
    ASSERT_GE(realMax, 4096) << "llvmpipe allows large textures";

    // What the shell does once it knows the device.
    platform().setDeviceClasses(HIGH, TABLET, 4, 128);
    GraphicsGL::getDeviceMaxTexSize();
    platform().updateFileManagerTags();
    Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
    EXPECT_EQ(files->getPlatformTags(), (Tags{"-TabHD", "-Tab", "-HD", ""}));

    // The tablet variant is read in place of the plain name.
    PondleTest::TempDir dir;
    dir.write("art.png", "plain");
    // With no "art-TabHD.png" present, the first tag finds nothing and "-Tab" is next, ahead of
    // the plain name.
    dir.write("art-Tab.png", "tablet");
    struct Reader
    {
        std::string read;
        void onRead(void* p)
        {
            auto* params = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(p);
            read.assign(params->buffer ? params->buffer : "", params->length);
            // The callback owns the buffer and has to free it with delete[].
            delete[] params->buffer;
        }
    } reader;
    files->readFile(dir.file("art.png"), Kelvane::CreateMemberCallbackPtr(reader, &Reader::onRead),
                    Kelvane::PropertyList(), Kelvane::FileManager::PP_PlatformSpecific);
    // Checked right after the call, so the callback must have run before readFile returned.
    EXPECT_EQ(reader.read, "tablet");

    restoreDefaults();
    platform().updateFileManagerTags();
    EXPECT_EQ(files->getPlatformTags(), Tags{""});
}
