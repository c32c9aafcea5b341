#pragma once

#include <map>
#include <string>

#include <Kelvane/Core/Vector2.h>

/// The game's constants: fluid types and their names, the numbers that tune the world, the solver, the level
/// objects, the screens and the scoring, and the name tables through which the game spells the save database.
/// Everything here is built by static initialisation and never changes afterwards.
namespace PondleConstants
{
    /// Indexes the per-fluid tables of the solver.
    enum FluidType
    {
        FT_Steam = 0,
        FT_CloudWater = 1,
        FT_Water = 2,
        FT_AcidWater = 3,
        FT_Cloud = 4,
        FT_Count
    };

    /// The text name of each fluid type, indexed by FluidType.
    extern const char* const FluidTypeNames[FT_Count];

    /// The fluid a level file or object description names; case is ignored and anything unknown is water.
    FluidType stringToFluidType(const std::string& name);

    /// The database key under which the save database is open.
    const int SaveDatabaseKey = 1000;

    /// Storyline ids as stored in LevelPackInfo.Storyline.
    enum StorylineType
    {
        ST_Pondle = 1000,
        ST_Tarbo = 1001,
        ST_Vexo = 1002
    };

    // Fixed step and particles.
    const float PhysicsUpdateRate = 1.0f / 60.0f;
    const float PhysicsUpdateScaleFactor = 1.5f;
    const int NUM_PARTICLES = 400;
    const float GRAVITY_MAG = 10.0f;
    const float CONSTRAINT_DISTANCE_FACTOR = 0.5f;
    const float CONSTRAINT_RESOLUTION_FACTOR = 0.3f;
    const float FLUID_GRID_H_DISTANCE = 4.0f;
    const float COLLISION_DISTANCE = 2.25f;
    const int DEFAULT_COLLISION_RECORD_AMOUNT = 250;

    // Fluid reactions and heat.
    const float PARTICLE_COLLISION_RADIUS = 0.1f;
    const float TEMP_INCREMENT = 0.2f;
    const float TEMP_THRESHOLD = 4.0f;
    const float POOL_H_SCALE_STANDARD = 1.5f;
    const float VEL_THRESHOLD_COOLING = 3.0f;
    const float VEL_THRESHOLD_HEATING = 3.0f;
    const float ACID_CORRUPTION_SOUND_DELAY = 1.0f;
    const int ACID_CLOUDKILL_STRENGTH = 2;
    const float ACID_CLOUDKILL_FORCE = 35.0f;
    const int ACID_SWITCHKILL_PARTICLES = 25;
    const float ACID_SWITCHKILL_PARTICLELIFE_MIN = 0.3f;
    const float ACID_SWITCHKILL_PARTICLELIFE_MAX = 0.6f;
    const int ACID_STARKILL_PARTICLES = 15;
    const int ACID_FANCUUMKILL_PARTICLES = 35;
    const int VUDAD_SWITCH_PARTICLES = 10;
    const int CLOUD_JOINING_PARTICLES = 15;

    // Grid, materials and drawing.
    const int ROCK_MATERIAL_TEXTURE_INDEX = 1;
    const int GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS = 2;
    const int VIS_BLOCK_SHIFT_SIZE = 5;
    const int CELLS_PER_FROZEN_PARTICLE = 3;
    const int MATERIAL_EDGE_MAX_VERTS = 1200;
    const int MATERIAL_FILL_MAX_VERTS = 2000;
    const float GAME_BOUNDS_ADDED_CELLS = 56.0f;
    const int WORLD_LAYER_PARTICLES = 1;
    const int WORLD_LAYER_TOP_PARTICLES = 3;
    const int WORLD_LAYER_MIST_PARTICLES = 1;

    // Touch, digging and rain.
    const float TOUCH_RADIUS = 3.0f;
    const float TOUCH_RADIUS_BONUS = 5.0f;
    const float CLOUD_VUDAD_MAGNET_TOUCH_RADIUS = 200.0f;
    const float TOUCH_TO_RAIN_TIMER = 0.04f;
    const float TAP_TO_RAIN_DELAY = 0.12f;
    const float RAIN_HOLD_THRESHOLD = 5.0f;
    const float RAIN_THROW_OUT_MOVE_TIME = 0.1f;
    const float TOUCH_CONVERSION_DISTANCE = 8.0f;
    const float INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS = 4.5f;

