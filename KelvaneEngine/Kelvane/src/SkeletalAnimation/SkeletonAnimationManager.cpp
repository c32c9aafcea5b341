/*
 * Loads animations for one skeleton from XML or binary files and keeps the skeleton's sprite
 * animations in step when playback starts or pauses. Each load first applies the load behaviour,
 * then hands FileManager a member callback that parses the buffer, adds the resulting animations
 * and frees the buffer. An optional set of names travels to the callback by two routes: as a
 * pointer in the property list for XML, and through a static set for binary. In both cases the
 * names must stay in place until the callback has used them, so the order of set, read and
 * clean-up matters.
 */
#include <Kelvane/SkeletalAnimation/SkeletonAnimationManager.h>

#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationBinary.h>
#include <Kelvane/Animation/AnimationXml.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    const std::string SkeletonAnimationManager::ANIMATION_LIST_POINTER_KEY = "anilist_pointer";
    // Shared by every manager, not held per instance. It is filled just before a binary read, read
    // by _animationBinHasLoaded and emptied afterwards, so two binary loads must not overlap.
    std::set<std::string> SkeletonAnimationManager::tempAnimationsToLoad;

    SkeletonAnimationManager::SkeletonAnimationManager(Skeleton* skeleton) : mSkeleton(skeleton)
    {
    }

    SkeletonAnimationManager::~SkeletonAnimationManager() = default;

    // Runs before the read is requested, so with ALB_ClearBeforeLoad the earlier animations are
    // gone even if the new file then cannot be read. Other behaviours add to what is there.
    void SkeletonAnimationManager::_handleLoadBehavior(AnimationLoadBehavior behavior)
    {
        if (behavior == ALB_ClearBeforeLoad)
            clear();
    }

    void SkeletonAnimationManager::loadAnimationsFromXml(const std::string& path, AnimationLoadBehavior behavior)
    {
        _handleLoadBehavior(behavior);
        FileManager::getInstancePtr()->readFile(
            path, CreateMemberCallbackPtr(*this, &SkeletonAnimationManager::_animationsHaveLoaded), PropertyList(),
            FileManager::PP_ExactName);
    }

    // An empty set of names is not the same as the overload without names: here the parser
    // receives a pointer to an empty set, there it receives null.
    void SkeletonAnimationManager::loadAnimationsFromXml(const std::string& path, AnimationLoadBehavior behavior,
                                                         const std::set<std::string>& names)
    {
        _handleLoadBehavior(behavior);
        // The names ride along with the read; the completion step takes them back and frees them.
        auto* list = new std::set<std::string>(names);
        PropertyList properties;
        properties.setValueForKey(ANIMATION_LIST_POINTER_KEY, Property(static_cast<const void*>(list)));
        FileManager::getInstancePtr()->readFile(
            path, CreateMemberCallbackPtr(*this, &SkeletonAnimationManager::_animationsHaveLoaded), properties,
            FileManager::PP_ExactName);
        // Ownership of the set stays with this method. The callback looks at it through the raw
        // pointer and does not free it, so the delete has to come after the callback has run.
        delete list;
    }

    void SkeletonAnimationManager::_animationsHaveLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::WARN, "Animation list %s could not be read\n", read->path.c_str());
            return;
        }
        // Stays null when the load was started without names, since the property list then has no
        // such key. The type check keeps a property of another kind from being read as a pointer.
        const std::set<std::string>* wanted = nullptr;
        if (read->userData)
        {
            const Property* listProperty = read->userData->getValueForKey(ANIMATION_LIST_POINTER_KEY);
            if (listProperty && listProperty->getType() == Property::PT_POINTER)
                wanted = static_cast<const std::set<std::string>*>(listProperty->asPointer());
        }
        std::vector<Animation*> animations;
        std::string curveCollection;
        AnimationXml::readFile(read->buffer, read->length, read->path, mSkeleton, wanted, animations,
                               curveCollection);
        // A file that names no curve collection leaves the earlier name in place; otherwise the
        // last file loaded wins.
        if (!curveCollection.empty())
            mCurveCollectionName = curveCollection;
        for (Animation* animation : animations)
            addAnimation(animation);
        // After a successful read the callback owns the buffer and frees it once parsing is done.
        // The pointer is reset because the parameters outlive this call and would otherwise still
        // refer to freed memory.
        delete[] read->buffer;
        read->buffer = nullptr;
    }

    void SkeletonAnimationManager::loadAnimationsFromBin(const std::string& path, AnimationLoadBehavior behavior)
    {
        _handleLoadBehavior(behavior);
        tempAnimationsToLoad.clear();
        FileManager::getInstancePtr()->readFile(
            path, CreateMemberCallbackPtr(*this, &SkeletonAnimationManager::_animationBinHasLoaded), PropertyList(),
            FileManager::PP_PlatformSpecific);
        tempAnimationsToLoad.clear();
    }

    void SkeletonAnimationManager::loadAnimationsFromBin(const std::string& path, AnimationLoadBehavior behavior,
                                                         const std::set<std::string>& names)
    {
        _handleLoadBehavior(behavior);
        // Must be set before readFile, because the callback takes no names from the property list,
        // which is empty here. An empty set reaches the binary reader just as it does from the
        // overload without names.
        tempAnimationsToLoad = names;
        FileManager::getInstancePtr()->readFile(
            path, CreateMemberCallbackPtr(*this, &SkeletonAnimationManager::_animationBinHasLoaded), PropertyList(),
            FileManager::PP_ExactName);
        // The names apply to this load only, also when its file was not read.
        tempAnimationsToLoad.clear();
    }

    void SkeletonAnimationManager::_animationBinHasLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::WARN, "Animation file %s could not be read\n", read->path.c_str());
            return;
        }
        std::vector<Animation*> animations;
        std::string curveCollection;
        // A damaged file is refused as a whole (logged by the reader): none of its animations is added.
        AnimationBinary::readFile(read->buffer, read->length, read->path, mSkeleton, tempAnimationsToLoad, animations,
                                  curveCollection);
        // Same rule as for XML: an empty name does not overwrite the one already stored.
        if (!curveCollection.empty())
            mCurveCollectionName = curveCollection;
        for (Animation* animation : animations)
            addAnimation(animation);
        delete[] read->buffer;
        read->buffer = nullptr;
    }

    // Starts the managed animation first and then the sprite animations on the skeleton.
    // pauseCurrentAnimation mirrors it, so a step added to one usually needs its counterpart in
    // the other.
    void SkeletonAnimationManager::playCurrentAnimation()
    {
        AnimationManager::playCurrentAnimation();
        mSkeleton->playSpriteAnimations();
    }

    void SkeletonAnimationManager::pauseCurrentAnimation()
    {
        AnimationManager::pauseCurrentAnimation();
        mSkeleton->pauseSpriteAnimations();
    }
}
