#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// A short-lived screen shown between the first-generation hub and what follows: it shows its layout for
    /// three frames once no transition runs and, when pushed with "UnloadCharacters" = 1, releases the sound
    /// system and the shared character atlases on the third and announces it (MID_NotifyGameTransitionDone).
    /// Built for ST_GAME_TRANSITION; carries ST_GAME_TRANSITION_SCREEN. Main thread only.
    class Screen_GameTransition : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The update on which the unload happens and after which the screen draws nothing.
        static constexpr int UNLOAD_FRAME = 2;

        Screen_GameTransition();

        /// Reads "UnloadCharacters" and starts counting frames again.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Loads the layout "/Pondle/Data/SN_GameTransition.xml".
        void enter() override;
        void exit() override;
        /// Nothing while a transition runs; otherwise the widgets, the unload on the third update, the count.
        void update(float dt, bool isTop) override;
        /// The layout in layers above 0 for the first three counted frames.
        void draw(int layer) override;

        /// Frames counted so far (stops at 3).
        int getFrameCount() const { return mFrameCount; }

    private:
        void _unload();

        bool mUnloadCharacters = false;
        int mFrameCount = 0;
    };
}
