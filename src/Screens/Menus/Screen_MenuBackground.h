#pragma once

#include <map>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The backdrop under the main menus (screen 528): a tiled picture drawn in the first layer pass, under
    /// everything, that can glide in a direction for a while when the menus slide away. Starts the menu music
    /// when none plays. Answers no message. Main thread only.
    class Screen_MenuBackground : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// One gliding widget.
        struct AnimationInfo
        {
            int kind = 0;           ///< 0 glides the label's tiled texture; 1 is registered but never moved
            float timeLeft = 0.0f;  ///< seconds of glide left; 0 still
            float speedFactor = 1.0f;
        };

        static const char* const LAYOUT_PATH;
        static const char* const VEXO_LAYOUT_PATH;

        /// Screen 528, still.
        Screen_MenuBackground();

        /// Menu music when none plays (main and Vexo storylines), then the layout of the storyline.
        void enter() override;
        void exit() override {}
        /// The widgets, then the glide.
        void update(float dt, bool isTop) override;
        /// Layer 0 only: every widget.
        void draw(int layer) override;
        /// "AnimateDirection" (Vector2) with "AnimateDuration" (seconds) start a full-speed glide.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Sets the leaving guard, nothing else.
        void backKeyPressed() override;
        void handleEvent(int, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*) override {}

        /// Glides every registered widget along `direction` (made unit length; a null one stays null) for
        /// `seconds`, starting at full speed and slowing to rest with `fullSpeedStart`, else along a bell of
        /// speed. Before the layout has loaded the glide waits and then starts with its full duration.
        void animate(const Kelvane::Vector2& direction, float seconds, bool fullSpeedStart);

        /// The glide's speed, 0 to 1, with `t` seconds left of `duration`.
        static float glideSpeed(float t, float duration, bool fullSpeedStart);

        const std::map<Kelvane::Widget*, AnimationInfo>& animated() const { return mAnimated; }
        const Kelvane::Vector2& direction() const { return mDirection; }
        bool glidePending() const { return mPending; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);

        std::map<Kelvane::Widget*, AnimationInfo> mAnimated;
        Kelvane::Vector2 mDirection;
        float mDuration;
        bool mFullSpeedStart;
        bool mPending;
    };
}
