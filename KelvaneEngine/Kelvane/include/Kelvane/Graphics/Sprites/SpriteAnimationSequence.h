#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Sprites/SpriteFrames.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class BasicBinaryReader;
    class SpriteAnimationSequence;

    /// Handed to a sequence's own event callback; lives for the call only.
    struct SpriteSequenceCallbackParameters
    {
        SpriteAnimationSequence* sequence; ///< not owned
        int eventType;                     ///< an AnimationEventType value
        int markerID;                      ///< -1 unless a marker
    };

    /// Handed to a sequence's loaded callback; lives for the call only.
    struct SpriteSequenceLoadedCallbackParameters
    {
        int result;                        ///< FileManager::RC_Success; otherwise the atlas or texture result, RC_Unreadable for a bad element
        SpriteAnimationSequence* sequence; ///< not owned
    };

    /// One named frame sequence of a sprite core: a playing order of indexes into frames shared by every copy,
    /// with fps, playback mode (0 once, 1 loop, 2 ping-pong), loop budget and markers. The clock lives in the
    /// sprite instance that plays it.
    class SpriteAnimationSequence
    {
    public:
        typedef SpriteFrames::AnimationFrame AnimationFrame;
        typedef SpriteAnimation::FrameImport FrameImport;
        /// A marker's id.
        typedef int AnimationMarker;
        typedef std::map<float, AnimationMarker> MarkerMap;

        /// An empty sequence on `frames` (which must not be empty).
        explicit SpriteAnimationSequence(SharedPtr<SpriteFrames> frames);
        /// Copies everything but shares the frames; the copy's next marker is its first.
        SpriteAnimationSequence(const SpriteAnimationSequence& other);
        SpriteAnimationSequence& operator=(const SpriteAnimationSequence& other);

        /// Reads an "Animation" element of a sprite file and loads its atlas or texture; `loadedCallback`
        /// receives SpriteSequenceLoadedCallbackParameters once the frames are built (before this returns).
        /// `fileName` only names the file in log lines.
        void loadFromXML(const XMLDocument::Iterator& node, SharedPtr<Callback> loadedCallback,
                         const std::string& fileName = std::string());
        /// Reads one sequence record of a sprite collection (asking the texture manager for the atlas first);
        /// false when the record runs past the buffer or is malformed (the reader's failed flag is then set).
        bool read(BasicBinaryReader& reader);

        /// The shared frame shown at entry `index` of the playing order; index must be below getLength().
        const AnimationFrame& getFrame(size_t index) const;
        /// Returns the clock after a step from `oldTime` to `newTime` seconds and sets `eventType` to 8 (looped),
        /// 16 (finished) or 32 (markers, listed in getMarkersHit()); leaves it alone otherwise.
        float updateMarkersAndEvents(float oldTime, float newTime, int& eventType);
        /// Calls the sequence's own callback, when set.
        void fireCallback(int eventType, int markerID);

        /// Points the next marker at the first marker whose time is not less than `time`.
        void resetNextMarker(float time);
        /// Adds a marker of id `id` at `time` seconds (the engine's content adds none; owners may).
        void addMarker(float time, AnimationMarker id);

        /// The own event callback; empty clears it.
        void setCallback(SharedPtr<Callback> callback) { mCallback = callback; }
        const std::string& getName() const { return mName; }
        void setName(const std::string& name) { mName = name; }
        float getFPS() const { return mFPS; }
        /// Seconds; entries of the playing order / fps.
        float getDuration() const { return mDuration; }
        /// Entries of the playing order.
        size_t getLength() const { return mFrameSequence.size(); }
        bool hasFrames() const { return !mFrameSequence.empty(); }
        AnimationPlaybackMode getPlaybackMode() const { return mPlaybackMode; }
        void setPlaybackMode(AnimationPlaybackMode mode) { mPlaybackMode = mode; }
        int16_t getLoopCount() const { return mLoopCount; }
        int16_t getLoopsRemaining() const { return mLoopsRemaining; }
        const std::vector<int>& getMarkersHit() const { return mMarkersHit; }
        const SharedPtr<SpriteFrames>& getSharedFrames() const { return mFrames; }
        const std::vector<uint64_t>& getFrameSequence() const { return mFrameSequence; }
        bool usesAtlas() const { return mUsesAtlas; }

    private:
        void _loadedAtlas(void* params);
        void _loadedTexture(void* params);
        void _loadFrames();
        void _finishLoad(int result);
        void _setDuration();

        SharedPtr<SpriteFrames> mFrames;
        std::vector<uint64_t> mFrameSequence;
        std::string mName;
        float mFPS;
        float mDuration;
        int16_t mLoopCount;
        int16_t mLoopsRemaining;
        MarkerMap mMarkers;
        MarkerMap::iterator mNextMarker;
        std::vector<int> mMarkersHit;
        SharedPtr<Callback> mCallback;
        SharedPtr<Callback> mLoadedCallback;
        std::vector<FrameImport> mFrameImports;
        std::string mTextureName;
        AnimationPlaybackMode mPlaybackMode;
        bool mUsesAtlas;
        std::string mFileName;
    };
}
