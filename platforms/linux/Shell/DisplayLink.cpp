/*
 * Drives frame callbacks: each display refresh goes from the run loop to its links, and each link
 * counts refreshes until its target is due. Links unregister themselves on destruction, so a run
 * loop must outlive the links on it.
 */
#include <Pondle/Platform/Shell/DisplayLink.h>

#include <algorithm>

namespace Pondle
{
    void RunLoop::displayRefreshed()
    {
        // A target may invalidate links (its own included) while it runs, so work on a copy.
        const std::vector<DisplayLink*> links = mLinks;
        // The copy may hold links already destroyed by an earlier target, so membership is checked
        // by pointer before use. Links added meanwhile wait for the next refresh.
        for (DisplayLink* link : links)
            if (std::find(mLinks.begin(), mLinks.end(), link) != mLinks.end())
                link->refresh();
    }

    void RunLoop::add(DisplayLink* link)
    {
        if (std::find(mLinks.begin(), mLinks.end(), link) == mLinks.end())
            mLinks.push_back(link);
    }

    void RunLoop::remove(DisplayLink* link)
    {
        mLinks.erase(std::remove(mLinks.begin(), mLinks.end(), link), mLinks.end());
    }

    DisplayLink::DisplayLink(std::function<void()> target) : mTarget(std::move(target))
    {
    }

    DisplayLink::~DisplayLink()
    {
        invalidate();
    }

    void DisplayLink::setFrameInterval(long long interval)
    {
        mFrameInterval = std::max(1LL, interval);
    }

    void DisplayLink::addToRunLoop(RunLoop& runLoop)
    {
        invalidate();
        mRunLoop = &runLoop;
        runLoop.add(this);
    }

    void DisplayLink::invalidate()
    {
        if (mRunLoop)
            mRunLoop->remove(this);
        mRunLoop = nullptr;
    }

    void DisplayLink::refresh()
    {
        // With an interval of 3, counts 1 and 2 return and the third fires.
        if (++mRefreshesSinceFire < mFrameInterval)
            return;
        mRefreshesSinceFire = 0;
        mTarget();
    }
}
