#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/LevelSelect/LevelSelectList.h>
#include <Pondle/Screens/LevelSelect/LevelToolTip.h>
#include <Pondle/Screens/Menus/PressSquash.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/LevelSelect/TriStarShare.h>

namespace Kelvane
{
    class ParticleSet;
    class Texture;
}

namespace Pondle
{
    /// The first-generation level select of the current pack (screen 523): up to twenty level buttons with each
    /// level's number and stars, a lock, or a calendar gift that bursts open with particles when its date has
    /// come; the pack's star count and titles; a finger held on a level shows its name; a pack with every star
    /// offers sharing. Built by the screen loader from its id. Main thread only; the layout is read inside enter.
    class Screen_LevelSelect : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        using ButtonInfo = LevelButtonInfo;

        // Widget ids of the layout.
        enum WidgetIds
        {
            W_STARS = 100,
            W_TITLE = 110,
            W_SHORT_TITLE = 111,
            W_BACK = 200,
            W_LOOK_EVEN = 600, ///< + stars
            W_LOOK_ODD = 604,  ///< + stars
            W_LOOK_LOCKED = 608,
            W_TOOLTIP = 2003
        };

        static constexpr const char* DEFAULT_LAYOUT = "/Pondle/Data/SN_LevelSelect.xml";
        static constexpr const char* LOCATION = "screen_level_select";
        /// The pool of the gifts' particle bursts.
        static constexpr int PARTICLE_COUNT = 50;
        static const char* const PARTICLE_TEXTURES[6];

        /// The screen with id 523, listening to category 16.
        Screen_LevelSelect();
        ~Screen_LevelSelect() override;

        /// The pack's first level unlocked, the particles, the layout and its list.
        void enter() override;
        void exit() override {}
        /// Gifts, squashes, openings, the share fade, particles, the timeline and the widgets.
        void update(float dt, bool isTop) override;
        /// The widgets on both layers; the gifts and particles over them on layer 1.
        void draw(int layer) override;
        /// Back to the episode select, once.
        void backKeyPressed() override;
        /// The end of the entering transition arms the gifts' opening.
        void notifyTransitionPhaseChange(unsigned int phase) override;
        /// Button sounds and the name tooltip.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Level buttons, share and back.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The share flows' answers and the file list; true consumes.
        bool messageRx(const Kelvane::Message& message) override;

        /// The look widget of a playable row (stars outside 0 to 3 take the look of 0).
        static int playableLook(int row, int stars);

        // ---- observable state ----
        const std::map<int, ButtonInfo>& buttonInfos() const { return mList.buttonInfos(); }
        const CalendarGifts& gifts() const { return mList.gifts(); }
        const LevelToolTip& toolTip() const { return mToolTip; }
        const TriStarShare& share() const { return mShare; }
        const PressSquash& squash() const { return mSquash; }
        const Kelvane::ParticleSet* particles() const { return mParticles.get(); }
        const std::string& layoutPath() const { return mLayoutPath; }
        const std::string& selectedLevelFile() const { return mSelectedLevelFile; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _loadLevelList();
        void _dressPlayable(int row, const LevelListRow& info, Kelvane::Widget_PushButton& button);
        void _burst(int index, Kelvane::Widget* button);
        void _updateParticles(float dt);
        void _onLevelButton(int widgetId, Kelvane::Widget* button);

        LevelSelectList mList;
        LevelToolTip mToolTip;
        TriStarShare mShare;
        PressSquash mSquash;      ///< pressed locked buttons
        PressSquash mGiftSquash;  ///< pressed gifts, around their fitted scale
        std::unique_ptr<Kelvane::ParticleSet> mParticles;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mParticleTextures;
        std::string mLayoutPath;
        std::string mSelectedLevelFile;
        bool mBackKeyHandled;
    };
}
