#pragma once

#include <string>

#include <Kelvane/GUI/WidgetManager.h>

namespace Kelvane
{
    class ActionTimeline;
    class Widget_Label;
}

namespace Pondle
{
    class Widget_ToolTip;

    /// The name tooltip of a level select's buttons. A finger held 0.5 s on a playable level shows the level's
    /// name over the button; while it shows, the finger may slide over the other playable buttons and the
    /// tooltip follows; lifting the finger hides it at the next timeline step, leaving a button hides it 0.75 s
    /// later unless another button is entered first. While the count is not 0 the level buttons start nothing.
    /// Uses track 0 of the screen's timeline. Main thread only.
    class LevelToolTip
    {
    public:
        static constexpr float SHOW_DELAY = 0.5f;  ///< seconds a finger rests before the name shows
        static constexpr float LEAVE_DELAY = 0.75f; ///< seconds after a finger left a button before it hides
        static constexpr float LOCKED_NOTE_TIME = 1.5f; ///< seconds the note of a tapped locked level shows
        static constexpr int LOCKED_SOUND_GROUP = 145;
        static constexpr const char* LOCKED_NOTE = "LEVEL_LOCKED";

        /// A hidden tooltip `widgetId` added to `manager` (which owns it), timed on `timeline`'s track 0.
        LevelToolTip(int widgetId, Kelvane::WidgetManager& manager, Kelvane::ActionTimeline& timeline);

        /// A focus change of level button `button`; `unlocked` says whether its row plays, `nameKey` is the text
        /// key of the level's name.
        void handleFocus(Kelvane::Widget* button, Kelvane::FocusEvent event, bool unlocked, const std::string& nameKey);
        /// A tap on a locked level: the locked sound, and the text of LOCKED_NOTE over `button` for
        /// LOCKED_NOTE_TIME seconds. The note is no name tooltip: the next tap on a playable level starts it.
        void noteLocked(Kelvane::Widget* button);
        /// Takes `label`'s text scale (the header's) for the tooltip's text.
        void takeTextScaleFrom(const Kelvane::Widget_Label& label);

        /// 0 while no tooltip is pending or shown; never below 0.
        int count() const { return mCount; }
        Widget_ToolTip& widget() const { return *mToolTip; }

    private:
        void _point(Kelvane::Widget* button, const std::string& nameKey);
        void _showToolTip(void*);
        void _clearToolTip(float delay);
        void _hideToolTip(void*);
        void _letButtonsTakeEnteringFingers(bool take);

        Kelvane::WidgetManager& mManager;
        Kelvane::ActionTimeline& mTimeline;
        Widget_ToolTip* mToolTip; ///< owned by mManager
        int mCount;
    };
}
