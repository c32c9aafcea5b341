#pragma once

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/ScreenManagement/GameScreen.h>

namespace Pondle
{
    /// The base of every game screen: an engine screen with a widget manager that receives the screen's touches
    /// and reports widget events back to it, a sprite batch the screen draws through, and the press and release
    /// sounds of the game's push buttons. Screens that listen to broadcasts also derive from
    /// Kelvane::MessageReceiver (mask 16). Main thread, except the enter of a screen that loads asynchronously.
    class RWScreen : public Kelvane::GameScreen, public Kelvane::WidgetManagerEventHandler
    {
    public:
        /// The sound group played when a finger goes down on a push button.
        static constexpr int BUTTON_DOWN_SOUND_GROUP = 140;
        /// The sound group played when a finger leaves or lifts off a push button.
        static constexpr int BUTTON_UP_SOUND_GROUP = 141;

        /// A screen carrying `screenId`, with a widget manager of the current screen size (owned, in
        /// mWidgetManager) reporting to this screen.
        explicit RWScreen(unsigned int screenId);
        /// Deletes every widget, then the widget manager.
        ~RWScreen() override;

        /// A covered screen keeps no half-finished touch: its widget manager forgets every finger.
        void beingStacked() override;
        /// Hands the finger to the widget manager, which routes it at its next update.
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        /// Plays the button sound of the focus change, if any.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;

        /// The sound group a focus change of `widget` plays, -1 for none: only enabled push buttons that fire on
        /// release sound, the down group on finger down, the up group when the finger leaves or lifts.
        static int buttonSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event);

        /// The screens' orthographic projection (0 to the screen width, the screen height to 0, near 0.1, far 1)
        /// and the model-view moved to z -0.11; also used by what draws over the screens.
        static void loadScreenProjection();

    protected:
        /// Enters the screen on the engine's loading thread behind the loading overlay (screen 508); without a
        /// game object (tests) it loads `properties` and enters at once.
        void _enterOnLoadingThread(Kelvane::PropertyList& properties);
        /// The drawing every game screen does in draw layers above 0: the screen's orthographic projection (0 to
        /// the screen width, the screen height to 0, near 0.1, far 1), the model-view moved to z -0.11, and every
        /// widget through the batch (mode 3).
        void _drawWidgets();
        /// The screen's orthographic projection and model-view of _drawWidgets, and the batch started (mode 3);
        /// the caller queues its drawing and flushes.
        void _startScreenPass();

        /// Everything the screen draws goes through this batch; it lives exactly as long as the screen.
        Kelvane::SpriteBatch mSpriteBatch;
    };
}
