/*
 * Drives the FileManager singleton through reads and existence checks, and compares the names it
 * asks for, the order of its handlers and the answers it gives. A test registers handlers or base
 * folders, fills the index where lookups depend on it, then sends a request; the Collector copies
 * what the callback received, while the spies log the names they were asked for. Answers have
 * arrived by the time a request returns, so tests read them straight away. The singleton outlives
 * a test, so the fixture resets the platform tags and removes the handlers it added.
 */
#include <Kelvane/IO/FileManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include "FileManagerState.h"
#include "TempDir.h"
#include <Kelvane/Core/PropertyList.h>
#include "ZipBuilder.h"

using Kelvane::FileManager;
using Kelvane::PropertyList;
using Kelvane::Property;

namespace
{

    /// A handler that has nothing and writes down every name it is asked for, into a shared log.
    class SpyHandler : public FileManager::FileHandler
    {
    public:
        SpyHandler(const std::string& label, std::vector<std::string>& log) : mLabel(label), mLog(log) {}

        void fileExists(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                        const PropertyList& userData) override
        {
            mLog.push_back(mLabel + ":" + path);
            // Reporting the failure to the manager is what carries the walk on to the next name or
            // handler. The spy never runs the callback itself, so the caller hears nothing from
            // it.
            FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
        }
        void readFile(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                      const PropertyList& userData) override
        {
            mLog.push_back(mLabel + ":" + path);
            FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
        }
        std::string getName() const override { return "SPY"; }

    private:
        std::string mLabel;
        std::vector<std::string>& mLog;
    };

    const std::vector<std::string> TABLET_TAGS = {"-TabHD", "-Tab", "-HD", ""};
}

// One record serves both kinds of answer. An existence check leaves result at 0 and bufferWasNull
// at false, and a read leaves exists at false; those defaults say nothing about the file.
struct Answer
{
    int result = 0;
    bool exists = false;
    std::string path;
    std::string bytes;
    // Kept apart from bytes because an empty file also leaves bytes empty; this tells it from a
    // read that delivered no buffer.
    bool bufferWasNull = false;
    std::string fullPath;
    std::string handlerName;
    // Only for comparing addresses. Where a test passes a temporary PropertyList, that object is
    // gone after the call, so this pointer must not be dereferenced later.
    PropertyList* userData = nullptr;
};

/// Collects the answers of reads and existence checks, freeing the buffers it receives.
struct Collector
{
    std::vector<Answer> answers;

    void onRead(void* p)
    {
        auto* r = static_cast<FileManager::ReadFileCallbackParameters*>(p);
        Answer a;
        a.result = r->result;
        a.path = r->path;
        a.bufferWasNull = r->buffer == nullptr;
        if (r->buffer != nullptr)
            a.bytes.assign(r->buffer, r->length);
        a.fullPath = r->fullPath;
        a.handlerName = r->handlerName;
        a.userData = r->userData;
        // The receiver owns the buffer, so it is freed here, after the copy above. On a not-found
        // answer the pointer is null and delete[] does nothing.
        delete[] r->buffer;
        answers.push_back(a);
    }

    void onExists(void* p)
    {
        auto* r = static_cast<FileManager::FileExistsCallbackParameters*>(p);
        Answer a;
        a.exists = r->exists;
        a.path = r->path;
        a.fullPath = r->fullPath;
        a.handlerName = r->handlerName;
        a.userData = r->userData;
        answers.push_back(a);
    }

    Kelvane::SharedPtr<Kelvane::Callback> readCallback()
    {
        return Kelvane::CreateMemberCallbackPtr(*this, &Collector::onRead);
    }
    Kelvane::SharedPtr<Kelvane::Callback> existsCallback()
    {
        return Kelvane::CreateMemberCallbackPtr(*this, &Collector::onExists);
    }
};

class FileManagerTest : public ::testing::Test
{
protected:
    FileManager* fm = FileManager::getInstancePtr();
    PondleTest::FileManagerState files;
    PondleTest::TempDir dir;
    Collector collector;
    // The spies hold a reference to this log. Members are destroyed in reverse order, so it must
    // stay declared above owned.
    std::vector<std::string> log;
    std::vector<FileManager::FileHandler*> added;
    std::vector<std::unique_ptr<FileManager::FileHandler>> owned;

