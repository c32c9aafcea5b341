// The boot of the shell on the generated content: it reaches the first screen through the loading screen and
// draws it, and leaves the coordinates, folders, file handlers, text and device constants it promises.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/IO/FileManager.h>

#include "MemoryFileHandler.h"
#include "ShellFixture.h"
#include "ZipBuilder.h"
#include <VANTlib/ZVONetworkReachability.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// Notes the handler that found a file, and the name it found it under.
    struct HandlerReceiver
    {
        // Stays "none" when no handler has the file, so a failed comparison in a test shows a miss
        // rather than an empty name.
        std::string handler = "none";
        std::string name;
        void found(void* parameters)
        {
            auto* result = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(parameters);
            // A miss returns before anything is written, so the receiver keeps its defaults.
            if (!result->exists)
                return;
            handler = result->handlerName;
            name = result->fullPath;
        }
    };

    class ShellBootTest : public ShellFixture
    {
    protected:
        /// Who answers an existence check of `path` under `policy`.
        static HandlerReceiver lookUp(const std::string& path, Kelvane::FileManager::PlatformPolicy policy)
        {
            // The receiver is a local that the callback points to, and it is returned right after
            // the call. The answer therefore has to arrive before fileExists returns; a later one
            // would be lost and would write to a dead object.
            HandlerReceiver receiver;
            Kelvane::FileManager::getInstancePtr()->fileExists(
                path, Kelvane::CreateMemberCallbackPtr(receiver, &HandlerReceiver::found), Kelvane::PropertyList(),
                policy);
            return receiver;
        }

        /// The name of the file handler that answers an existence check of `path`.
        static std::string handlerFor(const std::string& path)
        {
            return lookUp(path, Kelvane::FileManager::PP_ExactName).handler;
        }

        /// Whether some pixel in the rows from `top` to `bottom` is bright (the caption's letters).
        bool brightPixelBetween(int top, int bottom)
        {
            // The frame is read once for the whole scan, row by row, with `bottom` exclusive: (0,
            // 100) covers rows 0 to 99, which are indices 0 to 100 * WIDTH - 1.
            const std::vector<Kelvane::Color> pixels = readPixels();
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < WIDTH; ++x)
                {
                    const Kelvane::Color& pixel = pixels[static_cast<size_t>(y) * WIDTH + x];
                    // All three channels must pass 200, so a strong blue such as (80, 160, 255)
                    // does not count while near-white does.
                    if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200)
                        return true;
                }
            return false;
        }
    };
}

using PondleTest::ShellBootTest;

TEST_F(ShellBootTest, AFirstStartGoesThroughTheLoadingScreenToTheAgeGateAndDrawsIt)
{
    boot();
    // Checked before any refresh, so the single screen on the stack is the boot's own work and not
    // that of the frame loop.
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 1u) << "the boot pushed and drew the loading screen at once";
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_LOADING));
    EXPECT_TRUE(mController->isAnimating());

    ZVO::ZVOReachability& reachability = ZVO::ZVOReachability::sharedReachability();
    EXPECT_EQ(reachability.hostName(), "127.0.0.1") << "the probe host, this machine unless set";
    EXPECT_TRUE(reachability.networkStatusNotificationsEnabled());
    EXPECT_EQ(reachability.reachabilityQueries().count("127.0.0.1"), 1u);
    EXPECT_TRUE(VANT::ZVONetworkReachability::isNetworkReachable(0)) << "the downloads read the monitor";

    // An ASSERT, because the stack size and the pixels checked next mean nothing unless the age
    // gate has come to the top.
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 2u) << "the age gate over the loading screen";
    EXPECT_TRUE(brightPixelBetween(0, 100)) << "the age gate's bright backdrop covers the blue loading layout";

    EXPECT_EQ(Kelvane::ScreenCoord::sScreenSize, Kelvane::Vector2(320.0f, 480.0f));
    EXPECT_EQ(Kelvane::ScreenCoord::sDesignRes, Kelvane::Vector2(320.0f, 480.0f));
    EXPECT_EQ(Kelvane::ScreenCoord::sResConvert, Kelvane::Vector2(1.0f, 1.0f));
    EXPECT_EQ(Kelvane::ScreenCoord::sRealScreenSize, Kelvane::Vector2(147.8f, 197.1f));
    EXPECT_EQ(ScreenManager::mLayerCount, 2);
    EXPECT_EQ(ScreenManager::mLoaderFunctions.count(50u), 1u);
    EXPECT_EQ(Kelvane::Logger::mMinimalSeverityToLog, Kelvane::Logger::FATAL);
    EXPECT_FLOAT_EQ(Pondle::GameSettings::weightRatio, 0.4f);
    EXPECT_EQ(Pondle::GameSettings::currentSKU, 5);

    for (const char* folder : {"Pondle/Levels", "Pondle/Objects", "Pondle/Music"})
        EXPECT_TRUE(std::filesystem::is_directory(mLibrary.file(folder))) << folder;
    EXPECT_TRUE(std::filesystem::exists(mLibrary.file("brisko.db")));
    EXPECT_EQ(Pondle::GameSettings::UserStoreBasePath, mLibrary.path());
    // This path is a folder and keeps its trailing slash, while the one after it names the script
    // file itself. Both lie under the user store.
    EXPECT_EQ(Pondle::GameSettings::LOTWVANTUpdateScriptPath,
              mLibrary.file("VANT/LevelOfTheWeek/Content/Pondle/Data/"));
    EXPECT_EQ(Pondle::GameSettings::IAPVANTUpdateScriptPath,
              mLibrary.file("VANT/iapassets/Content/Pondle/Data/updateScript.sql"));
}

