#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
// Frames hold their textures: every holder of a frame must be able to release one.
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// One named frame animation of a Sprite: its frames (from an atlas or single textures), its own clock,
    /// its playback mode (0 once, 1 loop, 2 ping-pong) and markers. Held by its sprite through a SharedPtr.
    class SpriteAnimation
    {
    public:
        /// One displayed frame.
        struct AnimationFrame
        {
            Vector2 offset;             ///< the frame's centre relative to the sprite's origin, sprite units
            Vector2 size;               ///< width and height of the quad
            float angle;                ///< radians
            Color color;
            SharedPtr<Texture> texture; ///< empty for a blank frame
        };

        /// One "Frame" element as read, kept until the textures are there.
        struct FrameImport
        {
            std::string name; ///< texture or subtexture name, base path prepended; empty = blank frame
            Vector2 offset;
            Vector2 scale;
            float angle;      ///< radians
            Color color;
            int count;        ///< consecutive frames it makes
        };

        /// A marker's id.
        typedef int AnimationMarker;
        typedef std::map<float, AnimationMarker> MarkerMap;

        /// Handed to the loaded callback when the frames are built (or could not be); lives for the call only.
        struct LoadedCallbackParameters
        {
            int result;                 ///< FileManager::RC_Success; otherwise the atlas or texture result, RC_Unreadable for a bad element
            SpriteAnimation* animation; ///< not owned
        };

        /// Handed to the animation's own event callback; lives for the call only.
        struct EventCallbackParameters
        {
            SpriteAnimation* animation; ///< referred to, not owned
            int eventType;              ///< 1 began, 2 paused, 4 stopped
            int markerID;               ///< always -1
        };

        /// Named "NO_NAME", loop mode, 1 fps, no frames.
        SpriteAnimation();
        /// One frame of `size` showing `texture` (offset 0, angle 0, white); the duration stays 0. The two
        /// trailing vectors are accepted for the callers that pass them and not used.
        SpriteAnimation(const std::string& name, SharedPtr<Texture> texture, const Vector2& size,
                        const Vector2& unused1 = Vector2(), const Vector2& unused2 = Vector2());
        SpriteAnimation(const SpriteAnimation&) = delete;
        SpriteAnimation& operator=(const SpriteAnimation&) = delete;

        /// Reads an "Animation" element of a sprite file and loads its atlas or texture; `loadedCallback`
        /// receives LoadedCallbackParameters once the frames are built (before this returns). `fileName` only
        /// names the file in log lines.
        void loadFromXML(const XMLDocument::Iterator& node, SharedPtr<Callback> loadedCallback,
                         const std::string& fileName = std::string());

        /// Advances the clock by `dt` seconds; returns 0, 4 (reached the end), 8 (looped) or 32 (marker, id
        /// written to `markerOut`).
        int update(float dt, int& markerOut);

        /// Resumes; fires began to the own callback when it was not playing.
        void play();
        /// Starts at `offset` seconds.
        void play(float offset);
        /// Starts at `offset` seconds in `mode` with `loops` as the loop budget.
        void play(float offset, AnimationPlaybackMode mode, int loops);
        /// Holds the clock; fires paused when it was playing.
        void pause();
        /// Back to frame 0 at time 0, forward; fires stopped when it was playing.
        void stop();

        /// The current frame's texture; empty without frames.
        SharedPtr<Texture> getTexture() const;
        /// The current frame's size; (0, 0) without frames.
        Vector2 getFrameSize() const;
        Vector2 getFrameOffset() const;
        /// Replaces the current frame's offset (sprite units); nothing without frames.
        void setFrameOffset(const Vector2& offset);
        /// The current frame texture's UV rectangle (minimum UV, extent); (0, 0, 1, 1) without frames or texture.
        Rect getCurrentFrameUVs() const;
        /// The current frame's colour; white without frames.
        Color getCurrentFrameColor() const;
        /// Places the current frame for a drawer at `position`, `angle` (radians) and `scale`; `flip` mirrors
        /// the frame's own angle. Nothing without frames; the frame must have a texture.
        void projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale, Vector2& outPosition,
                                 float& outAngle, Vector2& outSize, Rect& outUVs, bool flip) const;

        /// Adds a marker of id `id` at `time` seconds (the engine's content adds none; owners may).
        void addMarker(float time, AnimationMarker id);
        /// The own event callback (began, paused, stopped); empty clears it.
        void setCallback(SharedPtr<Callback> callback) { mCallback = callback; }

        /// The "playbackMode" text as a mode: "loop"/"loops" 1, "pinpong" or "pingpongs" 2, else 0.
        static AnimationPlaybackMode _parsePlaybackMode(const std::string& text);

        const std::string& getName() const { return mName; }
        bool isPlaying() const { return mIsPlaying; }
        AnimationPlaybackMode getPlaybackMode() const { return mPlaybackMode; }
        void setPlaybackMode(AnimationPlaybackMode mode) { mPlaybackMode = mode; }
        float getFPS() const { return mFPS; }
        const std::vector<AnimationFrame>& getFrames() const { return mFrames; }
        int getCurrentFrame() const { return mCurrentFrame; }
        float getCurrentTime() const { return mCurrentTime; }
        int getDirection() const { return mDirection; }
        float getSpeed() const { return mSpeed; }
        /// Factor on the frame time.
        void setSpeed(float speed) { mSpeed = speed; }
        /// Seconds; 0 until the frames are built.
        float getDuration() const { return mDuration; }
        int16_t getLoopCount() const { return mLoopCount; }
        int16_t getLoopsRemaining() const { return mLoopsRemaining; }
        bool usesAtlas() const { return mUsesAtlas; }

    private:
        /// Reads the element's attributes and frames; false (logged) when a required attribute is missing.
        bool _parseXML(const XMLDocument::Iterator& node, const std::string& fileName);
        void _loadedAtlas(void* params);
        void _loadedTexture(void* params);
        void _loadFrames();
        void _fireCallback(int eventType);
        void _finishLoad(int result);

        std::string mName;
        bool mIsPlaying;
        AnimationPlaybackMode mPlaybackMode;
        float mFPS;
        std::vector<AnimationFrame> mFrames;
        int mCurrentFrame;
        float mCurrentTime;
        int mDirection;
        float mSpeed;
        float mDuration;
        int16_t mLoopCount;
        int16_t mLoopsRemaining;
        MarkerMap mMarkers;
        MarkerMap::iterator mNextMarker;
        SharedPtr<Callback> mCallback;
        std::vector<FrameImport> mFrameImports;
        std::string mTextureName;
        SharedPtr<Callback> mLoadedCallback;
        bool mUsesAtlas;
        std::string mFileName;
    };

    /// Frame index for a clock at `offset` seconds at `fps`: floor, but a value within 0.001 below the next
    /// whole number rounds up to it; clamped to 0..frameCount - 1.
    int spriteFrameIndexForOffset(float offset, float fps, size_t frameCount);
}
