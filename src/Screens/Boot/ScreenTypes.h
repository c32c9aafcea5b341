#pragma once

namespace Pondle
{
    /// The screen ids: what a caller pushes on the screen manager and what the screen loader builds. Ids 503,
    /// 520, 538 and 539 have no screen of their own; 538 is the id the game-transition screen carries.
    enum ScreenTypes : unsigned int
    {
        ST_ACHIEVEMENTS = 500,
        ST_ACHIEVEMENTS_TEST = 501,
        ST_ANIMATION_TEST = 502,
        ST_COLLECTION = 504,
        ST_CREDITS = 505,
        ST_DEBUG_MENU = 506,
        ST_DEBUG_INFO_OVERLAY = 507,
        ST_LOADING_OVERLAY = 508,
        ST_DIALOGUE = 509,
        ST_LOTW_PROCESSING = 510,
        ST_IAP_PROCESSING = 511,
        ST_COMIC_STRIP = 512,
        ST_EDITOR = 513,
        ST_EDITOR_LEVEL_SELECT = 514,
        ST_EDITOR_OBJECT_EDITOR = 515,
        ST_EDITOR_OBJECT_SELECT = 516,
        ST_FULL_SCREEN_ALERT = 517,
        ST_GAME = 518,
        ST_GAME_SANDBOX = 519, ///< carries ST_GAME, so a search for the gameplay screen finds it too
        ST_HUB = 521,
        ST_LEVEL_SELECT = 523,
        ST_LEVEL_SELECT_SANDBOX = 524,
        ST_MAIN_MENU = 525,
        ST_MAIN_MENU_V2 = 526,
        ST_DROPBOX_MAIN_MENU = 527,
        ST_MENU_BACKGROUND = 528,
        ST_MENU_OVERLAY = 529,
        ST_PERFORMANCE_TEST = 530,
        ST_RESULTS_PORTAL = 531,
        ST_PUPPET_SHOW = 532,
        ST_SCROLL_GROUP = 533,
        ST_SETTINGS = 534,
        ST_SETTINGS_BACKGROUND = 535,
        ST_SETTINGS_PROFILE = 536,
        ST_SETTINGS_RESET = 537,
        ST_GAME_TRANSITION_SCREEN = 538, ///< the id the screen built for ST_GAME_TRANSITION carries; not loadable
        ST_WORLD_SELECT = 540,
        ST_WORLD_SELECT_V2 = 541,
        ST_VUDAD_DEMO = 542,
        ST_GAME_TRANSITION = 543,
        ST_VEXO_DOWNLOAD = 544,
        ST_CHALLENGES = 545, ///< a scroll-group screen built with this id
        ST_VIDEO = 546,
        ST_LOADING = 547,
        ST_LEVEL_SELECT_INSPIRED_BY = 548,
        ST_LANGUAGES = 549,
        ST_PROCESSING = 550,
        ST_VISUAL_HINTS = 551,
        ST_HINTS = 552,
        ST_AGE_GATE = 554
    };
}
