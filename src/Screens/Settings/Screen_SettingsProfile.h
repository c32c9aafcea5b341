#pragma once

#include <vector>

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The profile page of the settings (screen 536): a vertical list of account entries — reset, the social
    /// and micro-blog log-outs, the cloud-save switch and the posting switch — that appear once the platform
    /// shell reports their service available or logged in, and that fade and shrink away when logged out, the
    /// entries below closing up. The switches write the Settings rows "CloudSync" and
    /// "AllowFacebookPublishing". Back opens the settings page. Main thread only.
    class Screen_SettingsProfile : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT_PATH;

        /// One entry of the list.
        struct Entry
        {
            Kelvane::Widget* widget; ///< owned by the widget manager
            float timer;             ///< -1 hidden, 0 shown, counting down from 1 while it goes
            bool gone;               ///< the countdown ended: it stays away for the screen's life
        };

        /// Screen 536, listening to category 16.
        Screen_SettingsProfile();

        /// The layout.
        void enter() override;
        /// Asks for a cloud fetch when cloud sync is on.
        void exit() override;
        /// The widgets, then, while no transition runs, the entries' animation.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// Reads nothing.
        void loadPropertyList(const Kelvane::PropertyList&) override {}
        /// To the settings page, once.
        void backKeyPressed() override;
        /// Buttons and switches.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Account, micro-blog, social log-in and cloud states (1008, 1063, 1071, 1099); all four consumed.
        bool messageRx(const Kelvane::Message& message) override;

        /// The list in its order; empty until the layout has loaded.
        const std::vector<Entry>& entries() const { return mEntries; }
        /// The entry of widget `id`; null when it has none.
        const Entry* entryOf(int id) const;

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _updateWidgetsUsingTimer(float dt);
        void _animateEntry(Entry& entry, float dt);
        void _layOutEntries();
        void _reveal(int id);
        void _startHiding(int id);
        void _updateCloudButton();
        void _updateFacebookPostsToggle();
        Entry* _entry(int id);

        std::vector<Entry> mEntries;
    };
}