    void SetUp() override { fm->setPlatformTags({""}, {}); }

    // Runs before the fixture's members are destroyed, so the manager is told to drop the spies
    // while owned still keeps them alive.
    void TearDown() override
    {
        for (FileManager::FileHandler* handler : added)
            fm->removeFileHandler(handler);
        fm->setPlatformTags({""}, {});
    }

    SpyHandler* addSpy(const std::string& label, int priority)
    {
        owned.emplace_back(new SpyHandler(label, log));
        add(priority, owned.back().get());
        return static_cast<SpyHandler*>(owned.back().get());
    }

    void add(int priority, FileManager::FileHandler* handler)
    {
        fm->addFileHandler(priority, handler);
        added.push_back(handler);
    }

    void read(const std::string& path, FileManager::PlatformPolicy policy = FileManager::PP_PlatformSpecific)
    {
        fm->readFile(path, collector.readCallback(), PropertyList(), policy);
    }

    // The spy entries of the log; the default handler is asked in between but logs nothing.
    std::vector<std::string> spyLog() const { return log; }
};

TEST_F(FileManagerTest, OnlyThePlainNameIsAskedWhenTheDeviceHasNoTags)
{
    addSpy("A", 10);
    addSpy("B", 60);
    read("/nowhere/a.png");
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"A:/nowhere/a.png", "B:/nowhere/a.png"}));
    ASSERT_EQ(collector.answers.size(), 1u);
}

TEST_F(FileManagerTest, EveryTagIsTriedInEachHandlerBeforeTheNextHandler)
{
    fm->setPlatformTags(TABLET_TAGS, {});
    // B is registered before A, so the expected order can only come from the priorities, lower
    // number first. Two spies times four tags give eight names, with the tag set before the
    // extension.
    addSpy("B", 60);
    addSpy("A", 10);
    read("/nowhere/a.png");
    const std::vector<std::string> expected = {
        "A:/nowhere/a-TabHD.png", "A:/nowhere/a-Tab.png", "A:/nowhere/a-HD.png", "A:/nowhere/a.png",
        "B:/nowhere/a-TabHD.png", "B:/nowhere/a-Tab.png", "B:/nowhere/a-HD.png", "B:/nowhere/a.png"};
    EXPECT_EQ(spyLog(), expected);

    ASSERT_EQ(collector.answers.size(), 1u) << "one not-found answer for the whole walk";
    const Answer& a = collector.answers[0];
    EXPECT_EQ(a.result, FileManager::RC_NotFound);
    EXPECT_EQ(a.path, "/nowhere/a.png");
    EXPECT_EQ(a.fullPath, "/nowhere/a.png");
    EXPECT_EQ(a.handlerName, "NOT_FOUND");
    EXPECT_TRUE(a.bufferWasNull);
    EXPECT_TRUE(a.bytes.empty());
}

TEST_F(FileManagerTest, PoliciesAndIgnoredExtensionsShapeTheWalk)
{
    fm->setPlatformTags({"-Tab", "-HD"}, {".wav"});
    // The plain name is appended although the caller left it out, so a walk by tags still ends at
    // the untagged file.
    EXPECT_EQ(fm->getPlatformTags(), (std::vector<std::string>{"-Tab", "-HD", ""}));
    addSpy("A", 10);
    addSpy("B", 60);

    // An ignored extension is asked plainly of the first handler only; later handlers start from the tags.
    read("/n/s.wav");
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"A:/n/s.wav", "B:/n/s-Tab.wav", "B:/n/s-HD.wav", "B:/n/s.wav"}));

    log.clear();
    read("/n/a.png", FileManager::PP_ExactName);
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"A:/n/a.png", "B:/n/a.png"}));

    log.clear();
    fm->fileExists("/n/a.png", collector.existsCallback(), PropertyList(), FileManager::PP_PlatformSpecific);
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"A:/n/a-Tab.png", "A:/n/a-HD.png", "A:/n/a.png", "B:/n/a-Tab.png",
                                                  "B:/n/a-HD.png", "B:/n/a.png"}));
    // Clearing the log does not clear the collector: index 0 is the .wav read, 1 the exact-name
    // read and 2 this existence check.
    ASSERT_EQ(collector.answers.size(), 3u);
    EXPECT_FALSE(collector.answers[2].exists);
    EXPECT_EQ(collector.answers[2].handlerName, "NOT_FOUND");
}

