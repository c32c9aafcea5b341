#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// What the player sees while a heavy screen loads on the loading thread: the layout
    /// "/Pondle/Data/SN_LoadingOverlay.xml". The screen manager keeps it as its one loading overlay (never on
    /// the stack), entered and updated and drawn on the main thread. Draws nothing until its layout has loaded;
    /// then the layout with the main character playing its loading animation.
    class Screen_LoadingOverlay : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's placeholder for the animated character, and the character made over it.
        static constexpr int CHARACTER_PLACEHOLDER = 100;
        static constexpr int CHARACTER = 101;
        /// The layout's "LOADING" caption.
        static constexpr int CAPTION = 2;

        Screen_LoadingOverlay();

        /// Loads the layout; the overlay is ready once it has been read, whatever the result.
        void enter() override;
        /// Makes sure the music of a stacked gameplay screen plays.
        void exit() override;
        /// The widgets (and their animations).
        void update(float dt, bool isTop) override;
        /// The layout in layers above 0, once ready.
        void draw(int layer) override;

        /// Whether the layout load has finished.
        bool isReady() const { return mReady; }

    private:
        void _finishedLoadingWidgets(void* result);
        /// The main character playing its loading animation over the placeholder, when the layout has one.
        void _makeCharacter();
        /// Sets the caption in the words, size and place of the caption of the fade the overlay takes over from.
        void _placeCaption();

        bool mReady = false;
    };
}
