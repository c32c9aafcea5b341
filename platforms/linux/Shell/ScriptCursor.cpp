#include <Pondle/Platform/Shell/ScriptCursor.h>

namespace Pondle
{
    ScriptCursor::ScriptCursor(const ShellScript& script) : mScript(script)
    {
    }

    const ScriptEvent* ScriptCursor::next(long long refresh, const LevelPlay& levelPlay)
    {
        const std::vector<ScriptEvent>& events = mScript.getEvents();
        // A marker waits for its level even as the script's last line: the run is seeded where the level arrives.
        while (!mWaiting || _levelArrived(refresh, levelPlay))
        {
            if (mNext >= events.size())
                return nullptr;
            const ScriptEvent& event = events[mNext];
            if (mOrigin + event.frame > refresh)
                return nullptr;
            ++mNext;
            if (event.kind != ScriptEvent::WaitForPlayableLevel)
                return &event;
            mWaiting = true;
            mSawNoLevel = false;
            mSampledRefresh = -1;
            mMarkerLine = event.line;
        }
        return nullptr;
    }

    bool ScriptCursor::_levelArrived(long long refresh, const LevelPlay& levelPlay)
    {
        // One look a refresh: a level is playable from one refresh to the next, not within one.
        if (refresh == mSampledRefresh)
            return false;
        const bool firstLook = mSampledRefresh < 0;
        mSampledRefresh = refresh;
        const long long play = levelPlay();
        if (firstLook)
            mPlayAtMarker = play;
        if (play < 0)
        {
            mSawNoLevel = true;
            return false;
        }
        if (!mSawNoLevel && play == mPlayAtMarker)
            return false;
        mWaiting = false;
        mOrigin = refresh;
        return true;
    }
}