TEST_F(FileManagerTest, AHandlerRegisteredTwiceIsAskedOncePerRegistration)
{
    SpyHandler* spy = addSpy("A", 10);
    // A failing handler reports only its own pointer, which is the same for both registrations. A
    // walk that found its place by that pointer alone would land on priority 10 again and not get
    // past 60.
    add(60, spy);
    read("/n/a.png");
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"A:/n/a.png", "A:/n/a.png"}));
    EXPECT_EQ(collector.answers.size(), 1u);
}

TEST_F(FileManagerTest, ATaggedVariantInAnyBaseFolderBeatsThePlainNameAndLowerBasePrioritiesWin)
{
    const std::string content = dir.path() + "/content";
    const std::string downloads = dir.path() + "/downloads";
    dir.write("content/a-HD.png", "content hd");
    dir.write("content/b.png", "content b");
    dir.write("downloads/a.png", "downloaded plain");
    dir.write("downloads/b.png", "downloaded b");
    // The search runs name by name, and within one name folder by folder. a-HD.png is looked for
    // in both folders before a.png, so content wins despite its higher number. b.png has no tagged
    // file and lies in both folders, so downloads (1) beats content (50).
    fm->mDefaultHandler->addBasePath(content, 50);
    fm->mDefaultHandler->addBasePath(downloads, 1);
    // The files must be on disk before this scan, because lookups below a base folder go by the
    // index.
    fm->mFileMapper.discoverFilesOnDisk(content);
    fm->mFileMapper.discoverFilesOnDisk(downloads);
    fm->setPlatformTags({"-HD"}, {});

    PropertyList userData;
    userData.setValueForKey("context", Property("mine"));
    fm->readFile("/a.png", collector.readCallback(), userData, FileManager::PP_PlatformSpecific);
    read("/b.png");

    ASSERT_EQ(collector.answers.size(), 2u);
    const Answer& a = collector.answers[0];
    EXPECT_EQ(a.result, FileManager::RC_Success);
    EXPECT_EQ(a.bytes, "content hd");
    // The answer names the variant that was found, not the name that was asked for.
    EXPECT_EQ(a.path, "/a-HD.png");
    EXPECT_EQ(a.fullPath, content + "/a-HD.png");
    EXPECT_EQ(a.handlerName, "FILE_SYSTEM");
    EXPECT_EQ(a.userData, &userData);
    EXPECT_EQ(collector.answers[1].bytes, "downloaded b");
    EXPECT_EQ(collector.answers[1].fullPath, downloads + "/b.png");
}

TEST_F(FileManagerTest, TheManifestDecidesWhatExistsBelowABaseFolder)
{
    const std::string content = dir.path() + "/bundle";
    dir.write("bundle/listed.txt", "listed");
    dir.write("bundle/sub/deep.txt", "deep");
    dir.write("bundle/unlisted.txt", "unlisted");
    dir.write("secret.txt", "outside");
    // Lines that are taken, with or without a leading slash, stand beside lines that must be
    // refused: a climb out of the folder and two routes through links. unlisted.txt has no line.
    dir.write("bundle/fileManifest.txt",
              "listed.txt\n/sub/deep.txt\n../secret.txt\nsub/../listed.txt\nlink.txt\nlinkdir/secret.txt\n");
    ASSERT_EQ(symlink((dir.path() + "/secret.txt").c_str(), (content + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink(dir.path().c_str(), (content + "/linkdir").c_str()), 0);
    fm->mFileMapper.addFilesFromManifest(content, "fileManifest.txt");
    fm->mDefaultHandler->addBasePath(content, 50);

    // Clears the collector first, so answers[0] afterwards belongs to this check. Exactly one
    // answer is required; none or two count as false.
    auto exists = [this](const std::string& path) {
        collector.answers.clear();
        fm->fileExists(path, collector.existsCallback(), PropertyList(), FileManager::PP_PlatformSpecific);
        return collector.answers.size() == 1 && collector.answers[0].exists;
    };
    EXPECT_TRUE(exists("/listed.txt"));
    EXPECT_EQ(collector.answers[0].fullPath, content + "/listed.txt");
    EXPECT_TRUE(exists("/sub/deep.txt"));
    EXPECT_FALSE(exists("/unlisted.txt")) << "on disk but not indexed";
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(dir.path() + "/secret.txt")) << "a manifest line may not climb out";
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(content + "/link.txt")) << "nor lead out through a link";
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(content + "/linkdir/secret.txt"));
    EXPECT_TRUE(fm->fileExistsInFileMappedCache(content + "/listed.txt"));

    collector.answers.clear();
    read("/unlisted.txt");
    read(content + "/unlisted.txt");
    // Without a leading "/" the read's join adds the separator; existence uses plain concatenation.
    read("listed.txt");
    ASSERT_EQ(collector.answers.size(), 3u);
    EXPECT_EQ(collector.answers[0].result, FileManager::RC_NotFound);
    EXPECT_EQ(collector.answers[1].bytes, "unlisted") << "an unindexed file is read by its own absolute path";
    EXPECT_EQ(collector.answers[2].bytes, "listed");
    // Plain concatenation gives a name ending in bundlelisted.txt, which is not indexed. The call
    // also empties the collector, so it has to follow the checks on the reads.
    EXPECT_FALSE(exists("listed.txt"));
}

