/*
 * Defines the constants that are more than plain numbers: the vectors, the name tables, and the
 * functions that turn a fluid name into its type and a pack name into achievement IDs. Most of it
 * is data indexed by an enumeration of the header, so position carries the meaning, and an entry
 * added, removed or moved here needs the same change in its enum. The include matters to the
 * linker too: a const array at namespace scope is private to its unit unless an extern declaration
 * comes first.
 */
#include <Pondle/Core/GameConstants.h>

#include <Kelvane/Core/StringHelper.h>

namespace PondleConstants
{
    // Follows the order of FluidType: FT_Water is 2, so its text is "vudad". Each of these five
    // names, passed to stringToFluidType, gives back the position it came from.
    const char* const FluidTypeNames[FT_Count] = {"steam", "cloudwater", "vudad", "acidwater", "cloud"};

    // Looks for the lowered name among the whole entries and falls back to water, so a misspelt
    // name yields water without any error. "CloudVudad" becomes "cloudvudad", meets the last entry
    // and gives FT_CloudWater.
    FluidType stringToFluidType(const std::string& name)
    {
        // Level files were written by hand, so case is ignored, and the fluids whose names grew from "water"
        // are also known by the "vudad" spelling that water itself took.
        static const std::pair<const char*, FluidType> kNames[] = {
            {"vudad", FT_Water},          {"steam", FT_Steam},          {"cloud", FT_Cloud},
            {"acidwater", FT_AcidWater},  {"cloudwater", FT_CloudWater}, {"acidvudad", FT_AcidWater},
            {"cloudvudad", FT_CloudWater}};
        // Only the argument is lowered, so a new table entry must itself be in lower case or it
        // can never match.
        const std::string lower = Kelvane::StringHelper::toLower(name);
        for (const auto& entry : kNames)
        {
            // Compares characters, not pointers, over the full length: "cloudwater" does not stop
            // at "cloud", so the order of the entries is free.
            if (lower == entry.first)
                return entry.second;
        }
        // Plain "water" has no entry and gets its type here, like any unknown name.
        return FT_Water;
    }

    // These five vectors are not const, so an assignment anywhere would change the value for every
    // reader; treat them as read-only. Both components here have the size of GRAVITY_MAG, which
    // makes the vector's own length about 14.1, not 10.
    Kelvane::Vector2 GRAVITY(-10.0f, -10.0f);
    Kelvane::Vector2 RAIN_KICKSTART_VELOCITY(0.0f, -0.3f);
    Kelvane::Vector2 DRAIN_REPULSION_FORCE(0.0f, 20.0f);
    Kelvane::Vector2 LINES_TILE_SPEED(0.001f, -0.0005f);
    Kelvane::Vector2 GULLO_OFFSET(-0.18f, -3.15f);

    // The compiler rejects a list longer than LOW_Count, but a shorter one compiles and leaves
    // null pointers at the end, and two swapped names go unnoticed. The same holds for the other
    // tables sized by a count.
    const char* const LOWInfoColumns[LOW_Count] = {"ID",           "Storyline",         "PackName",
                                                   "LevelName",    "StartDate",         "ExpirationDate",
                                                   "PlayButtonTexture", "TitleText",    "SubtitleText",
                                                   "levelStoryline"};

    // LI_Stars is 4 and picks "Stars"; LI_BestTime is 20, the last of 21 names.
    const char* const LevelInfoColumns[LI_Count] = {
        "ID",        "Name",      "Filename",   "PackName",         "Stars",     "Unlocked",          "TimesPlayed",
        "TimesFinished", "ParTime", "BestScore", "CollectibleFound", "PlayTime",  "TimesRetried",
        "IgnoreInStarCount", "Type", "StartDate", "EndDate",         "Available", "IsBonus",           "HintsUnlocked",
        "BestTime"};

