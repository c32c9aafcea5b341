#pragma once

// The player's answer at the age gate, as its widgets report it: the wheel turned to an age, then confirm.

#include <Kelvane/GUI/Widget.h>
#include <Pondle/Screens/Screen_AgeGate.h>
#include <Pondle/Widgets/Widget_NumberSpinner.h>

namespace PondleTest
{
    inline void answerAgeGate(Pondle::Screen_AgeGate& gate, int age)
    {
        gate.wheel()->setSelection(age);
        Kelvane::Widget::WidgetActionRet turned;
        turned.valInt = gate.wheel()->getSelectedValue();
        gate.handleEvent(21, turned, gate.wheel());
        Kelvane::Widget::WidgetActionRet pressed;
        pressed.valBool = true;
        gate.handleEvent(23, pressed, nullptr);
    }
}
