/*
 * Defines the shared static state of the game and answers questions about packs and levels from
 * the save database. Most lookups go from a level file to its LevelInfo row, from there by pack
 * name to LevelPackInfo, and then count rows in ID order to turn pack and level into zero-based
 * positions. The labels and analytics names add 1 to those positions. The level-start code passes
 * the current-level fields straight in as outputs of packAndLevelInfoFromLevelFilename, so what
 * that method writes becomes the game's state at once.
 */
#include <Pondle/Core/GameSettings.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/FileManager.h>

namespace Pondle
{
    using namespace PondleConstants;
    using Kelvane::DatabaseIterator;
    using Kelvane::DatabaseValue;
    using Kelvane::TextManager;

    std::string GameSettings::currentLevelName;
    std::string GameSettings::currentLevelPackName;
    // -1 stands for a pack without a place in its storyline's list, such as a secret one;
    // levelShorthand answers it with an empty label.
    int GameSettings::currentLevelPackIndex = -1;
    int GameSettings::currentLevelIndex = 0;
    int GameSettings::currentStoryline = ST_Pondle;
    std::string GameSettings::currentLevelPackFacebookName;
    bool GameSettings::currentLevelIsBonus = false;
    bool GameSettings::currentLevelIsSecret = false;
    bool GameSettings::currentLevelIsChallenge = false;
    // While this is true, goPlayLevel treats a level as unlocked whatever its LevelInfo row says.
    bool GameSettings::currentLevelIsLOTW = false;
    bool GameSettings::currentLevelIsSandbox = false;
    // -1 means no challenge; goPlayLevel adds challenge requirements only from ID 1 upward.
    int GameSettings::currentLevelChallengeID = -1;
    int GameSettings::currentIAPPackIndex = 0;
    std::string GameSettings::currentIAPName;
    // Filled when goPlayLevel opens the pack intro instead of the level, together with mAtPreoff,
    // so that the postponed level file is kept.
    std::string GameSettings::mLevelAfterPreoff;
    bool GameSettings::mAtPreoff = false;
    std::string GameSettings::mLOTWMorvaneFileName;
    std::string GameSettings::mCurrentBonusFileName;
    std::string GameSettings::currentInspiredByShortName;
    std::string GameSettings::selectedLevelPackName;
    int GameSettings::currentLevelPackViewIndex = 0;
    int GameSettings::currentScreenIndex = 0;
    int GameSettings::lastChallengeAttempt = -1;
    int GameSettings::mHiddenLevelPreviousScreen = -1;
    std::string GameSettings::lastCollectedObjName;
    Kelvane::SharedPtr<Kelvane::Texture> GameSettings::currentLevelBackgroundTexture;
    std::map<int, int> GameSettings::currentLevelMusic;
    int GameSettings::currentTrackPlayCount = 0;
    std::vector<std::string> GameSettings::mLevelList;
    bool GameSettings::mPlaySandbox = false;
    std::string GameSettings::promotionSuffix;
    std::string GameSettings::themeSuffix;

