#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Text/TextManager.h>

#include <Pondle/Core/CurrencySystem.h>
#include <Pondle/Core/GameConstants.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    class LevelNavigation;

    /// The game-wide state of the level being played and the questions menus, the gameplay screen and the world
    /// ask of the save database about levels, packs, progress and the player's settings. Static only; main
    /// thread only. Every query reads the database afresh; nothing is cached but the three sound flags.
    class GameSettings
    {
    public:
        GameSettings() = delete;

        /// Optional features the shell enables by the player's age; entry FEATURE_SocialNetwork is posting.
        enum Feature
        {
            FEATURE_SocialNetwork = 3,
            FEATURE_Count = 8
        };

        // ---- Current-level state --------------------------------------------------------------------------
        static std::string currentLevelName;
        static std::string currentLevelPackName;
        static int currentLevelPackIndex;
        static int currentLevelIndex;
        static int currentStoryline;
        static std::string currentLevelPackFacebookName;
        static bool currentLevelIsBonus;
        static bool currentLevelIsSecret;
        static bool currentLevelIsChallenge;
        static bool currentLevelIsLOTW;
        static bool currentLevelIsSandbox;
        static int currentLevelChallengeID;
        static int currentIAPPackIndex;
        static std::string currentIAPName;
        static std::string mLevelAfterPreoff;
        static bool mAtPreoff;
        static std::string mLOTWMorvaneFileName;
        static std::string mCurrentBonusFileName;
        static std::string currentInspiredByShortName;
        static std::string selectedLevelPackName;
        static int currentLevelPackViewIndex;
        static int currentScreenIndex;
        static int lastChallengeAttempt;
        static int mHiddenLevelPreviousScreen;
        static std::string lastCollectedObjName;
        static Kelvane::SharedPtr<Kelvane::Texture> currentLevelBackgroundTexture;
        /// Music choice per music group number.
        static std::map<int, int> currentLevelMusic;
        static int currentTrackPlayCount;
        static std::vector<std::string> mLevelList;
        static bool mPlaySandbox;
        static std::string promotionSuffix;
        static std::string themeSuffix;

        // ---- Player settings and platform facts -----------------------------------------------------------
        static bool musicOn;
        static bool soundOn;
        static bool voiceOn;
        static bool subtitlesOn;
        static const Kelvane::Language mLanguageList[11];
        static const int mLanguageCount;
        static Kelvane::Language systemLanguage;
        static bool enabledFeatures[FEATURE_Count];
        /// Whether the shell can show the referral store here (it has the store's address); the hub offers its
        /// button only then.
        static bool referralStoreAvailable;
        static std::string ContentBasePath;
        static std::string UserStoreBasePath;
        static std::string LOTWVANTUpdateScriptPath;
        static std::string LOTWVANTLanguageTextPath;
        static std::string IAPVANTUpdateScriptPath;
        static int CurrentDeviceOrientation;
        static int TargetFramerate;
        static int AllowDeviceRotation;
        static float frameTime;
        static float weightRatio;
        static int currentSKU;
        static int currentAge;
        static bool localeIsUSA;
        static bool isTakingScreenShot;
        static bool twitterOpen;
        static bool gamePaused;
        /// The player's hint tokens.
        static CurrencySystem currency;
        static bool didExplode;

        // ---- Navigation and screen flags ------------------------------------------------------------------
        static bool game2collectible;
        static bool challenge2game;
        static bool game2challenge;
        static bool changeStoryline;
        static bool briskoLevel2Challenge;
        static bool shouldShowTarboHint;
        static bool stopVO;
        /// The pause overlay has offered the hint dialogue in place of a skip; cleared when the player leaves.
        static bool suppressHintUpsell;
        static bool checkForVANTVO;
        static bool isFennick;
        static bool mChristmasTheme;
        static bool showFingerTexture;
        static bool showDebugInfoOverlay;
        static std::vector<std::string> currentDropboxFolder;

        // ---- Levels, packs and storylines -----------------------------------------------------------------
        /// Short label of a level, e.g. "Pondle 2-3"; empty when an index is -1.
        static std::string levelShorthand(int packIndex, int levelIndex, int storyline, bool isBonus, bool withWord);
        /// Short label of a level file; "ERR" when the database does not know it.
        static std::string levelShorthand(const std::string& levelFile, bool withWord);
        /// The pack name sent with analytics events, e.g. "Pondle0_Episode3", "Bonus" or "Secret".
        static std::string levelPackNameForAnalytics(int contentPackIndex, int packIndex, int storyline, bool isBonus);
        /// Fills the outputs from the database; leaves them all unchanged when LevelInfo has no row for the file.
        static void packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName, int& packIndex,
                                                      std::string& packAlbumName, std::string& levelName,
                                                      int& levelIndex, int& storyline, bool& isBonus, bool& isSecret,
                                                      bool& isUnlocked);
        /// "Title: Subtitle" of a pack in the current language; ": " alone for an unknown pack.
        static std::string getChapterTitle(const std::string& packName);
        /// The subtitle of a pack in the current language.
        static std::string getChapterTitleShort(const std::string& packName);
        /// ID - 1 of the collectible, -1 when unknown.
        static int getCollectibleTextureIndex(const std::string& baseName);
        /// Sets currentIAPName and currentIAPPackIndex from currentLevelPackName.
        static void setIAPNameForPack();
        /// The downloadable content pack (0 or 1) that holds the pack `packName`; -1 for a pack that ships.
        static int contentPackOf(const std::string& packName);
        /// Whether content pack `index` (0 or 1) is downloaded: its IAPInfo row says so.
        static bool isContentPackDownloaded(int index);
        /// Whether content pack 1 is downloaded.
        static bool isQuartfullOrsoloDownloaded();
        /// `name` + "_" + promotionSuffix when a suffix is set.
        static std::string appendPromotion(std::string name);
        /// Nothing to load: the shell calls it once at start.
        static void loadSettings();
        /// Whether a level file read from the database names a level inside the content tree's level folder.
        static bool isContentLevelPath(const std::string& levelFile);

        // ---- Progress, stars, scores and challenges -------------------------------------------------------
        static int getStarCount(PondleConstants::StorylineType storyline);
        static int getTotalLevelCount(PondleConstants::StorylineType storyline, bool includeBonusPacks);
        static int getTotalStarCount(PondleConstants::StorylineType storyline);
        static int getStarCountForChapter(const std::string& packName);
        static int getLevelCountForChapter(const std::string& packName);
        static int getTotalStarCountForChapter(const std::string& packName);
        /// {time score, star score, overflow score, total}; times in whole seconds.
        static std::vector<int> calculateScores(int playTime, int parTime, int stars, int overflow);
        static int getStarsEarnedForLevel(std::string& levelName);
        static bool hintsUnlockedOnLevel(std::string& levelName);
        /// By id, or by level file when the id is -1 (which also sets currentLevelChallengeID).
        static bool getChallengeAvailability(int challengeID, std::string levelName);
        static std::string getChallengeRequirements(int challengeID, std::string levelName);
        static void getChallengeInfo(int challengeID, bool& available, std::string& levelName, std::string& requirements);
        /// The localised description, or "ERR" (with `available` true) for an unknown id.
        static std::string getChallengeDescription(int challengeID, bool& available);

        // ---- Level start and next level -------------------------------------------------------------------
        /// The screens and analytics behind level starts (not owned; null opens no screen).
        static void setNavigation(LevelNavigation* navigation);
        static void goPlayPack(const std::string& packName, int packIndex, bool& showedLevelSelect);
        static void goPlayLevel(const std::string& levelFile, bool ignoreLock, int challengeID, bool allowPackIntro,
                                bool performanceTest);
        static void goPlayRewardLevel();
        /// Reward levels whose date window is open now, in row order.
        static std::vector<std::string> getRewardLevelList();
        static void goPlayInspiredByLevel(const std::string& packName, const std::string& levelName,
                                          const std::string& levelFile, const int& storyline);
        static bool isInspiredByContentAvailable();
        /// Broadcasts that the current level started.
        static void levelStarted();
        static void getNextLevelPath(std::string& levelFile);
        static bool unlockNextLevel();
        static bool nextLevelUnlockable();
        static bool onLastLevelInPack();

        // ---- Player settings ------------------------------------------------------------------------------
        static bool getCloudSyncSetting();
        static void setCloudSyncSetting(bool on);
        static bool hasPromptedForCloudSync();
        static void setPromptedForCloudSync(bool prompted);
        static bool languageIsSupported(Kelvane::Language& language);
        static void nextLanguage();
        static void setCurrentLanguage(Kelvane::Language language);
        static void setLanguageInDB();
        /// 1 allowed, 0 not, -1 undecided or the feature is off.
        static int getAllowFacebookPublishing();
        static void setAllowFacebookPublishing(int value);
        /// Re-creates the sound system and applies the stored sound, music and voice switches.
        static void reinitializeSoundManager();

    private:
        static LevelNavigation* mNavigation;
    };
}
