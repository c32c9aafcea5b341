#pragma once

#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>

// What animation tracks drive besides plain variables and nodes, seen from the tracks' side. Sprite instances,
// skeletons and skeleton actors implement these, so the animation code needs none of their headers.

namespace Kelvane
{
    class Node;
    class PCSNode;

    /// A sprite instance as a sprite track drives it: named frame sequences started at an offset.
    class SpriteAnimationTarget
    {
    public:
        virtual ~SpriteAnimationTarget() = default;
        /// Starts the sequence `name` `offset` seconds in; false (nothing changes) when there is no such sequence.
        virtual bool playAnimation(const std::string& name, float offset) = 0;
        /// Holds the current sequence on its current frame.
        virtual void pauseCurrentAnimation() = 0;
        /// True when a sequence has been started.
        virtual bool hasCurrentSequence() const = 0;
        /// The current sequence's playback mode (AnimationPlaybackMode values); needs a current sequence.
        virtual int getCurrentSequencePlaybackMode() const = 0;
        /// Changes the current sequence's playback mode; needs a current sequence.
        virtual void setCurrentSequencePlaybackMode(int mode) = 0;
        /// The instance's node name, for messages.
        virtual const char* getAnimationTargetName() const = 0;
    };

    /// What the animation readers bind tracks to: a skeleton's bones and sprite instances by name.
    class AnimationTargetProvider
    {
    public:
        virtual ~AnimationTargetProvider() = default;
        /// The bone called `name` (not owned); null when there is none.
        virtual Node* findAnimationNode(const std::string& name) = 0;
        /// The sprite instance called `name`; empty when there is none.
        virtual SharedPtr<SpriteAnimationTarget> findAnimationSprite(const std::string& name) = 0;
        /// The root of the bone tree, printed when content names a bone that is missing; may be null.
        virtual PCSNode* getAnimationNodeTree() = 0;
    };

    /// A skeleton actor as a skeleton-actor cue track drives it.
    class SkeletonActorCueTarget
    {
    public:
        virtual ~SkeletonActorCueTarget() = default;
        /// Plays the actor's animation `name` from `playOffset` seconds with its sound state (the actor's
        /// AnimationSoundState values), mode and loop count; `crossFade` lets the actor fade into it.
        virtual void playCueAnimation(const std::string& name, int soundState, float playOffset,
                                      AnimationPlaybackMode mode, int loops, bool crossFade) = 0;
        /// Pauses the current animation of the actor's skeleton.
        virtual void pauseCueAnimation() = 0;
    };
}