TEST_F(FileManagerTest, NamesWithAParentStepAreNotFound)
{
    const std::string root = dir.path() + "/root";
    dir.write("root/inside.txt", "inside");
    dir.write("outside.txt", "outside");
    fm->mDefaultHandler->addBasePath(root, 50);
    fm->mFileMapper.discoverFilesOnDisk(root);
    addSpy("Z", 10);

    read("/../outside.txt");
    read("/sub/../../outside.txt");
    read(root + "/../../../../../../../../etc/passwd");
    // This would resolve to /inside.txt within the root, yet it is refused: a parent step is
    // turned down even where it does not leave the folder. The backslash form on the next line is
    // treated alike.
    read("/sub/../inside.txt");
    read("/sub\\..\\inside.txt");
    // A single-dot step is simply dropped, so the spy sees /inside.txt and the default handler
    // then delivers it.
    read("/./inside.txt");
    ASSERT_EQ(collector.answers.size(), 6u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(collector.answers[i].result, FileManager::RC_NotFound) << i;
        EXPECT_EQ(collector.answers[i].handlerName, "NOT_FOUND") << i;
    }
    EXPECT_EQ(spyLog(), (std::vector<std::string>{"Z:/inside.txt"})) << "refused names reach no handler";
    EXPECT_EQ(collector.answers[5].bytes, "inside");
    EXPECT_EQ(collector.answers[5].path, "/inside.txt");
}

