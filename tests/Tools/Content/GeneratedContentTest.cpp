// Walks the content tree the build generated: every listed file is there, and each kind of file loads with the
// engine's own readers, the way the game will ask for it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <GLES/gl.h>
#include <sqlite3.h>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/IO/ZipArchiveReader.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/ValueTweaker.h>

#include "AtlasImages.h"
#include "GLTestFixture.h"

using namespace Kelvane;

namespace
{
    // Game paths begin with a slash, so they are appended to this root as they are.
    const std::string kRoot = PONDLE_CONTENT_DIR;

    // Reads straight from the disk and not through the engine's file manager, which gives the
    // tests an independent view of each file. A file that cannot be opened gives an empty string.
    std::string readText(const std::string& gamePath)
    {
        std::ifstream in(kRoot + gamePath, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The length is checked first because the subtraction would wrap for a text shorter than the
    // tail. An empty tail matches every text, which the exact-path rows of expectedRoot rely on.
    bool endsWith(const std::string& text, const std::string& tail)
    {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    // compare() stops at the end of a shorter text, which then differs from the head, so no length
    // check is needed.
    bool startsWith(const std::string& text, const std::string& head)
    {
        return text.compare(0, head.size(), head) == 0;
    }

    // Game paths ("/Pondle/...") of the manifest, in its order.
    const std::vector<std::string>& manifest()
    {
        // Read once and kept for the whole test run; while it is empty, the next call tries the
        // file again.
        static std::vector<std::string> paths;
        if (paths.empty())
        {
            std::istringstream lines(readText("/fileManifest.txt"));
            // The manifest's lines carry no leading slash: "Pondle/keltex.bin" becomes
            // "/Pondle/keltex.bin", the form that the game and the other helpers use.
            for (std::string line; std::getline(lines, line);)
                if (!line.empty())
                    paths.push_back("/" + line);
        }
        return paths;
    }

    // Keeps the manifest's order. An empty tail takes every path under the head, as the texture
    // archive test does.
    std::vector<std::string> manifestWith(const std::string& head, const std::string& tail)
    {
        std::vector<std::string> out;
        for (const std::string& path : manifest())
            if (startsWith(path, head) && endsWith(path, tail))
                out.push_back(path);
        return out;
    }

    // An exact, case-sensitive search, so a name that differs only in case counts as missing even
    // where the disk would forgive it.
    bool listed(const std::string& path)
    {
        return std::find(manifest().begin(), manifest().end(), path) != manifest().end();
    }

    // The root element each kind of XML file must have, by where it lies.
    std::string expectedRoot(const std::string& path)
    {
        // The first matching row wins, so narrow rows must stand before wide ones.
        // "/Pondle/Levels/a_hints.xml" also ends in ".xml" and would be taken for an "Objects"
        // document if the first two rows changed places; the named files under Data precede its
        // general row for the same reason.
        const struct
        {
            const char* head;
            const char* tail;
            const char* root;
        } kinds[] = {
            {"/Pondle/Levels/", "_hints.xml", "HintSteps"},
            {"/Pondle/Levels/", ".xml", "Objects"},
            {"/Pondle/Objects/", ".hs", "InteractiveObject"},
            {"/Pondle/Sprites/", ".sprite", "Sprite"},
            {"/Pondle/Textures/", ".imagelist", "ImageList"},
            {"/Pondle/Fonts/", ".fnt", "font"},
            {"/Pondle/Curves/", ".xml", "Curve"},
            {"/Pondle/Skeletons/", ".skeleton", "Skeleton"},
            {"/Pondle/Animations/", ".ani", "Animations"},
            {"/Pondle/Animations/", ".xml", "AnimationList"},
            {"/Pondle/Audio/sounds.xml", "", "SoundList"},
            {"/Pondle/Data/textureSettings.xml", "", "TextureSettings"},
            {"/Pondle/Data/Portal.xml", "", "PortalSettings"},
            {"/Pondle/Data/", ".xml", "Widgets"},
            {"/Pondle/Layouts/", ".xml", "Widgets"},
        };
        for (const auto& kind : kinds)
            if (startsWith(path, kind.head) && endsWith(path, kind.tail))
                return kind.root;
        // An empty root means that the path is no XML document of a known kind, and the callers
        // skip it.
        return "";
    }

    // Attribute values of every element named `element` anywhere in the document, for `attribute`.
    std::vector<std::string> attributeValues(const std::string& gamePath, const std::string& rootName,
                                             const std::string& element, const std::string& attribute)
    {
        const std::string text = readText(gamePath);
        XMLDocument document(text.data(), text.size(), rootName);
        std::vector<std::string> values;
        // A document that does not load under `rootName` gives no values, just like one without
        // the attribute. A caller that needs values has to check for an empty result itself.
        if (!document.mRootNode)
            return values;
        // An explicit stack replaces recursion. Each entry is the start of a sibling list: the
        // inner loop walks that list to its end and pushes the children of each node for later.
        // The order is therefore not document order once elements nest, but it is the same for
        // each call on the same file.
        std::vector<XMLDocument::Iterator> pending = {document.getRootIterator()};
        while (!pending.empty())
        {
            XMLDocument::Iterator it = pending.back();
            pending.pop_back();
            for (; it.mCurrentNode; ++it)
            {
                Property value;
                // An element without the attribute adds nothing, not even an empty string. Two
                // lists read from the same elements pair up by index only when each of those
                // elements has both attributes.
                if (it.getNodeName() == element && it.getAttribute(attribute, value))
                    values.push_back(value.asString());
                pending.push_back(it.getChildIterator());
            }
        }
        return values;
    }

    // The level objects' and layouts' texture names resolve to a loose texture or an atlas image.
    std::set<std::string> atlasImages()
    {
        std::set<std::string> images;
        for (const std::string& list : manifestWith("/Pondle/Textures/", ".imagelist"))
        {
            std::vector<std::string> base = attributeValues(list, "ImageList", "ImageList", "textureBasePath");
            // The full name is the list's base path with the image name put directly behind it, so
            // the base must bring its own trailing slash. A list without a base path gives bare
            // names.
            for (const std::string& name : attributeValues(list, "ImageList", "Image", "name"))
                images.insert((base.empty() ? std::string() : base[0]) + name);
        }
        return images;
    }

    // The font itself works out the keys, so they are in the form in which its mGlyphs map is
    // searched later.
    std::vector<unsigned> codePoints(const BitmapFont& font, const std::string& text)
    {
        std::vector<unsigned> codes;
        for (unsigned i = 0; i < text.size(); ++i)
            codes.push_back(font._getGlyphKey(i, text));
        return codes;
    }

    // The texts of each language column of a tab-separated table, by column name.
    std::map<std::string, std::vector<std::string>> tableColumns(const std::string& gamePath,
                                                                 std::vector<std::string>& keys)
    {
        // Row keys are appended to `keys`, which is not cleared first; the texts come back grouped
        // by header name. The first column's texts go only into `keys`.
        std::map<std::string, std::vector<std::string>> columns;
        std::istringstream lines(readText(gamePath));
        std::vector<std::string> header;
        for (std::string line; std::getline(lines, line);)
        {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(cell);
            // The header is still empty only until the first non-blank line, which names the
            // columns and adds no key.
            if (header.empty())
            {
                header = fields;
                continue;
            }
            keys.push_back(fields.empty() ? "" : fields[0]);
            // A short row adds nothing to the columns it does not reach, and cells beyond the
            // header are dropped. With the header KEY, ENGLISH, FRENCH, a row holding only a key
            // and "Hi" adds to ENGLISH alone, so an index into a column is not always a row
            // number.
            for (size_t i = 1; i < fields.size() && i < header.size(); ++i)
                columns[header[i]].push_back(fields[i]);
        }
        return columns;
    }

    // Calls `found` with the first group of every match of `pattern` in the game's own sources, and the file.
    void forEachSourceMatch(const std::regex& pattern,
                            const std::function<void(const std::string& match, const std::string& file)>& found)
    {
        for (const char* folder : {"src", "platforms"})
        {
            const std::filesystem::path root = std::filesystem::path(PONDLE_SOURCE_DIR) / folder;
            // A recursive iterator throws on a folder that is not there, so such a folder is
            // skipped.
            if (!std::filesystem::exists(root))
                continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            {
                if (!entry.is_regular_file() ||
                    (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
                    continue;
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                // The regex iterators point into this string, so it needs a name that outlives the
                // loop; iterating over a temporary would leave them dangling.
                const std::string source = text.str();
                // Group 1 is what the pattern captures inside its quotes, so each pattern passed
                // in must have at least one group.
                for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
                    found((*it)[1], entry.path().string());
            }
        }
    }

    // Receives the engine's load callbacks, one method for each parameter type, since the
    // callbacks hand over an untyped pointer. Pairing a method with the wrong kind of load would
    // misread that pointer. A result stays 0 until a callback arrives, and the tests read it
    // directly after the request. The callback refers to the record, which therefore has to live
    // until the load is done.
    struct LoadRecord
    {
        int result = 0;
        int calls = 0;
        void texture(void* params) { result = static_cast<TextureLoadedCallbackParameters*>(params)->result, ++calls; }
        void atlas(void* params)
        {
            result = static_cast<TextureAtlasLoadedCallbackParameters*>(params)->result, ++calls;
        }
        void curve(void* params)
        {
            result = static_cast<CurveManager::CurveLoadedCallbackParameters*>(params)->mResult, ++calls;
        }
        void collection(void* params)
        {
            // The collection reports a bool, turned into 1 or 0 so that tests can check it like
            // the other results.
            result = static_cast<CurveManager::CollectionLoadedCallbackParameters*>(params)->mSuccess ? 1 : 0, ++calls;
        }
        SharedPtr<SoundEffectInstance> sound;
        void soundLoaded(void* params)
        {
            // Holding the shared pointer keeps the sound alive after the callback returns, so the
            // test can ask for its duration.
            sound = static_cast<SoundManager::SoundInstanceLoadedParameters*>(params)->sound;
            ++calls;
        }
    };
} // namespace

// Gives each test a GL context from its base class and the generated content tree mounted in the
// engine's file manager. The mount is made once for the suite and stays, while the log level is
// changed and restored around each test.
class GeneratedContentTest : public PondleTest::GLTestFixture
{
protected:
    // GoogleTest runs this once, before the suite's first test. The file manager is a shared
    // instance, so a single mount serves all the tests of this fixture.
    static void SetUpTestSuite()
    {
        // As the game mounts its content folder: the manifest indexes it, the standard handler reads it.
        FileManager* files = FileManager::getInstancePtr();
        files->setPlatformTags({""}, {});
        files->mDefaultHandler->addBasePath(kRoot, 50);
        files->mFileMapper.addFilesFromManifest(kRoot, "fileManifest.txt");
    }

    // The base sets up first; then the log is cut down to errors, so that lesser messages do not
    // bury the failures.
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Logger::mMinimalSeverityToLog = Logger::ERROR;
    }

    // Undoes SetUp in reverse order, with the base class last.
    void TearDown() override
    {
        Logger::mMinimalSeverityToLog = savedSeverity;
        GLTestFixture::TearDown();
    }

    // Initialised when the fixture is constructed, which is before SetUp changes the level.
    // GoogleTest constructs a new fixture for each test, so the value is taken anew each time.
    int savedSeverity = Logger::mMinimalSeverityToLog;
};

// Compares the tree with the manifest in both directions: a file left out of the manifest fails as
// surely as a listed file that was not written.
TEST_F(GeneratedContentTest, TheManifestListsExactlyTheFilesOfTheTree)
{
    ASSERT_FALSE(manifest().empty());
    std::set<std::string> onDisk;
    // Relative paths with forward slashes and a leading slash added have the same form as the
    // paths from manifest(), which the comparison of the sets needs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot))
        if (entry.is_regular_file())
            onDisk.insert("/" + std::filesystem::relative(entry.path(), kRoot).generic_string());
    // The manifest does not list itself, so it is taken out before the comparison.
    onDisk.erase("/fileManifest.txt");
    const std::set<std::string> listedPaths(manifest().begin(), manifest().end());
    // The set drops repeats, so it is smaller than the list as soon as one path stands there
    // twice.
    EXPECT_EQ(listedPaths.size(), manifest().size()) << "a path is listed twice";
    EXPECT_EQ(onDisk, listedPaths);
    // What the boot opens by name.
    for (const char* path : {"/Pondle/keltex.bin", "/Pondle/Data/textureSettings.xml", "/Pondle/Data/tweakables.csv",
                             "/Pondle/Script/RW.txt", "/Pondle/Script/VO.txt", "/Pondle/Data/brisko.db",
                             "/Pondle/Curves/GameCurves.bin", "/Pondle/Audio/sounds.xml", "/Pondle/Data/SN_Loading.xml",
                             "/Pondle/Textures/vudad_cloud.webp", "/Pondle/Textures/vudad_alpha.webp"})
        EXPECT_TRUE(listed(path)) << path;
}

// Parses each file whose place gives it an expected root, using the engine's XML reader on bytes
// read from disk.
TEST_F(GeneratedContentTest, EveryXmlDocumentParsesWithTheRootItsReaderExpects)
{
    int documents = 0;
    for (const std::string& path : manifest())
    {
        const std::string root = expectedRoot(path);
        if (root.empty())
            continue;
        const std::string text = readText(path);
        XMLDocument document(text.data(), text.size(), root);
        EXPECT_NE(nullptr, document.mRootNode) << path << " is not a " << root << " document";
        ++documents;
    }
    // Keeps the test from passing on nothing: if paths stopped matching the table of roots, the
    // loop would skip them all without a failure.
    EXPECT_GT(documents, 50);
}

TEST_F(GeneratedContentTest, EveryImageDecodesToATexture)
{
    for (const std::string& path : manifest())
    {
        if (!endsWith(path, ".png") && !endsWith(path, ".webp"))
            continue;
        // A new record for each image, so that an earlier success cannot stand in for a callback
        // that did not come.
        LoadRecord record;
        SharedPtr<Texture> texture = TextureManager::getManager()->getTexture(
            path, CreateMemberCallbackPtr(record, &LoadRecord::texture), FileManager::PP_ExactName);
        EXPECT_EQ(FileManager::RC_Success, record.result) << path;
        // A success code alone is not enough; the texture must also have a real width.
        EXPECT_GT(texture->getWidth(), 0u) << path;
    }
}

TEST_F(GeneratedContentTest, AtlasesMakeEveryImageAtItsListedSize)
{
    for (const std::string& list : manifestWith("/Pondle/Textures/", ".imagelist"))
    {
        // The three lists come from the same file in the same walk. names[i] and rects[i] belong
        // together because each Image element is expected to carry both attributes.
        const std::vector<std::string> base = attributeValues(list, "ImageList", "ImageList", "textureBasePath");
        const std::vector<std::string> names = attributeValues(list, "ImageList", "Image", "name");
        const std::vector<std::string> rects = attributeValues(list, "ImageList", "Image", "rect");
        ASSERT_FALSE(names.empty()) << list;
        // Must stop here on an empty list, since base[0] is read next.
        ASSERT_FALSE(base.empty()) << list;
        std::vector<std::string> images;
        for (const std::string& name : names)
            images.push_back(base[0] + name);
        // Other tests build layouts that ask for these images with no atlas loaded, leaving them missing.
        LoadRecord record;
        PondleTest::loadAtlasAfresh(list, images, CreateMemberCallbackPtr(record, &LoadRecord::atlas));
        // The images are looked up only after the atlas has reported success, and a failure ends
        // the test before their sizes are compared.
        ASSERT_EQ(1, record.result) << list;
        for (size_t i = 0; i < names.size(); ++i)
        {
            float x = 0, y = 0, w = 0, h = 0;
            // A rect is four numbers: x, y, width and height. For "10 20 64 32" the image must be
            // 64 wide and 32 high; the position is read but not compared.
            ASSERT_EQ(4, std::sscanf(rects[i].c_str(), "%f %f %f %f", &x, &y, &w, &h));
            SharedPtr<Texture> image = TextureManager::getManager()->getTexture(images[i]);
            EXPECT_EQ(unsigned(w), image->getWidth()) << names[i];
            EXPECT_EQ(unsigned(h), image->getHeight()) << names[i];
        }
    }
}

// Checks the archive against the loose files twice, first by its list of names, then byte by byte.
TEST_F(GeneratedContentTest, TheTextureArchiveHoldsEveryTextureAsWritten)
{
    ZipArchiveReader archive(kRoot + "/Pondle/keltex.bin");
    std::vector<std::string> expected;
    // Archive entries have no leading slash, so the first character is cut:
    // "/Pondle/Textures/a.png" is looked for as "Pondle/Textures/a.png".
    for (const std::string& path : manifestWith("/Pondle/Textures/", ""))
        expected.push_back(path.substr(1));
    // The vectors are compared in order, and the manifest's order need not be the sorted one that
    // getFilenames() has to give.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected, archive.getFilenames());
    for (const std::string& entry : expected)
    {
        ASSERT_TRUE(archive.openFile(entry)) << entry;
        // The size belongs to the entry just opened, so opening comes first. The buffer must have
        // its full length before the read, which writes into it through a bare pointer.
        std::string bytes(archive.getCurrentFileSize(), '\0');
        ASSERT_TRUE(archive.readCurrentFile(&bytes[0])) << entry;
        EXPECT_EQ(readText("/" + entry), bytes) << entry;
    }
}

// The font files the game registers for each language, and the characters every text of that language needs.
TEST_F(GeneratedContentTest, EachLanguagesFontsHoldEveryCharacterOfItsTexts)
{
    // Each row ties a column of the text table to its three font files. The column names must
    // match the table's header exactly, and languages in the same script share their files.
    const struct
    {
        const char* column;
        const char* normal;
        const char* outlined;
        const char* huge;
    } languages[] = {
        {"ENGLISH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"FRENCH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"ITALIAN", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"GERMAN", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"SPANISH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"BRAZILIANPORTUGUESE", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt"},
        {"RUSSIAN", "russian.fnt", "russian-outline.fnt", "russian-outline-huge.fnt"},
        {"JAPANESE", "japanese.fnt", "japanese-outline.fnt", "japanese-outline-huge.fnt"},
        {"KOREAN", "KoreanFont.fnt", "KoreanFont-outline.fnt", "KoreanFont-outline-huge.fnt"},
        {"CHINESESIMPLE", "ChineseSimple-26.fnt", "ChineseSimple-26-outline.fnt", "ChineseSimple-50-outline.fnt"},
        {"CHINESETRADITIONAL", "ChineseTrad-26.fnt", "ChineseTrad-26-outline.fnt", "ChineseTrad-50-outline.fnt"},
    };
    std::vector<std::string> keys;
    // The table is read by the test's own parser, so the texts do not depend on what the engine's
    // text manager makes of them.
    const auto texts = tableColumns("/Pondle/Script/RW.txt", keys);
    FontManager* fonts = FontManager::getInstancePtr();
    // Set before the fonts are added and cleared at the end, because the font manager is shared
    // with other tests.
    fonts->mTexturePath = "/Pondle/Fonts/";
    for (const auto& language : languages)
    {
        // The three font names are the same for each language, so the last language's fonts have
        // to go before the next are registered.
        fonts->removeAllFonts();
        fonts->addFont("normal", std::string("/Pondle/Fonts/") + language.normal);
        fonts->addFont("outlined", std::string("/Pondle/Fonts/") + language.outlined);
        fonts->addFont("outlined-huge-numbers", std::string("/Pondle/Fonts/") + language.huge);
        // Stops on a column that is not there, because texts.at() below would throw.
        ASSERT_EQ(1u, texts.count(language.column)) << language.column;
        // Both of these fonts must cover all texts of the language; the huge one is held only to
        // its digits further down.
        for (const char* name : {"normal", "outlined"})
        {
            BitmapFont* font = fonts->getFont(name);
            ASSERT_NE(nullptr, font);
            ASSERT_FALSE(font->mPageTextures.empty());
            EXPECT_GT(font->mPageTextures[0]->getWidth(), 1u) << language.normal;
            for (const std::string& text : texts.at(language.column))
                for (unsigned code : codePoints(*font, text))
                    EXPECT_EQ(1u, font->mGlyphs.count(code)) << language.column << " " << name << " lacks U+"
                                                             << std::hex << code << " of \"" << text << "\"";
        }
        // The outlined font must have an 'O' in each language, whether or not that language's
        // texts contain the letter.
        EXPECT_EQ(1u, fonts->getFont("outlined")->mGlyphs.count('O'));
        // The huge font is asked for the ten digits alone, so it may lack letters without failing.
        for (unsigned digit = '0'; digit <= '9'; ++digit)
            EXPECT_EQ(1u, fonts->getFont("outlined-huge-numbers")->mGlyphs.count(digit)) << language.huge;
    }
    fonts->removeAllFonts();
    fonts->mTexturePath.clear();
}

TEST_F(GeneratedContentTest, TextTablesGiveEveryKeyInEveryLanguage)
{
    // An empty language list goes to both loaders, and the loop below then expects texts for all
    // eleven languages from that one load.
    std::vector<Language> all;
    // The dictionaries are static, so texts left by another test could hide a missing row; they
    // are cleared before loading and again at the end.
    TextManager::mDictionary.clear();
    TextManager::mSubtitles.clear();
    TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", all);
    TextManager::loadSubtitlesFromTSV("/Pondle/Script/VO.txt", all);
    // The keys come from the test's own reading of the tables, so a row that the engine's loader
    // drops still shows up as missing.
    std::vector<std::string> keys, subtitleKeys;
    tableColumns("/Pondle/Script/RW.txt", keys);
    tableColumns("/Pondle/Script/VO.txt", subtitleKeys);
    ASSERT_FALSE(keys.empty());
    ASSERT_FALSE(subtitleKeys.empty());
    for (Language language : {ENGLISH_NTSC, FRENCH_NTSC, ITALIAN, GERMAN, SPANISH_NTSC, JAPANESE, CHINESE_SIMPLIFIED,
                              CHINESE_TRADITIONAL, RUSSIAN, KOREAN, PORTUGUESE_BRAZILIAN})
    {
        for (const std::string& key : keys)
        {
            const std::string text = TextManager::getString(key, language);
            // An empty text, or one that ends in "*S*" or "*L*", counts as a missing translation.
            EXPECT_FALSE(text.empty() || endsWith(text, "*S*") || endsWith(text, "*L*"))
                << key << " in " << TextManager::languageToString(language) << ": " << text;
        }
        for (const std::string& key : subtitleKeys)
            EXPECT_TRUE(TextManager::subtitleExists(key, language)) << key;
    }
    // One known text shows that the French column reaches the French language and that the
    // accented letter arrives with its bytes unchanged. The loop above would not notice two
    // columns that had changed places.
    EXPECT_EQ("Réglages", TextManager::getString("SETTINGS", FRENCH_NTSC));
    TextManager::mDictionary.clear();
    TextManager::mSubtitles.clear();
}

TEST_F(GeneratedContentTest, TheSoundListFindsEveryFileAndEverySoundPlays)
{
    // Set before init() and unset after teardown(), so that silent output and the manual clock
    // apply to this test alone.
    setenv("AUDIOKIT_OUTPUT", "silent", 1);
    setenv("AUDIOKIT_CLOCK", "manual", 1);
    SoundManager* sound = SoundManager::getInstancePtr();
    // Nothing below means anything without the sound list, so a failed init ends the test.
    ASSERT_TRUE(sound->init("/Pondle/Audio/sounds.xml", 16000));
    EXPECT_GT(sound->mSoundGroups.size(), 40u);
    // The groups the world and the interface play by number.
    for (unsigned group : {0u, 1u, 50u, 82u, 140u, 141u, 250u, 262u, 605u})
        EXPECT_EQ(1u, sound->mSoundGroups.count(group)) << group;
    // Tests each sound twice: the list must report no missing file for its group, and the sound
    // must load and last longer than zero seconds.
    for (const auto& group : sound->mSoundGroups)
    {
        EXPECT_TRUE(group.second.missingSounds.empty()) << "group " << group.first;
        for (size_t i = 0; i < group.second.sounds.size(); ++i)
        {
            // Made anew for each sound; otherwise the pointer from the last one would satisfy the
            // check when a load gives nothing.
            LoadRecord record;
            sound->newSoundSpecific(int(group.first), int(i), CreateMemberCallbackPtr(record, &LoadRecord::soundLoaded),
                                    PropertyList());
            ASSERT_TRUE(record.sound) << "group " << group.first << " sound " << i;
            EXPECT_GT(record.sound->getDuration(), 0.0f);
        }
    }
    // The music groups the menus, level selects, levels and hub play, with the tracks a level pack rotates through.
    for (unsigned group = 0; group < 8; ++group)
        EXPECT_EQ(1u, sound->mMusicGroups.count(group)) << "music " << group;
    // The loop above has already checked that groups 4 and 5 exist; here their number of tracks is
    // held to three and two.
    EXPECT_EQ(3u, sound->mMusicGroups[4].tracks.size());
    EXPECT_EQ(2u, sound->mMusicGroups[5].tracks.size());
    for (const auto& music : sound->mMusicGroups)
        EXPECT_TRUE(music.second.missingTracks.empty()) << "music " << music.first;
    // Ends the sound manager before the variables that shaped its output are unset.
    SoundManager::teardown();
    unsetenv("AUDIOKIT_OUTPUT");
    unsetenv("AUDIOKIT_CLOCK");
}

// Loads the packed collection first, then asks for each curve file by its path, and finally
// samples one curve to see that its values survived.
TEST_F(GeneratedContentTest, CurvesLoadFromTheirFilesAndTheCollection)
{
    CurveManager* curves = CurveManager::getManager();
    LoadRecord collection;
    curves->loadCurveCollection("/Pondle/Curves/GameCurves.bin",
                                CreateMemberCallbackPtr(collection, &LoadRecord::collection));
    EXPECT_EQ(1, collection.result);
    for (const std::string& path : manifestWith("/Pondle/Curves/", ".xml"))
    {
        // The curve's callback code and the pointer that getCurve fills are checked separately,
        // since either could fail alone.
        LoadRecord record;
        SharedPtr<Curve> curve;
        curves->getCurve(&curve, path, CreateMemberCallbackPtr(record, &LoadRecord::curve));
        EXPECT_EQ(1, record.result) << path;
        ASSERT_TRUE(curve) << path;
    }
    // The bounce settles at one, as the boot's banner scale expects.
    SharedPtr<Curve> bounce;
    curves->getCurve(&bounce, "/Pondle/Curves/zero_to_one_with_bounce.xml", SharedPtr<Callback>());
    ASSERT_TRUE(bounce);
    // Checks only the start and a late time, so the bounce between them may change shape without
    // failing the test.
    EXPECT_FLOAT_EQ(0.0f, bounce->evaluate(0.0f));
    EXPECT_FLOAT_EQ(1.0f, bounce->evaluate(5.0f));
}

TEST_F(GeneratedContentTest, TweakablesLoadWithTheirTypes)
{
    ValueTweaker::loadFromFile(kRoot + "/Pondle/Data/tweakables.csv");
    // Each count is asserted before at(), which would throw for a name that did not load.
    ASSERT_EQ(1u, ValueTweaker::mTweakables.count("GRAVITY"));
    EXPECT_EQ(ValueTweaker::VDT_Vector2, ValueTweaker::mTweakables.at("GRAVITY").type);
    ASSERT_EQ(1u, ValueTweaker::mTweakables.count("COLLISION_DISTANCE"));
    EXPECT_FLOAT_EQ(2.25f, ValueTweaker::mTweakables.at("COLLISION_DISTANCE").asFloat());
}

// Every name one file gives of another resolves: levels name objects, objects name sprites, sprites name atlas
// images, layouts name textures; the portal settings name characters, whose skeletons name sprites, whose
// descriptions name animation files, whose tracks name curves.
TEST_F(GeneratedContentTest, EveryFileNamedByAnotherExists)
{
    // Collected once, since building the set parses each image list again.
    const std::set<std::string> images = atlasImages();
    // Layouts may name a loose file or an image inside an atlas, so either place will do.
    auto texture = [&](const std::string& name) { return listed(name) || images.count(name) != 0; };
    const std::vector<std::string> levels = manifestWith("/Pondle/Levels/", ".xml");
    // Without this check, an empty list of levels would skip the loop and pass.
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels)
    {
        if (expectedRoot(level) != "Objects")
            continue; // a level's hint file sits beside it
        // Cuts the four characters ".xml" and puts ".png" in their place: "/Pondle/Levels/a.xml"
        // needs "/Pondle/Levels/a.png" beside it.
        EXPECT_TRUE(listed(level.substr(0, level.size() - 4) + ".png")) << level;
        // Both lists come from the same Property elements, so names[i] goes with values[i] as long
        // as each element has a name and a value.
        std::vector<std::string> names = attributeValues(level, "Objects", "Property", "name");
        std::vector<std::string> values = attributeValues(level, "Objects", "Property", "value");
        for (size_t i = 0; i < names.size(); ++i)
        {
            // Only the property called "Filename" holds a path; the values of the others are not
            // looked up.
            if (names[i] == "Filename")
            {
                EXPECT_TRUE(listed(values[i])) << level << " names " << values[i];
            }
        }
    }
    // Object files name their sprites by full game path, so the names are looked up as they stand.
    for (const std::string& object : manifestWith("/Pondle/Objects/", ".hs"))
        for (const std::string& sprite : attributeValues(object, "InteractiveObject", "Sprite", "filename"))
            EXPECT_TRUE(listed(sprite)) << object << " names " << sprite;
    for (const std::string& sprite : manifestWith("/Pondle/Sprites/", ".sprite"))
    {
        // These lists hold one entry for each Animation element that has the attribute, in the
        // same order.
        const std::vector<std::string> atlases = attributeValues(sprite, "Sprite", "Animation", "atlas");
        const std::vector<std::string> bases = attributeValues(sprite, "Sprite", "Animation", "textureBasePath");
        ASSERT_FALSE(atlases.empty()) << sprite;
        for (const std::string& atlas : atlases)
            EXPECT_TRUE(listed(atlas)) << sprite << " names " << atlas;
        // Frame names from the whole sprite are joined to the first animation's base path. A
        // sprite therefore needs at least one base path, and its animations have to share it.
        for (const std::string& frame : attributeValues(sprite, "Sprite", "Frame", "name"))
            EXPECT_TRUE(images.count(bases[0] + frame)) << sprite << " shows " << frame;
    }
    std::vector<std::string> characters;
    for (const char* attribute : {"skeleton", "animation"})
        for (const std::string& name :
             attributeValues("/Pondle/Data/Portal.xml", "PortalSettings", "SkeletonActor", attribute))
        {
            characters.push_back(name);
            EXPECT_TRUE(listed(name)) << "the portal settings name " << name;
        }
    // Both loops above run zero times when the settings name no character, so the gathered names
    // are checked for being there at all.
    EXPECT_FALSE(characters.empty()) << "the results portal has a character";
    for (const std::string& skeleton : manifestWith("/Pondle/Skeletons/", ".skeleton"))
        for (const std::string& sprite : attributeValues(skeleton, "Skeleton", "Sprite", "relativePath"))
            EXPECT_TRUE(listed(sprite)) << skeleton << " wears " << sprite;
    for (const std::string& description : manifestWith("/Pondle/Animations/", ".xml"))
    {
        // Exactly one value is expected, and the whole of it is looked up as a single path.
        const std::vector<std::string> files = attributeValues(description, "AnimationList", "AnimationList", "aniFiles");
        ASSERT_EQ(files.size(), 1u) << description;
        EXPECT_TRUE(listed(files[0])) << description << " names " << files[0];
    }
    // A track that lacks one of the three curve attributes adds no name, so only curves that are
    // really named must exist.
    for (const std::string& animations : manifestWith("/Pondle/Animations/", ".ani"))
        for (const char* curve : {"angleRelCurvePath", "scaleXRelCurvePath", "scaleYRelCurvePath"})
            for (const std::string& name : attributeValues(animations, "Animations", "NodeAnimationTrack", curve))
                EXPECT_TRUE(listed(name)) << animations << " names " << name;
    for (const std::string& layout : manifest())
    {
        if (expectedRoot(layout) != "Widgets")
            continue;
        for (const char* attribute : {"texBGName", "texNormalName", "texHilightName", "texName0", "texName1"})
            for (const std::string& name : attributeValues(layout, "Widgets", "Widget", attribute))
                EXPECT_TRUE(texture(name)) << layout << " names " << name;
    }
}

namespace
{
    // Every text of the given columns of the save database; tables that do not exist yet give nothing.
    std::set<std::string> databaseTexts(const std::vector<std::string>& queries)
    {
        std::set<std::string> texts;
        sqlite3* db = nullptr;
        // Opened read-only, so the test cannot change the content tree it is checking.
        if (sqlite3_open_v2((kRoot + "/Pondle/Data/brisko.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK)
        {
            for (const std::string& query : queries)
            {
                sqlite3_stmt* statement = nullptr;
                // A query that cannot be prepared, for example because its table is absent, is
                // passed over and the next one still runs.
                if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK)
                    while (sqlite3_step(statement) == SQLITE_ROW)
                        for (int column = 0; column < sqlite3_column_count(statement); ++column)
                            if (const unsigned char* text = sqlite3_column_text(statement, column))
                                if (*text)
                                    texts.insert(reinterpret_cast<const char*>(text));
                // Also reached after a failed prepare, where the statement is null and finalize
                // does nothing.
                sqlite3_finalize(statement);
            }
        }
        // SQLite can hand out a handle even when opening fails, so it is closed on both paths;
        // closing null does nothing.
        sqlite3_close(db);
        return texts;
    }
} // namespace

// A pack whose IAP_item_id is empty or NULL counts as part of the bundle, since NULL <> '' is not
// true in SQL; the levels of such packs are checked.
TEST_F(GeneratedContentTest, EveryFileTheSaveDatabaseNamesExists)
{
    // The downloadable packs' levels come in their archives, not in the bundle.
    for (std::string level : databaseTexts({"SELECT Filename FROM LevelInfo WHERE PackName NOT IN "
                                            "(SELECT PackName FROM LevelPackInfo WHERE IAP_item_id <> '')"}))
    {
        // A name that starts with a slash is already a full path; another such as "a" becomes
        // "/Pondle/Levels/a". Reading the first character is in bounds because databaseTexts
        // leaves out empty texts.
        if (level[0] != '/')
            level = "/Pondle/Levels/" + level;
        EXPECT_TRUE(listed(level + ".png")) << level;
        EXPECT_TRUE(listed(level + ".xml")) << level;
    }
    // The columns queried next hold both pictures and layout files, so a name passes as a listed
    // file or as an atlas image.
    const std::set<std::string> images = atlasImages();
    for (const std::string& file : databaseTexts({"SELECT MainTexture, FrameTexture, LockedTexture, LevelSelectXML, "
                                                  "SandboxLevelSelectXML FROM LevelPackInfo",
                                                  "SELECT TitleTexture, MainTexture, FrameTexture FROM HubInfo"}))
        EXPECT_TRUE(listed(file) || images.count(file)) << file;
    for (const std::string& image : databaseTexts({"SELECT Image FROM Achievements"}))
        EXPECT_TRUE(listed("/Pondle/Textures/Achievements/" + image)) << image;
    // An achievement's ID is also a file name: "WIN" needs "/Pondle/Textures/WIN.png", apart from
    // the picture in its Image column.
    for (const std::string& id : databaseTexts({"SELECT ID FROM Achievements"}))
        EXPECT_TRUE(listed("/Pondle/Textures/" + id + ".png")) << id << ": the shelf's picture";
    // The table stores only the middle of the name: "shell" stands for
    // "/Pondle/Objects/col_shell.hs".
    for (const std::string& collectible : databaseTexts({"SELECT BaseName FROM CollectibleInfo"}))
        EXPECT_TRUE(listed("/Pondle/Objects/col_" + collectible + ".hs")) << collectible;
}

// Gathers each caption key that the database holds and looks it up among the row keys of the text
// table. Empty and NULL columns ask for nothing.
TEST_F(GeneratedContentTest, EveryTextKeyTheSaveDatabaseNamesIsInTheTextTable)
{
    std::vector<std::string> keys;
    tableColumns("/Pondle/Script/RW.txt", keys);
    const std::set<std::string> known(keys.begin(), keys.end());
    // The achievements query also builds a key that no column stores: the ID "WIN" asks for
    // "WIN_HOWTO" as well.
    for (const std::string& key :
         databaseTexts({"SELECT TitleText, SubtitleText, LockedText FROM LevelPackInfo",
                        "SELECT TextLine1, TextLine2, TextButton, AlertText FROM HubInfo",
                        "SELECT ID, PreEarnedDescription, EarnedDescription, ID || '_HOWTO' FROM Achievements",
                        "SELECT Desc FROM VexoChallengeInfo", "SELECT GroupTitle FROM CollectibleInfo",
                        "SELECT Name FROM LevelInfo"}))
        EXPECT_EQ(1u, known.count(key)) << key;
}

// The captions the layouts name by key; the text table test above holds each key to every language.
TEST_F(GeneratedContentTest, EveryTextKeyALayoutNamesIsInTheTextTable)
{
    std::vector<std::string> keys;
    tableColumns("/Pondle/Script/RW.txt", keys);
    const std::set<std::string> known(keys.begin(), keys.end());
    int named = 0;
    for (const std::string& layout : manifest())
    {
        if (expectedRoot(layout) != "Widgets")
            continue;
        // A widget can carry a plain caption and one for each of two states; attributes it does
        // not have add nothing.
        for (const char* attribute : {"text", "textOn", "textOff"})
            for (const std::string& key : attributeValues(layout, "Widgets", "Widget", attribute))
            {
                // A caption that is no key (the developer editor's "Play") shows as it stands.
                if (!std::regex_match(key, std::regex("[A-Z0-9_]+")))
                    continue;
                // The pattern has to match the whole caption, so "LEVEL_2" gets this far, while
                // "Play", with its small letters, and an empty caption do not.
                EXPECT_EQ(1u, known.count(key)) << layout << " names " << key;
                ++named;
            }
    }
    // Counts only captions that looked like keys, so the test also fails if the filter or the
    // attribute names stop fitting the layouts.
    EXPECT_GT(named, 50) << "the layouts' captions were read";
}

// The level banner's shorthand ("Pondle 1-2", "Tarbo 1-2", "Bonus 2") is put together from these captions.
TEST_F(GeneratedContentTest, EveryCaptionOfTheLevelShorthandIsInTheTextTable)
{
    std::vector<Language> all;
    // Cleared so that the lookups see only what this load brings, not texts kept from another
    // test.
    TextManager::mDictionary.clear();
    TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", all);
    for (const char* key : {"CHARACTER_PONDLE", "CHARACTER_TARBO", "DASH", "BONUS_LEVEL_ABR", "LEVEL"})
    {
        const std::string text = TextManager::getString(key);
        // Here the "*S*" mark fails the caption wherever it stands, not just at the end.
        EXPECT_EQ(std::string::npos, text.find("*S*")) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    // The dash has to be the bare character, with no spaces, or "1-2" would not come out as
    // written.
    EXPECT_EQ("-", TextManager::getString("DASH"));
    TextManager::mDictionary.clear();
}

// The caption the boot shows, drawn for real in the outlined fonts of two scripts with the game's blending: white
// ink ringed by the dark outline, and nothing around it.
TEST_F(GeneratedContentTest, CaptionsDrawAsWhiteInkRingedByTheOutline)
{
    const struct
    {
        Language language;
        const char* font;
    } cases[] = {{FRENCH_NTSC, "LeftHook-outline.fnt"}, {JAPANESE, "japanese-outline.fnt"}};
    std::vector<Language> all;
    TextManager::mDictionary.clear();
    TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", all);
    FontManager* fonts = FontManager::getInstancePtr();
    fonts->mTexturePath = "/Pondle/Fonts/";
    for (const auto& c : cases)
    {
        // Both cases register their font under the same name, so the first has to go before the
        // second is added.
        fonts->removeAllFonts();
        fonts->addFont("outlined", std::string("/Pondle/Fonts/") + c.font);
        BitmapFont* font = fonts->getFont("outlined");
        ASSERT_NE(nullptr, font);
        // Red is neither the ink nor the outline colour, so each of the three pixel counts below
        // can tell its own pixels from the background.
        clear(Color(255, 0, 0, 255));
        SpriteBatch batch;
        ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
        batch.setDefaultProjectionMatrix();
        // This blending adds the glyph's colour whole and scales only the background by one minus
        // alpha, as premultiplied images need. A glyph pixel with alpha 0 but green 40 would turn
        // the red into (255, 40, 0), which the `boxed` count catches.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        batch.drawString(1, font, TextManager::getString("LOADING", c.language), Vector2(WIDTH / 2, HEIGHT / 2), 0.0f,
                         1.0f, Color::White, SpriteBatch::JUSTIFY_CENTER);
        // Batched sprites have to reach the frame buffer before its pixels are read.
        batch.flush();
        // On red, the outline darkens the red and the ink covers the outline; a full red with some green or blue
        // can only be colour that a clear part of a glyph's box added.
        int ink = 0, outline = 0, boxed = 0;
        for (const Color& pixel : readPixels())
        {
            // Each condition gives 0 or 1, so adding it counts the pixels that meet it.
            ink += pixel.r > 230 && pixel.g > 230 && pixel.b > 230;
            outline += pixel.r < 60 && pixel.g < 60 && pixel.b < 80;
            // Untouched background has green 0 and falls under the lower limit; white ink has
            // green near 255 and lies above the upper one.
            boxed += pixel.r >= 250 && pixel.g > 12 && pixel.g < 200;
        }
        EXPECT_GT(ink, 150) << c.font;
        EXPECT_GT(outline, 150) << c.font;
        // A single such pixel fails the test, while ink and outline need only pass a minimum and
        // may change with the font.
        EXPECT_EQ(boxed, 0) << c.font;
    }
    fonts->removeAllFonts();
    fonts->mTexturePath.clear();
    TextManager::mDictionary.clear();
}

// The level banner fades its texts by tinting them white, so at full strength its short name is white; it has
// to carry a dark outline to read on the pale banner panel.
TEST_F(GeneratedContentTest, TheLevelBannersShortNameDrawsWhiteInkWithADarkOutline)
{
    // Set before the manager, the layout and the projection are made, so they all start from the
    // test's screen size.
    ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
    FontManager* fonts = FontManager::getInstancePtr();
    fonts->mTexturePath = "/Pondle/Fonts/";
    fonts->removeAllFonts();
    // Both fonts are registered before the layout is loaded, so its labels can find the one they
    // name.
    fonts->addFont("normal", "/Pondle/Fonts/LeftHook.fnt");
    fonts->addFont("outlined", "/Pondle/Fonts/LeftHook-outline.fnt");
    WidgetManager manager(nullptr, Vector2(WIDTH, HEIGHT));
    WidgetHelper::loadWidgetsXML("/Pondle/Data/SN_Game.xml", &manager, nullptr);
    auto* shortName = dynamic_cast<Widget_Label*>(manager.getWidget(120));
    // The cast gives null both when there is no widget 120 and when it is not a label, so one
    // check covers the two.
    ASSERT_NE(nullptr, shortName);
    // Shown and given a text by the test itself, so that the result does not depend on the state
    // the layout starts in.
    shortName->setVisible(true);
    shortName->setText("Pondle 1-1");
    shortName->mTextColor = Color::White;

    // Cleared to transparent black, so a pixel's alpha tells whether something was drawn there.
    clear(Color(0, 0, 0, 0));
    SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    // Unlike the caption test, this blending scales the drawn colour by its alpha before adding
    // it.
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    manager.drawAll(batch);
    batch.flush();
    int ink = 0, outline = 0;
    for (const Color& pixel : readPixels())
    {
        ink += pixel.a > 200 && pixel.r > 230 && pixel.g > 230 && pixel.b > 230;
        // An untouched pixel is (0, 0, 0, 0) and dark enough for the outline, so without the alpha
        // test the whole background would be counted.
        outline += pixel.a > 200 && pixel.r < 60 && pixel.g < 60 && pixel.b < 80;
    }
    EXPECT_GT(ink, 50);
    EXPECT_GT(outline, 50);
    // The widgets go before the fonts they were drawn with, and the shared font manager is left
    // empty for the next test.
    manager.clearAndDestroyAllWidgets();
    fonts->removeAllFonts();
    fonts->mTexturePath.clear();
}

// Every content path the game's sources spell out in full names a file of the tree (or an atlas image).
TEST_F(GeneratedContentTest, EveryContentPathTheSourcesNameExists)
{
    const std::set<std::string> images = atlasImages();
    // Matches only a complete literal: the quote stands directly before "/Pondle/", and the
    // extension is small letters up to the closing quote. "/Pondle/Data/SN_Game.xml" is checked; a
    // bare folder, a path with a "%d" in it or an extension with a digit is not.
    const std::regex literal("\"(/Pondle/[A-Za-z0-9_./-]+\\.[a-z]+)\"");
    int names = 0;
    forEachSourceMatch(literal, [&](const std::string& path, const std::string& file) {
        ++names;
        EXPECT_TRUE(listed(path) || images.count(path)) << file << " names " << path;
    });
    // Shows that the scan found something; a wrong source folder or a pattern that no longer fits
    // would otherwise pass.
    EXPECT_GT(names, 0);
}

// Every caption the game's sources ask the text manager for by its key is a row of the text table: a missing row
// shows the player the bare key.
TEST_F(GeneratedContentTest, EveryTextKeyTheSourcesNameIsInTheTextTable)
{
    std::vector<std::string> keys;
    tableColumns("/Pondle/Script/RW.txt", keys);
    const std::set<std::string> known(keys.begin(), keys.end());
    // Finds only keys written as a literal right after the opening bracket; a key held in a
    // variable or put together at run time is not seen.
    const std::regex literal("TextManager::getString\\(\"([A-Za-z0-9_]+)\"");
    int names = 0;
    forEachSourceMatch(literal, [&](const std::string& key, const std::string& file) {
        ++names;
        EXPECT_EQ(1u, known.count(key)) << file << " asks for " << key;
    });
    // Fails when no call was found at all, for then no key has been checked.
    EXPECT_GT(names, 0);
}

// Every caption a layout gives its widgets by key is a row of the text table, as the loading screens' "LOADING".
TEST_F(GeneratedContentTest, EveryTextKeyTheLayoutsNameIsInTheTextTable)
{
    std::vector<std::string> keys;
    tableColumns("/Pondle/Script/RW.txt", keys);
    const std::set<std::string> known(keys.begin(), keys.end());
    int captions = 0;
    for (const std::string& layout : manifest())
    {
        if (expectedRoot(layout) != "Widgets")
            continue;
        // Looks at `text` alone and takes each non-empty value for a key, whatever its letters,
        // where the earlier layout test sorts out captions by pattern.
        for (const std::string& key : attributeValues(layout, "Widgets", "Widget", "text"))
        {
            if (key.empty())
                continue;
            ++captions;
            EXPECT_EQ(1u, known.count(key)) << layout << " captions a widget " << key;
        }
    }
    EXPECT_GT(captions, 0);
    // The whole list is compared, so the loading screen must have exactly one widget with a `text`
    // attribute, and its value must be "LOADING".
    EXPECT_EQ(attributeValues("/Pondle/Data/SN_Loading.xml", "Widgets", "Widget", "text"),
              std::vector<std::string>{"LOADING"});
}

// Every layout builds with the engine's loader, every widget of a kind the toolkit has is there by its id, and the
// square pictures stay square.
TEST_F(GeneratedContentTest, EveryLayoutBuildsItsWidgets)
{
    // Both screen settings are static and shape the sizes of the widgets, so they are fixed before
    // the first layout is built.
    ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
    ScreenCoord::sRealScreenConvert = Vector2(6.3f, 6.3f);
    // Only widgets of these kinds are looked up by id; others in a layout are passed over.
    const std::set<std::string> built = {"WT_LABEL", "WT_PUSH_BUTTON", "WT_GROUP", "WT_FINGER_CATCHER"};
    // Square pictures on the tall screen that must keep their shape.
    const std::map<std::string, std::vector<int>> squares = {{"/Pondle/Data/SN_Game.xml", {100, 101, 102, 105, 106}}};
    int layouts = 0;
    for (const std::string& layout : manifest())
    {
        if (expectedRoot(layout) != "Widgets")
            continue;
        ++layouts;
        // A new manager for each layout, so that a widget from the last one cannot answer for a
        // missing one with the same id.
        WidgetManager manager(nullptr, Vector2(WIDTH, HEIGHT));
        // The loader reports through a pointer to an int, which is copied out during the callback.
        struct Result
        {
            int value = 0;
            void done(void* params) { value = *static_cast<int*>(params); }
        } result;
        WidgetHelper::loadWidgetsXML(layout, &manager, CreateMemberCallbackPtr(result, &Result::done));
        EXPECT_EQ(WidgetHelper::LR_Built, result.value) << layout;
        const std::vector<std::string> types = attributeValues(layout, "Widgets", "Widget", "type");
        const std::vector<std::string> ids = attributeValues(layout, "Widgets", "Widget", "id");
        // Types and ids are paired by index, and one widget without an id would shift each pair
        // after it, so unequal lists end the test.
        ASSERT_EQ(types.size(), ids.size()) << layout << ": every widget of ours has an id";
        for (size_t i = 0; i < types.size(); ++i)
        {
            if (built.count(types[i]))
            {
                EXPECT_NE(nullptr, manager.getWidget(std::atoi(ids[i].c_str()))) << layout << " widget " << ids[i];
            }
        }
        const auto square = squares.find(layout);
        // A layout with no entry among the squares gets an empty list, and the loop does not run.
        for (int id : square == squares.end() ? std::vector<int>() : square->second)
        {
            const Widget* widget = manager.getWidget(id);
            ASSERT_NE(nullptr, widget) << layout << " widget " << id;
            // Allows half a unit between width and height, since scaling to the screen need not
            // give whole numbers.
            EXPECT_NEAR(widget->getSize().x, widget->getSize().y, 0.5f) << layout << " widget " << id;
        }
        // Frees this layout's widgets before its manager goes out of scope at the end of the pass.
        manager.clearAndDestroyAllWidgets();
    }
    // Guards against a run in which hardly any file was recognised as a layout.
    EXPECT_GT(layouts, 5);
}
