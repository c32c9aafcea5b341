/*
 * Plays a list of equally long frames against a clock in seconds. Loading parses an XML element
 * into frame imports, requests the atlas or texture, builds the frames when it arrives and then
 * reports once through mLoadedCallback. The play, pause and stop methods change the state and fire
 * mCallback, while update moves the clock, wraps or holds it at the ends and returns what happened
 * as a number. The getters read the frame at mCurrentFrame, so they show the result of the latest
 * play, stop or update.
 */
#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>

#include <cmath>

#include <Kelvane/Containers/Callback.h>
#include "Graphics/Sprites/SpriteFrameBuilding.h"
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    // Turns a start time into a frame index. A position of 6.9995 has a fraction above 0.999 and
    // becomes 7, while 6.998 stays 6.
    int spriteFrameIndexForOffset(float offset, float fps, size_t frameCount)
    {
        const float position = offset * fps;
        int index = static_cast<int>(std::floor(position));
        // A start time written as frame / fps lands just below the whole number in floats.
        if (position - static_cast<float>(index) > 1.0f - 0.001f)
            ++index;
        // The upper limit goes first and the lower one last: with no frames, last is -1 and the
        // second test brings the index back to 0.
        const int last = static_cast<int>(frameCount) - 1;
        if (index > last)
            index = last;
        if (index < 0)
            index = 0;
        return index;
    }

    // mNextMarker is set from mMarkers, so mMarkers must be declared before it in the class.
    SpriteAnimation::SpriteAnimation()
        : mName("NO_NAME"), mIsPlaying(false), mPlaybackMode(APM_Loop), mFPS(1.0f), mCurrentFrame(0), mCurrentTime(0.0f),
          mDirection(1), mSpeed(1.0f), mDuration(0.0f), mLoopCount(-1), mLoopsRemaining(-1),
          mNextMarker(mMarkers.end()), mUsesAtlas(false)
    {
    }

    SpriteAnimation::SpriteAnimation(const std::string& name, SharedPtr<Texture> texture, const Vector2& size,
                                     const Vector2& /*unused1*/, const Vector2& /*unused2*/)
        : SpriteAnimation()
    {
        mName = name;
        mFrames.push_back(AnimationFrame{Vector2(), size, 0.0f, Color::White, texture});
    }

    // The cast needs the enum's values to equal the numbers spriteParsePlaybackMode returns;
    // update compares the mode with 1 and 2 directly.
    AnimationPlaybackMode SpriteAnimation::_parsePlaybackMode(const std::string& text)
    {
        return static_cast<AnimationPlaybackMode>(spriteParsePlaybackMode(text));
    }

    void SpriteAnimation::loadFromXML(const XMLDocument::Iterator& node, SharedPtr<Callback> loadedCallback,
                                      const std::string& fileName)
    {
        mLoadedCallback = loadedCallback;
        mFileName = fileName;
        if (!_parseXML(node, fileName))
        {
            _finishLoad(FileManager::RC_Unreadable);
            return;
        }
        // Both callbacks are bound to this object, so it has to stay alive until the request
        // answers.
        if (mUsesAtlas)
            TextureManager::getManager()->loadTextureAtlas(
                mTextureName, CreateMemberCallbackPtr(*this, &SpriteAnimation::_loadedAtlas));
        else
            TextureManager::getManager()->getTexture(mTextureName,
                                                     CreateMemberCallbackPtr(*this, &SpriteAnimation::_loadedTexture));
    }

    bool SpriteAnimation::_parseXML(const XMLDocument::Iterator& node, const std::string& fileName)
    {
        // Parsed into a local first, so an unreadable element leaves the members as they were.
        SpriteXmlAnimation definition;
        if (!readSpriteXmlAnimation(node, fileName, definition))
            return false;
        mName = definition.name;
        mPlaybackMode = static_cast<AnimationPlaybackMode>(definition.playbackMode);
        mFPS = definition.fps;
        mLoopCount = definition.loopCount;
        mUsesAtlas = definition.usesAtlas;
        mTextureName = definition.textureName;
        mFrameImports = definition.imports;
        return true;
    }

    void SpriteAnimation::_loadedAtlas(void* params)
    {
        const int result = static_cast<TextureAtlasLoadedCallbackParameters*>(params)->result;
        if (result == FileManager::RC_Success)
            _loadFrames();
        else
            Logger::printf("Kelvane", Logger::WARN, "Sprite animation '%s' of '%s': atlas '%s' did not load (%d)\n",
                           mName.c_str(), mFileName.c_str(), mTextureName.c_str(), result);
        _finishLoad(result);
    }

    void SpriteAnimation::_loadedTexture(void* params)
    {
        const int result = static_cast<TextureLoadedCallbackParameters*>(params)->result;
        if (result != FileManager::RC_Success)
        {
            // A content error: the frames are not built, but the sprite must still finish loading.
            Logger::printf("Kelvane", Logger::ERROR, "Sprite animation '%s' of '%s': texture '%s' did not load\n",
                           mName.c_str(), mFileName.c_str(), mTextureName.c_str());
            _finishLoad(result);
            return;
        }
        // Frames are built before the report, so the listener can use them and the duration at
        // once.
        _loadFrames();
        _finishLoad(FileManager::RC_Success);
    }

    // The receiver may take ownership of this object and drop it during the call, as Sprite does
    // with an unreadable element. Callers must therefore touch no member after this returns, and
    // the local copy keeps the callback itself alive.
    void SpriteAnimation::_finishLoad(int result)
    {
        SharedPtr<Callback> callback = mLoadedCallback;
        if (!callback)
            return;
        LoadedCallbackParameters record{result, this};
        callback->invoke(&record);
    }

    void SpriteAnimation::_loadFrames()
    {
        mFrames.clear();
        for (const FrameImport& import : mFrameImports)
        {
            // An import with a count is stored as that many equal frames, which lets the index be
            // simply time times mFPS. Counts of 3 and 1 at 10 fps give 4 frames and a duration of
            // 0.4 seconds. mFPS must not be zero here.
            const AnimationFrame frame = buildSpriteFrame(import);
            for (int i = 0; i < import.count; ++i)
                mFrames.push_back(frame);
        }
        mDuration = static_cast<float>(mFrames.size()) / mFPS;
        mFrameImports.clear();
        mTextureName.clear();
    }

    void SpriteAnimation::addMarker(float time, AnimationMarker id)
    {
        mMarkers[time] = id;
        // The insert may fall before the marker that was next, so the position is sought again. A
        // marker exactly at the current time counts as still to come.
        mNextMarker = mMarkers.lower_bound(mCurrentTime);
    }

    void SpriteAnimation::_fireCallback(int eventType)
    {
        if (!mCallback)
            return;
        SharedPtr<Callback> callback = mCallback;
        EventCallbackParameters record{this, eventType, -1};
        callback->invoke(&record);
    }

    // Goes on from the time and frame where pause left them; event 1 is fired only if the
    // animation was not already playing.
    void SpriteAnimation::play()
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = true;
        if (!wasPlaying)
            _fireCallback(1);
    }

    // Jumps to the offset even in the middle of playing. The clock, next marker and frame are all
    // set before the event, so a listener sees the new position.
    void SpriteAnimation::play(float offset)
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = true;
        mCurrentTime = offset;
        mNextMarker = mMarkers.lower_bound(offset);
        mCurrentFrame = spriteFrameIndexForOffset(offset, mFPS, mFrames.size());
        if (!wasPlaying)
            _fireCallback(1);
    }

    void SpriteAnimation::play(float offset, AnimationPlaybackMode mode, int loops)
    {
        // Set before play(offset), whose callback may already read them. The loop count is
        // narrowed to 16 bits.
        mPlaybackMode = mode;
        mLoopsRemaining = static_cast<int16_t>(loops);
        play(offset);
    }

    void SpriteAnimation::pause()
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = false;
        if (wasPlaying)
            _fireCallback(2);
    }

    void SpriteAnimation::stop()
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = false;
        // A ping-pong animation may be stopped on its way back, so the direction is reset too;
        // otherwise the next play would run backward from the start.
        mDirection = 1;
        mCurrentFrame = 0;
        mCurrentTime = 0.0f;
        mLoopsRemaining = mLoopCount;
        mNextMarker = mMarkers.begin();
        if (wasPlaying)
            _fireCallback(4);
    }

    // Moves the clock by dt and returns 0 for nothing, 4 for reaching an end and holding there, 8
    // for a wrap or turn, and 32 for a marker, whose id goes to markerOut. markerOut is left alone
    // in the other cases.
    int SpriteAnimation::update(float dt, int& markerOut)
    {
        if (mFrames.empty() || !mIsPlaying)
            return 0;
        const float before = mCurrentTime;
        float t = mCurrentTime + mSpeed * static_cast<float>(mDirection) * dt;
        const float d = mDuration;
        const float f = d / static_cast<float>(mFrames.size());
        int value = 0;
        if (t >= d)
        {
            if (mPlaybackMode == 2)
            {
                // Mirrors the overshoot and steps back one frame more, so the last frame is not
                // shown twice. With 4 frames at 10 fps, t = 0.42 becomes 0.28, which is frame 2.
                t = d - (t - d) - f;
                mDirection = -1;
                value = 8;
            }
            else if (mPlaybackMode == 1)
            {
                // Keeps the overshoot so that loops do not drift: 0.42 of 0.4 seconds goes on at
                // 0.02. The markers start over with the new pass.
                t = t - d;
                mNextMarker = mMarkers.begin();
                value = 8;
            }
            else
            {
                // The clock then rests at d, so testing the time before the step makes 4 come once
                // and not on each later update.
                value = before < d ? 4 : 0;
                t = d;
            }
        }
        else if (t <= 0.0f)
        {
            if (mPlaybackMode == 2)
            {
                // The same mirror at the start: -0.02 becomes 0.12, frame 1, so frame 0 is not
                // repeated.
                t = f - t;
                mDirection = 1;
                value = 8;
            }
            else if (mPlaybackMode == 1)
            {
                t = d + t;
                value = 8;
            }
            else
            {
                // Running backward off the start of a play-once animation: it holds at the start.
                value = before > 0.0f ? 4 : 0;
                t = 0.0f;
            }
        }
        mCurrentTime = t;
        // One marker at most is taken per call, and its 32 replaces a 4 or 8 set above.
        if (mNextMarker != mMarkers.end() && t >= mNextMarker->first)
        {
            markerOut = mNextMarker->second;
            ++mNextMarker;
            value = 32;
        }
        int frame = static_cast<int>(t * mFPS);
        // Needed when the clock rests at d: 0.4 seconds at 10 fps gives 4, one past the last of 4
        // frames.
        const int last = static_cast<int>(mFrames.size()) - 1;
        if (frame > last)
            frame = last;
        if (frame < 0)
            frame = 0;
        mCurrentFrame = frame;
        return value;
    }

    SharedPtr<Texture> SpriteAnimation::getTexture() const
    {
        if (mFrames.empty())
            return SharedPtr<Texture>();
        return mFrames[mCurrentFrame].texture;
    }

    Vector2 SpriteAnimation::getFrameSize() const
    {
        return mFrames.empty() ? Vector2() : mFrames[mCurrentFrame].size;
    }

    // Changes only the current entry. A frame repeated by its import count is stored as separate
    // copies, and the others keep their offset.
    void SpriteAnimation::setFrameOffset(const Vector2& offset)
    {
        if (!mFrames.empty())
            mFrames[static_cast<size_t>(mCurrentFrame)].offset = offset;
    }

    Rect SpriteAnimation::getCurrentFrameUVs() const
    {
        if (mFrames.empty())
            return Rect::UnitRect;
        return spriteTextureUVs(mFrames[mCurrentFrame].texture);
    }

    Color SpriteAnimation::getCurrentFrameColor() const
    {
        return mFrames.empty() ? Color::White : mFrames[mCurrentFrame].color;
    }

    // Places the current frame in the space of position, angle and scale. With no frames the
    // outputs are left untouched, so the caller should set them first.
    void SpriteAnimation::projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale,
                                              Vector2& outPosition, float& outAngle, Vector2& outSize, Rect& outUVs,
                                              bool flip) const
    {
        if (mFrames.empty())
            return;
        const AnimationFrame& frame = mFrames[mCurrentFrame];
        KELVANE_ASSERT(frame.texture);
        outSize = frame.size * scale;
        outAngle = angle + (flip ? -1.0f : 1.0f) * frame.angle;
        // The offset is scaled first and then turned by angle, in radians. An offset of (3, 0) at
        // scale 2 and a quarter turn becomes (0, 6), so position (10, 0) gives (10, 6).
        const Vector2 o = frame.offset * scale;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        outPosition = position + Vector2(c * o.x - s * o.y, s * o.x + c * o.y);
        outUVs = spriteTextureUVs(frame.texture);
    }
}
