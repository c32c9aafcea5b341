#pragma once

#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class AnimationCueAnimationTrack;
    class AnimationManager;
    class AnimationTargetProvider;
    class BasicBinaryReader;
    class Callback;
    class NodeAnimationTrack;
    class NumericAnimationTrack;
    class SkeletonActorCueAnimationTrack;
    class SpriteAnimationTrack;

    /// A named, timed bundle of tracks with a clock (once, loop or ping-pong; a loop budget; optional snapping
    /// to a frame rate) and markers whose passing it reports. Events go to its own optional callback; update
    /// also returns the looped, finished and marker bits for its manager. Owns every track it is given.
    class Animation
    {
    public:
        /// A marker: (time in seconds, id).
        typedef std::pair<float, int> Marker;

        /// An empty, stopped animation; `manager` (not owned) may be null.
        Animation(const std::string& name, AnimationManager* manager);
        /// A deep copy: tracks copied with their fired indexes, curves shared; the loop count starts at 0.
        Animation(const Animation& other);
        Animation& operator=(const Animation&) = delete;
        /// Deletes every track.
        ~Animation();

        /// Reads an "Animation" element; bones and sprites are looked up in `targets` (may be null). A new
        /// animation (caller-owned) without a manager.
        static Animation* createAnimationFromXmlNode(XMLDocument::Iterator element, AnimationTargetProvider* targets);
        /// Reads one record body of a binary animation file (after its name and size) and leaves the reader after
        /// it. A new animation (caller-owned) without a manager; null, with the reader marked failed, when the
        /// body does not fit the buffer.
        static Animation* createAnimationFromBinary(BasicBinaryReader& reader, const std::string& name,
                                                    AnimationTargetProvider* targets);

        /// Takes ownership of a track whose curve has been requested; lengthens the animation to it.
        void addNumericTrack(NumericAnimationTrack* track);
        /// Takes ownership of a node track; lengthens the animation to it.
        void addNodeTrack(NodeAnimationTrack* track);
        /// Takes ownership of a sprite track; lengthens the animation to its last event.
        void addSpriteTrack(SpriteAnimationTrack* track);
        /// Takes ownership of a manager cue track (the animation does not lengthen for it).
        void addCueTrack(AnimationCueAnimationTrack* track);
        /// Takes ownership of a skeleton-actor cue track; lengthens the animation to its last event.
        void addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track);
        /// Adds a marker at `time` seconds; markers stay sorted by time.
        void addMarker(float time, int id);
        /// Raises the length to `length` seconds when that is longer; the length never shrinks.
        void extendLength(float length);

        /// Starts the clock at `startTime` seconds with a mode, a loop budget (negative: endless; 0: the next end
        /// finishes; n: n more passes) and a blend mode; fires began.
        void play(AnimationPlaybackMode mode, float startTime, int loops, AnimationBlendMode blendMode);
        /// Resumes where the clock stands; fires began.
        void play();
        /// Holds the clock; fires paused.
        void pause();
        /// Holds the clock and sets it to 0 (the targets stay as they are); fires stopped.
        void stop();
        /// Advances the clock by `dt` seconds × speed when playing, reports what it passed, and applies the
        /// tracks with `weight` (0..1). Returns the looped, finished and marker bits of this update.
        int update(float dt, float weight, bool screenSpace);
        /// Applies every track at the current time.
        void applyTracks(float weight, bool screenSpace);
        /// Takes over another animation's playing state (clock, mode, budget, markers, flags); keeps its tracks.
        void copyProperties(const Animation& other);

        const std::string& getName() const { return mName; }
        float getLength() const { return mLength; }
        bool isPlaying() const { return mIsPlaying; }
        AnimationBlendMode getBlendMode() const { return mBlendMode; }
        void setBlendMode(AnimationBlendMode mode) { mBlendMode = mode; }
        void setSpriteTracksSuspended(bool suspended) { mSpriteTracksSuspended = suspended; }
        /// Ids of the markers passed during the last update, in passing order.
        const std::vector<int>& getMarkersHit() const { return mMarkersHit; }
        /// The event callback (receives an AnimationCallbackParameters*); empty for none.
        void setCallback(const SharedPtr<Callback>& callback);

        std::string mName;
        std::vector<NumericAnimationTrack*> mNumericTracks;
        std::vector<NodeAnimationTrack*> mNodeTracks;
        std::vector<SpriteAnimationTrack*> mSpriteTracks;
        std::vector<AnimationCueAnimationTrack*> mCueTracks;
        std::vector<SkeletonActorCueAnimationTrack*> mSkeletonActorCueTracks;
        std::vector<Marker> mMarkers;
        SharedPtr<Callback> mCallback;
        AnimationManager* mManager;
        AnimationBlendMode mBlendMode;
        AnimationPlaybackMode mPlaybackMode;
        float mLength;
        float mRealTime;
        float mCurrentTime;
        float mSpeed;
        float mFPS;
        int mLoopCount;
        int mLoopsRemaining;
        int mLastHitIndex;
        std::vector<int> mMarkersHit;
        bool mIsPlaying;
        bool mPlayingForward;
        bool mSpriteTracksSuspended;
        bool mForceFPS;

    private:
        // Markers passed, then the end of a pass; returns the marker, looped and finished bits.
        int _checkForEventsAndHandleTime();
        // Invokes the callback, when there is one, with {this, markerID, type}.
        void _fireEvent(AnimationEventType type, int markerID);
        // Every sprite and manager cue track starts again from its first event.
        void _rewindEventTracks();
        void _deleteTracks();
        // Marker order: by ascending time.
        static bool _markerCompare(const Marker& a, const Marker& b);
        // Turns the curve flags and names of a binary node-track record into the track's curves.
        static void _buildTrackFromFlags(NodeAnimationTrack* track, unsigned flags, const std::string& prefix,
                                         const std::vector<std::string>& names);
        // The content-error message for a bone the targets lack.
        static void _reportMissingBone(AnimationTargetProvider* targets, const std::string& bone,
                                       const std::string& animation);
    };
}
