#pragma once

#include <string>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Sprite;
    class SpriteAnimation;
}

namespace Pondle
{
    /// Plays a sprite animation on its first step, then finishes once that animation has stopped: it reached
    /// the end of a play-once run, was stopped, or another animation replaced it. A sprite without the animation
    /// finishes at once. The sprite is not owned and must outlive the action.
    class Action_PlaySpriteAnimAndWaitForState : public Kelvane::IAction
    {
    public:
        Action_PlaySpriteAnimAndWaitForState(Kelvane::Sprite* sprite, const std::string& animation);
        void executeSetup(float dt) override;
        bool execute(float dt) override;

    private:
        Kelvane::Sprite* mSprite;
        std::string mAnimationName;
        Kelvane::SharedPtr<Kelvane::SpriteAnimation> mAnimation;
    };

    /// Plays a sprite animation and finishes at once. The sprite is not owned.
    class Action_PlaySpriteAnimation : public Kelvane::IAction
    {
    public:
        Action_PlaySpriteAnimation(Kelvane::Sprite* sprite, const std::string& animation);
        bool execute(float dt) override;

    private:
        Kelvane::Sprite* mSprite;
        std::string mAnimationName;
    };

    /// Moves a sprite's local position in a straight line from where it is at the first step to `target` over
    /// `duration` seconds. The sprite is not owned.
    class Action_TranslateSprite : public Kelvane::IAction
    {
    public:
        Action_TranslateSprite(Kelvane::Sprite* sprite, const Kelvane::Vector2& target, float duration);
        void executeSetup(float dt) override;
        bool execute(float dt) override;

    private:
        Kelvane::Sprite* mSprite;
        Kelvane::Vector2 mStart;
        Kelvane::Vector2 mTarget;
        float mDuration;
        float mElapsed;
    };

    /// Turns a sprite's local angle linearly from its angle at the first step to `target` radians over
    /// `duration` seconds. The sprite is not owned.
    class Action_RotateSprite : public Kelvane::IAction
    {
    public:
        Action_RotateSprite(Kelvane::Sprite* sprite, float target, float duration);
        void executeSetup(float dt) override;
        bool execute(float dt) override;

    private:
        Kelvane::Sprite* mSprite;
        float mStart;
        float mTarget;
        float mDuration;
        float mElapsed;
    };

    /// Writes a flag once and finishes. The flag is not owned and must outlive the action.
    class ObjectAction_SetFlag : public Kelvane::IAction
    {
    public:
        ObjectAction_SetFlag(bool* target, bool value);
        bool execute(float dt) override;

    private:
        bool* mTarget;
        bool mValue;
    };
}
