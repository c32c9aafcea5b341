// The developer file service: listings of the content and the user's content tree for the editor's screens, the
// copies of what the editors saved into that tree, and nothing outside the stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <LogCapture.h>
#include <TempDir.h>
#include <ZipBuilder.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Editor/EditorFileService.h>

namespace EditorTest
{
    namespace
    {
        // Keeps every listing broadcast while it lives.
        struct ListingRecorder : Kelvane::MessageReceiver
        {
            ListingRecorder() : Kelvane::MessageReceiver(16) {}
            // Returning false leaves other messages unconsumed, so the recorder can live beside
            // the service without swallowing its requests.
            bool messageRx(const Kelvane::Message& message) override
            {
                if (message.mID != Pondle::MID_NotifyFileList)
                    return false;
                std::vector<std::string> entries;
                // A listing travels flattened: "count" holds the number of entries and the keys
                // "0", "1" and so on hold the paths, so a count of 2 reads "0" and "1".
                for (int i = 0; i < message.mProperties["count"].asInt(); ++i)
                    entries.push_back(message.mProperties[std::to_string(i)].asString());
                // Each broadcast is kept as its own vector, even an empty one, so a test can count
                // the answers as well as read them.
                listings.push_back(entries);
                return true;
            }
            std::vector<std::vector<std::string>> listings;
        };
    }