    bool GameSettings::musicOn = true;
    bool GameSettings::soundOn = true;
    bool GameSettings::voiceOn = true;
    bool GameSettings::subtitlesOn = true;
    // The length 11 is written here, in the header and in mLanguageCount. The three must change
    // together, or a loop up to the count would run past the array or miss its last entries.
    const Kelvane::Language GameSettings::mLanguageList[11] = {
        Kelvane::ENGLISH_NTSC,       Kelvane::FRENCH_NTSC,         Kelvane::ITALIAN, Kelvane::GERMAN,
        Kelvane::SPANISH_NTSC,       Kelvane::JAPANESE,            Kelvane::CHINESE_SIMPLIFIED,
        Kelvane::CHINESE_TRADITIONAL, Kelvane::RUSSIAN,            Kelvane::KOREAN,  Kelvane::PORTUGUESE_BRAZILIAN};
    const int GameSettings::mLanguageCount = 11;
    Kelvane::Language GameSettings::systemLanguage = Kelvane::ENGLISH_NTSC;
    // The empty braces set every entry to false, so each feature is off until it is turned on.
    bool GameSettings::enabledFeatures[FEATURE_Count] = {};
    bool GameSettings::referralStoreAvailable = false;
    std::string GameSettings::ContentBasePath;
    std::string GameSettings::UserStoreBasePath;
    CurrencySystem GameSettings::currency;
    std::string GameSettings::LOTWVANTUpdateScriptPath;
    std::string GameSettings::LOTWVANTLanguageTextPath;
    std::string GameSettings::IAPVANTUpdateScriptPath;
    int GameSettings::CurrentDeviceOrientation = 2;
    int GameSettings::TargetFramerate = 1;
    int GameSettings::AllowDeviceRotation = 1;
    float GameSettings::frameTime = 0.0f;
    float GameSettings::weightRatio = 0.0f;
    int GameSettings::currentSKU = 0;
    int GameSettings::currentAge = -1;
    bool GameSettings::localeIsUSA = false;
    bool GameSettings::isTakingScreenShot = false;
    bool GameSettings::twitterOpen = false;
    bool GameSettings::gamePaused = false;
    bool GameSettings::didExplode = false;

    bool GameSettings::game2collectible = false;
    bool GameSettings::challenge2game = false;
    bool GameSettings::game2challenge = false;
    bool GameSettings::changeStoryline = false;
    bool GameSettings::briskoLevel2Challenge = false;
    bool GameSettings::shouldShowTarboHint = false;
    bool GameSettings::stopVO = false;
    bool GameSettings::suppressHintUpsell = false;
    bool GameSettings::checkForVANTVO = false;
    bool GameSettings::isFennick = false;
    bool GameSettings::mChristmasTheme = false;
    bool GameSettings::showFingerTexture = false;
    bool GameSettings::showDebugInfoOverlay = false;
    std::vector<std::string> GameSettings::currentDropboxFolder;

    LevelNavigation* GameSettings::mNavigation = nullptr;

    namespace
    {
        const char* kLevelInfo = "LevelInfo";
        const char* kLevelPackInfo = "LevelPackInfo";
        const char* kZRPack = "LP_ZR";
        const char* kLevelFolder = "/Pondle/Levels/";

        // The enum type of the argument picks the table whose column names are used. Returning
        // std::string lets the queries be joined with +, which does not work on two plain
        // character pointers.
        std::string col(LevelInfoColumn column) { return LevelInfoColumns[column]; }
        std::string col(LevelPackInfoColumn column) { return LevelPackInfoColumns[column]; }

        std::string withoutTrailingSpaces(std::string text)
        {
            // For "AB  " the last other character is at 1, so erasing starts at 2 and leaves "AB".
            // Text made of spaces alone has no such position and is emptied whole.
            const size_t last = text.find_last_not_of(' ');
            text.erase(last == std::string::npos ? 0 : last + 1);
            return text;
        }

        // A level of one of these packs starts whatever its lock, because goPlayLevel overrides
        // the lock and sets the pack index to -1. The reward pack's name must stay equal to the
        // one getRewardLevelList asks for.
        bool isSecretPack(const std::string& packName)
        {
            return packName == "LP_SECRET" || packName == "LP_SECRET_TARBO" || packName == "LP_BURSTLY_REWARD";
        }

        /// Position of `packName` among the level packs of `storyline` in ID order; `found` tells whether it is
        /// one of them (the position is then the number of those packs).
        int packPositionInStoryline(const std::string& packName, int storyline, bool& found)
        {
            // The order by ID defines a pack's index, so a new row with an ID between two others
            // shifts the packs after it. Rows with a negative ID, which levelShorthand takes as
            // bonus packs, and rows that are not level packs have no place in the count.
            DatabaseIterator packs(SaveDatabaseKey, col(LPI_PackName), kLevelPackInfo,
                                   col(LPI_Storyline) + " = ? AND " + col(LPI_IsLevelPack) + " = 1 AND " + col(LPI_ID) +
                                       " >= 0",
                                   col(LPI_ID) + " ASC", {DatabaseValue(storyline)});
            int position = 0;
            found = false;
            while (packs.next())
            {
                if (packs.getStringAtIndex(0) == packName)
                {
                    found = true;
                    break;
                }
                // Moves only past rows that do not match: a match in the third row leaves 2.
                ++position;
            }
            return position;
        }

