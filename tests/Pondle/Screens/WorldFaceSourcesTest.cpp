// Screens and the shell reach the level only through World's methods: no source of theirs names a data member
// of the world (read or written) through a world pointer or reference, nor sets the live world's pointer, which
// the world keeps itself. A test over the sources, so that the rule holds for code not yet written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
    // A member reached through what screens call the world: a field of the World class is the only thing spelled
    // m<Capital> after these.
    const std::regex FIELD_THROUGH_WORLD(R"(\b(mWorld|world|World::mInstance|getWorld\(\))\s*(->|\.)\s*m[A-Z]\w*)");
    const std::regex INSTANCE_SET(R"(\bWorld::mInstance\s*=[^=])");

    bool reachesIntoWorld(const std::string& line)
    {
        return std::regex_search(line, FIELD_THROUGH_WORLD) || std::regex_search(line, INSTANCE_SET);
    }
}

TEST(WorldFaceSources, TheCheckTellsAFieldFromAMethod)
{
    struct Case
    {
        const char* line;
        bool flagged;
    };
    const Case cases[] = {
        {"mWorld->mTopEdge = mShowTopEdge;", true},
        {"if (World::mInstance && World::mInstance->mTouched)", true},
        {"world.mInputEnabled = false;", true},
        {"screen->getWorld()->mObjects.push_back(object);", true},
        {"World::mInstance = mWorld;", true},
        {"mWorld->setTopEdge(mShowTopEdge, ceiling);", false},
        {"if (World::mInstance == mWorld)", false},
        {"for (InteractiveObject* object : mWorld->objects())", false},
        {"const float y = place->mBaseSize.y * worldScale.y;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesIntoWorld(c.line), c.flagged) << c.line;
}

TEST(WorldFaceSources, NoScreenOrShellSourceNamesAWorldField)
{
    namespace fs = std::filesystem;
    const fs::path root(PONDLE_SOURCE_DIR);
    int scanned = 0;
    std::vector<std::string> offenders;
    for (const char* folder : {"src/Screens", "platforms"})
    {
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            ++scanned;
            std::ifstream file(entry.path());
            std::string line;
            for (int number = 1; std::getline(file, line); ++number)
                if (reachesIntoWorld(line))
                    offenders.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) +
                                        ": " + line);
        }
    }
    EXPECT_GT(scanned, 100); // the folders were really read
    for (const std::string& offender : offenders)
        ADD_FAILURE() << offender;
}
