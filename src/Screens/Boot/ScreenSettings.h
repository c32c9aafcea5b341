#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    class WidgetManager;
    class Widget_Label;
    class Widget_PushButton;
    struct Vector2;
}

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
        /// away from the menus (GameSettings::challenge2game always fades).
        static void goGame(const Kelvane::PropertyList& properties);
        /// As goGameSandbox.
        static void goLevelSelect(const Kelvane::PropertyList& properties);
        /// Reveals the current pack's sandbox level with its level select over it, entered as goGame enters;
        /// nothing for a pack without a sandbox level.
        static void goGameSandbox(const Kelvane::PropertyList& properties);
        /// After a pack's last level: its outro movie when the pack has one, else the pack select moved on to
        /// the next pack.
        static void goPayoff(int packIndex);
        /// Before a pack's first level: its intro movie when the pack has one, else `levelFile` at once.
        static void goPreoff(int packIndex, const std::string& levelFile);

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
        /// The content-pack download screen.
        static void goIAPProcessing();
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
        /// when it is not stacked (or GameSettings::changeStoryline is set); plain commit.
        static void popToRevealScreen(unsigned int screenId, const Kelvane::PropertyList& properties);
        /// Re-creates every screen but the top `dropCount` with `properties`, behind a fade.
        static void refreshStack(const Kelvane::PropertyList& properties, int dropCount, bool showText);
        /// As refreshStack after a content download; with the key "goChallenges" it keeps the screens up to the
        /// lowest pack select (or the bottom one) whatever `dropCount` says.
        static void refreshStackAfterDownload(const Kelvane::PropertyList& properties, int dropCount);

        // ---- text on widgets from layout files ----

        /// Selects labels, push buttons or both in setTextToSmallestScale.
        static constexpr int ANY_TEXT_WIDGET = -1;

        /// Wraps the label's text to fit its padded box and sets the scale it fits at, starting from a line of
        /// the wanted height times `lineFactor` in the "normal" font.
        static void wrapTextInLabel(Kelvane::Widget_Label* label, float lineFactor);
        /// The same for a push button's text.
        static void wrapTextInButton(Kelvane::Widget_PushButton* button, float lineFactor);
        /// Gives every label and/or push button (`widgetType` WT_LABEL, WT_PUSH_BUTTON or ANY_TEXT_WIDGET) with
        /// an id in `firstId` .. `lastId` the smallest text scale of those among them that show text.
        static void setTextToSmallestScale(Kelvane::WidgetManager* manager, int firstId, int lastId, int widgetType);
        /// A copy of `source` named `newId`, moved by `index` x `step`, with `texture` (under /Pondle/Textures/)
        /// and `text` (localised when `localise`) when not empty; null (nothing made) when `needText` or
        /// `needTexture` asks for an empty one. The caller adds it to a widget manager, which then owns it.
        static Kelvane::Widget_Label* copyAndFormatLabel(Kelvane::Widget_Label* source, int newId, int index,
                                                         const Kelvane::Vector2& step, const std::string& text,
                                                         const std::string& texture, bool needText, bool needTexture,
                                                         bool localise);
        /// A copy of `source` named `newId`, moved by `offset`, with `texture` and `text` (as given) when not empty.
        static Kelvane::Widget_Label* copyAndFormatLabel(Kelvane::Widget_Label* source, int newId,
                                                         const Kelvane::Vector2& offset, const std::string& text,
                                                         const std::string& texture);
        /// A copy of `source` named `newId`, moved by `index` x `step`, with its two textures and `text`
        /// (localised when `localise`) when not empty; null when `needText` asks for an empty text.
        static Kelvane::Widget_PushButton* copyAndFormatButton(Kelvane::Widget_PushButton* source, int newId, int index,
                                                               const Kelvane::Vector2& step, const std::string& text,
                                                               const std::string& texture, const std::string& texture2,
                                                               bool needText, bool localise);
        /// A copy of `source` named `newId`, moved by `offset`, with its two textures when not empty.
        static Kelvane::Widget_PushButton* copyAndFormatButton(Kelvane::Widget_PushButton* source, int newId,
                                                               const Kelvane::Vector2& offset, const std::string& texture,
                                                               const std::string& texture2);
        /// The factor text grows by on a screen `screenWidth` points wide: 1 up to 320, 2 from 768, linear between.
        static float screenTextFactor(float screenWidth);

        /// The properties every commit with a transition gets: no pause and, with `showText`, the localised
        /// "LOADING" caption in the "outlined" font, white, at transitionTextPosition(), scaled for the screen width.
        static void _setDefaultTransitionProperties(Kelvane::PropertyList& properties, bool showText);
        /// The caption's scale for a screen `screenWidth` points wide: 0.5 up to 320, 1.0 from 768, linear between.
        static float transitionTextScale(float screenWidth);
        /// Where the caption stands, as fractions of the screen: the middle of its first line's top edge.
        static Kelvane::Vector2 transitionTextPosition();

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
        static void _askForPackMovie(const std::string& suffix, const Kelvane::PropertyList& properties);
        static void _payoffFileExists(void* result);
    };
}
