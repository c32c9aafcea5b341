/*
 * Carries a buried object from exposure to removal. setExposed records a change of state and arms
 * a flag; the next update turns that flag into the found callback and starts the fade timer, and
 * later updates dim sprite 0 through _stepFade until the object is marked collected and ready for
 * removal. The timer also tells the phase: while it is negative, nothing has been found yet.
 * Sprites are looked up by index at each use, and a missing one skips its drawing but not the find
 * or the removal.
 */
#include <Pondle/Interactive/Collectible.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Pondle/Interactive/ObjectProperties.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const int SAVE_DATABASE = 1000;
        const float WOBBLE_RATE = 8.0f;
        const float WOBBLE_ANGLE = 0.13962634f;  // 8 degrees
        const Kelvane::Color CLEAR(0, 0, 0, 0);

        /// `fraction` of full intensity in every channel, limited to 0 .. 255.
        Kelvane::Color grey(float fraction)
        {
            const int level = std::max(0, std::min(255, static_cast<int>(fraction * 255.0f)));
            return Kelvane::Color(level, level, level, level);
        }
    }

    const Kelvane::Color Collectible::GHOST_COLOR(127, 127, 127, 127);
    const Kelvane::Color Collectible::NORMAL_COLOR(255, 255, 255, 255);

    Collectible::Collectible(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, false, true), mExposedState(ES_Buried), mStateClock(0.0f),
          mJustExposed(false), mFadeTimer(-1.0f), mMaxAlpha(1.0f), mCollected(false), mSpin(0.0f),
          mColor(NORMAL_COLOR)
    {
        mInteractiveType = IT_Collectible;
        // The draw runs from 0 to 10000, so the spin lies between 0.01 and 0.015 radians; a draw
        // of 5000 gives 0.0125. It is added once per update call and not scaled by dt.
        mSpin = static_cast<float>(std::rand() % 10001) * 5e-7f + 0.01f;
        if (std::rand() % 2 == 0)
            mSpin = -mSpin;
    }

    Kelvane::Sprite* Collectible::_background(size_t index) const
    {
        return index < mBackgroundSprites.size() ? mBackgroundSprites[index].sprite : nullptr;
    }

    void Collectible::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        if (!ObjectProperties(properties).readText("CollectibleID", mCollectibleID))
            return;
        // The ID is bound to the placeholder, so quotes inside it cannot change the statement.
        const Kelvane::DatabaseValues byName = {Kelvane::DatabaseValue(mCollectibleID)};
        Kelvane::DatabaseIterator row(SAVE_DATABASE, "Unlocked", "CollectibleInfo", "BaseName = ?", std::string(),
                                      byName);
        // No row, or a 0 in Unlocked, leaves the normal colour.
        if (row.next() && row.getIntAtIndex(0) != 0)
            turnToGhost();
    }

    void Collectible::turnToGhost()
    {
        mColor = GHOST_COLOR;
        for (size_t i = 0; i < 2; ++i)
        {
            if (Kelvane::Sprite* sprite = _background(i))
                sprite->setColor(GHOST_COLOR);
        }
        // Matches GHOST_COLOR: grey(0.5) cuts 127.5 down to 127, so the fade of a ghost starts at
        // the brightness it already had.
        mMaxAlpha = 0.5f;
    }

    void Collectible::setExposed(ExposedState state)
    {
        // Reporting the same state again must neither restart the clock, which would make the
        // wobble jump, nor arm a second find.
        if (state == mExposedState)
            return;
        mExposedState = state;
        mStateClock = 0.0f;
        if (state == ES_Exposed)
            mJustExposed = true;
    }

    Vector2 Collectible::getSpriteWorldSize() const
    {
        Kelvane::Sprite* picture = _background(1);
        return picture ? picture->getCurrentSize() * picture->getWorldScale2D() : Vector2::Zero;
    }

    void Collectible::_stepFade(float dt)
    {
        // A negative timer means not found yet; a collected object has nothing left to fade.
        if (mFadeTimer < 0.0f || mCollected)
            return;
        mFadeTimer += dt;
        Kelvane::Sprite* halo = _background(0);
        Kelvane::Sprite* picture = _background(1);
        if (picture)
            picture->setColor(CLEAR);
        if (mFadeTimer >= 1.0f)
        {
            mCollected = true;
            mMarkedForRemoval = true;
            return;
        }
        // A quarter second into the fade, a normal collectible shows grey(0.75), which is level
        // 191, and a ghost shows grey(0.375), level 95.
        if (halo)
            halo->setColor(grey((1.0f - mFadeTimer) * mMaxAlpha));
    }

    void Collectible::update(float dt)
    {
        InteractiveObject::update(dt);
        mStateClock += dt;
        // Runs ahead of the find below, so the step that sets the timer to 0 adds no time to it
        // and the fade begins with the next update.
        _stepFade(dt);
        if (mJustExposed)
        {
            mJustExposed = false;
            // The state may have changed back since the flag was armed; the find is then dropped,
            // and a later exposure arms it again.
            if (mExposedState == ES_Exposed)
            {
                // The local pointer keeps the callback alive while it runs, even if it replaces
                // mFoundCallback.
                Kelvane::SharedPtr<Kelvane::Callback> callback = mFoundCallback;
                if (callback)
                {
                    CollectibleFoundParameters record = {this};
                    callback->invoke(&record);
                }
                mFadeTimer = 0.0f;
            }
        }
        Kelvane::Sprite* halo = _background(0);
        Kelvane::Sprite* picture = _background(1);
        if (!halo || !picture)
            return;
        if (mFadeTimer < 0.0f)
        {
            if (mExposedState == ES_PartlyExposed)
            {
                // The clock restarts on a state change, so the wobble begins at angle 0. It
                // reaches 8 degrees after about 0.2 seconds and completes a swing in about 0.79.
                picture->setLocalAngleZ(std::sin(WOBBLE_RATE * mStateClock) * WOBBLE_ANGLE);
            }
            else if (mExposedState == ES_Buried)
            {
                halo->setLocalPosition2D(Vector2::Zero);
                picture->setLocalPosition2D(Vector2::Zero);
            }
        }
        halo->setLocalAngleZ(halo->getLocalAngleZ() + mSpin);
    }

    void Collectible::particleHasCollided(FluidSimulation&, FluidParticle&, int, bool& consumed)
    {
        consumed = false;
    }

    void Collectible::handleTouchDown(const Vector2&)
    {
    }

    void Collectible::handleTouchMoved(const Vector2&, const Vector2&)
    {
    }

    void Collectible::handleTouchUp(const Vector2&)
    {
    }

    bool Collectible::handleLostTouch()
    {
        return true;
    }
}