    // Level objects.
    const int NUMBER_VUDAD_PARTICLES_FOR_SEED_HATCH = 5;
    const float SEED_ABSORB_PERIOD = 0.15f;
    const float MEGASEED_ABSORB_PERIOD = 0.175f;
    const int STAR_SEED_CUT_RADIUS = 4;
    const int DRAIN_CUT_RADIUS = 4;
    const int SWITCH_CUT_RADIUS = 3;
    const float INTERACTIVE_OBJECT_MAX_DRAG_VEL = 80.0f;
    const float SWITCH_MOMENTARY_DEFAULT_TIMEOUT = 0.5f;
    const float BROKEN_SWITCH_SPEED_MULTIPLIER = 2.5f;
    const float SWITCH_GEAR_ROTATION_SPEED_MULTIPLIER = 0.3f;
    const float COLLECTIBLE_TAP_DURATION = 0.3f;
    const float MOMENTARY_DOOR_DURATION = 1.0f;
    const int MIN_REQUIRED_VUDAD_CONVERSIONS_FOR_SOUP_ACH = 50;

    // Scoring and stars.
    const int MAX_SCORE_UNDER_PAR_TIME = 10;
    const int MAX_SCORE_TIME_BONUS = 1000;
    const int MAX_SCORE_OVERFLOW_DROPS = 10;
    const int MAX_TOTAL_SCORE = 5000;
    const float BONUS_1_STAR_MULTIPLIER = 2.0f;
    const float BONUS_2_STAR_MULTIPLIER = 1.5f;
    const float BONUS_3_STAR_MULTIPLIER = 1.0f;

    // One-time achievements.
    const int SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX = 0;
    const int SINGLECUT_ACHIEVEMENT_LEVEL_INDEX = 9;
    const int QUICKFINISH_ACHIEVEMENT_STORYLINE = 1000;
    const int QUICKFINISH_ACHIEVEMENT_LEVEL_PACK_INDEX = 3;
    const int QUICKFINISH_ACHIEVEMENT_LEVEL_INDEX = 18;
    const float QUICKFINISH_ACHIEVEMENT_TIME = 25.0f;
    const int RETRY_ACHIEVEMENT_PRESSED_COUNT = 8;

    // Screens, transitions and sound.
    const float DEFAULT_TRANSITION_FADE_LENGTH = 0.5f;
    const float DEFAULT_TRANSITION_FADE_PAUSE_LENGTH = 0.1f;
    const float DEFAULT_TRANSITION_WIDGET_SLIDE_LENGTH = 1.0f;
    const float DESIRED_TEXT_LINE_HEIGHT = 21.0f;
    const int MIN_CHAPTERS_FOR_SCROLLBAR = 7;
    const float JIGGLE_DURATION = 0.25f;
    const float JIGGLE_CURVE_FACTOR = 0.25f;
    const float CAMERA_SCROLL_EXTRA_BUFFER = -0.0f;
    const int NUM_PONDLE_LEVEL_PACK_TRACKS = 3;
    const int NUM_TARBO_LEVEL_PACK_TRACKS = 2;
    const int NUM_PLAYS_BEFORE_ROTATION = 3;
    const float MUSIC_VOL = 0.5f;
    const float SFX_VOL = 1.0f;
    const float VOICE_VOL = 2.0f;
    const int CompletionRatePromptIncrement = 10;
    const int LOWER_AGE_RANGE = 12;

    // Vector constants, given their values at static initialisation.
    extern Kelvane::Vector2 GRAVITY;
    extern Kelvane::Vector2 RAIN_KICKSTART_VELOCITY;
    extern Kelvane::Vector2 DRAIN_REPULSION_FORCE;
    extern Kelvane::Vector2 LINES_TILE_SPEED;
    extern Kelvane::Vector2 GULLO_OFFSET;

    // Name tables of the save database. Code that builds a statement takes a name from its table by the position
    // enumerated beside it, so every table and column is spelled once.

