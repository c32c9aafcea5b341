#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/RWScreen.h>

namespace Pondle
{
    /// What the player sees while a heavy screen loads on the loading thread: the layout
    /// "/Pondle/Data/SN_LoadingOverlay.xml". The screen manager keeps it as its one loading overlay (never on
    /// the stack), entered and updated and drawn on the main thread. Draws nothing until its layout has loaded.
    class Screen_LoadingOverlay : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's placeholder for the animated character.
        static constexpr int CHARACTER_PLACEHOLDER = 100;

        Screen_LoadingOverlay();

        /// Loads the layout; the overlay is ready once it has been read, whatever the result.
        void enter() override;
        void exit() override;
        /// The widgets (and their animations).
        void update(float dt, bool isTop) override;
        /// The layout in layers above 0, once ready.
        void draw(int layer) override;

        /// Whether the layout load has finished.
        bool isReady() const { return mReady; }

    private:
        void _finishedLoadingWidgets(void* result);

        bool mReady = false;
    };
}
