// The program's main loop, headless: a scripted run from start to its pictures, and the causes that stop a
// start with one clear line.
#include <Pondle/Platform/ShellApplication.h>

#include <fstream>

#include "LogCapture.h"
#include "ShellFixture.h"

namespace PondleTest
{
    class ShellApplicationTest : public ShellFixture
    {
    protected:
        Pondle::ShellOptions headlessOptions()
        {
            Pondle::ShellOptions options;
            options.mode = Pondle::ShellOptions::MODE_HEADLESS;
            options.bundleDir = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
            options.dataDir = mLibrary.file("data");
            return options;
        }

        /// Width and height from a PNG file's header; (0, 0) when it is not one.
        static std::pair<int, int> pngSize(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            unsigned char header[24] = {};
            if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[12] != 'I')
                return {0, 0};
            const auto bigEndian = [&](int at) {
                return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
            };
            return {bigEndian(16), bigEndian(20)};
        }
    };
}

using PondleTest::ShellApplicationTest;

TEST_F(ShellApplicationTest, AScriptedHeadlessRunBootsFollowsItsScriptAndWritesItsPictures)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("script.txt", "40 down 1 160 240\n41 up 1 160 240\n"
                                                      "45 resign\n50 active\n60 quit\n");
    options.frames = 1000;
    options.pngPath = mLibrary.file("shot.png");
    options.pngEvery = 30;
    int code = -1;
    {
        Pondle::ShellApplication application(options);
        code = application.run();
    }
    EXPECT_EQ(code, Pondle::ShellApplication::EXIT_OK);
    EXPECT_EQ(pngSize(mLibrary.file("shot.png")), std::make_pair(320, 480));
    EXPECT_EQ(pngSize(mLibrary.file("shot-000030.png")), std::make_pair(320, 480));
    EXPECT_EQ(pngSize(mLibrary.file("shot-000060.png")), std::make_pair(320, 480));
    EXPECT_FALSE(std::filesystem::exists(mLibrary.file("shot-000090.png"))) << "the script quit at refresh 60";
    EXPECT_TRUE(std::filesystem::exists(mLibrary.file("data/brisko.db")));

    std::ifstream analytics(mLibrary.file("data/analytics.jsonl"));
    const std::string lines((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("\"player_info\""), std::string::npos);
    EXPECT_NE(lines.find("\"user_info\""), std::string::npos);
    EXPECT_TRUE(Kelvane::ScreenManager::mScreenStack.empty()) << "the game closed its screens at the end";
}

TEST_F(ShellApplicationTest, MissingContentAnUnwritableFolderOrABadScriptStopTheStartWithOneLine)
{
    const std::string aFile = mLibrary.write("a-file", "not a folder");
    const struct
    {
        const char* bundle;
        std::string dataDir;
        std::string script;
        const char* message;
    } cases[] = {
        {"/nonexistent", "", "", "no game content at /nonexistent/Content"},
        {nullptr, aFile + "/data", "", "cannot be written"},
        {nullptr, "", "1 dance\n", "script line 1: unknown event"},
    };
    for (const auto& c : cases)
    {
        Pondle::ShellOptions options = headlessOptions();
        if (c.bundle)
            options.bundleDir = c.bundle;
        if (!c.dataDir.empty())
            options.dataDir = c.dataDir;
        if (!c.script.empty())
            options.scriptPath = mLibrary.write("bad-script.txt", c.script);
        int code = -1;
        const std::string log = PondleTest::loggedDuring([&] {
            Pondle::ShellApplication application(options);
            code = application.run();
        });
        EXPECT_EQ(code, Pondle::ShellApplication::EXIT_FAILURE_TO_START) << c.message;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(log.find("FATAL"), std::string::npos) << log;
    }
}