    const char* const LevelPackInfoColumns[LPI_Count] = {
        "ID",           "Storyline",      "PackName",     "Hidden",       "Unlocked",
        "StarsRequired", "TitleText",     "SubtitleText", "LockedText",   "MainTexture",
        "FrameTexture", "LockedTexture",  "IsLevelPack",  "FB_AlbumName", "SimulateUnlock",
        "Sandbox_Level", "LevelSelectXML", "SandboxLevelSelectXML", "iPadOnly", "DisplayOrder",
        "MusicGroup",   "BackgroundTexture"};

    const char* const SettingsColumns[SC_Count] = {"Name", "Value"};

    // Sized by a literal with no enum beside it, so the valid positions are just 0 and 1.
    const char* const ContentPackItemNames[2] = {"CP_ARTIST_DUNMARROW", "CP_GOAT_ORSOLO"};

    const char* const TimebasedEventInfoColumns[TEI_Count] = {"ID", "EventName", "StartDate", "EndDate"};

    // TE_Max is 3 and has a name of its own, hence the extra slot. A new event goes before "Max"
    // in both lists.
    const char* const TimebasedEventNames[TE_Max + 1] = {"Invalid", "Christmas", "QuillopDay", "Max"};

    const char* const HubInfoColumns[HUB_Count] = {
        "ID",       "Storyline", "TitleTexture", "MainTexture", "FrameTexture", "TextColor",  "TextLine1",
        "TextLine2", "StarCharacter", "ItemCharacter", "StarSQL1", "StarSQL2",   "ItemSQL1",   "ItemSQL2",
        "TextButton", "AlertText", "Unlocked",   "DisplayOrder", "BackgroundTexture", "MusicGroup"};

    const char* const CollectibleInfoColumns[CI_Count] = {"ID",          "Unlocked", "HasViewed", "BaseName",
                                                          "GroupTitle",  "RowID",    "HasFrame"};

    const char* const CollectionInfoColumns[COL_Count] = {"ID", "GroupTitle", "RowID", "LevelFile"};

    const char* const ChallengeInfoColumns[CH_Count] = {"ID",          "Available",      "Completed",
                                                        "LevelName",   "LevelRequirements", "TimesPlayed",
                                                        "TimesCompleted", "Desc",        "DisplayOrder"};

    // Position 0 is the table, so a loop over the columns has to start at PD_ID, which is 1.
    const char* const PlayerDataColumns[PD_Count] = {"PlayerData", "ID", "EventName", "EventValue", "EventStringValue"};

    // These are values stored in rows, not column names: after a respelling, a lookup no longer
    // finds rows saved under the old text.
    const char* const PlayerDataEventNames[PDE_Count] = {
        "SpeedDemon_PreviousLevelPack", "SpeedDemon_TimeStamp", "SpeedDemon_LevelsCompleted",
        "CloudSyncPrompted",            "PreferredLanguage",    "EDOB",
        "DailyDose",                    "PlayerSeenLOTW",       "Player_Seen_Tarbo",
        "LOTWBaseAssetsDownloaded",     "StarSeedsKilled",      "RateMePromptEligible",
        "RateMePromptNumToPrompt",      "DateOfNextVANTCheck",  "VANTDownloadWasInterrupted",
        "PromotionSuffix",              "ThemeSuffix"};

    const char* const SettingNames[SN_Count] = {"DatabaseVersion", "CloudSync",   "AllowFacebookPublishing",
                                                "AudioOn",         "MusicOn",     "VoiceOn",
                                                "SubtitlesOn",     "RateAppAvailable", "Graphics",
                                                "TargetFramerate"};

    const char* const IAPInfoColumns[IAP_Count] = {"ID", "Internal", "Downloaded"};

    // ID is at position 2 here, not first as in the level tables, so use ACH_ID rather than 0.
    const char* const AchievementInfoColumns[ACH_Count] = {"RowID", "HasViewed", "ID", "Progress", "PercentComplete"};

