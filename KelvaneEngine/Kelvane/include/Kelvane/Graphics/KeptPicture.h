#pragma once

#include <functional>

#include <Kelvane/Graphics/DrawRecord.h>

namespace Kelvane
{
    class SpriteBatch;

    /// An offscreen picture drawn through a sprite batch that is drawn again only when it would come out
    /// different from the one its target holds. Before each frame's draw the picture is queued once with GL
    /// left out, and what the batch would have sent is compared with what it sent for the kept picture; so the
    /// picture follows every change of what is drawn (a moving character, a widget shown or hidden, a new
    /// text), however many frames it takes. Main thread.
    class KeptPicture
    {
    public:
        /// Runs `queue` (which opens and flushes `batch` as it does to draw the picture) into a record instead
        /// of GL; true when no picture is kept or the record differs from the kept picture's: the caller then
        /// draws the picture into its target at once, and that picture is the kept one from then on.
        bool needsDrawing(SpriteBatch& batch, const std::function<void()>& queue);
        /// The target lost its picture (made anew, or its context lost): the next call asks for a draw.
        void forget() { mKept = false; }

    private:
        DrawRecord mKeptRecord;
        DrawRecord mRecord;
        bool mKept = false;
    };
}
