#pragma once

#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class ComicStrip;
}

namespace Pondle
{
    /// The intro comic (id 512): eight panels from six pictures, each toured by the strip's camera from a start
    /// view to an end view, with pauses, transitions and one camera shake, played by the engine's comic strip.
    /// Taps hurry it along; at the end the level select opens. Main thread only.
    class Screen_ComicStrip : public RWScreen
    {
    public:
        /// The layout's widgets: a finger catcher over the screen and the start-over button.
        enum WidgetId : int
        {
            W_FINGERS = 0,
            W_RESTART = 1
        };

        /// Sets up the panels and starts the first.
        Screen_ComicStrip();
        ~Screen_ComicStrip() override;

        /// Loads the layout.
        void enter() override;
        void exit() override {}
        /// Widgets, then the strip; the end of the last panel ends the comic.
        void update(float dt, bool isTop) override;
        /// Pass 0 the panels through the strip's camera, pass 1 the widgets.
        void draw(int layer) override;
        /// Pops the screen, once.
        void backKeyPressed() override;
        /// A new finger skips to the next panel (a tap after the last ends the comic); the button starts over.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// Opens the level select, once.
        void endStrip();

        Kelvane::ComicStrip* getStrip() const { return mStrip; }
        bool hasEnded() const { return mEnded; }

    private:
        void _addPanels();

        Kelvane::ComicStrip* mStrip;
        bool mEnded = false;
        bool mBackPressed = false;
    };
}
