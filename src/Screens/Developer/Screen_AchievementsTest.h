#pragma once

#include <string>

#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Label;
}

namespace Pondle
{
    /// A developer screen (501) for checking the achievements: it steps through every achievement of the engine's
    /// store in id order, shows its name, picture and both descriptions, and unlocks the shown one so that the
    /// notification, the save-database write and the platform report can be watched. Unlocks never last: the
    /// progress is reset right after each one and again on exit. Main thread only.
    class Screen_AchievementsTest : public RWScreen
    {
    public:
        static const char* const LAYOUT;
        /// Seconds an unlock notification stays while this screen is up, and the store's usual time.
        static constexpr float NOTIFICATION_TIME = 10.0f;
        static constexpr float USUAL_NOTIFICATION_TIME = 3.0f;
        /// The scale the descriptions are wrapped and drawn at.
        static constexpr float DESCRIPTION_SCALE = 0.7f;

        enum Widgets
        {
            BUTTON_NEXT = 0,
            BUTTON_PREVIOUS = 1,
            BUTTON_BACK = 2,
            BUTTON_UNLOCK = 3,
            LABEL_NAME = 4,
            PICTURE = 5,
            LABEL_PRE_EARNED = 6,
            LABEL_EARNED = 7
        };

        /// Starts at the store's first achievement.
        Screen_AchievementsTest();
        ~Screen_AchievementsTest() override;

        /// Loads the layout and lengthens the notification time.
        void enter() override;
        /// Resets every achievement's progress and gives the notification time back.
        void exit() override;
        void update(float dt, bool isTop) override;
        /// Layers above 0: every widget, premultiplied.
        void draw(int layer) override;
        /// Pops this screen, once.
        void backKeyPressed() override;
        /// Next, previous, back and unlock.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// The id of the achievement on show; empty when the store has none.
        const std::string& currentId() const { return mCurrentId; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _next();
        void _previous();
        void _unlock();
        void _showCurrent();
        void _showDescription(Kelvane::Widget_Label* label, const std::string& key);

        std::string mCurrentId;
        bool mAtFirst;
        Kelvane::Widget_Label* mNameLabel;
        Kelvane::Widget* mPicture;
        Kelvane::Widget_Label* mPreEarnedLabel;
        Kelvane::Widget_Label* mEarnedLabel;
    };
}