TEST_F(FileManagerTest, ScansSkipSymbolicLinksAndListOnlyRegularFiles)
{
    const std::string root = dir.path() + "/scan";
    dir.write("scan/a.txt", "a");
    dir.write("scan/sub/b.txt", "b");
    dir.write("elsewhere/secret.txt", "s");
    ASSERT_EQ(symlink((dir.path() + "/elsewhere/secret.txt").c_str(), (root + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink((dir.path() + "/elsewhere").c_str(), (root + "/linkdir").c_str()), 0);

    fm->mFileMapper.discoverFilesOnDisk(root);
    EXPECT_TRUE(fm->fileExistsInFileMappedCache(root + "/a.txt"));
    EXPECT_TRUE(fm->fileExistsInFileMappedCache(root + "/sub/b.txt"));
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(root + "/link.txt"));
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(root + "/linkdir/secret.txt"));

    // The flag chooses between bare names and full paths. The listing covers one level: sub and
    // its b.txt are absent, and so are both links.
    EXPECT_EQ(fm->mFileMapper.getFilenamesAtPath(root, false), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(fm->mFileMapper.getFilenamesAtPath(root, true), std::vector<std::string>{root + "/a.txt"});
    EXPECT_TRUE(fm->mFileMapper.getFilenamesAtPath(root + "/missing", true).empty());
}

TEST_F(FileManagerTest, ZipHandlerReadsEntriesByNameOrBelowItsPrefix)
{
    const std::string archive = dir.path() + "/keltex.bin";
    ASSERT_TRUE(PondleTest::writeZip(archive, {{"Textures/a.png", "zipped a"}, {"b.png", "zipped b"}}));
    // The prefix goes before the asked name, less its leading slash, so /a.png finds
    // Textures/a.png. b.png lies outside the prefix and is found by its own name, as is
    // /Textures/a.png.
    FileManager::FH_ZipFileSystem zip(archive, "Textures/");
    add(5, &zip);

    read("/a.png");
    read("/b.png");
    read("/Textures/a.png");
    ASSERT_EQ(collector.answers.size(), 3u);
    EXPECT_EQ(collector.answers[0].bytes, "zipped a");
    EXPECT_EQ(collector.answers[0].fullPath, "Textures/a.png");
    EXPECT_EQ(collector.answers[0].handlerName, "ZIP");
    EXPECT_EQ(collector.answers[0].path, "/a.png");
    EXPECT_EQ(collector.answers[1].fullPath, "b.png");
    EXPECT_EQ(collector.answers[2].fullPath, "Textures/a.png");

    collector.answers.clear();
    fm->fileExists("/a.png", collector.existsCallback(), PropertyList(), FileManager::PP_ExactName);
    ASSERT_EQ(collector.answers.size(), 1u);
    EXPECT_TRUE(collector.answers[0].exists);
    EXPECT_EQ(collector.answers[0].handlerName, "ZIP");
    EXPECT_EQ(collector.answers[0].fullPath, "Textures/a.png");
}

TEST_F(FileManagerTest, DamagedOrLyingArchivesAreRefusedCleanly)
{
    // Starts with the signature of a ZIP entry, so the first four bytes alone do not reveal that
    // no archive follows.
    const std::string garbage = dir.write("garbage.bin", "PK\x03\x04 this is not really a zip archive");
    const std::string damaged = dir.path() + "/damaged.bin";
    const std::string lying = dir.path() + "/lying.bin";
    // Hardly compressible, so that the damage below lands inside the entry's data.
    std::string text;
    unsigned seed = 12345;
    for (int i = 0; i < 4000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>('a' + (seed >> 16) % 26);
    }
    ASSERT_TRUE(PondleTest::writeZip(damaged, {{"d.txt", text}}));
    std::string bytes = PondleTest::readFileBytes(damaged);
    // A ZIP entry starts with a 30-byte header and its name, here 5 bytes, so without an extra
    // field the data begins at offset 35. Bytes 40 to 59 then hit the data and leave the header
    // readable. XOR with a non-zero value is certain to change each byte.
    for (size_t i = 40; i < 60; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    ASSERT_TRUE(PondleTest::writeFileBytes(damaged, bytes));
    ASSERT_TRUE(PondleTest::writeZip(lying, {{"l.txt", text}}));
    ASSERT_TRUE(PondleTest::patchClaimedSizes(lying, 0xFFFFFFF0u));

    FileManager::FH_ZipFileSystem garbageZip(garbage, "");
    FileManager::FH_ZipFileSystem damagedZip(damaged, "");
    FileManager::FH_ZipFileSystem lyingZip(lying, "");
    add(1, &garbageZip);
    add(2, &damagedZip);
    add(3, &lyingZip);

    read("/d.txt");
    read("/l.txt");
    ASSERT_EQ(collector.answers.size(), 2u);
    for (const Answer& a : collector.answers)
    {
        EXPECT_EQ(a.result, FileManager::RC_NotFound);
        EXPECT_EQ(a.handlerName, "NOT_FOUND");
    }
    // The lying archive still lists the entry; only reading it is refused.
    collector.answers.clear();
    fm->fileExists("/l.txt", collector.existsCallback(), PropertyList(), FileManager::PP_ExactName);
    ASSERT_EQ(collector.answers.size(), 1u);
    EXPECT_EQ(collector.answers[0].handlerName, "ZIP");
}

TEST_F(FileManagerTest, ACallbackMayReadTheSameFileAgainAndNullCallbacksAreAllowed)
{
    const std::string path = dir.write("again.txt", "again");
    int calls = 0;
    // Starts a second read of the same path inside the callback of the first, so the manager has
    // to handle a new walk before the outer call has returned.
    struct Rereader
    {
        FileManager* fm;
        Collector* collector;
        int* calls;
        std::string path;
        void onRead(void* p)
        {
            auto* r = static_cast<FileManager::ReadFileCallbackParameters*>(p);
            delete[] r->buffer;
            // Only the first call reads again. The nested read answers to the collector, not to
            // this object, so calls ends at 1.
            if ((*calls)++ == 0)
                fm->readFile(path, collector->readCallback(), PropertyList(), FileManager::PP_PlatformSpecific);
        }
    } rereader{fm, &collector, &calls, path};
    fm->readFile(path, Kelvane::CreateMemberCallbackPtr(rereader, &Rereader::onRead), PropertyList(),
                 FileManager::PP_PlatformSpecific);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(collector.answers.size(), 1u);
    EXPECT_EQ(collector.answers[0].bytes, "again");

    // A read for nobody is released at once (the leak checker would see it otherwise).
    fm->readFile(path, Kelvane::SharedPtr<Kelvane::Callback>(), PropertyList(), FileManager::PP_PlatformSpecific);
    fm->readFile("/nowhere/x", Kelvane::SharedPtr<Kelvane::Callback>(), PropertyList(),
                 FileManager::PP_PlatformSpecific);
}

TEST_F(FileManagerTest, WithoutHandlersNothingIsAnswered)
{
    // With no handler left, even an existing file gets no answer, not even a not-found one, so a
    // caller must not count on its callback running.
    fm->removeFileHandler(fm->mDefaultHandler);
    read(dir.write("x.txt", "x"));
    // The default handler is not in added, so TearDown does not handle it and it is put back here.
    fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, fm->mDefaultHandler);
    EXPECT_TRUE(collector.answers.empty());
}

TEST_F(FileManagerTest, OpenReadFileReadsRegularFilesOnly)
{
    // A marker value: still finding 77 after both failures shows that size is left alone when null
    // is returned.
    unsigned long size = 77;
    EXPECT_EQ(FileManager::openReadFile(dir.path(), size), nullptr) << "a folder opens but is no file";
    EXPECT_EQ(FileManager::openReadFile(dir.path() + "/missing", size), nullptr);
    EXPECT_EQ(size, 77u);

    // An empty file is a success: a non-null pointer with size 0, which the caller still has to
    // release.
    char* empty = FileManager::openReadFile(dir.write("empty", ""), size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] empty;

    // The explicit length keeps the zero byte; without it the string would end after the a.
    // Converting the line ending would also change the bytes.
    const std::string binary("a\0b\r\n", 5);
    char* data = FileManager::openReadFile(dir.write("bin", binary), size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), binary);
    delete[] data;
}