// Handlers with a lower number are asked first. The test boots twice on the same library, without
// and then with a downloaded archive, and looks the same texture up each time.
TEST_F(ShellBootTest, LooseFilesWinOverTheBundleArchiveAndADownloadedArchiveWinsOverBoth)
{
    const std::string texture = "/Pondle/Textures/ui_atlas.imagelist";
    boot();
    EXPECT_EQ(handlerFor(texture), "FILE_SYSTEM") << "loose content (50) before keltex.bin (51)";
    // The controller goes first, then the static screen state it leaves behind, so that the second
    // boot starts from an empty screen stack.
    mController.reset();
    PondleTest::resetScreenManagerState();

    std::filesystem::create_directories(mLibrary.file("VANT/LevelOfTheWeek/Content/Pondle"));
    // The archive has to be on disk before the boot that is to pick it up. Its entry has no
    // leading slash, yet it answers the lookup of the same path with one.
    ASSERT_TRUE(PondleTest::writeZip(mLibrary.file("VANT/LevelOfTheWeek/Content/Pondle/keltex.bin"),
                         {{"Pondle/Textures/ui_atlas.imagelist", "downloaded"}}));
    boot();
    EXPECT_EQ(handlerFor(texture), "ZIP") << "the downloaded archive is asked first (0)";
    mController.reset();
    // The loose content still answers with no controller alive, so its handler outlasts the
    // controller while the archives' handlers do not.
    EXPECT_EQ(handlerFor(texture), "FILE_SYSTEM") << "the view controller removed its archives when it went";
}

TEST_F(ShellBootTest, TheLanguageFollowsThePreferredLanguageAndDownloadedTablesAreFoundInSubfolders)
{
    const std::string tables = "VANT/LevelOfTheWeek/Content/Pondle/Script/";
    // Every field of a table ends with a tab.
    mLibrary.write(tables + "week/extra.txt", "TEXT_ID\tENGLISH\nSHELL_WEEK_KEY\tfrom the week\t");
    // Shaped like the table above but for its extension and folder, so its key turning up would
    // mean that a file other than a .txt had been read.
    mLibrary.write(tables + "ignored.csv", "TEXT_ID\tENGLISH\nSHELL_CSV_KEY\tnot a table\t");

    // The expected language for Spain is worked out here instead of being fixed: where the
    // settings do not support it, the boot has to fall back to English, just as it does for the
    // unknown "xx".
    Kelvane::Language spanishOfSpain = Kelvane::TextManager::CountryInfoToLanguage("es-sp");
    if (!Pondle::GameSettings::languageIsSupported(spanishOfSpain))
        spanishOfSpain = Kelvane::ENGLISH_NTSC;
    const struct
    {
        const char* language;
        const char* locale;
        Kelvane::Language expected;
    } cases[] = {{"fr", "fr_FR", Kelvane::FRENCH_NTSC},
                 {"es", "es_MX", Kelvane::SPANISH_NTSC},
                 {"es", "es_ES", spanishOfSpain},
                 {"xx", "xx_XX", Kelvane::ENGLISH_NTSC}};
    for (const auto& c : cases)
    {
        Pondle::ShellServices shell = services();
        // Both "es" rows ask for the same language, so only the locale can tell Mexico from Spain.
        // The two values are set before makeController because the controller is built from these
        // services.
        shell.preferredLanguage = c.language;
        shell.localeIdentifier = c.locale;
        makeController(shell);
        boot();
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, c.expected) << c.language << " " << c.locale;
        mController.reset();
        PondleTest::resetScreenManagerState();
    }
    // The tables written above have an ENGLISH column only. A failed EXPECT in the loop does not
    // end the test, so the language is put back by hand before the last boot.
    Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
    makeController(services());
    boot();
    EXPECT_EQ(Kelvane::TextManager::getString("SHELL_WEEK_KEY"), "from the week");
    // A key without a text comes back as the key itself with "*S*" behind it, which shows that the
    // .csv was not loaded.
    EXPECT_EQ(Kelvane::TextManager::getString("SHELL_CSV_KEY"), "SHELL_CSV_KEY*S*");
}

