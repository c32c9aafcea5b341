/*
 * Animates gift sprites that sit on level buttons: waiting gifts play an idle animation, and gifts
 * being opened play "open", then grow and fade while the button beneath grows in. addGift and
 * addOpening attach sprites to buttons, updateIdle and updateOpening advance them, and
 * drawOverWidgets draws them. Openings start one after another: a sprite's stop event starts a
 * fade and opens the next gift. The sprites are owned here, the buttons are not, so the buttons
 * must outlive the sprites attached to them. The metrics from setButtonMetrics must be in place
 * before updateOpening runs with openings added.
 */
#include <Pondle/Screens/CalendarGifts.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <string>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Screens/LevelButtons.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const CalendarGifts::SPRITE_FILES[3] = {"/Pondle/Sprites/calendar_01.sprite",
                                                         "/Pondle/Sprites/calendar_02.sprite",
                                                         "/Pondle/Sprites/calendar_03.sprite"};
    // Same order as SPRITE_FILES: both tables are indexed with row % 3, so an entry changed in one
    // needs its partner changed too.
    const char* const CalendarGifts::TEXTURE_FILES[3] = {"/Pondle/Textures/calendar_01_4.png",
                                                          "/Pondle/Textures/calendar_02_4.png",
                                                          "/Pondle/Textures/calendar_03_4.png"};
    const char* const CalendarGifts::UNLOCK_CURVE_PATH = "/Pondle/Curves/zero_to_one_with_bounce.xml";

    namespace
    {
        // The only event type that moves the opening sequence on; the callback ignores the others.
        const int kAnimationStopped = 4;
    }

    // An unlock index of -1 means that no sequence has started, so stop events are ignored. A
    // countdown of 0 does not trigger an opening by itself; it has to run down from a positive
    // value.
    CalendarGifts::CalendarGifts()
        : mGiftUpdateCountdown(GIFT_UPDATE_INTERVAL), mUnlockCountdown(0.0f), mUnlockIndex(-1), mStartUnlock(false),
          mUnlockStartScale(1.0f, 1.0f), mUnlockEndScale(1.0f, 1.0f), mButtonSize(0.0f, 0.0f), mButtonTextScale(1.0f)
    {
        // While mUnlockCurve is empty, _updateFade falls back to linear growth.
        Kelvane::CurveManager::getManager()->getCurve(&mUnlockCurve, UNLOCK_CURVE_PATH, Kelvane::SharedPtr<Kelvane::Callback>());
    }

    CalendarGifts::~CalendarGifts()
    {
        for (Kelvane::Sprite* sprite : mGiftSprites)
            delete sprite;
        _deleteUnlockSprites();
    }

    Vector2 CalendarGifts::fittedScale(const Vector2& spriteSize, const Vector2& buttonSize)
    {
        // A sprite whose file could not be read has no size to fit.
        if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f)
            return Vector2(1.0f, 1.0f);
        // Each axis is first stretched to the button, then the sprite's shorter side is reduced by
        // its aspect ratio. A 200 x 100 sprite on a 100 x 100 button gets (0.5, 1.0), then (0.5,
        // 0.5), and shows as 100 x 50.
        Vector2 scale(buttonSize.x / spriteSize.x, buttonSize.y / spriteSize.y);
        if (spriteSize.x > spriteSize.y)
            scale.y *= spriteSize.y / spriteSize.x;
        else
            scale.x *= spriteSize.x / spriteSize.y;
        return scale;
    }

    Vector2 CalendarGifts::fittedScale(const Kelvane::Sprite& sprite, const Kelvane::Widget& button)
    {
        return fittedScale(sprite.getCurrentSize(), LevelButtons::scaledSize(button));
    }

    // The caller takes ownership of the sprite. The row must not be negative; rows beyond 2 reuse
    // the files, so row 4 takes entry 1.
    Kelvane::Sprite* CalendarGifts::_createSprite(int row, Kelvane::Widget* button)
    {
        auto* sprite = new Kelvane::Sprite("gift" + std::to_string(row), button->getWorldPosition2D(), 0.0f,
                                           Vector2(1.0f, 1.0f), 0);
        sprite->loadFromXML(SPRITE_FILES[row % 3], Kelvane::SharedPtr<Kelvane::Callback>());
        // Reset before fittedScale measures the button, so the fit is made against the button at
        // local scale 1. The sprite's file is loaded earlier because the fit also needs the
        // sprite's size.
        button->setLocalScale2D(Vector2(1.0f, 1.0f));
        sprite->setLocalScale2D(fittedScale(*sprite, *button));
        sprite->setLayer(button->getLayer() + 1);
        return sprite;
    }

    void CalendarGifts::addGift(int row, Kelvane::Widget* button)
    {
        Kelvane::Sprite* sprite = _createSprite(row, button);
        mGiftSprites.push_back(sprite);
        // A random delay of 0 to 2 seconds keeps the gifts from all moving in step: a draw of 5000
        // gives 1.0 s.
        mGiftIdleTimers[sprite] = float(std::rand() % 10001) * 0.0002f;
        mGiftSpriteButtons[sprite] = button;
    }

    void CalendarGifts::addOpening(int row, Kelvane::Widget* button)
    {
        Kelvane::Sprite* sprite = _createSprite(row, button);
        const Vector2 size = sprite->getCurrentSize();
        const Vector2 buttonSize = LevelButtons::scaledSize(*button);
        // The first opening sets the scales that all fades share. With a 100 x 100 button, a 200 x
        // 200 sprite and a 128 x 64 texture, the aspect is 0.5, the start scale (0.5, 0.25) and
        // the end scale (1.0, 0.5). Without a usable texture the aspect is 1.
        if (mUnlockSprites.empty() && size.x > 0.0f && size.y > 0.0f)
        {
            const Kelvane::SharedPtr<Kelvane::Texture> texture =
                Kelvane::TextureManager::getManager()->getTexture(TEXTURE_FILES[row % 3]);
            const Vector2 real = texture ? texture->getRealSize() : Vector2(0.0f, 0.0f);
            const float aspect = real.x > 0.0f ? real.y / real.x : 1.0f;
            mUnlockStartScale = Vector2(buttonSize.x / size.x, buttonSize.y / size.y * aspect);
            mUnlockEndScale = mUnlockStartScale * 2.0f;
        }
        sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(*this, &CalendarGifts::_spriteAnimationEventCallback));
        // These three lists run in parallel: index k means the same opening in each, so they must
        // grow and be cleared together.
        mUnlockSprites.push_back(sprite);
        mUnlockProgress.push_back(0.0f);
        mUnlockAnimating.push_back(false);
        mUnlockSpriteButtons[sprite] = button;
    }

    // The size and text scale a button has when its growth value is 1. The size starts as 0 x 0,
    // and _updateFade writes it to the buttons even before their fade begins.
    void CalendarGifts::setButtonMetrics(const Vector2& size, float textScale)
    {
        mButtonSize = size;
        mButtonTextScale = textScale;
    }

    // Searches waiting gifts first, then openings, and returns null for a button without a sprite.
    // The sprite stays owned here, and one from an opening is deleted once the sequence ends.
    Kelvane::Sprite* CalendarGifts::spriteOn(const Kelvane::Widget* button) const
    {
        for (const auto* map : {&mGiftSpriteButtons, &mUnlockSpriteButtons})
            for (const auto& entry : *map)
                if (entry.second == button)
                    return entry.first;
        return nullptr;
    }

    void CalendarGifts::_open(int index)
    {
        Kelvane::Sprite* sprite = mUnlockSprites[size_t(index)];
        // Without the animation there is no stop event, so nothing would ever start the fade.
        if (!sprite->playAnimation("open"))
            mUnlockAnimating[size_t(index)] = true;
        if (mOpenListener)
            mOpenListener(index, mUnlockSpriteButtons[sprite]);
    }

    // With two openings, the first stop starts fade 0 and opens gift 1, the second starts fade 1
    // and moves the index to 2. From then on the range check drops further stops.
    void CalendarGifts::_spriteAnimationEventCallback(void* event)
    {
        const auto* record = static_cast<const Kelvane::SpriteAnimationCallbackParameters*>(event);
        if (record->eventType != kAnimationStopped || mUnlockIndex < 0 || mUnlockIndex >= int(mUnlockSprites.size()))
            return;
        // Whichever gift stopped, the fade that starts is the one at the head of the sequence.
        mUnlockAnimating[size_t(mUnlockIndex)] = true;
        ++mUnlockIndex;
        if (mUnlockIndex < int(mUnlockSprites.size()))
            _open(mUnlockIndex);
    }

    void CalendarGifts::updateIdle(float dt)
    {
        for (Kelvane::Sprite* sprite : mGiftSprites)
        {
            float& timer = mGiftIdleTimers[sprite];
            // A timer that has run out stays at or below 0, so the idle animation is started no
            // more than once per gift.
            if (timer <= 0.0f)
                continue;
            timer -= dt;
            if (timer > 0.0f)
                continue;
            sprite->playAnimation("idle");
            // Fitted again because the fit depends on the sprite's current size, which the
            // animation may have changed.
            sprite->setLocalScale2D(fittedScale(*sprite, *mGiftSpriteButtons[sprite]));
        }
    }

    void CalendarGifts::updateOpening(float dt)
    {
        if (mUnlockCountdown > 0.0f)
        {
            mUnlockCountdown -= dt;
            // A step may land exactly on 0 (0.25 s, or two of 0.125 s): that is the moment too.
            if (mUnlockCountdown <= 0.0f)
                mStartUnlock = true;
        }
        if (mStartUnlock)
        {
            mStartUnlock = false;
            if (!mUnlockSprites.empty())
            {
                mUnlockIndex = 0;
                _open(0);
            }
        }
        // Waiting gifts are updated once per interval, not every frame. Adding the interval
        // instead of assigning it carries the overshoot over: with an interval of 0.1, a countdown
        // at -0.02 restarts at 0.08.
        mGiftUpdateCountdown -= dt;
        if (mGiftUpdateCountdown <= 0.0f)
        {
            for (Kelvane::Sprite* sprite : mGiftSprites)
                sprite->update(dt);
            mGiftUpdateCountdown += GIFT_UPDATE_INTERVAL;
        }
        bool done = false;
        // A stop event during a sprite's update may start the next fade; the loop reads the lists afresh.
        for (size_t k = 0; k < mUnlockSprites.size(); ++k)
            _updateFade(k, dt, done);
        // Deleting waits until the loop is over, because _updateFade still indexes the lists that
        // this empties.
        if (done)
            _deleteUnlockSprites();
    }

    void CalendarGifts::_updateFade(size_t k, float dt, bool& done)
    {
        Kelvane::Sprite* sprite = mUnlockSprites[k];
        sprite->update(dt);
        if (mUnlockAnimating[k])
            mUnlockProgress[k] += dt;
        const float p = mUnlockProgress[k];
        if (p >= 1.0f)
        {
            // Fades start in list order, so the end of the last one closes the whole opening; an
            // earlier one merely stops counting.
            if (k + 1 == mUnlockSprites.size())
                done = true;
            else
                mUnlockAnimating[k] = false;
            return;
        }
        // All four channels drop together because drawOverWidgets blends with premultiplied alpha.
        // At p = 0.5, c is 255 - 127 = 128 and the sprite has 1.5 times its start scale.
        const int c = 255 - int(p * 255.0f);
        sprite->setColor(Kelvane::Color(c, c, c, c));
        sprite->setLocalScale2D(mUnlockStartScale + (mUnlockEndScale - mUnlockStartScale) * p);
        // The curve is read 1.5 times as fast as the fade runs: p = 0.5 reads it at 0.75, and it
        // reaches 1.0 at two thirds of the fade.
        const float v = mUnlockCurve ? mUnlockCurve->evaluate(p * 1.5f) : p;
        Kelvane::Widget* button = mUnlockSpriteButtons[sprite];
        button->setBaseSize(mButtonSize * v);
        // The type is checked first because only a push button may be cast to reach mTextScale.
        if (button->mType == Kelvane::WT_PUSH_BUTTON)
            static_cast<Kelvane::Widget_PushButton*>(button)->mTextScale = v * mButtonTextScale;
    }

    // The button map is keyed by sprite pointer, so it must be emptied along with the sprites.
    void CalendarGifts::_deleteUnlockSprites()
    {
        for (Kelvane::Sprite* sprite : mUnlockSprites)
            delete sprite;
        mUnlockSprites.clear();
        mUnlockProgress.clear();
        mUnlockAnimating.clear();
        mUnlockSpriteButtons.clear();
    }

    void CalendarGifts::drawOverWidgets(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& manager)
    {
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        manager.drawLayerRange(batch, 2, 3);
        for (Kelvane::Sprite* sprite : mUnlockSprites)
        {
            // Positions are copied from the buttons at every draw, so the sprites follow buttons
            // that move.
            sprite->setLocalPosition2D(mUnlockSpriteButtons[sprite]->getWorldPosition2D());
            sprite->draw(&batch);
        }
        for (Kelvane::Sprite* sprite : mGiftSprites)
        {
            sprite->setLocalPosition2D(mGiftSpriteButtons[sprite]->getWorldPosition2D());
            sprite->draw(&batch);
        }
        // Flushed here so that the queued sprites are drawn under the blending set above.
        batch.flush();
    }
}