        /// Position of `levelFile` among the levels of `packName` in ID order (the number of levels when absent);
        /// `levelName` receives the level's name when found.
        int levelPositionInPack(const std::string& levelFile, const std::string& packName, std::string& levelName)
        {
            // Columns are read back by their place in this list, 0 for the file and 1 for the
            // name. The order by ID gives the number that goPlayLevel stores in currentLevelIndex.
            DatabaseIterator levels(SaveDatabaseKey, col(LI_Filename) + ", " + col(LI_Name), kLevelInfo,
                                    col(LI_PackName) + " = ?", col(LI_ID) + " ASC", {DatabaseValue(packName)});
            int position = 0;
            while (levels.next())
            {
                if (levels.getStringAtIndex(0) == levelFile)
                {
                    levelName = levels.getStringAtIndex(1);
                    break;
                }
                ++position;
            }
            return position;
        }
    }

    // The words come from the text table and so follow the language. A storyline other than the
    // two tested here leaves the prefix empty.
    std::string GameSettings::levelShorthand(int packIndex, int levelIndex, int storyline, bool isBonus, bool withWord)
    {
        if (packIndex == -1 || levelIndex == -1)
            return std::string();

        const bool zrPack = currentLevelPackName == kZRPack;
        std::string prefix;
        if (zrPack)
            prefix = TextManager::getString("ZR");
        else if (storyline == ST_Tarbo)
            prefix = TextManager::getString("CHARACTER_TARBO");
        else if (storyline == ST_Pondle)
        {
            prefix = TextManager::getString("CHARACTER_PONDLE");
            // Players number the main storyline's packs past the fourth one lower than their place in the list.
            if (packIndex > 3)
                --packIndex;
        }

        // Converted after the adjustment above, so index 4 of the main storyline, lowered to 3,
        // prints as 4. Level index 2 prints as 3.
        const std::string packNumber = Kelvane::StringHelper::intToStr(packIndex + 1);
        const std::string levelNumber = Kelvane::StringHelper::intToStr(levelIndex + 1);
        std::string label;
        // Tested first, so a bonus level shows the bonus word and its level number whatever its
        // storyline, and no pack number. The translated word may end in spaces; they are cut so
        // that one space stands before the number.
        if (isBonus)
            label = withoutTrailingSpaces(TextManager::getString("BONUS_LEVEL_ABR")) + " " + levelNumber;
        else if (!zrPack)
            label = prefix + " " + packNumber + TextManager::getString("DASH") + levelNumber;
        else
            label = prefix + " " + levelNumber;

        return withWord ? TextManager::getString("LEVEL") + " " + label : label;
    }

    // Finds the level's pack, then the pack's storyline and ID, and turns both names into
    // positions for the other overload.
    std::string GameSettings::levelShorthand(const std::string& levelFile, bool withWord)
    {
        DatabaseIterator level(SaveDatabaseKey, col(LI_PackName), kLevelInfo, col(LI_Filename) + " = ?",
                               {DatabaseValue(levelFile)});
        if (!level.next())
            return "ERR";
        const std::string packName = level.getStringAtIndex(0);

        DatabaseIterator pack(SaveDatabaseKey, col(LPI_Storyline) + ", " + col(LPI_ID), kLevelPackInfo,
                              col(LPI_PackName) + " = ?", {DatabaseValue(packName)});
        if (!pack.next())
            return "ERR";
        const int storyline = pack.getIntAtIndex(0);
        // Here a negative pack ID marks a bonus pack, while packAndLevelInfoFromLevelFilename
        // takes the flag from the level's own row.
        const bool isBonus = pack.getIntAtIndex(1) < 0;

        bool found = false;
        // Bonus packs are not in the list, so they get the number of packs as their position. With
        // -1 the other overload would return an empty label before it reached the bonus form.
        const int packIndex = packPositionInStoryline(packName, storyline, found);
        std::string unusedName;
        const int levelIndex = levelPositionInPack(levelFile, packName, unusedName);
        return levelShorthand(packIndex, levelIndex, storyline, isBonus, withWord);
    }

