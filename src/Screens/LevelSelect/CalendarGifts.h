#pragma once

#include <functional>
#include <map>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Curve;
    class SpriteBatch;
    class Sprite;
    class Widget;
    class WidgetManager;
}

namespace Pondle
{
    /// The calendar levels of a level select: a wrapped gift over each level whose date lies ahead, and the
    /// opening of the levels unlocked in this visit. Once armed, the first opening gift plays "open"; each time a
    /// gift's animation stops, its fade starts (the gift grows and fades while its button bounces back to size)
    /// and the next gift plays "open". When the last fade ends every opening gift is deleted. Owns its sprites;
    /// the buttons belong to the screen's widget manager and must outlive this object. Main thread only.
    class CalendarGifts
    {
    public:
        /// The gift sprite files and the textures whose real size shapes the opening, by row index modulo 3.
        static const char* const SPRITE_FILES[3];
        static const char* const TEXTURE_FILES[3];
        static const char* const UNLOCK_CURVE_PATH;
        /// Seconds between two advances of the gift sprites.
        static constexpr float GIFT_UPDATE_INTERVAL = 0.6f;
        /// Seconds from the end of the screen's transition to the first opening.
        static constexpr float UNLOCK_DELAY = 0.25f;

        /// Requests the unlock curve.
        CalendarGifts();
        /// Deletes every sprite still held.
        ~CalendarGifts();
        CalendarGifts(const CalendarGifts&) = delete;
        CalendarGifts& operator=(const CalendarGifts&) = delete;

        /// A wrapped gift over `button` (row `row`), fitted to the button; idles 0 to 2 s from now.
        void addGift(int row, Kelvane::Widget* button);
        /// An opening gift over `button`; the first one also fixes the fade's start and end scale.
        void addOpening(int row, Kelvane::Widget* button);
        /// The size (points) and text scale the opening buttons bounce back to.
        void setButtonMetrics(const Kelvane::Vector2& size, float textScale);
        /// Arms the opening UNLOCK_DELAY seconds from now (the screen's transition has ended).
        void startCountdown() { mUnlockCountdown = UNLOCK_DELAY; }
        /// Called with the gift index and its button whenever a gift starts to open (an empty function for none).
        void setOpenListener(std::function<void(int, Kelvane::Widget*)> listener) { mOpenListener = listener; }

        /// Counts down each gift's idle timer and plays "idle" once it runs out; dt in seconds.
        void updateIdle(float dt);
        /// The opening countdown, the advance of the gifts every GIFT_UPDATE_INTERVAL and the opening fades.
        void updateOpening(float dt);
        /// One batch over the widgets: `manager`'s widget layers 2 and 3, then every opening gift and every
        /// wrapped gift placed over its button, with premultiplied blending.
        void drawOverWidgets(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& manager);

        /// The scale that fits a sprite of `spriteSize` inside `buttonSize` by its longer side.
        static Kelvane::Vector2 fittedScale(const Kelvane::Vector2& spriteSize, const Kelvane::Vector2& buttonSize);
        /// The scale that fits `sprite` inside its button (its base size times its world scale).
        static Kelvane::Vector2 fittedScale(const Kelvane::Sprite& sprite, const Kelvane::Widget& button);

        // ---- observable state ----
        const std::vector<Kelvane::Sprite*>& giftSprites() const { return mGiftSprites; }
        const std::vector<Kelvane::Sprite*>& unlockSprites() const { return mUnlockSprites; }
        int unlockIndex() const { return mUnlockIndex; }
        Kelvane::Vector2 unlockStartScale() const { return mUnlockStartScale; }
        /// The gift (wrapped or opening) that sits on `button`; null for none.
        Kelvane::Sprite* spriteOn(const Kelvane::Widget* button) const;

    private:
        Kelvane::Sprite* _createSprite(int row, Kelvane::Widget* button);
        void _open(int index);
        void _spriteAnimationEventCallback(void* event);
        void _updateFade(size_t index, float dt, bool& done);
        void _deleteUnlockSprites();

        std::vector<Kelvane::Sprite*> mGiftSprites;
        std::map<Kelvane::Sprite*, float> mGiftIdleTimers;
        std::map<Kelvane::Sprite*, Kelvane::Widget*> mGiftSpriteButtons;
        float mGiftUpdateCountdown;
        std::vector<Kelvane::Sprite*> mUnlockSprites;
        std::vector<float> mUnlockProgress;
        std::vector<bool> mUnlockAnimating;
        std::map<Kelvane::Sprite*, Kelvane::Widget*> mUnlockSpriteButtons;
        float mUnlockCountdown;
        int mUnlockIndex;
        bool mStartUnlock;
        Kelvane::Vector2 mUnlockStartScale;
        Kelvane::Vector2 mUnlockEndScale;
        Kelvane::SharedPtr<Kelvane::Curve> mUnlockCurve;
        Kelvane::Vector2 mButtonSize;
        float mButtonTextScale;
        std::function<void(int, Kelvane::Widget*)> mOpenListener;
    };
}
