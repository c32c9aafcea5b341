#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Label;
}

namespace Pondle
{
    class Widget_NumberSpinner;

    /// Asks the player's age on the first run (screen 554): a number wheel of 1 to 99 behind a blank entry, a
    /// label with the chosen age and a confirm button enabled while an age is chosen. Confirming writes the age
    /// into the PlayerData row "EDOB" (made when the save database has none), asks the platform shell to apply
    /// it (1190) and, when the boot pushed the gate ("BootSet"), goes on to the main hub. Main thread only.
    class Screen_AgeGate : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT_PATH;
        /// The sound group a turn of the wheel plays.
        static constexpr int WHEEL_SOUND_GROUP = 144;

        /// Screen 554, no age chosen, outside boot mode.
        Screen_AgeGate();

        /// "page_view", then the layout, the stored age and the wheel.
        void enter() override;
        void exit() override {}
        void regainedTop() override {}
        /// The widgets, every frame.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: layers 0, 1 (multiplied) and 2 and up.
        void draw(int layer) override;
        /// "BootSet" (presence) puts the gate in boot mode.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// In boot mode it tells the platform (1189) every time; otherwise it sets the leaving guard once.
        void backKeyPressed() override;
        /// The wheel (21), confirm (23) and back (10).
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Consumes nothing.
        bool messageRx(const Kelvane::Message&) override { return false; }

        bool bootMode() const { return mBootMode; }
        Widget_NumberSpinner* wheel() const { return mAgeWheel; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _buildWheel(int storedAge);
        void _onAgeChange(int age);
        void _confirm();

        bool mBootMode;
        int mChosenAge;
        Kelvane::Widget_Label* mAgeLabel;
        Widget_NumberSpinner* mAgeWheel;
    };
}
