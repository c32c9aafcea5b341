/*
 * Keeps a sprite's animation sequences by name and fills them from an XML sprite file. A load goes
 * from the file manager to _animationFileRead, then to one _loadAnimation per element, and each
 * sequence is given _animationLoaded to report to. mPendingLoads ties these steps together: the
 * step that brings it down to zero calls the loaded callback.
 */
#include <Kelvane/Graphics/Sprites/SpriteCore.h>

#include <Kelvane/Containers/Callback.h>
#include "Graphics/Sprites/SpriteFrameBuilding.h"
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    SpriteCore::SpriteCore() : mPendingLoads(0)
    {
    }

    SpriteAnimationSequence* SpriteCore::addAnimation(const std::string& name)
    {
        auto it = mAnimations.find(name);
        if (it == mAnimations.end())
        {
            it = mAnimations.emplace(name, SpriteAnimationSequence(SharedPtr<SpriteFrames>(new SpriteFrames()))).first;
            it->second.setName(name);
        }
        return &it->second;
    }

    SpriteAnimationSequence* SpriteCore::getAnimation(const std::string& name)
    {
        auto it = mAnimations.find(name);
        return it == mAnimations.end() ? nullptr : &it->second;
    }

    const SpriteAnimationSequence* SpriteCore::getAnimation(const std::string& name) const
    {
        auto it = mAnimations.find(name);
        return it == mAnimations.end() ? nullptr : &it->second;
    }

    void SpriteCore::loadFromXML(const std::string& path, SharedPtr<Callback> loadedCallback)
    {
        mLoadedCallback = loadedCallback;
        mFileName = path;
        // The count starts at 1 so that animations finishing while loadAnimationsFromXML is still
        // running cannot bring it to zero early. With two such animations it goes 1, 3, 2, 1, and
        // the decrement below reports once.
        mPendingLoads = 1;
        loadAnimationsFromXML(path);
        if (--mPendingLoads == 0)
            _callLoaded(FileManager::RC_Success);
    }

    void SpriteCore::loadAnimationsFromXML(const std::string& path)
    {
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &SpriteCore::_animationFileRead),
                                                PropertyList(), FileManager::PP_PlatformSpecific);
    }

    void SpriteCore::_animationFileRead(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const bool isSpriteFile = readSpriteFileAnimations(
            *read, mPendingLoads, [this](const XMLDocument::Iterator& element) { _loadAnimation(element); });
        if (!isSpriteFile && mPendingLoads == 0)
            _callLoaded(FileManager::RC_WrongRoot);
    }

    void SpriteCore::_loadAnimation(const XMLDocument::Iterator& element)
    {
        Property name;
        element.getAttribute("name", name);
        // Elements with the same name load into one sequence, yet each was counted, so each load
        // has to report exactly once.
        SpriteAnimationSequence* sequence = addAnimation(name.asString());
        sequence->loadFromXML(element, CreateMemberCallbackPtr(*this, &SpriteCore::_animationLoaded), mFileName);
    }

    void SpriteCore::_animationLoaded(void* /*params*/)
    {
        if (--mPendingLoads == 0)
            _callLoaded(FileManager::RC_Success);
    }

    void SpriteCore::_callLoaded(int result)
    {
        // The local pointer keeps the callback alive while it runs, even if the handler destroys
        // this core, as SpriteManager::_spriteLoaded does after a failure. No member is touched
        // after the call for the same reason.
        SharedPtr<Callback> callback = mLoadedCallback;
        if (!callback)
            return;
        SpriteCoreLoadedCallbackParameters record{mFileName, result, this};
        callback->invoke(&record);
    }
}
