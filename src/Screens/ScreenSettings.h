#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>

namespace Pondle
{
    /// The one way the game moves between screens. Each operation queues pops and pushes by screen id on the
    /// screen manager and commits them: plainly (applied at the next update), with a fade, or with a fade and a
    /// widget slide (applied at the transition's midpoint). Static; main thread only.
    class ScreenSettings
    {
    public:
        static constexpr unsigned int TRANSITION_FADE = 1;
        static constexpr unsigned int TRANSITION_IRIS = 4;
        static constexpr unsigned int TRANSITION_WIDGET_SLIDE = 5;
        /// Seconds of every fade and slide commit.
        static const float DEFAULT_TRANSITION_FADE_LENGTH;
        /// Seconds the menu background takes to slide away.
        static const float DEFAULT_TRANSITION_WIDGET_SLIDE_LENGTH;

        /// Set by the challenges screen when it starts a challenge level; while set the gameplay screens are
        /// entered with a plain fade.
        static bool challenge2game;
        /// Set when the player changes storyline: the next reveal rebuilds its target; cleared by the reveal.
        static bool changeStoryline;

        // ---- the boot and the menus ----

        /// Pops everything and shows the boot loading screen at once.
        static void goLoadingScreen();
        /// As goMainMenu_v2.
        static void goMainMenu(bool firstLoad);
        /// Pops everything and shows the main hub: at once with "FirstLoad" = 1 on the first load, else faded.
        static void goMainMenu_v2(bool firstLoad);
        /// The hub, faded in with `properties`.
        static void goHub(bool unused, const Kelvane::PropertyList& properties);
        /// The pack select, faded in with `properties`.
        static void goChapterSelect(bool unused, const Kelvane::PropertyList& properties);
        /// The pack select, faded in with `properties`.
        static void goChapterSelect_v2(const Kelvane::PropertyList& properties);
        /// Pops everything and fades in the inspired-by level select.
        static void goInspiredByLevelSelect();
        /// The collection, over the stack or (`popAll`) alone, faded in.
        static void goCollectibles(int unused, bool popAll);
        /// The achievements shelf, faded in.
        static void goAchievements(int unused);
        /// The results portal, faded in with `properties`.
        static void goLevelResults(const Kelvane::PropertyList& properties);
        /// The settings screen over the settings backdrop, faded in with `properties`.
        static void goSettings(bool unused, const Kelvane::PropertyList& properties);
        /// The reset screen over the settings backdrop, faded in.
        static void goSettingsReset(bool unused);
        /// The credits over the settings backdrop, faded in.
        static void goCredits(bool unused);

        // ---- play ----

        /// Reveals the gameplay screen, or pushes it with `properties` when it is not stacked; faded, or slid
        /// away from the menus.
        static void goGame(const Kelvane::PropertyList& properties);

        // ---- overlays, dialogues and developer screens: pushed over the stack, plain commit ----

        /// The challenges list (a scroll group) over the stack; `widgetPressed` is the button that opened it.
        static void goChallenges(int widgetPressed);
        /// The in-game menu overlay.
        static void goGameMenu(const Kelvane::PropertyList& properties);
        /// A dialogue with `properties` (DialogueType, Header, Body, Layout, ID).
        static void goDialogue(const Kelvane::PropertyList& properties);
        /// The one-button dialogue saying a download needs the network.
        static void goNoInternetDownloadRequiredDialogue();
        /// The one-button dialogue saying the network is missing.
        static void goNoInternetDialogue();
        /// The level-of-the-week processing screen.
        static void goLOTWProcessing();
        /// The bonus-character download screen.
        static void goVexoDownload(const Kelvane::PropertyList& properties);
        /// Pops everything and shows the editor's level browser: at once when one is stacked, else faded.
        static void goEditorLevelSelect(const Kelvane::PropertyList& properties);
        /// The debug menu with "ShowVersion".
        static void goDebugMenu(bool showVersion);
        /// The performance test.
        static void goPerformanceTest();

        // ---- rebuilding the stack ----

        /// Pops the screens above the nearest `screenId`, or everything and pushes `screenId` with `properties`
        /// when it is not stacked (or changeStoryline is set); plain commit.
        static void popToRevealScreen(unsigned int screenId, const Kelvane::PropertyList& properties);
        /// Re-creates every screen but the top `dropCount` with `properties`, behind a fade.
        static void refreshStack(const Kelvane::PropertyList& properties, int dropCount, bool showText);
        /// As refreshStack after a content download; with the key "goChallenges" it keeps the screens up to the
        /// lowest pack select (or the bottom one) whatever `dropCount` says.
        static void refreshStackAfterDownload(const Kelvane::PropertyList& properties, int dropCount);

        /// The properties every commit with a transition gets: no pause and, with `showText`, the localised
        /// "LOADING" caption in the "outlined" font, white, at (0.5, 0.8), scaled for the screen width.
        static void _setDefaultTransitionProperties(Kelvane::PropertyList& properties, bool showText);
        /// The caption's scale for a screen `screenWidth` points wide: 0.5 up to 320, 1.0 from 768, linear between.
        static float transitionTextScale(float screenWidth);

    private:
        ScreenSettings() = delete;

        static void _goMenuScreen(unsigned int screenId, const Kelvane::PropertyList& properties);
        static void _goSettingsScreen(unsigned int screenId, const Kelvane::PropertyList& properties);
        static void _fadeCommitScreen(bool showText);
        static void _slideCommitScreen(Kelvane::PropertyList& properties, int extraTransition);
        static void _commitGameplayEntry();
        static bool _popToRevealScreen(unsigned int screenId, const Kelvane::PropertyList& properties);
        static void _pushAll(const std::vector<unsigned int>& bottomFirst, const Kelvane::PropertyList& properties);
        static bool _isStacked(unsigned int screenId);
    };
}
