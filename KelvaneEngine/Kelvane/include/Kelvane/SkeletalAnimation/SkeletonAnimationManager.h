#pragma once

#include <set>
#include <string>

#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/Containers/Callback.h>

namespace Kelvane
{
    class Skeleton;

    /// The animation manager every skeleton embeds: loads the skeleton's animations from an XML animation list
    /// or a binary animation file (optionally only the named ones), binding their tracks to the skeleton's
    /// bones and sprite instances, and starts or pauses the skeleton's sprite sequences with the current
    /// animation. Loads complete before the load call returns.
    class SkeletonAnimationManager : public AnimationManager
    {
    public:
        /// "anilist_pointer": the read's user-property key under which a filtered XML load passes its names.
        static const std::string ANIMATION_LIST_POINTER_KEY;
        /// The names wanted by the binary load in progress; empty (every animation) between loads.
        static std::set<std::string> tempAnimationsToLoad;

        /// An empty manager bound to `skeleton` (not owned; the skeleton owns the manager).
        explicit SkeletonAnimationManager(Skeleton* skeleton);
        ~SkeletonAnimationManager() override;

        /// Applies `behavior`, then reads every animation of the XML list at `path`.
        void loadAnimationsFromXml(const std::string& path, AnimationLoadBehavior behavior);
        /// Applies `behavior`, then reads the animations of the XML list named in `names` (an empty set: none).
        void loadAnimationsFromXml(const std::string& path, AnimationLoadBehavior behavior,
                                   const std::set<std::string>& names);
        /// Applies `behavior`, then reads every animation of the binary file at `path` (platform tags tried).
        void loadAnimationsFromBin(const std::string& path, AnimationLoadBehavior behavior);
        /// Applies `behavior`, then reads the animations of the binary file named in `names` (empty: every one).
        void loadAnimationsFromBin(const std::string& path, AnimationLoadBehavior behavior,
                                   const std::set<std::string>& names);

        /// Resumes the current animation, then every sprite sequence of the skeleton.
        void playCurrentAnimation() override;
        /// Pauses the current animation, then every sprite sequence of the skeleton.
        void pauseCurrentAnimation() override;

        /// 1 clears the manager; 2 keeps what is loaded.
        void _handleLoadBehavior(AnimationLoadBehavior behavior);
        /// File-read continuations; receive a FileManager::ReadFileCallbackParameters*.
        void _animationsHaveLoaded(void* params);
        void _animationBinHasLoaded(void* params);

        Skeleton* getSkeleton() const { return mSkeleton; }

    private:
        Skeleton* mSkeleton;
    };
}
