#pragma once

// The named tweens of level objects: each is the shared node tween on the local value it names. (The level
// objects' own sprite actions live with the objects, in Interactive/ObjectSpriteActions.h.)

#include <Pondle/Actions/Action_NodeTween.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    /// Turns a level object to `targetAngle` radians over `duration` seconds, linearly.
    class Action_RotateInteractiveObject : public Action_NodeTweenAngle
    {
    public:
        Action_RotateInteractiveObject(InteractiveObject* object, float targetAngle, float duration)
            : Action_NodeTweenAngle(object, targetAngle, duration)
        {
        }
    };

    /// Moves a level object's local position to `target` over `duration` seconds.
    class Action_MoveInteractiveObject : public Action_NodeTween2D
    {
    public:
        Action_MoveInteractiveObject(InteractiveObject* object, const Kelvane::Vector2& target, float duration,
                                     bool eased)
            : Action_NodeTween2D(object, C_Position, target, duration, eased)
        {
        }
    };

    /// Scales a level object's local scale to `target` over `duration` seconds.
    class Action_ScaleInteractiveObject : public Action_NodeTween2D
    {
    public:
        Action_ScaleInteractiveObject(InteractiveObject* object, const Kelvane::Vector2& target, float duration,
                                      bool eased)
            : Action_NodeTween2D(object, C_Scale, target, duration, eased)
        {
        }
    };
}
