#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The backdrop under the settings pages (screen 535): its widgets drawn in the second layer pass in three
    /// bands, the middle one multiplied onto the first. Starts the menu music when no hub music plays. Answers
    /// no message. Main thread only.
    class Screen_SettingsBackground : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT_PATH;

        /// Screen 535.
        Screen_SettingsBackground();

        /// Menu music when no hub music plays, then the layout.
        void enter() override;
        void exit() override {}
        /// The widgets.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: layers 0, 1 (multiplied) and 2 and up.
        void draw(int layer) override;
        /// Sets the leaving guard, nothing else.
        void backKeyPressed() override;
        void handleEvent(int, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*) override {}
    };
}
