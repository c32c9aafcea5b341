#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Node;
}

namespace Pondle
{
    /// Moves or scales a node's local x and y from their value when the tween starts to a target over a duration,
    /// linearly or eased (0.5 - 0.5 cos(pi t)). The node is not owned and must outlive the action. A duration of
    /// 0 or less jumps to the target in the first frame.
    class Action_NodeTween2D : public Kelvane::IAction
    {
    public:
        /// Which of the node's local values the tween drives.
        enum Channel
        {
            C_Position,
            C_Scale
        };

        /// Tweens `node`'s `channel` to `target` over `duration` seconds.
        Action_NodeTween2D(Kelvane::Node* node, Channel channel, const Kelvane::Vector2& target, float duration,
                           bool eased);
        /// Reads the start value.
        void executeSetup(float dt) override;
        /// Writes the value for the elapsed time; true in the frame that reaches the duration.
        bool execute(float dt) override;

        Kelvane::Node* mNode;
        Channel mChannel;
        Kelvane::Vector2 mTarget;
        float mDuration;
        float mElapsed;
        Kelvane::Vector2 mStart;
        bool mEased;
    };

    /// Turns a node's local z angle (radians) linearly from its value when the tween starts to a target. The node
    /// is not owned; a duration of 0 or less jumps to the target in the first frame.
    class Action_NodeTweenAngle : public Kelvane::IAction
    {
    public:
        Action_NodeTweenAngle(Kelvane::Node* node, float targetAngle, float duration);
        /// Reads the start angle.
        void executeSetup(float dt) override;
        /// Writes the angle for the elapsed time; true in the frame that reaches the duration.
        bool execute(float dt) override;

        Kelvane::Node* mNode;
        float mStart;
        float mTarget;
        float mDuration;
        float mElapsed;
    };

    /// The fraction of a tween after `elapsed` of `duration` seconds (1 for a duration of 0 or less), eased when
    /// asked; shared by the game's tweens.
    float tweenFraction(float elapsed, float duration, bool eased);
}