    // Googletest builds a new fixture for each test, so files and links added by one test never
    // show up in another. Only two of the three directories are given to the service; the third
    // stands for the rest of the disk.
    class EditorFileServiceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            content.write("Pondle/Levels/b.png", "b");
            content.write("Pondle/Levels/a.png", "a");
            content.write("Pondle/Levels/a.xml", "x");
            // Matches the png extension, yet is missing from the expected listings: names with a
            // leading dot are left out.
            content.write("Pondle/Levels/.hidden.png", "h");
            content.write("Pondle/Levels/Pack1/c.png", "c");
            // The same path exists in the content store, so a merged listing has to name it once.
            user.write("Content/Pondle/Levels/a.png", "again");
            user.write("Content/Pondle/Levels/mine.png", "m");
            user.write("Content/Pondle/Levels/Mine/d.png", "d");
            // What the editors write lies beside the content tree, not in it.
            user.write("Pondle/Levels/saved.png", "s");
            outside.write("Pondle/Levels/secret.png", "s");
        }

        // For folders the service accepts. A refusal is reported with EXPECT because ASSERT macros
        // cannot be used in a function that returns a value; tests of refused folders call the
        // service directly.
        std::vector<std::string> list(const std::string& dir, const std::string& extension = "png")
        {
            std::vector<std::string> entries;
            EXPECT_TRUE(service.list(dir, extension, entries)) << dir;
            return entries;
        }

        PondleTest::TempDir content;
        PondleTest::TempDir user;
        PondleTest::TempDir outside;
        // Must stay declared after the directories: members are built in declaration order, and
        // this initialiser reads their paths.
        Pondle::EditorFileService service{content.path(), user.path()};
    };

    TEST_F(EditorFileServiceTest, ListsFoldersAndFilesOfTheExtensionFromBothStoresOnceInOrder)
    {
        // Folders come before files, and each group is sorted with capitals first. Mine exists
        // only in the user's store and Pack1 only in the content store.
        EXPECT_EQ(list("/Content/Pondle/Levels"),
                  (std::vector<std::string>{"/Content/Pondle/Levels/Mine", "/Content/Pondle/Levels/Pack1",
                                            "/Content/Pondle/Levels/a.png", "/Content/Pondle/Levels/b.png",
                                            "/Content/Pondle/Levels/mine.png"}));
        // The trailing slash must not turn into a double slash in the returned paths.
        EXPECT_EQ(list("/Content/Pondle/Levels/Pack1/"), std::vector<std::string>{"/Content/Pondle/Levels/Pack1/c.png"});
        // The extension filters files only; folders stay listed so that a screen can still descend
        // into them.
        EXPECT_EQ(list("/Content/Pondle/Levels", "xml"),
                  (std::vector<std::string>{"/Content/Pondle/Levels/Mine", "/Content/Pondle/Levels/Pack1",
                                            "/Content/Pondle/Levels/a.xml"}));
        // A missing folder inside the stores is a success with no entries, not a refusal: the
        // helper also expects true here.
        EXPECT_TRUE(list("/Content/Pondle/Nowhere").empty());
    }

    TEST_F(EditorFileServiceTest, RefusesEveryFolderOutsideTheStores)
    {
        const std::string climb = "/Content/../" + std::filesystem::path(outside.path()).filename().string() +
                                  "/Pondle/Levels";
        // This path contains no "..", so checking its text alone would let it through; the link
        // has to be resolved.
        std::filesystem::create_directory_symlink(outside.path(), content.file("link"));
        for (const std::string& dir : {std::string("/Content/Pondle/../../"), climb, std::string("/Content/link/Pondle"),
                                       std::string("/Contents/Pondle"), std::string("/etc"), std::string("Pondle")})
        {
            // Starts filled so that the emptiness check proves a refusal clears the caller's
            // vector.
            std::vector<std::string> entries{"stale"};
            const std::string log = PondleTest::loggedDuring([&] { EXPECT_FALSE(service.list(dir, "png", entries)) << dir; });
            EXPECT_TRUE(entries.empty()) << dir;
            EXPECT_FALSE(log.empty()) << dir;
        }
    }

    TEST_F(EditorFileServiceTest, AnswersARequestAtOnceAndConsumesIt)
    {
        // Has to exist before the request is sent, because the answer is broadcast while messageRx
        // is still running.
        ListingRecorder recorder;
        Kelvane::Message request(16, Pondle::MID_RequestFileList);
        request.setValueForKey("dir", Kelvane::Property("/Content/Pondle/Levels/Mine"));
        request.setValueForKey("extension", Kelvane::Property("png"));
        EXPECT_TRUE(service.messageRx(request));
        // ASSERT, because the next line indexes the first listing.
        ASSERT_EQ(recorder.listings.size(), 1u);
        EXPECT_EQ(recorder.listings[0], std::vector<std::string>{"/Content/Pondle/Levels/Mine/d.png"});

        // A refused folder gets no answer; other messages pass untouched.
        request.setValueForKey("dir", Kelvane::Property("/Content/../.."));
        // A refused request still counts as consumed; only the broadcast is withheld, which the
        // unchanged count below confirms.
        PondleTest::loggedDuring([&] { EXPECT_TRUE(service.messageRx(request)); });
        EXPECT_FALSE(service.messageRx(Kelvane::Message(16, Pondle::MID_NotifyFileList)));
        EXPECT_EQ(recorder.listings.size(), 1u);
    }

    TEST_F(EditorFileServiceTest, ACopyRequestPutsTheSavedFileInTheUsersContentTreeAndRefusesEveryOtherPlace)
    {
        // Pack1 does not exist yet in the user's content tree, so the copy also has to create the
        // folder.
        const std::string saved = user.write("Pondle/Levels/Pack1/a.xml", "edited");
        EXPECT_FALSE(service.holdsCopyOf("/Pondle/Levels/Pack1/a.xml"));
        Kelvane::Message request(16, Pondle::MID_RequestCopyFile);
        request.setValueForKey("src", Kelvane::Property(saved));
        request.setValueForKey("dest", Kelvane::Property("Content/Pondle/Levels/Pack1/a.xml"));
        EXPECT_TRUE(service.messageRx(request));
        EXPECT_EQ(PondleTest::readFileBytes(user.file("Content/Pondle/Levels/Pack1/a.xml")), "edited");
        EXPECT_TRUE(service.holdsCopyOf("/Pondle/Levels/Pack1/a.xml"));
        // The content store does have this file, but only copies in the user's tree count.
        EXPECT_FALSE(service.holdsCopyOf("/Pondle/Levels/a.xml"));
        // Names the file just copied, yet a path with ".." in it is not accepted.
        EXPECT_FALSE(service.holdsCopyOf("/Pondle/Levels/Pack1/../Pack1/a.xml"));
        EXPECT_EQ(list("/Content/Pondle/Levels/Pack1", "xml"),
                  std::vector<std::string>{"/Content/Pondle/Levels/Pack1/a.xml"});

        std::filesystem::create_directory_symlink(outside.path(), user.file("Pondle/out"));
        // The first five rows pair a bad source with an acceptable destination, the last five a
        // good source with a bad destination, so each refusal has a single cause.
        const struct
        {
            std::string source;
            std::string destination;
        } refused[] = {
            {outside.file("Pondle/Levels/secret.png"), "Content/Pondle/Levels/secret.png"}, // not the editors' file
            {user.file("Pondle/out/Pondle/Levels/secret.png"), "Content/Pondle/Levels/secret.png"}, // linked out
            {user.file("Pondle/Levels/Pack1/../../../" + std::filesystem::path(outside.path()).filename().string() +
                       "/Pondle/Levels/secret.png"),
             "Content/Pondle/Levels/secret.png"},
            {user.file("Pondle/Levels/missing.xml"), "Content/Pondle/Levels/missing.xml"},
            {user.file("Pondle/Levels"), "Content/Pondle/Levels/folder.xml"},
            {saved, "Pondle/Levels/a.xml"},       // no content tree named
            {saved, "Content/"},                  // no file named
            {saved, "Content//b.xml"},            // from the root
            {saved, "Content/Pondle/../../b.xml"}, // climbs out
            {saved, "Content/../b.xml"},
        };
        for (const auto& r : refused)
        {
            const std::string log = PondleTest::loggedDuring(
                [&] { EXPECT_FALSE(service.copyIn(r.source, r.destination)) << r.destination; });
            EXPECT_FALSE(log.empty()) << r.source << " to " << r.destination;
        }
        // A false return is not enough; nothing may have been written either. Taken literally,
        // "Content/Pondle/../../b.xml" would land on b.xml in the user's root, and
        // "Content//b.xml" on Content/b.xml.
        EXPECT_FALSE(std::filesystem::exists(user.file("Content/Pondle/Levels/secret.png")));
        EXPECT_FALSE(std::filesystem::exists(user.file("b.xml")));
        EXPECT_FALSE(std::filesystem::exists(user.file("Content/b.xml")));

        // Without a user store there is nowhere to copy to.
        Pondle::EditorFileService storeless(content.path(), std::string());
        // The same source and destination succeeded above, so only the absent store can cause this
        // refusal.
        PondleTest::loggedDuring([&] { EXPECT_FALSE(storeless.copyIn(saved, "Content/Pondle/Levels/Pack1/a.xml")); });
        EXPECT_FALSE(storeless.holdsCopyOf("/Pondle/Levels/Pack1/a.xml"));
    }
}