TEST_F(ShellBootTest, DeviceConstantsFollowTheModelTheIdiomAndTheScreenScale)
{
    using Kelvane::PlatformManager;
    const struct
    {
        const char* model;
        bool tablet;
        float scale;
        // These four are compared with mPixelDensity, mDeviceType, mProcessorClass and
        // mGraphicsClass, in that order. Their bits never overlap within a row, so mPlatformFlags
        // can hold them all: for iPad3,1, 0x1000 | 0x4000 | 32 | 1024 = 0x5420.
        int maxTexture, formFactor, deviceClass, memoryClass;
        float renderScale;
        int simulator;
        bool iPod;
        long long frameInterval;
    } cases[] = {
        {"iPad3,1", true, 2.0f, 0x1000, 0x4000, 32, 1024, 2.0f, 0, false, 1},
        {"iPhone3,1", false, 2.0f, 0x800, 0x2000, 4, 256, 2.0f, 0, false, 1},
        {"iPod2,1", false, 1.0f, 0x800, 0x2000, 4, 128, 1.0f, 0, true, 2},
        {"iPhone1,2", false, 1.0f, 0x800, 0x2000, 1, 64, 1.0f, 0, false, 2},
        {"Linux", true, 1.0f, 0x800, 0x4000, 32, 1024, 1.0f, 0, false, 1},
        {"x86_64", true, 1.0f, 0x800, 0x4000, 32, 1024, 1.0f, 1, false, 1},
    };
    for (const auto& c : cases)
    {
        Pondle::DeviceProfile profile;
        profile.hardwareModel = c.model;
        profile.tablet = c.tablet;
        profile.screenScale = c.scale;
        // The profile is global and has to be in place before setPlatformConstants reads the
        // device from it.
        Pondle::DeviceHelpers::setProfile(profile);
        *PlatformManager::getInstancePtr() = *mSavedPlatform;
        // Set again for each row, because a row with frame interval 2 ends with 0 here: without
        // this, "Linux" would start from the 0 that iPhone1,2 left and miss its expected 60.
        Pondle::GameSettings::TargetFramerate = 60;
        Pondle::BriskoGameViewController& controller = makeController(services());
        // Called directly, without a boot, so each row tests the constants alone.
        controller.setPlatformConstants();

        const PlatformManager* platform = PlatformManager::getInstancePtr();
        EXPECT_EQ(platform->mPixelDensity, c.maxTexture) << c.model;
        EXPECT_EQ(platform->mDeviceType, c.formFactor) << c.model;
        EXPECT_EQ(platform->mProcessorClass, c.deviceClass) << c.model;
        EXPECT_EQ(platform->mGraphicsClass, c.memoryClass) << c.model;
        EXPECT_EQ(platform->mPlatformFlags, c.maxTexture | c.formFactor | c.deviceClass | c.memoryClass) << c.model;
        EXPECT_FLOAT_EQ(platform->mScreenScale, c.renderScale) << c.model;
        EXPECT_EQ(platform->mIsSimulator, c.simulator) << c.model;
        EXPECT_EQ(platform->mIsIPodTouch, c.iPod) << c.model;
        EXPECT_EQ(controller.getAnimationFrameInterval(), c.frameInterval) << c.model;
        // An interval of 2 clears the target frame rate to 0; with an interval of 1 the 60 set
        // above has to survive.
        EXPECT_EQ(Pondle::GameSettings::TargetFramerate, c.frameInterval == 2 ? 0 : 60) << c.model;
    }
}

TEST_F(ShellBootTest, AHighDensityTabletReadsTheTaggedVariantsOfItsContent)
{
    // As in a new run, nothing has asked GL for its largest texture before the boot.
    Kelvane::GraphicsGL::forgetDeviceMaxTexSize();
    Pondle::DeviceProfile profile;
    profile.hardwareModel = "iPad3,1";
    profile.screenScale = 2.0f;
    Pondle::DeviceHelpers::setProfile(profile);
    // Registered before the boot and alive until the test ends, as the lookup at the end is
    // answered from it.
    PondleTest::MemoryFileHandler files;
    files.add("/Pondle/Data/probe.txt", "plain");
    files.add("/Pondle/Data/probe-TabHD.txt", "tablet, high density");
    boot();
    // 4096 is the 0x1000 that the table of device constants expects for this model. With a smaller
    // limit the tag list below would differ, so the test stops here.
    ASSERT_GE(Kelvane::GraphicsGL::getDeviceMaxTexSize(), 4096) << "the tablet tags need this much of GL";
    // The order is the order of preference, from the most specific tag to the empty one, which
    // stands for the plain name.
    EXPECT_EQ(Kelvane::FileManager::getInstancePtr()->getPlatformTags(),
              (std::vector<std::string>{"-TabHD", "-Tab", "-HD", ""}));
    // Both names exist, so the result shows the preference: the first tag, "-TabHD", goes in
    // before the extension and gives probe-TabHD.txt, which is found before the plain name gets
    // its turn.
    EXPECT_EQ(lookUp("/Pondle/Data/probe.txt", Kelvane::FileManager::PP_PlatformSpecific).name,
              "/Pondle/Data/probe-TabHD.txt");
}