    enum LOWInfoColumn
    {
        LOW_ID, LOW_Storyline, LOW_PackName, LOW_LevelName, LOW_StartDate, LOW_ExpirationDate, LOW_PlayButtonTexture,
        LOW_TitleText, LOW_SubtitleText, LOW_levelStoryline, LOW_Count
    };
    extern const char* const LOWInfoColumns[LOW_Count];

    enum LevelInfoColumn
    {
        LI_ID, LI_Name, LI_Filename, LI_PackName, LI_Stars, LI_Unlocked, LI_TimesPlayed, LI_TimesFinished, LI_ParTime,
        LI_BestScore, LI_CollectibleFound, LI_PlayTime, LI_TimesRetried, LI_IgnoreInStarCount, LI_Type, LI_StartDate,
        LI_EndDate, LI_Available, LI_IsBonus, LI_HintsUnlocked, LI_BestTime, LI_Count
    };
    extern const char* const LevelInfoColumns[LI_Count];

    enum LevelPackInfoColumn
    {
        LPI_ID, LPI_Storyline, LPI_PackName, LPI_Hidden, LPI_Unlocked, LPI_StarsRequired, LPI_TitleText,
        LPI_SubtitleText, LPI_LockedText, LPI_MainTexture, LPI_FrameTexture, LPI_LockedTexture, LPI_IsLevelPack,
        LPI_FB_AlbumName, LPI_SimulateUnlock, LPI_Sandbox_Level, LPI_LevelSelectXML, LPI_SandboxLevelSelectXML,
        LPI_iPadOnly, LPI_DisplayOrder, LPI_MusicGroup, LPI_BackgroundTexture, LPI_Count
    };
    extern const char* const LevelPackInfoColumns[LPI_Count];

    enum SettingsColumn
    {
        SC_Name, SC_Value, SC_Count
    };
    extern const char* const SettingsColumns[SC_Count];

    /// Item names of the two downloadable content packs (the `Internal` column of their IAPInfo rows).
    extern const char* const ContentPackItemNames[2];

    enum TimebasedEventInfoColumn
    {
        TEI_ID, TEI_EventName, TEI_StartDate, TEI_EndDate, TEI_Count
    };
    extern const char* const TimebasedEventInfoColumns[TEI_Count];

    /// Values of TimebasedEventInfo.EventName; position = event number.
    enum TimebasedEvent
    {
        TE_Invalid, TE_Christmas, TE_QuillopDay, TE_Max
    };
    extern const char* const TimebasedEventNames[TE_Max + 1];

    enum HubInfoColumn
    {
        HUB_ID, HUB_Storyline, HUB_TitleTexture, HUB_MainTexture, HUB_FrameTexture, HUB_TextColor, HUB_TextLine1,
        HUB_TextLine2, HUB_StarCharacter, HUB_ItemCharacter, HUB_StarSQL1, HUB_StarSQL2, HUB_ItemSQL1, HUB_ItemSQL2,
        HUB_TextButton, HUB_AlertText, HUB_Unlocked, HUB_DisplayOrder, HUB_BackgroundTexture, HUB_MusicGroup, HUB_Count
    };
    extern const char* const HubInfoColumns[HUB_Count];

    enum CollectibleInfoColumn
    {
        CI_ID, CI_Unlocked, CI_HasViewed, CI_BaseName, CI_GroupTitle, CI_RowID, CI_HasFrame, CI_Count
    };
    extern const char* const CollectibleInfoColumns[CI_Count];

    enum CollectionInfoColumn
    {
        COL_ID, COL_GroupTitle, COL_RowID, COL_LevelFile, COL_Count
    };
    extern const char* const CollectionInfoColumns[COL_Count];

    enum ChallengeInfoColumn
    {
        CH_ID, CH_Available, CH_Completed, CH_LevelName, CH_LevelRequirements, CH_TimesPlayed, CH_TimesCompleted,
        CH_Desc, CH_DisplayOrder, CH_Count
    };
    extern const char* const ChallengeInfoColumns[CH_Count];

    /// The table name first, then its columns.
    enum PlayerDataColumn
    {
        PD_Table, PD_ID, PD_EventName, PD_EventValue, PD_EventStringValue, PD_Count
    };
    extern const char* const PlayerDataColumns[PD_Count];

