/*
 * Plays one animation: keeps its time and markers and applies its tracks. play() sets position and
 * mode; update() then moves mRealTime, lets _checkForEventsAndHandleTime fire markers and handle
 * both ends, derives mCurrentTime and passes it to applyTracks. Markers, loops and the finish
 * reach the animation's own callback at once and the caller of update() as bits, with the marker
 * ids in mMarkersHit. The tracks are owned here: a copy clones them and the destructor deletes
 * them.
 */
#include <Kelvane/Animation/Animation.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/AnimationCueAnimationTrack.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/NumericAnimationTrack.h>
#include <Kelvane/Animation/SkeletonActorCueAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        template <typename T>
        void deleteAnimationTracks(std::vector<T*>& tracks)
        {
            for (T* track : tracks)
                delete track;
            tracks.clear();
        }

        // Clones through T's copy constructor, so that two animations can delete their tracks
        // independently. The clones are appended to whatever `to` holds.
        template <typename T>
        void copyAnimationTracks(const std::vector<T*>& from, std::vector<T*>& to)
        {
            to.reserve(from.size());
            for (const T* track : from)
                to.push_back(new T(*track));
        }
    }

    // mLastHitIndex is the index of the last marker fired; -1 means none, so index 0 is tested
    // first.
    Animation::Animation(const std::string& name, AnimationManager* manager)
        : mName(name), mManager(manager), mBlendMode(ABM_Set), mPlaybackMode(APM_PlayOnce), mLength(0.0f),
          mRealTime(0.0f), mCurrentTime(0.0f), mSpeed(1.0f), mFPS(30.0f), mLoopCount(0), mLoopsRemaining(0),
          mLastHitIndex(-1), mIsPlaying(false), mPlayingForward(true), mSpriteTracksSuspended(false), mForceFPS(false)
    {
    }

    // The copy goes on from the same time and state with its own tracks, but counts its loops from
    // 0 and has no markers hit yet. The callback object is shared with `other`.
    Animation::Animation(const Animation& other)
        : mName(other.mName), mMarkers(other.mMarkers), mCallback(other.mCallback), mManager(other.mManager),
          mBlendMode(other.mBlendMode), mPlaybackMode(other.mPlaybackMode), mLength(other.mLength),
          mRealTime(other.mRealTime), mCurrentTime(other.mCurrentTime), mSpeed(other.mSpeed), mFPS(other.mFPS),
          mLoopCount(0), mLoopsRemaining(other.mLoopsRemaining), mLastHitIndex(other.mLastHitIndex),
          mIsPlaying(other.mIsPlaying), mPlayingForward(other.mPlayingForward),
          mSpriteTracksSuspended(other.mSpriteTracksSuspended), mForceFPS(other.mForceFPS)
    {
        copyAnimationTracks(other.mNumericTracks, mNumericTracks);
        copyAnimationTracks(other.mNodeTracks, mNodeTracks);
        copyAnimationTracks(other.mSpriteTracks, mSpriteTracks);
        copyAnimationTracks(other.mCueTracks, mCueTracks);
        copyAnimationTracks(other.mSkeletonActorCueTracks, mSkeletonActorCueTracks);
        for (NumericAnimationTrack* track : mNumericTracks)
            track->setAnimation(this);
        for (NodeAnimationTrack* track : mNodeTracks)
            track->setAnimation(this);
        for (SpriteAnimationTrack* track : mSpriteTracks)
            track->setAnimation(this);
    }

    Animation::~Animation()
    {
        _deleteTracks();
    }

    void Animation::setCallback(const SharedPtr<Callback>& callback)
    {
        mCallback = callback;
    }

    void Animation::_deleteTracks()
    {
        deleteAnimationTracks(mNumericTracks);
        deleteAnimationTracks(mNodeTracks);
        deleteAnimationTracks(mSpriteTracks);
        deleteAnimationTracks(mCueTracks);
        deleteAnimationTracks(mSkeletonActorCueTracks);
    }

    void Animation::extendLength(float length)
    {
        if (length > mLength)
            mLength = length;
    }

    // Takes ownership of the track, and mLength grows if the track is longer: lengths 1.5 and then
    // 0.8 leave 1.5.
    void Animation::addNumericTrack(NumericAnimationTrack* track)
    {
        track->setAnimation(this);
        mNumericTracks.push_back(track);
        extendLength(track->getTrackLength());
    }

    void Animation::addNodeTrack(NodeAnimationTrack* track)
    {
        track->setAnimation(this);
        mNodeTracks.push_back(track);
        extendLength(track->getTrackLength());
    }

    void Animation::addSpriteTrack(SpriteAnimationTrack* track)
    {
        track->setAnimation(this);
        mSpriteTracks.push_back(track);
        extendLength(track->getLastEventTime());
    }

    void Animation::addCueTrack(AnimationCueAnimationTrack* track)
    {
        mCueTracks.push_back(track);
    }

    void Animation::addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track)
    {
        mSkeletonActorCueTracks.push_back(track);
        extendLength(track->getLastEventTime());
    }

    bool Animation::_markerCompare(const Marker& a, const Marker& b)
    {
        return a.first < b.first;
    }

    // The marker scan and play() stop at the first marker that is too late, so the list must stay
    // sorted. The stable sort keeps markers of equal time in the order added.
    void Animation::addMarker(float time, int id)
    {
        mMarkers.push_back(Marker(time, id));
        std::stable_sort(mMarkers.begin(), mMarkers.end(), _markerCompare);
    }

    // The parameters live on the stack, so a callback must not keep the pointer after it returns.
    // markerID is -1 for events other than markers.
    void Animation::_fireEvent(AnimationEventType type, int markerID)
    {
        if (!mCallback)
            return;
        // Held for the call: the callback may replace the animation's callback.
        SharedPtr<Callback> callback = mCallback;
        AnimationCallbackParameters params = {this, markerID, type};
        callback->invoke(&params);
    }

    void Animation::_rewindEventTracks()
    {
        for (SpriteAnimationTrack* track : mSpriteTracks)
            track->rewind();
        for (AnimationCueAnimationTrack* track : mCueTracks)
            track->rewind();
    }

    // Sets mRealTime but not mCurrentTime, which follows at the next playing update(). In APM_Loop
    // `loops` counts the repeats after the first pass: 2 gives three passes, 0 gives one, and a
    // negative number repeats without end.
    void Animation::play(AnimationPlaybackMode mode, float startTime, int loops, AnimationBlendMode blendMode)
    {
        mRealTime = startTime;
        mIsPlaying = true;
        mBlendMode = blendMode;
        mPlaybackMode = mode;
        mLoopsRemaining = loops;
        if (startTime == 0.0f)
        {
            mLastHitIndex = -1;
            _rewindEventTracks();
        }
        else
        {
            // Finds the last marker strictly before startTime. With markers at 0.5, 1 and 2 and a
            // start at 1 the index becomes 0, so the marker at 1 still fires in the next update.
            mLastHitIndex = -1;
            for (size_t i = 0; i < mMarkers.size() && mMarkers[i].first < startTime; ++i)
                mLastHitIndex = static_cast<int>(i);
            // Sprites show what they would show at the start time; cues before it are skipped, not played.
            for (SpriteAnimationTrack* track : mSpriteTracks)
                track->apply(startTime);
            for (AnimationCueAnimationTrack* track : mCueTracks)
                track->skipTo(startTime);
        }
        _fireEvent(AET_Began, -1);
    }

    void Animation::play()
    {
        mIsPlaying = true;
        _fireEvent(AET_Began, -1);
    }

    void Animation::pause()
    {
        mIsPlaying = false;
        _fireEvent(AET_Paused, -1);
    }

    void Animation::stop()
    {
        mIsPlaying = false;
        mRealTime = 0.0f;
        _fireEvent(AET_Stopped, -1);
    }

    // A paused or finished animation still applies its tracks, at the old mCurrentTime, so a
    // weight that changes during a cross-fade reaches it too.
    int Animation::update(float dt, float weight, bool screenSpace)
    {
        mMarkersHit.clear();
        int bits = 0;
        if (mIsPlaying)
        {
            mRealTime += mPlayingForward ? mSpeed * dt : -mSpeed * dt;
            bits = _checkForEventsAndHandleTime();
            // Forced FPS rounds the pose time down to a frame: at 30 FPS a time of 0.05 is frame
            // 1.5, so frame 1 at about 0.033 is applied. mRealTime stays exact, so the rounding
            // does not add up.
            mCurrentTime = (mForceFPS && mFPS > 0.0f) ? std::floor(mRealTime * mFPS) / mFPS : mRealTime;
        }
        applyTracks(weight, screenSpace);
        return bits;
    }

    int Animation::_checkForEventsAndHandleTime()
    {
        int bits = 0;
        const int lastIndex = static_cast<int>(mMarkers.size()) - 1;
        // One long step can pass several markers: with markers at 0.2 and 0.4, a step from 0 to
        // 0.5 fires both, in that order. This runs before the end is handled, so markers close to
        // the end fire before a loop resets the index.
        while (!mMarkers.empty() && mLastHitIndex < lastIndex &&
               mRealTime >= mMarkers[static_cast<size_t>(mLastHitIndex + 1)].first)
        {
            Logger::printf("TRV_ANIMATION", Logger::DEBUG,
                           "Event Loop: markerSize: %d   mLastHitIndex: %d   numMarkers: %d  mRealTime: %f\n",
                           static_cast<int>(mMarkers.size()), mLastHitIndex, static_cast<int>(mMarkers.size()),
                           static_cast<double>(mRealTime));
            ++mLastHitIndex;
            const int id = mMarkers[static_cast<size_t>(mLastHitIndex)].second;
            _fireEvent(AET_Marker, id);
            mMarkersHit.push_back(id);
            bits |= AET_Marker;
        }

        if (mRealTime > mLength)
        {
            KELVANE_ASSERT_MSG(mPlaybackMode >= APM_PlayOnce && mPlaybackMode <= APM_PingPong,
                               "unknown animation playback mode");
            if (mPlaybackMode == APM_PingPong)
            {
                // Mirrors the overshoot: with length 2, a time of 2.3 becomes 1.7 and runs
                // backwards. The turn fires no event and uses no loop; both happen back at 0.
                mRealTime = 2.0f * mLength - mRealTime;
                mPlayingForward = false;
            }
            else if (mPlaybackMode == APM_Loop && mLoopsRemaining != 0)
            {
                // Keeps the overshoot so that loops do not drift: with length 1, a time of 1.2
                // goes on at 0.2. The marker scan is already over for this step, so a marker at
                // 0.1 fires in the next update.
                mRealTime -= mLength;
                ++mLoopCount;
                if (mLoopsRemaining > 0)
                    --mLoopsRemaining;
                _fireEvent(AET_Looped, -1);
                mLastHitIndex = -1;
                _rewindEventTracks();
                bits |= AET_Looped;
            }
            else
            {
                mIsPlaying = false;
                _fireEvent(AET_Finished, -1);
                bits |= AET_Finished;
            }
        }
        else if (mRealTime < 0.0f)
        {
            KELVANE_ASSERT_MSG(mPlaybackMode == APM_PingPong, "only a ping-pong animation runs below 0");
            // Passing 0 completes a round trip, so a loop is spent here. With no loops left the
            // animation finishes after one trip out and back.
            if (mLoopsRemaining != 0)
            {
                mPlayingForward = true;
                mRealTime = -mRealTime;
                ++mLoopCount;
                if (mLoopsRemaining > 0)
                    --mLoopsRemaining;
                _fireEvent(AET_Looped, -1);
                _rewindEventTracks();
                bits |= AET_Looped;
            }
            else
            {
                mIsPlaying = false;
                _fireEvent(AET_Finished, -1);
                bits |= AET_Finished;
            }
        }
        return bits;
    }

    // Numeric and node tracks are blended by weight. The other kinds get the time alone, so
    // sprites cannot be faded and are suspended on the outgoing animation instead.
    void Animation::applyTracks(float weight, bool screenSpace)
    {
        for (NumericAnimationTrack* track : mNumericTracks)
            track->apply(mBlendMode, mCurrentTime, weight, 1.0f, screenSpace);
        for (NodeAnimationTrack* track : mNodeTracks)
            track->apply(mBlendMode, mCurrentTime, weight, 1.0f, screenSpace);
        if (!mSpriteTracksSuspended)
            for (SpriteAnimationTrack* track : mSpriteTracks)
                track->apply(mCurrentTime);
        for (AnimationCueAnimationTrack* track : mCueTracks)
            track->apply(mCurrentTime);
        for (SkeletonActorCueAnimationTrack* track : mSkeletonActorCueTracks)
            track->apply(mCurrentTime);
    }

    // Takes over playback state and markers but not the tracks. AnimationManager uses it to move a
    // position between a stored animation and its temporary copy.
    void Animation::copyProperties(const Animation& other)
    {
        if (this == &other)
            return;
        // Has to be compared before mName is overwritten; afterwards the names would match
        // regardless.
        const bool sameAnimation = mName == other.mName;
        mName = other.mName;
        mLength = other.mLength;
        mCallback = other.mCallback;
        mManager = other.mManager;
        mBlendMode = other.mBlendMode;
        mPlaybackMode = other.mPlaybackMode;
        mRealTime = other.mRealTime;
        mCurrentTime = other.mCurrentTime;
        mSpeed = other.mSpeed;
        mFPS = other.mFPS;
        mLoopCount = other.mLoopCount;
        mLoopsRemaining = other.mLoopsRemaining;
        mMarkers = other.mMarkers;
        mLastHitIndex = other.mLastHitIndex;
        mIsPlaying = other.mIsPlaying;
        mPlayingForward = other.mPlayingForward;
        mSpriteTracksSuspended = other.mSpriteTracksSuspended;
        mForceFPS = other.mForceFPS;
        if (sameAnimation)
        {
            // Equal names are taken to mean matching sprite tracks, paired by index, so the
            // sprites go on from the same event. The smaller count guards against lists of unequal
            // length.
            const size_t count = std::min(mSpriteTracks.size(), other.mSpriteTracks.size());
            for (size_t i = 0; i < count; ++i)
                mSpriteTracks[i]->mLastEventIndex = other.mSpriteTracks[i]->mLastEventIndex;
        }
    }
}
