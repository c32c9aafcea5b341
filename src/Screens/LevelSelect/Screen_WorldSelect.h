#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Menus/PressSquash.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Group;
    class Widget_ScrollableSet;
}

namespace Pondle
{
    /// The first-generation pack select (screen 540): the level packs of the current storyline as cards on a
    /// horizontally scrolling set. An unlocked pack shows its art and titles and opens its level select; a
    /// locked one shows its locked face and the stars it still needs, and explains itself in a dialogue. Packs
    /// whose star requirement is met (or that are flagged to simulate an unlock) unlock on entry: the set
    /// scrolls to the last of them, then each locked face cross-fades into the unlocked face over 1.5 s, with
    /// input blocked meanwhile. Built by the screen loader from its id. Main thread only.
    class Screen_WorldSelect : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What a card stands for.
        struct ButtonInfo
        {
            std::string packName;
            int packIndex = -1;  ///< position of the pack's row in the pack query
            bool unlocked = true;
            int starsRequired = 0;
            bool isLevelPack = true;
        };

        /// How the set moves on entry and how long input stays blocked.
        struct UnlockPlan
        {
            enum Move
            {
                MOVE_NONE,   ///< nothing to show
                MOVE_JUMP,   ///< setIndex, the screen stays interactive
                MOVE_DOLLY   ///< dollyTo over `seconds`, input blocked for `delay`
            };
            Move move = MOVE_NONE;
            int index = -1;
            float seconds = 0.0f;
            bool settleAtOnce = false; ///< one short update of the set follows the move
            float delay = 0.0f;        ///< seconds until the unlocking starts
        };

        // Widget ids of the layout; a pack with ID k has its card widgets at these + k.
        enum WidgetIds
        {
            W_SET = 100,
            W_SLIDER = 110,
            W_BACK = 200,
            W_COLLECTION = 210,
            W_ACHIEVEMENTS = 211,
            W_STOP_SQUASH = 212,
            W_CHALLENGES = 213,
            W_COLLECTION_2 = 214,
            W_DEBUG = 220,
            W_STARS = 300,
            W_CARD_BUTTON = 1000,
            W_TITLE = 2000,
            W_SUBTITLE = 3000,
            W_LOCKED_TEXT = 4000,
            W_STARS_NEEDED = 5000,
            W_LOCKED_BUTTON = 6000,
            W_SPINNER = 7000,
            W_ACTOR_ANCHOR = 8000,
            W_FRAME = 9000,
            W_LOCKED_ART = 10000,
            W_CARD = 11000,
            W_LOCKED_FACE = 12000,
            W_UNLOCKED_FACE = 13000,
            W_HIDDEN_TEMPLATE = 14000
        };

        /// Texture scroll of a locked card whose locked art differs from its main art, per update.
        static const Kelvane::Vector2 LOCKED_TILE_SPEED;
        static constexpr float CROSS_FADE_SECONDS = 1.5f;
        static constexpr const char* LAYOUT_PATH = "/Pondle/Data/SN_WorldSelect.xml";
        static constexpr const char* VEXO_LAYOUT_PATH = "/Pondle/Data/SN_WorldSelect_Vexo.xml";

        /// The screen with id 540, listening to category 16.
        Screen_WorldSelect();

        /// "ReloadFonts", "UnlockPacksByWidgetID", "UnlockPacksByPackIndex", "DollyToPackIndex", "goChallenges".
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// The layout and its cards; the last challenge attempt forgotten.
        void enter() override;
        void exit() override {}
        /// Widgets, the unlock delay and cross-fade, spinners, squashes and the challenge list request.
        void update(float dt, bool isTop) override;
        /// Layer 1 only, in three bands.
        void draw(int layer) override;
        /// To the main hub, once.
        void backKeyPressed() override;
        /// Cards and menu buttons; nothing while input is blocked.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Consumes nothing.
        bool messageRx(const Kelvane::Message&) override { return false; }

        /// Every space-separated token of `text` but the last, read as numbers (0 when not one); none for fewer
        /// than two tokens.
        static std::vector<int> packTokens(const std::string& text);
        /// The entry move for the given dolly target (-1 for none), the sorted unlocking packs (pack index,
        /// ID), the current pack index and the last pack played (-1 for none).
        static UnlockPlan planUnlock(int dollyToPackIndex, const std::vector<std::pair<int, int>>& unlockPacks,
                                     int currentPackIndex, int lastPlayedPackIndex);
        /// The opacities (0 to 255) of the locked and the unlocked face with `fadeLeft` seconds of the fade left.
        static int lockedFaceAlpha(float fadeLeft);
        static int unlockedFaceAlpha(float fadeLeft);

        // ---- observable state ----
        const std::map<int, ButtonInfo>& buttonInfos() const { return mButtonInfos; }
        const std::vector<std::pair<int, int>>& unlockPacks() const { return mUnlockPacks; }
        bool inputBlocked() const { return mInputBlocked; }
        float unlockDelay() const { return mUnlockDelay; }
        float unlockFade() const { return mUnlockFade; }
        const UnlockPlan& plan() const { return mPlan; }
        Kelvane::Widget_ScrollableSet* scrollableSet() const { return mScrollableSet; }

    private:
        /// The LevelPackInfo columns a card shows.
        struct PackRow
        {
            int id = 0;
            std::string name, titleText, subtitleText, lockedText, mainTexture, frameTexture, lockedTexture;
            int starsRequired = 0;
        };

        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _buildCard(const PackRow& pack, int stars, bool shownUnlocked, bool unlocking,
                        float& titleScale, float& subtitleScale);
        void _startUnlockPlan(int lastPlayedPackIndex);
        void _unlockPacksFromProperty(const std::string& text, bool byPackIndex);
        void _updateUnlock(float dt);
        void _setFaceColours(float fadeLeft);
        void _block(bool blocked);
        void _onPack(int packId);
        void _nextScreen();

        Kelvane::Widget_ScrollableSet* mScrollableSet;
        std::map<int, ButtonInfo> mButtonInfos;
        std::vector<std::pair<int, int>> mUnlockPacks;
        std::vector<Kelvane::Widget*> mSpinningWidgets;
        float mUnlockDelay;
        float mUnlockFade;
        int mDollyToPackIndex;
        bool mInputBlocked;
        bool mGoChallenges;
        bool mBackKeyHandled;
        UnlockPlan mPlan;
        PressSquash mSquash;
    };
}