    const char* const AchievementNames[AN_Count] = {
        "ACH_ACID_RAIN",     "ACH_ACID_WASH",      "ACH_BONUS_TIME",         "ACH_CIRCUIT_BREAKER",
        "ACH_CLEANLINESS",   "ACH_CONFIDENCE",     "ACH_DAILY_DOSE",         "ACH_DEFORESTATION",
        "ACH_EFFICIENT_CUT", "ACH_GREEN_THUMBS",   "ACH_HOWD_THAT_GET_THERE", "ACH_MINING_LASER",
        "ACH_MUSHROOM_SOUP", "ACH_NOT_A_DROP",     "ACH_NOT_A_QUITTER",      "ACH_QUICK_FINISH",
        "ACH_SANDBOX",       "ACH_SPEED_DEMON",    "ACH_STARTLED",           "ACH_TREASURE_HUNTER",
        "ACH_VUDAD_U_DOING", "ACH_VUDAD_WISE"};

    // The pack name is appended unchanged, case included. The result shares one set of IDs with
    // AchievementNames: a pack called "SANDBOX" would give "ACH_SANDBOX", which is already taken.
    std::string packFinishedAchievement(const std::string& pack) { return "ACH_" + pack; }

    std::string packStarsAchievement(const std::string& pack) { return "ACH_TRISTAR_" + pack; }

    const char* const VoiceInfoColumns[VI_Count] = {"ID",        "Filename", "Character", "LineType",       "Location",
                                                    "Animation", "NextLine", "IsReply",   "AppearFromPack", "NextLineDelay"};

    // The first four kinds have their "_Bonus" form 4 places on, and positions 0 to 8 have their
    // "Vexo_" form 9 places on: "LevelWin" is 1, "LevelWin_Bonus" 5, "Vexo_LevelWin" 10.
    // "Vexo_Interrupted", at 18, has no partner.
    const char* const VoiceLineTypeNames[19] = {
        "LevelIntro",           "LevelWin",           "LevelFail",            "IdleBark",           "LevelIntro_Bonus",
        "LevelWin_Bonus",       "LevelFail_Bonus",    "IdleBark_Bonus",       "LevelEvent",         "Vexo_LevelIntro",
        "Vexo_LevelWin",        "Vexo_LevelFail",     "Vexo_IdleBark",        "Vexo_LevelIntro_Bonus",
        "Vexo_LevelWin_Bonus",  "Vexo_LevelFail_Bonus", "Vexo_IdleBark_Bonus", "Vexo_LevelEvent",   "Vexo_Interrupted"};

    // The first group runs Loop, In, Out and the other two In, Loop, Out, so a phase cannot be
    // computed as an offset common to all three.
    const char* const TalkAnimationNames[9] = {"TalkHarrowbyLoop", "TalkHarrowbyIn", "TalkHarrowbyOut",
                                               "TalkTobinIn",      "TalkTobinLoop",  "TalkTobinOut",
                                               "TalkVexoIn",       "TalkVexoLoop",   "TalkVexoOut"};

    // A const map has no operator[], so readers need at, which throws for a missing key, or find.
    // No count guards it: an enumerator added without an entry shows up only at run time.
    const std::map<InspiredByLevelInfoField, std::string> InspiredByLevelInfoFieldMap = {
        {IBL_ID, "ID"},           {IBL_Storyline, "Storyline"},         {IBL_PackName, "PackName"},
        {IBL_DisplayOrder, "DisplayOrder"}, {IBL_LevelName, "LevelName"}, {IBL_ShortsInfoName, "ShortsInfoName"},
        {IBL_IsNew, "IsNew"}};

    const std::map<InspiredByShortsInfoField, std::string> InspiredByShortsInfoFieldMap = {
        {IBS_ID, "ID"},   {IBS_Name, "Name"},       {IBS_Title, "Title"},
        {IBS_URL, "URL"}, {IBS_Texture, "Texture"}, {IBS_DisplayOrder, "DisplayOrder"}};
}
