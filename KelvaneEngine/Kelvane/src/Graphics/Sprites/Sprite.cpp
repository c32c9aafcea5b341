/*
 * Gives a scene node a set of named animations and draws the current frame of one of them. Loading
 * hands each XML element to its own SpriteAnimation, which calls back when done; mPendingLoads
 * counts the work still open, and the step that brings it to zero reports through mLoadedCallback.
 * In play, playAnimation picks and starts an animation, update moves it on and passes its events
 * to mEventCallback, and draw shows the frame that the last of these calls left current.
 */
#include <Kelvane/Graphics/Sprites/Sprite.h>

#include <Kelvane/Containers/Callback.h>
#include "Graphics/Sprites/SpriteFrameBuilding.h"
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    Sprite::Sprite(const std::string& name, const Vector2& position, float angle, const Vector2& scale, int layer)
        : DrawableNode(name, layer), mPendingLoads(0), mColor(Color::White)
    {
        // The layer argument is the layer the sprite draws on.
        mLayer = layer;
        setLocalPosition2D(position);
        setLocalScale2D(scale);
        setLocalAngleZ(angle);
    }

    // Makes a sprite that can be drawn without any file: one animation with a single frame of the
    // given texture and size.
    Sprite::Sprite(const std::string& name, SharedPtr<Texture> texture, const Vector2& position, const Vector2& size,
                   float angle, const std::string& animationName, int layer)
        : DrawableNode(name, layer), mPendingLoads(0), mColor(Color::White)
    {
        mLayer = layer;
        setLocalPosition2D(position);
        setLocalAngleZ(angle);
        SharedPtr<SpriteAnimation> animation(new SpriteAnimation(animationName, texture, size));
        addAnimation(animation);
        mCurrentAnimation = animation;
    }

    Sprite::~Sprite() = default;

    void Sprite::loadFromXML(const std::string& path, SharedPtr<Callback> loadedCallback)
    {
        mLoadedCallback = loadedCallback;
        mFileName = path;
        // The count starts at one on behalf of this call, so an animation that finishes while
        // loadAnimationsFromXML is still running cannot bring it to zero and report early. The
        // decrement below gives that one back.
        mPendingLoads = 1;
        loadAnimationsFromXML(path);
        if (--mPendingLoads == 0)
            _callLoaded(FileManager::RC_Success);
    }

    void Sprite::loadAnimationsFromXML(const std::string& path)
    {
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &Sprite::_animationFileRead),
                                                PropertyList(), FileManager::PP_PlatformSpecific);
    }

    void Sprite::_animationFileRead(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const bool isSpriteFile = readSpriteFileAnimations(
            *read, mPendingLoads, [this](const XMLDocument::Iterator& element) { _loadAnimation(element); });
        // While loadFromXML still holds its own count, the report is left to it; a wrong root is
        // reported here only when nothing is pending.
        if (!isSpriteFile && mPendingLoads == 0)
            _callLoaded(FileManager::RC_WrongRoot);
    }

    void Sprite::_loadAnimation(const XMLDocument::Iterator& element)
    {
        // No smart pointer holds the animation while it loads. _animationLoaded takes it over, so
        // loadFromXML has to call back for failures too.
        auto* animation = new SpriteAnimation();
        animation->loadFromXML(element, CreateMemberCallbackPtr(*this, &Sprite::_animationLoaded), mFileName);
    }

    void Sprite::_animationLoaded(void* params)
    {
        auto* record = static_cast<SpriteAnimation::LoadedCallbackParameters*>(params);
        // The sprite owns the animation from here on, whatever the load's result.
        SharedPtr<SpriteAnimation> animation(record->animation);
        // An element that could not be read (RC_Unreadable, already logged) names nothing worth keeping; an atlas or
        // texture that failed still leaves a named animation without frames.
        if (record->result != FileManager::RC_Unreadable)
            addAnimation(animation);
        // Lowered only after the animation is in the map, so a listener called from here already
        // finds it by name.
        if (--mPendingLoads == 0)
            _callLoaded(FileManager::RC_Success);
    }

    void Sprite::_callLoaded(int result)
    {
        // The local copy keeps the callback object alive even if the listener starts another load
        // and so replaces mLoadedCallback. The record lives on the stack and is valid only during
        // the call.
        SharedPtr<Callback> callback = mLoadedCallback;
        if (!callback)
            return;
        SpriteLoadedCallbackParameters record{mFileName, result, this};
        callback->invoke(&record);
    }

    SharedPtr<SpriteAnimation> Sprite::addAnimation(SharedPtr<SpriteAnimation> animation)
    {
        // A second animation of the same name replaces the first in the map. The size test also
        // holds when the sole entry is replaced, so the new one becomes current then as well.
        mAnimations[animation->getName()] = animation;
        if (mAnimations.size() == 1)
            mCurrentAnimation = animation;
        return animation;
    }

    SharedPtr<SpriteAnimation> Sprite::getAnimation(const std::string& name) const
    {
        auto it = mAnimations.find(name);
        return it == mAnimations.end() ? SharedPtr<SpriteAnimation>() : it->second;
    }

    // An unknown name returns null and leaves the current animation running.
    SharedPtr<SpriteAnimation> Sprite::setAnimation(const std::string& name)
    {
        SharedPtr<SpriteAnimation> animation = getAnimation(name);
        if (animation)
            mCurrentAnimation = animation;
        return animation;
    }

    SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name)
    {
        return playAnimation(name, 0.0f);
    }

    SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float offset)
    {
        SharedPtr<SpriteAnimation> animation = setAnimation(name);
        if (!animation)
            return animation;
        animation->play(offset);
        // Sent on every successful call, even if the animation was already playing; the
        // animation's own callback fires only when it starts from rest. The -1 stands for no
        // marker.
        _sendEvent(1, -1);
        return animation;
    }

    SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float offset,
                                                     AnimationPlaybackMode mode, int loops)
    {
        SharedPtr<SpriteAnimation> animation = setAnimation(name);
        if (!animation)
            return animation;
        animation->play(offset, mode, loops);
        _sendEvent(1, -1);
        return animation;
    }

    void Sprite::_sendEvent(int eventType, int markerID)
    {
        if (!mEventCallback)
            return;
        SharedPtr<Callback> callback = mEventCallback;
        SpriteAnimationCallbackParameters record{this, mCurrentAnimation, eventType, markerID};
        callback->invoke(&record);
    }

    Vector2 Sprite::getCurrentSize() const
    {
        return mCurrentAnimation ? mCurrentAnimation->getFrameSize() : Vector2();
    }

    void Sprite::update(float dt)
    {
        if (!mCurrentAnimation)
            return;
        int marker = -1;
        const int value = mCurrentAnimation->update(dt, marker);
        // A return of 0 means nothing happened. The marker keeps its -1 unless the value is 32.
        if (value == 4 || value == 8 || value == 32)
            _sendEvent(value, marker);
    }

    void Sprite::draw(SpriteBatch* batch)
    {
        if (!isVisible() || !mCurrentAnimation)
            return;
        // An animation whose texture failed to load has no frames, so the index is used only when
        // the list has entries; otherwise a null frame goes to drawSpriteFrameQuad.
        const std::vector<SpriteAnimation::AnimationFrame>& frames = mCurrentAnimation->getFrames();
        const SpriteAnimation::AnimationFrame* frame =
            frames.empty() ? nullptr : &frames[mCurrentAnimation->getCurrentFrame()];
        drawSpriteFrameQuad(*this, mLayer, batch, frame, mColor);
    }
}
