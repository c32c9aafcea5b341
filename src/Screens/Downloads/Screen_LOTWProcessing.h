#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The short wait between the hub's weekly-level button and the inspired-by level select: it asks the
    /// shell for the network once, turns a spinner for three and a half seconds while the weekly download may
    /// land, then opens the inspired-by select when the content is there, whatever the player's locale, or
    /// shows a failure text with a close button. The wait counts only frames after the layout has loaded.
    /// Main thread only.
    class Screen_LOTWProcessing : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// Where the wait stands.
        enum State : int
        {
            S_WAITING = 0,
            S_CONTENT_READY = 1,
            S_FAILED = 2,
            S_FINISHED = 3
        };
        /// Seconds of waiting before the content is looked for.
        static constexpr float WAIT_SECONDS = 3.5f;
        /// The spinner's turn, radians per second.
        static constexpr float SPIN_RATE = 2.0943952f;

        /// The screen (510), listening to game messages.
        Screen_LOTWProcessing();
        ~Screen_LOTWProcessing() override;

        /// Loads the layout and asks the shell for the network (1027).
        void enter() override;
        void exit() override {}
        /// Nothing until the layout has loaded; then the widgets and the step of the state.
        void update(float dt, bool isTop) override;
        /// Every widget, once the layout has loaded.
        void draw(int layer) override;
        /// Ignores its properties.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// The close button (40) pops the screen.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// An offline answer (1028 with "IsConnected" 0) fails at once; 1028 is left for others, every other
        /// message is taken.
        bool messageRx(const Kelvane::Message& message) override;

        /// `angle` + `step` brought back into (-pi, pi].
        static float wrappedAngle(float angle, float step);

        int getState() const { return mState; }
        float getElapsed() const { return mElapsed; }
        bool isLoaded() const { return mLoaded; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _wait(float dt);
        void _fail();
        void _setVisible(int id, bool visible) const;

        bool mLoaded = false;
        int mState = S_WAITING;
        float mElapsed = 0.0f;
    };
}
