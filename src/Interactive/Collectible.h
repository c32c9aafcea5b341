#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    class Collectible;

    /// Handed to a collectible's found callback; lives for the call only.
    struct CollectibleFoundParameters
    {
        Collectible* collectible;  ///< not owned
    };

    /// A trinket buried in a level's dirt: it wobbles while partly dug free, and once fully uncovered it is
    /// found: it tells the world, fades out over a second and asks to be removed. One found in an earlier game
    /// shows as a grey, half-transparent ghost. Fluid passes through it.
    /// Its description has two background sprites: 0 spins, 1 is the picture (wobbles, vanishes when found).
    class Collectible : public InteractiveObject
    {
    public:
        enum ExposedState
        {
            ES_Buried = 0,
            ES_PartlyExposed = 1,
            ES_Exposed = 2
        };

        static const Kelvane::Color GHOST_COLOR;
        static const Kelvane::Color NORMAL_COLOR;

        /// An off, interactive collectible at `position`, `angle` radians, `scale`; draws two random numbers.
        Collectible(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base keys, then CollectibleID, which also asks the save database whether it was found before.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The base step, the fade, the find, the wobble and the spin.
        void update(float dt) override;
        /// Leaves the particle alone.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;
        /// The touch is absorbed; nothing shows.
        void handleTouchDown(const Kelvane::Vector2& pos) override;
        void handleTouchMoved(const Kelvane::Vector2& pos, const Kelvane::Vector2& prevPos) override;
        void handleTouchUp(const Kelvane::Vector2& pos) override;
        /// Keeps the touch.
        bool handleLostTouch() override;

        /// How much of it digging has uncovered; the world calls it after every dig nearby.
        void setExposed(ExposedState state);
        /// Grey and half transparent: found in an earlier game.
        void turnToGhost();
        /// The picture's (background sprite 1) current frame size times its world scale; (0, 0) without it.
        Kelvane::Vector2 getSpriteWorldSize() const;

        /// The callback (may be empty) that receives CollectibleFoundParameters.
        void setFoundCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mFoundCallback = callback; }

        ExposedState mExposedState;
        float mStateClock;
        bool mJustExposed;
        Kelvane::SharedPtr<Kelvane::Callback> mFoundCallback;
        float mFadeTimer;
        std::string mCollectibleID;
        float mMaxAlpha;
        bool mCollected;
        float mSpin;
        Kelvane::Color mColor;

    private:
        Kelvane::Sprite* _background(size_t index) const;
        void _stepFade(float dt);
    };
}
