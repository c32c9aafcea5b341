#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace PondleContent
{
    // What several kinds of content share: where files go, the game's languages, and the colours of its art.

    const char* const kSaveDatabasePath = "/Pondle/Data/brisko.db";
    const char* const kTextTablePath = "/Pondle/Script/RW.txt";
    const char* const kSubtitleTablePath = "/Pondle/Script/VO.txt";
    const char* const kTexturesFolder = "/Pondle/Textures/";
    const char* const kFontsFolder = "/Pondle/Fonts/";
    const char* const kObjectsFolder = "/Pondle/Objects/";
    const char* const kSpritesFolder = "/Pondle/Sprites/";

    /// One language the game offers: its text-table column, the base name of its three font files, and
    /// whether its script needs the CJK font.
    struct GameLanguage
    {
        const char* column;      ///< header of its column in the text tables
        const char* normalFont;  ///< "normal" font file
        const char* outlineFont; ///< "outlined" font file
        const char* hugeFont;    ///< "outlined-huge-numbers" font file
        bool cjk;
    };

    /// The eleven languages, in the language menu's order.
    const std::vector<GameLanguage>& gameLanguages();

    /// The texts of `key` in the text table at `tablePath` (a file the text tables wrote), one per column of
    /// gameLanguages(), in that order; empty when the table or the key is missing.
    std::vector<std::string> textsOf(const std::string& tablePath, const std::string& key);

    /// The art's colours: one flat palette so every picture of the game sits together.
    namespace Palette
    {
        const Rgba kInk{34, 38, 58, 255}; ///< outlines
        const Rgba kWater{64, 156, 255, 255};
        const Rgba kWaterDeep{28, 92, 214, 255};
        const Rgba kSteam{232, 236, 244, 255};
        const Rgba kAcid{164, 222, 62, 255};
        const Rgba kCloud{246, 248, 255, 255};
        const Rgba kDirt{150, 104, 62, 255};
        const Rgba kDirtDark{104, 70, 40, 255};
        const Rgba kRock{128, 128, 140, 255};
        const Rgba kIce{170, 228, 255, 255};
        const Rgba kAlgae{60, 170, 80, 255};
        const Rgba kCoal{60, 50, 58, 255};
        const Rgba kSky{126, 204, 250, 255};
        const Rgba kSkyLow{208, 238, 255, 255};
        const Rgba kStar{255, 206, 48, 255};
        const Rgba kLeaf{92, 190, 72, 255};
        const Rgba kPetal{250, 120, 160, 255};
        const Rgba kPanel{252, 246, 232, 255};
        const Rgba kButton{255, 150, 50, 255};
        const Rgba kButtonDark{220, 96, 26, 255};
        const Rgba kMetal{176, 184, 198, 255};
        const Rgba kWhite{255, 255, 255, 255};
        const Rgba kClear{0, 0, 0, 0};
    } // namespace Palette

    /// The level grid image's colours, one per cell kind; the world matches each pixel to the closest.
    namespace GridColour
    {
        const Rgba kEmpty{255, 255, 255, 255};
        const Rgba kDirt{112, 91, 49, 255};
        const Rgba kRock{71, 71, 71, 255};
        const Rgba kIce{64, 208, 255, 255};
        const Rgba kAlgae{25, 139, 38, 255};
        const Rgba kCoal{178, 8, 21, 255};
        const Rgba kInvisibleSolid{255, 234, 0, 255};
        const Rgba kWater{43, 33, 254, 255};
        const Rgba kSteam{20, 20, 20, 255};
        const Rgba kCloud{0, 3, 143, 255};
        const Rgba kCloudWithWater{100, 100, 215, 255};
        const Rgba kAcidWater{184, 222, 68, 255};
    } // namespace GridColour

    /// A level to make: where its files go (game path without extension) and what shapes it.
    struct LevelRecord
    {
        std::string name;     ///< the level's name in the save database
        std::string path;     ///< e.g. "/Pondle/Levels/pondle_01_01"; the files are path + ".png" / ".xml"
        std::string pack;     ///< its pack
        int indexInPack = 0;  ///< 0-based position in its pack
        int storyline = 1000; ///< the pack's storyline
        std::string contentItem; ///< the downloadable content item its pack belongs to; empty for a shipped pack
    };

    /// The rows of `query` on the save database at `databasePath`, every column as text (NULL as ""); empty when
    /// the database or a table it names does not exist yet.
    std::vector<std::vector<std::string>> databaseRows(const std::string& databasePath, const std::string& query);

    /// The base names of the game's collectibles: the save database's, or a few of our own while it has none.
    std::vector<std::string> collectibleNames(const std::string& databasePath);

    /// The levels of the save database at `databasePath` (LevelInfo joined with LevelPackInfo, in pack and
    /// level order); empty when it has none.
    std::vector<LevelRecord> levelsInDatabase(const std::string& databasePath);
} // namespace PondleContent