TEST(FileManagerPaths, NormalisePath)
{
    struct Case
    {
        const char* in;
        bool ok;
        const char* out;
    };
    // Empty and single-dot steps vanish, so a//b/./c becomes a/b/c, and a parent step removes the
    // one before it, so /a/../b becomes /b. a/../../b fails because its second parent step has
    // nothing left to remove. Leading and trailing slashes stay, and ..hidden is an ordinary name.
    const Case cases[] = {
        {"/a/b/c.png", true, "/a/b/c.png"}, {"a//b/./c", true, "a/b/c"},  {"/a/../b", true, "/b"},
        {"a/b/", true, "a/b/"},             {"/../a", false, ""},         {"a/../../b", false, ""},
        {"..", false, ""},                  {"/", true, "/"},             {"", true, ""},
        {"a/..", true, ""},                 {"/x/..hidden", true, "/x/..hidden"},
    };
    for (const Case& c : cases)
    {
        std::string out = "unchanged";
        EXPECT_EQ(FileManager::normalisePath(c.in, out), c.ok) << c.in;
        if (c.ok)
        {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST_F(FileManagerTest, UpdatingTheIndexRescansEveryBaseFolder)
{
    const std::string downloads = dir.path() + "/VANT";
    dir.write("VANT/old.txt", "old");
    fm->mDefaultHandler->addBasePath(downloads, 1);
    // Adding a base folder does not scan it: old.txt is on disk but unknown until the update
    // below.
    EXPECT_FALSE(fm->fileExistsInFileMappedCache(downloads + "/old.txt"));

    dir.write("VANT/pack/new.txt", "new");
    fm->updateFileMapper();
    EXPECT_TRUE(fm->fileExistsInFileMappedCache(downloads + "/old.txt"));
    read("/pack/new.txt");
    ASSERT_EQ(collector.answers.size(), 1u);
    EXPECT_EQ(collector.answers[0].bytes, "new");
    EXPECT_EQ(collector.answers[0].fullPath, downloads + "/pack/new.txt");
}
