#pragma once

#include <cstddef>
#include <functional>

#include <Pondle/Platform/Shell/ShellScript.h>

namespace Pondle
{
    /// Walks a script refresh by refresh. Its frames count from the program's first refresh until a "playable"
    /// line; that line holds the rest of the script until a level's first playable refresh (a refresh at which
    /// a level is playable after one at which none was, or a new play of a level, which a restart that reloads
    /// the level within a refresh starts without a refresh between), and the frames after it count from it, from
    /// 0. A level's loading takes a varying number of refreshes; counted this way, the same script meets the
    /// level at the same refresh of its play in every run.
    class ScriptCursor
    {
    public:
        /// The number of the level play that is playable now, or -1 when no level is.
        using LevelPlay = std::function<long long()>;

        /// Walks `script`, which must outlive the cursor.
        explicit ScriptCursor(const ShellScript& script);

        /// The next event due before refresh `refresh` (counted from the program's first), or null when none is
        /// due yet; the caller carries it out before asking again, since an event may change whether a level is
        /// playable. The "playable" lines themselves are never handed out. Refreshes must not go backwards.
        const ScriptEvent* next(long long refresh, const LevelPlay& levelPlay);

        /// Whether a "playable" line holds the script.
        bool isWaitingForLevel() const { return mWaiting; }
        /// The "playable" line holding the script, or the last one passed; 0 for none.
        int markerLine() const { return mMarkerLine; }
        /// The refresh the frames now count from: 0, or the first playable refresh the last "playable" line met.
        long long origin() const { return mOrigin; }

    private:
        /// Samples the level once per refresh while waiting; true once its first playable refresh has come.
        bool _levelArrived(long long refresh, const LevelPlay& levelPlay);

        const ShellScript& mScript;
        std::size_t mNext = 0;
        long long mOrigin = 0;
        bool mWaiting = false;
        bool mSawNoLevel = false;
        long long mSampledRefresh = -1;
        long long mPlayAtMarker = -1; ///< the play the first look after the marker found
        int mMarkerLine = 0;
    };
}
