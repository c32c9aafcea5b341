#pragma once

#include <functional>
#include <vector>

namespace Pondle
{
    class DisplayLink;

    /// The main thread's loop of display refreshes: each refresh it ticks every display link added to it.
    class RunLoop
    {
    public:
        /// Ticks the display links added so far; each fires when its frame interval has passed.
        void displayRefreshed();
        /// Adds `link` (not owned); it stays until it is invalidated.
        void add(DisplayLink* link);
        /// Removes `link`.
        void remove(DisplayLink* link);
        /// The number of display links added.
        size_t linkCount() const { return mLinks.size(); }

    private:
        std::vector<DisplayLink*> mLinks;
    };

    /// A display-refresh timer: calls its target on every `frameInterval`-th refresh of the run loop it was
    /// added to, until it is invalidated.
    class DisplayLink
    {
    public:
        /// A timer calling `target`, not yet added to a run loop.
        explicit DisplayLink(std::function<void()> target);
        /// Invalidates the timer.
        ~DisplayLink();
        DisplayLink(const DisplayLink&) = delete;
        DisplayLink& operator=(const DisplayLink&) = delete;

        /// Refreshes per call of the target; 1 or more.
        void setFrameInterval(long long interval);
        /// Adds the timer to `runLoop`.
        void addToRunLoop(RunLoop& runLoop);
        /// Takes the timer off its run loop; it never fires again.
        void invalidate();

        /// One display refresh (from the run loop).
        void refresh();

    private:
        std::function<void()> mTarget;
        RunLoop* mRunLoop = nullptr;
        long long mFrameInterval = 1;
        long long mRefreshesSinceFire = 0;
    };
}