    /// Keys of the PlayerData rows (EventName); every one has a row in the initial database.
    enum PlayerDataEvent
    {
        PDE_SpeedDemon_PreviousLevelPack, PDE_SpeedDemon_TimeStamp, PDE_SpeedDemon_LevelsCompleted,
        PDE_CloudSyncPrompted, PDE_PreferredLanguage, PDE_EDOB, PDE_DailyDose, PDE_PlayerSeenLOTW,
        PDE_Player_Seen_Tarbo, PDE_LOTWBaseAssetsDownloaded, PDE_StarSeedsKilled, PDE_RateMePromptEligible,
        PDE_RateMePromptNumToPrompt, PDE_DateOfNextVANTCheck, PDE_VANTDownloadWasInterrupted, PDE_PromotionSuffix,
        PDE_ThemeSuffix, PDE_Count
    };
    extern const char* const PlayerDataEventNames[PDE_Count];

    /// Keys of the Settings rows (Name); every one has a row in the initial database.
    enum SettingName
    {
        SN_DatabaseVersion, SN_CloudSync, SN_AllowFacebookPublishing, SN_AudioOn, SN_MusicOn, SN_VoiceOn,
        SN_SubtitlesOn, SN_RateAppAvailable, SN_Graphics, SN_TargetFramerate, SN_Count
    };
    extern const char* const SettingNames[SN_Count];

    enum IAPInfoColumn
    {
        IAP_ID, IAP_Internal, IAP_Downloaded, IAP_Count
    };
    extern const char* const IAPInfoColumns[IAP_Count];

    enum AchievementInfoColumn
    {
        ACH_RowID, ACH_HasViewed, ACH_ID, ACH_Progress, ACH_PercentComplete, ACH_Count
    };
    extern const char* const AchievementInfoColumns[ACH_Count];

    /// The achievements the game reports, by the ID of their Achievements rows, which is also the key of their
    /// name (the texts of the row's descriptions and of the shelf's how-to are keyed by it too). Every one has a
    /// row in the initial database, as has every pack's pair made by the two functions below.
    enum AchievementName
    {
        AN_AcidRain, AN_AcidWash, AN_BonusTime, AN_CircuitBreaker, AN_Cleanliness, AN_Confidence, AN_DailyDose,
        AN_Deforestation, AN_EfficientCut, AN_GreenThumbs, AN_HowdThatGetThere, AN_MiningLaser, AN_MushroomSoup,
        AN_NotADrop, AN_NotAQuitter, AN_QuickFinish, AN_Sandbox, AN_SpeedDemon, AN_Startled, AN_TreasureHunter,
        AN_VudadUDoing, AN_VudadWise, AN_Count
    };
    extern const char* const AchievementNames[AN_Count];
    /// Every level of the pack (a LevelPackInfo PackName) finished.
    std::string packFinishedAchievement(const std::string& pack);
    /// Every star of the pack's levels won.
    std::string packStarsAchievement(const std::string& pack);

    enum VoiceInfoColumn
    {
        VI_ID, VI_Filename, VI_Character, VI_LineType, VI_Location, VI_Animation, VI_NextLine, VI_IsReply,
        VI_AppearFromPack, VI_NextLineDelay, VI_Count
    };
    extern const char* const VoiceInfoColumns[VI_Count];

    /// Values of VoiceInfo.LineType; position = voice-line location type.
    extern const char* const VoiceLineTypeNames[19];

    /// Talking animations of the three speaking characters.
    extern const char* const TalkAnimationNames[9];

    enum InspiredByLevelInfoField
    {
        IBL_ID, IBL_Storyline, IBL_PackName, IBL_DisplayOrder, IBL_LevelName, IBL_ShortsInfoName, IBL_IsNew
    };
    extern const std::map<InspiredByLevelInfoField, std::string> InspiredByLevelInfoFieldMap;

    enum InspiredByShortsInfoField
    {
        IBS_ID, IBS_Name, IBS_Title, IBS_URL, IBS_Texture, IBS_DisplayOrder
    };
    extern const std::map<InspiredByShortsInfoField, std::string> InspiredByShortsInfoFieldMap;
}