    // Bonus is tested before the index, since a pack with a negative ID also gets index -1 and
    // would be reported as "Secret". Both numbers have 1 added: content pack -1, one that ships,
    // with pack index 2 in the main storyline gives "Pondle0_Episode3".
    std::string GameSettings::levelPackNameForAnalytics(int contentPackIndex, int packIndex, int storyline, bool isBonus)
    {
        if (isBonus)
            return "Bonus";
        if (packIndex == -1)
            return "Secret";
        std::string name = storyline == ST_Pondle ? "Pondle" : storyline == ST_Tarbo ? "Tarbo" : "";
        return name + Kelvane::StringHelper::intToStr(contentPackIndex + 1) + "_Episode" +
               Kelvane::StringHelper::intToStr(packIndex + 1);
    }

    // Reads LevelInfo by file, then LevelPackInfo by the pack name found there. When the second
    // row is missing, packName, isUnlocked, isBonus and isSecret are already written, while the
    // other outputs keep the caller's values.
    void GameSettings::packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName,
                                                         int& packIndex, std::string& packAlbumName,
                                                         std::string& levelName, int& levelIndex, int& storyline,
                                                         bool& isBonus, bool& isSecret, bool& isUnlocked)
    {
        DatabaseIterator level(SaveDatabaseKey, col(LI_PackName) + ", " + col(LI_Unlocked) + ", " + col(LI_IsBonus),
                               kLevelInfo, col(LI_Filename) + " = ?", {DatabaseValue(levelFile)});
        if (!level.next())
            return;
        packName = level.getStringAtIndex(0);
        isUnlocked = level.getBoolAtIndex(1);
        isBonus = level.getBoolAtIndex(2);
        isSecret = isSecretPack(packName);

        DatabaseIterator pack(SaveDatabaseKey, col(LPI_Storyline) + ", " + col(LPI_FB_AlbumName), kLevelPackInfo,
                              col(LPI_PackName) + " = ?", {DatabaseValue(packName)});
        if (!pack.next())
            return;
        storyline = pack.getIntAtIndex(0);
        packAlbumName = pack.getStringAtIndex(1);

        bool found = false;
        const int position = packPositionInStoryline(packName, storyline, found);
        // Unlike in levelShorthand, a pack outside the list must become -1: with five packs listed
        // the raw position would be 5 and pass for a sixth pack.
        packIndex = found ? position : -1;
        // The file's own row named this pack, so the search meets that row again and fills
        // levelName from it.
        levelIndex = levelPositionInPack(levelFile, packName, levelName);
    }

    // The row holds text keys, not the titles themselves; TextManager turns them into the current
    // language.
    std::string GameSettings::getChapterTitle(const std::string& packName)
    {
        DatabaseIterator pack(SaveDatabaseKey, col(LPI_TitleText) + ", " + col(LPI_SubtitleText), kLevelPackInfo,
                              col(LPI_PackName) + " = ?", {DatabaseValue(packName)});
        std::string title;
        std::string subtitle;
        if (pack.next())
        {
            title = TextManager::getString(pack.getStringAtIndex(0));
            subtitle = TextManager::getString(pack.getStringAtIndex(1));
        }
        // French typography puts a space before the colon.
        const char* separator = TextManager::mCurrentLanguage == Kelvane::FRENCH_PAL ? " : " : ": ";
        return title + separator + subtitle;
    }

    std::string GameSettings::getChapterTitleShort(const std::string& packName)
    {
        DatabaseIterator pack(SaveDatabaseKey, col(LPI_SubtitleText), kLevelPackInfo, col(LPI_PackName) + " = ?",
                              {DatabaseValue(packName)});
        return pack.next() ? TextManager::getString(pack.getStringAtIndex(0)) : std::string();
    }

    // Collectible IDs are taken to count from 1 and texture indices from 0, so ID 1 gives 0.
    int GameSettings::getCollectibleTextureIndex(const std::string& baseName)
    {
        DatabaseIterator collectible(SaveDatabaseKey, CollectibleInfoColumns[CI_ID], "CollectibleInfo",
                                     std::string(CollectibleInfoColumns[CI_BaseName]) + " = ?", {DatabaseValue(baseName)});
        return collectible.next() ? collectible.getIntAtIndex(0) - 1 : -1;
    }

    // currentLevelPackName must be set already; goPlayPack assigns it just before the call. The
    // test for a negative index keeps the name array from being read in front of its first entry.
    void GameSettings::setIAPNameForPack()
    {
        currentIAPPackIndex = contentPackOf(currentLevelPackName);
        currentIAPName = currentIAPPackIndex < 0 ? std::string() : ContentPackItemNames[currentIAPPackIndex];
    }

    // The results are indices into ContentPackItemNames, so the two must agree. A further content
    // pack also needs a higher upper bound in isContentPackDownloaded.
    int GameSettings::contentPackOf(const std::string& pack)
    {
        if (pack == "LP_ARTIST" || pack == "LP_DUNMARROW")
            return 0;
        if (pack == "LP_GOAT" || pack == "LP_ORSOLO")
            return 1;
        return -1;
    }

    // Accepts the result of contentPackOf as it is: -1 fails the range test before the name array
    // is read. A pack that ships therefore gives false, and a caller must tell that case apart
    // itself. A missing row also counts as not downloaded.
    bool GameSettings::isContentPackDownloaded(int index)
    {
        if (index < 0 || index > 1)
            return false;
        DatabaseIterator item(SaveDatabaseKey, IAPInfoColumns[IAP_Downloaded], "IAPInfo",
                              std::string(IAPInfoColumns[IAP_Internal]) + " = ?",
                              {DatabaseValue(ContentPackItemNames[index])});
        return item.next() && item.getBoolAtIndex(0);
    }

    bool GameSettings::isQuartfullOrsoloDownloaded() { return isContentPackDownloaded(1); }

    std::string GameSettings::appendPromotion(std::string name)
    {
        return promotionSuffix.empty() ? name : name + "_" + promotionSuffix;
    }

    void GameSettings::loadSettings()
    {
    }

    // The path must already equal its normalised form, begin with the level folder and go on after
    // it. "/Pondle/Levels/A" has the right start and length, "/Pondle/Levels/" names only the
    // folder and "/Pondle/Other/A" starts wrongly. The level-start methods give up when this
    // returns false.
    bool GameSettings::isContentLevelPath(const std::string& levelFile)
    {
        std::string normalised;
        const std::string folder = kLevelFolder;
        // The first call fills `normalised`, which the later tests read, so it has to stay in
        // front. A path shorter than the folder simply compares as different.
        if (!Kelvane::FileManager::normalisePath(levelFile, normalised) || normalised != levelFile ||
            normalised.compare(0, folder.size(), folder) != 0 || normalised.size() == folder.size())
        {
            Kelvane::Logger::printf("GameSettings", Kelvane::Logger::WARN, "level path outside %s refused\n", kLevelFolder);
            return false;
        }
        return true;
    }

    // Only the pointer is kept, so the object must live as long as levels can be started, or be
    // withdrawn by passing null.
    void GameSettings::setNavigation(LevelNavigation* navigation)
    {
        mNavigation = navigation;
    }
}
