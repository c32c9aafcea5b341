/*
 * Plays frames from a SpriteFrames pool that several sequences can share: mFrameSequence holds the
 * playing order as indices into it. The content comes either from an XML element, through a
 * texture or atlas request, or from a binary collection through read. The sequence keeps no clock;
 * the caller passes old and new times to updateMarkersAndEvents and gets back the time to go on
 * with. What it does keep for playback is the next marker, the markers hit in the last step and
 * the loops remaining.
 */
#include <Kelvane/Graphics/Sprites/SpriteAnimationSequence.h>

#include <Kelvane/Containers/Callback.h>
#include "Graphics/Sprites/SpriteFrameBuilding.h"
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    // A collection's frame counts are outside input; a playing order longer than this is a damaged file,
    // not an animation (over four hours at 60 fps).
    static constexpr uint64_t kSpriteSequenceMaxEntries = 1u << 20;

    // The pool must exist from the start, since loading appends to it without a further check.
    SpriteAnimationSequence::SpriteAnimationSequence(SharedPtr<SpriteFrames> frames)
        : mFrames(frames), mFPS(1.0f), mDuration(0.0f), mLoopCount(-1), mLoopsRemaining(-1),
          mNextMarker(mMarkers.end()), mPlaybackMode(APM_Loop), mUsesAtlas(false)
    {
        KELVANE_ASSERT(mFrames);
    }

    // The copy shares the frame pool but has its own playing order and markers. mNextMarker starts
    // at the copy's own first marker, because the other's iterator belongs to the other's map.
    SpriteAnimationSequence::SpriteAnimationSequence(const SpriteAnimationSequence& other)
        : mFrames(other.mFrames), mFrameSequence(other.mFrameSequence), mName(other.mName), mFPS(other.mFPS),
          mDuration(other.mDuration), mLoopCount(other.mLoopCount), mLoopsRemaining(other.mLoopsRemaining),
          mMarkers(other.mMarkers), mNextMarker(mMarkers.begin()), mMarkersHit(other.mMarkersHit),
          mCallback(other.mCallback), mLoadedCallback(other.mLoadedCallback), mFrameImports(other.mFrameImports),
          mTextureName(other.mTextureName), mPlaybackMode(other.mPlaybackMode), mUsesAtlas(other.mUsesAtlas),
          mFileName(other.mFileName)
    {
    }

    SpriteAnimationSequence& SpriteAnimationSequence::operator=(const SpriteAnimationSequence& other)
    {
        if (this == &other)
            return *this;
        mFrames = other.mFrames;
        mFrameSequence = other.mFrameSequence;
        mName = other.mName;
        mFPS = other.mFPS;
        mDuration = other.mDuration;
        mLoopCount = other.mLoopCount;
        mLoopsRemaining = other.mLoopsRemaining;
        mMarkers = other.mMarkers;
        // The assignment above replaced the map's contents, so the old iterator can no longer be
        // used.
        mNextMarker = mMarkers.begin();
        mMarkersHit = other.mMarkersHit;
        mCallback = other.mCallback;
        mLoadedCallback = other.mLoadedCallback;
        mFrameImports = other.mFrameImports;
        mTextureName = other.mTextureName;
        mPlaybackMode = other.mPlaybackMode;
        mUsesAtlas = other.mUsesAtlas;
        mFileName = other.mFileName;
        return *this;
    }

    void SpriteAnimationSequence::loadFromXML(const XMLDocument::Iterator& node, SharedPtr<Callback> loadedCallback,
                                              const std::string& fileName)
    {
        mLoadedCallback = loadedCallback;
        mFileName = fileName;
        SpriteXmlAnimation definition;
        if (!readSpriteXmlAnimation(node, fileName, definition))
        {
            _finishLoad(FileManager::RC_Unreadable);
            return;
        }
        mName = definition.name;
        mPlaybackMode = static_cast<AnimationPlaybackMode>(definition.playbackMode);
        mFPS = definition.fps;
        mLoopCount = definition.loopCount;
        // Playback tests mLoopsRemaining and not mLoopCount, so it starts out equal to the count
        // in the file.
        mLoopsRemaining = definition.loopCount;
        mUsesAtlas = definition.usesAtlas;
        mTextureName = definition.textureName;
        mFrameImports = definition.imports;
        if (mUsesAtlas)
            TextureManager::getManager()->loadTextureAtlas(
                mTextureName, CreateMemberCallbackPtr(*this, &SpriteAnimationSequence::_loadedAtlas));
        else
            TextureManager::getManager()->getTexture(
                mTextureName, CreateMemberCallbackPtr(*this, &SpriteAnimationSequence::_loadedTexture));
    }

    void SpriteAnimationSequence::_loadedAtlas(void* params)
    {
        const int result = static_cast<TextureAtlasLoadedCallbackParameters*>(params)->result;
        if (result == FileManager::RC_Success)
            _loadFrames();
        else
            Logger::printf("Kelvane", Logger::WARN, "Sprite sequence '%s' of '%s': atlas '%s' did not load (%d)\n",
                           mName.c_str(), mFileName.c_str(), mTextureName.c_str(), result);
        _finishLoad(result);
    }

    void SpriteAnimationSequence::_loadedTexture(void* params)
    {
        const int result = static_cast<TextureLoadedCallbackParameters*>(params)->result;
        if (result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Sprite sequence '%s' of '%s': texture '%s' did not load\n",
                           mName.c_str(), mFileName.c_str(), mTextureName.c_str());
            _finishLoad(result);
            return;
        }
        _loadFrames();
        _finishLoad(FileManager::RC_Success);
    }

    // Reports the outcome, success or not, to the listener given to loadFromXML. The record is on
    // the stack, so the listener must not keep its address.
    void SpriteAnimationSequence::_finishLoad(int result)
    {
        SharedPtr<Callback> callback = mLoadedCallback;
        if (!callback)
            return;
        SpriteSequenceLoadedCallbackParameters record{result, this};
        callback->invoke(&record);
    }

    void SpriteAnimationSequence::_loadFrames()
    {
        for (const FrameImport& import : mFrameImports)
        {
            // Each import goes into the pool once and only its index is repeated. If the pool
            // already holds 5 frames, counts of 3 and 1 add the order 5, 5, 5, 6. These indices
            // stay right only as long as nothing removes or reorders pool frames.
            const uint64_t index = mFrames->mFrames.size();
            mFrames->mFrames.push_back(buildSpriteFrame(import));
            for (int i = 0; i < import.count; ++i)
                mFrameSequence.push_back(index);
        }
        _setDuration();
        mFrameImports.clear();
        mTextureName.clear();
    }

    void SpriteAnimationSequence::_setDuration()
    {
        // Counts entries in the playing order, not distinct frames: 5, 5, 5, 6 at 10 fps lasts 0.4
        // seconds.
        mDuration = static_cast<float>(mFrameSequence.size()) / mFPS;
    }

    // Reads the fields in the order SpriteCollectionWriter::_writeSequence writes them, so a
    // change to either needs the same change in the other. The sequence's name is not part of this
    // data.
    bool SpriteAnimationSequence::read(BasicBinaryReader& reader)
    {
        mTextureName = reader.readString();
        mFPS = reader.readF32();
        mLoopCount = static_cast<int16_t>(reader.readU16());
        mLoopsRemaining = mLoopCount;
        mPlaybackMode = static_cast<AnimationPlaybackMode>(reader.readU16());
        const uint32_t frameCount = reader.readU32();
        if (reader.hasFailed())
            return false;
        // The rate is a divisor in _setDuration, so it is tested before any frame is read.
        if (!spriteFrameRateUsable(mFPS))
        {
            reader.fail();
            return false;
        }
        mUsesAtlas = true;
        TextureManager* textures = TextureManager::getManager();
        // The atlas is requested before the loop builds frames from its texture names. The
        // callback is empty, so no result comes back to this sequence.
        textures->loadTextureAtlas(mTextureName, SharedPtr<Callback>());

        // The failure test ends the loop when the data runs out, however large the stated frame
        // count is.
        for (uint32_t i = 0; i < frameCount && !reader.hasFailed(); ++i)
        {
            // This is the frame used for an empty texture name: no texture and a fully transparent
            // colour, a gap that still takes up time.
            AnimationFrame frame{Vector2(), Vector2(1.0f, 1.0f), 0.0f, Color(0, 0, 0, 0), SharedPtr<Texture>()};
            const std::string textureName = reader.readString();
            if (textureName.empty())
            {
                // Skips what the other branch reads: five 4-byte floats and 4 colour bytes. The
                // count that follows is read for both.
                reader.skip(24);
            }
            else
            {
                FrameImport import;
                import.name = textureName;
                import.offset.x = reader.readF32();
                import.offset.y = reader.readF32();
                import.scale.x = reader.readF32();
                import.scale.y = reader.readF32();
                import.angle = reader.readF32();
                unsigned char rgba[4] = {0, 0, 0, 0};
                reader.readBytes(rgba, 4);
                import.color = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
                import.count = 1;
                // Leaves before building a frame from half-read values.
                if (reader.hasFailed())
                    break;
                frame = buildSpriteFrame(import);
            }
            const uint32_t count = reader.readU32();
            if (reader.hasFailed())
                break;
            // Tested before the insert, so the limit applies before the order grows. Exactly
            // 1048576 entries are still accepted.
            if (mFrameSequence.size() + count > kSpriteSequenceMaxEntries)
            {
                reader.fail();
                break;
            }
            const uint64_t index = mFrames->mFrames.size();
            mFrames->mFrames.push_back(frame);
            // A count of zero adds nothing to the order, though its frame is already in the pool.
            mFrameSequence.insert(mFrameSequence.end(), count, index);
        }
        // After a failure, the entries read so far stay in the order and the pool; only the false
        // result tells the caller that the sequence is incomplete.
        _setDuration();
        mTextureName.clear();
        return !reader.hasFailed();
    }

    // The index is a position in the playing order. With the order 5, 5, 5, 6, index 3 gives pool
    // frame 6.
    const SpriteAnimationSequence::AnimationFrame& SpriteAnimationSequence::getFrame(size_t index) const
    {
        KELVANE_ASSERT_MSG(index < mFrameSequence.size(), "index < mFrameSequence.size()");
        return mFrames->getFrame(static_cast<size_t>(mFrameSequence[index]));
    }

    // To be called when the caller moves its clock other than through updateMarkersAndEvents. A
    // marker exactly at the given time is still to come.
    void SpriteAnimationSequence::resetNextMarker(float time)
    {
        mNextMarker = mMarkers.lower_bound(time);
    }

    void SpriteAnimationSequence::addMarker(float time, AnimationMarker id)
    {
        mMarkers[time] = id;
        // With no clock to seek by, this goes back to the first marker; resetNextMarker with the
        // current time moves past the earlier ones.
        mNextMarker = mMarkers.begin();
    }

    // Limits or wraps newTime and returns the clock to go on with. eventType is written only when
    // something happens (8 for a wrap or turn, 16 for the end, 32 for markers), so the caller must
    // set it beforehand. mLoopsRemaining is only read here; counting it down and turning the
    // direction are up to the caller.
    float SpriteAnimationSequence::updateMarkersAndEvents(float oldTime, float newTime, int& eventType)
    {
        KELVANE_ASSERT(!mFrameSequence.empty());
        mMarkersHit.clear();
        const float d = mDuration;
        const float f = d / static_cast<float>(mFrameSequence.size());
        float clock = newTime;
        if (newTime >= d)
        {
            if (mPlaybackMode == 2)
            {
                eventType = 8;
                // With d = 0.4 and f = 0.1, a time of 0.42 turns back to 0.28. The loops remaining
                // are not tested at this end, only on return to the start.
                clock = 2.0f * d - newTime - f;
            }
            else if (mPlaybackMode == 1)
            {
                // Any value but 0 goes on, including the -1 set by the constructor.
                if (mLoopsRemaining != 0)
                {
                    clock = newTime - d;
                    mNextMarker = mMarkers.begin();
                    eventType = 8;
                }
                else
                {
                    eventType = 16;
                    clock = d;
                }
            }
            else
            {
                if (oldTime < d)
                    eventType = 16;
                clock = d;
            }
        }
        else if (newTime <= 0.0f)
        {
            if (mPlaybackMode == 2 || mPlaybackMode == 1)
            {
                if (mLoopsRemaining != 0)
                {
                    // At -0.02 with d = 0.4 and f = 0.1, ping-pong goes on at 0.12 and a loop at
                    // 0.38.
                    clock = mPlaybackMode == 2 ? f - newTime : d + newTime;
                    mNextMarker = mMarkers.begin();
                    eventType = 8;
                }
                else
                {
                    eventType = 16;
                    clock = 0.0f;
                }
            }
            else
            {
                // A play-once sequence run backward off its start holds there.
                if (oldTime > 0.0f)
                    eventType = 16;
                clock = 0.0f;
            }
        }
        // Markers are compared with the clock after any wrap: a loop pass starts its markers afresh.
        while (mNextMarker != mMarkers.end() && clock >= mNextMarker->first)
        {
            // All markers passed are collected: with markers at 0.1 and 0.2, a step from 0.05 to
            // 0.25 records both. The 32 replaces an 8 or 16 set above.
            eventType = 32;
            mMarkersHit.push_back(mNextMarker->second);
            ++mNextMarker;
        }
        return clock;
    }

    void SpriteAnimationSequence::fireCallback(int eventType, int markerID)
    {
        if (!mCallback)
            return;
        SharedPtr<Callback> callback = mCallback;
        SpriteSequenceCallbackParameters record{this, eventType, markerID};
        callback->invoke(&record);
    }
}
