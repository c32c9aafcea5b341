#pragma once

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/ScreenManagement/GameScreen.h>

namespace Pondle
{
    /// The base of every game screen: an engine screen with the sprite batch the screen draws through, and the
    /// press and release sounds of the game's push buttons. Screens that listen to broadcasts also derive from
    /// Kelvane::MessageReceiver (mask 16). Main thread, except the enter of a screen that loads asynchronously.
    class RWScreen : public Kelvane::GameScreen
    {
    public:
        /// The sound group played when a finger goes down on a push button.
        static constexpr int BUTTON_DOWN_SOUND_GROUP = 140;
        /// The sound group played when a finger leaves or lifts off a push button.
        static constexpr int BUTTON_UP_SOUND_GROUP = 141;

        /// A screen carrying `screenId`.
        explicit RWScreen(unsigned int screenId);
        ~RWScreen() override;

        /// The sound group a focus change of a widget plays, -1 for none: only enabled push buttons that fire on
        /// release sound, the down group on finger down (event 0), the up group when the finger leaves (2) or
        /// lifts (5).
        static int buttonSoundGroup(bool isPushButton, bool enabled, bool reactsOnDown, int focusEvent);
        /// Plays buttonSoundGroup's group once at volume 1 and pitch 1; nothing for -1.
        static void playButtonSound(bool isPushButton, bool enabled, bool reactsOnDown, int focusEvent);

    protected:
        /// Everything the screen draws goes through this batch; it lives exactly as long as the screen.
        Kelvane::SpriteBatch mSpriteBatch;
    };
}
