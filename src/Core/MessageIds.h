#pragma once

#include <string>

#include <Kelvane/Core/Property.h>

namespace Kelvane
{
    class Message;
}

namespace Pondle
{
    /// The ids of the game's broadcast messages (category Kelvane::MC_Game). A sender fills exactly the properties
    /// that the id's comment names (key and type); a receiver may rely on them.
    /// Id 0 is the engine's Kelvane::Message_AchievementUnlocked.
    enum MessageIds : int
    {
        MID_NotifyAchievementsViewUnavailable = 2, ///< none
        MID_RequestFileList = 1003, ///< extension text, dir text
        MID_NotifyFileList = 1004, ///< count int; then each path as text under the keys "0" .. count - 1
        MID_RequestCopyFile = 1005, ///< src text, dest text
        MID_RequestAccountLoginState = 1007, ///< none
        MID_NotifyAccountLoginState = 1008, ///< loggedIn int
        MID_RequestAccountLogin = 1009, ///< none
        MID_RequestReferralStore = 1010, ///< none
        MID_NotifyWillResignActive = 1011, ///< none
        MID_NotifyDidBecomeActive = 1012, ///< none
        MID_DialogueAccepted = 1013, ///< ID int; the dialogue's id
        MID_DialogueDeclined = 1014, ///< as 1013
        MID_DialogueThirdChoice = 1015, ///< as 1013
        MID_RequestVersion = 1016, ///< verbose int
        MID_NotifyVersion = 1017, ///< version text
        MID_RequestBuildInfo = 1018, ///< verbose int
        MID_NotifyBuildInfo = 1019, ///< buildInfo text, version text
        MID_RequestAuthenticatePlayer = 1020, ///< none
        MID_NotifyPlayerAuthenticated = 1021, ///< none
        MID_RequestRegisterPush = 1022, ///< none
        MID_NotifyPushRegistered = 1023, ///< none
        MID_NotifyDatabaseReady = 1024, ///< none
        MID_RequestOpenPage = 1026, ///< URLName int 0 to 7
        MID_RequestConnectionTest = 1027, ///< none
        MID_NotifyConnectionTest = 1028, ///< IsConnected int, IsConnectedToWifi int
        MID_NotifyHubPageLoaded = 1031, ///< none
        MID_RequestNotifiedAchievement = 1033, ///< none
        MID_NotifyNotifiedAchievement = 1034, ///< none
        MID_NotifyGameLoaded = 1035, ///< none
        MID_RequestOpenStoreLink = 1037, ///< none
        MID_NotifyLevelLoaded = 1038, ///< none
        MID_RequestSetupAssetManager = 1039, ///< none
        MID_RequestAssetCatalogCheck = 1040, ///< none
        MID_RequestDownloadAvailability = 1041, ///< none
        MID_NotifyDownloadAvailability = 1042, ///< isDownloadAvailable int, downloadSize float; megabytes
        MID_NotifyLOTWDownloadAvailability = 1043, ///< isDownloadAvailable int, downloadSize float
        MID_RequestAssetDownload = 1045, ///< none
        MID_RequestPackAssetDownload = 1046, ///< none
        MID_NotifyAssetDownloadStarted = 1047, ///< none
        MID_NotifyAssetDownloadProgress = 1048, ///< downloadProgress float
        MID_NotifyAssetDownloadEnded = 1049, ///< none
        MID_NotifyLOTWDownloadStarted = 1050, ///< none
        MID_NotifyLOTWDownloadProgress = 1051, ///< downloadProgress int; assets finished since the last message
        MID_RequestAssetExists = 1052, ///< none
        MID_NotifyAssetExists = 1053, ///< exists int
        MID_RequestVudadDemoDownload = 1054, ///< AssetName text
        MID_NotifyVudadDemoDownloadProgress = 1055, ///< downloadProgress float
        MID_RequestStopVudadDemoDownload = 1056, ///< none
        MID_NotifyVudadDemoDownloadFailed = 1057, ///< none
        MID_NotifyLOTWDownloadClosed = 1058, ///< none
        MID_RequestTwitterAvailable = 1060, ///< none
        MID_NotifyTwitterAvailable = 1061, ///< isAvailable int
        MID_RequestTwitterLoggedIn = 1062, ///< none
        MID_NotifyTwitterLoggedIn = 1063, ///< isLoggedInTwitter int
        MID_RequestTwitterLogin = 1065, ///< none
        MID_RequestTweet = 1066, ///< message text, capture_screen int
        MID_NotifyTweetNotSent = 1067, ///< none
        MID_RequestFacebookAvailable = 1068, ///< none
        MID_NotifyFacebookAvailable = 1069, ///< isAvailable int
        MID_RequestFacebookLoggedIn = 1070, ///< none
        MID_NotifyFacebookLoggedIn = 1071, ///< isLoggedIn int
        MID_RequestFacebookLogin = 1072, ///< ForceLogin int; optional
        MID_RequestFacebookLogout = 1073, ///< none
        MID_RequestFacebookPublishPermissions = 1075, ///< none
        MID_NotifyFacebookPublishPermissions = 1076, ///< hasPublishPermissions int
        MID_RequestHasFacebookPublishPermissions = 1077, ///< none
        MID_NotifyHasFacebookPublishPermissions = 1078, ///< hasPublishPermissions int
        MID_RequestFacebookFeedDialog = 1079, ///< message text, capture_screen int
        MID_NotifyGraphicSettingsChanged = 1080, ///< percent float
        MID_RequestReloadLocalization = 1081, ///< none; ReloadFonts int from the debug menu
        MID_RequestOpenPageInGame = 1082, ///< URLName int 0 to 5
        MID_RequestOpenDownloadedPackLevels = 1091, ///< none
        MID_RequestCloudFetch = 1097, ///< none
        MID_RequestCloudAvailable = 1098, ///< none
        MID_NotifyCloudAvailable = 1099, ///< iCloudAvailable bool
        MID_RequestFacebookPackLikes = 1103, ///< LevelPackID text
        MID_NotifyLevelStarted = 1104, ///< LevelID int, LevelPackID text
        MID_NotifyLevelResults = 1105, ///< LevelPackID text, LevelID int
        MID_NotifyFacebookLikes = 1106, ///< NumberLikes int, UserLikes int
        MID_NotifySocialRequestLevel = 1107, ///< LevelPackID text, LevelID text
        MID_NotifyFacebookLikeResult = 1108, ///< LikeSuccessful int
        MID_RequestFacebookPublishAction = 1109, ///< ActionType text, ObjectType text, ObjectId text, Locale text
        MID_NotifyFacebookActionPublished = 1110, ///< none
        MID_RequestPlayMovie = 1111, ///< MovieURL text, Rect rect, Loop int
        MID_RequestStopMovie = 1112, ///< none
        MID_RequestMovieFrame = 1113, ///< ShrinkHeight float
        MID_NotifyMovieFinished = 1115, ///< none
        MID_RequestLocalizedVoiceFolder = 1121, ///< none
        MID_RequestClearCloudData = 1123, ///< none
        MID_NotifyGameTransitionDone = 1124, ///< none
        MID_RequestBannerHeight = 1125, ///< none
        MID_NotifyBannerHeight = 1126, ///< height int
        MID_NotifyDeviceModel = 1132, ///< modelName text
        MID_RequestCountryCode = 1133, ///< none
        MID_NotifyCountryCode = 1134, ///< CountryCode text; the device locale's country code
        MID_RequestVoiceOverCatalog = 1135, ///< none
        MID_RequestVoiceOverDownload = 1136, ///< none
        MID_RequestStopVoiceOverDownload = 1137, ///< none
        MID_NotifyPackAssetDownloadStarted = 1138, ///< none
        MID_RequestPackDownload = 1139, ///< none
        MID_RequestSetupPackAssetManager = 1140, ///< none
        MID_NotifyDiskSpaceChecked = 1141, ///< isDownloadAvailable bool, downloadSize float
        MID_RequestStopPackDownload = 1144, ///< none
        MID_NotifyPackDownloadProgress = 1145, ///< downloadProgress float
        MID_NotifyPackDownloadComplete = 1146, ///< none
        MID_NotifyPackDownloadError = 1147, ///< networkError int
        MID_NotifyPackDownloadCancelled = 1148, ///< none
        MID_RequestDiskSpaceCheck = 1149, ///< downloadSize int; megabytes
        MID_NotifyOutOfStorage = 1150, ///< none
        MID_RequestLOTWDownload = 1151, ///< none
        MID_RequestStopLOTWDownload = 1152, ///< none
        MID_NotifyDialogueThirdChoicePressed = 1154, ///< none
        MID_NotifyVoiceOverDownloadStarted = 1155, ///< none
        MID_NotifyChallengeReady = 1156, ///< goChallenges int
        MID_RequestLevelRetry = 1157, ///< none
        MID_RequestLOTWDownloadAfterTest = 1159, ///< none
        MID_NotifyLOTWUpdateApplied = 1160, ///< AssetStoryLine int, NumAssetsDownloading int
        MID_NotifyLOTWDownloadFailed = 1161, ///< assetName text
        MID_RequestTimeUntilDate = 1164, ///< gulloTime text: "yyyy-MM-dd HH:mm:ss", Los Angeles time
        MID_NotifyTimeUntilDate = 1165, ///< timeInterval int
        MID_RequestRebuildHubTexts = 1166, ///< none
        MID_EditorZoom = 1169, ///< zoom float; the editor's camera grows by zoom times its width
        MID_RequestResumeSounds = 1171, ///< none
        MID_NotifyRewardDownloadFailed = 1174, ///< assetName text
        MID_ShowTopMenuBar = 1185, ///< persist bool
        MID_UseHintToken = 1186, ///< none
        MID_BackKeyOnRootScreen = 1189, ///< none
        MID_RequestApplyAgeGate = 1190, ///< none
    };

    /// Sends message `id` of category Kelvane::MC_Game without properties to every receiver, before returning.
    void broadcastMessage(int id);
    /// The same with the one property `key` = `value`.
    void broadcastMessage(int id, const std::string& key, const Kelvane::Property& value);

    /// The float "downloadProgress" of a download's progress message; 0 without one.
    float downloadProgressOf(const Kelvane::Message& message);
}
