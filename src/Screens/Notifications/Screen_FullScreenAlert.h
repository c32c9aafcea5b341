#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Pondle/Screens/Notifications/ModalFade.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Label;
}

namespace Pondle
{
    /// One already localised text ("Text") over the whole screen (screen 517). The text swings, grows and fades
    /// in over 0.5 s; the close button (200) or the back key swings, shrinks and fades it out, after which the
    /// alert pops itself. Sends no message and writes nothing. A layout that does not load pops the alert at the
    /// next frame with a log line. Main thread only.
    class Screen_FullScreenAlert : public RWScreen
    {
    public:
        static const char* const LAYOUT_PATH;
        /// Half the swing of the text, radians.
        static constexpr float SWING = 0.3f;

        Screen_FullScreenAlert();
        ~Screen_FullScreenAlert() override;

        /// Asks for the ease curve, which builds the layout once it is there.
        void enter() override;
        void exit() override {}
        void regainedTop() override {}
        /// On top only: widgets, then the running fade; the end of the closing fade pops the alert.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// "Text": the text to show.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Starts the closing fade, once.
        void backKeyPressed() override;
        /// The close button (200) does what the back key does.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        const ModalFade& fade() const { return mFade; }
        /// The text label's text scale after wrapping; 1 without a text.
        float textScale() const { return mTextScale; }

    private:
        void _curveLoadCallback(void* parameters);
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _applyFade(float e);
        void _pop();

        std::string mText;
        Kelvane::Widget_Label* mTextLabel;
        ModalFade mFade;
        bool mCloseRequested;
        bool mLayoutFailed;
        bool mPopped;
        Kelvane::Color mTextColor;
        float mRestAngle;
        float mTextScale;
    };
}
