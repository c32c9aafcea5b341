/*
 * Shows a text in a label that swings, grows and fades in, and pops itself when the closing fade
 * has ended. Entering only asks the fade for its curve; the curve's callback loads the layout, and
 * the layout's callback finds the label, opens the fade and sets the text. The text therefore has
 * to arrive through loadPropertyList before the layout is finished. From then on update drives
 * everything: a close request merely starts the closing fade, and the pop follows from there.
 */
#include <Pondle/Screens/Screen_FullScreenAlert.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    const char* const Screen_FullScreenAlert::LAYOUT_PATH = "/Pondle/Data/SN_FullScreenAlert.xml";

    namespace
    {
        const int kTextLabel = 100;
        const int kCloseButton = 200;
    }

    Screen_FullScreenAlert::Screen_FullScreenAlert()
        : RWScreen(ST_FULL_SCREEN_ALERT), mTextLabel(nullptr), mCloseRequested(false), mLayoutFailed(false),
          mPopped(false), mTextColor(255, 255, 255, 255), mRestAngle(0.0f), mTextScale(1.0f)
    {
    }

    Screen_FullScreenAlert::~Screen_FullScreenAlert() = default;

    void Screen_FullScreenAlert::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Without the key mText stays empty, and the label keeps the text its layout gave it.
        if (properties.keyExists("Text"))
            mText = properties.getValueForKey("Text")->asString();
    }

    void Screen_FullScreenAlert::enter()
    {
        mFade.requestCurve(Kelvane::CreateMemberCallbackPtr(*this, &Screen_FullScreenAlert::_curveLoadCallback));
    }

    void Screen_FullScreenAlert::_curveLoadCallback(void* parameters)
    {
        if (mFade.acceptCurve(parameters))
            _buildUI();
    }

    void Screen_FullScreenAlert::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_FullScreenAlert::_finishedLoadingWidgets));
    }

    void Screen_FullScreenAlert::_finishedLoadingWidgets(void* result)
    {
        const bool built = result && *static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built;
        // A failed load, a missing widget and a widget of another type all end as null here and
        // share the branch below.
        mTextLabel = built ? dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kTextLabel)) : nullptr;
        if (!mTextLabel)
        {
            // Without its text and close button the alert would only be in the way.
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s gave no text label; the alert closes\n",
                                    LAYOUT_PATH);
            // The loading callback only leaves a flag; update does the pop when the alert is on
            // top.
            mLayoutFailed = true;
            return;
        }
        // Angle, colour and scale are kept as resting values, so _applyFade computes each step
        // from them and not from its own last result.
        mRestAngle = mTextLabel->getLocalAngleZ();
        mFade.open();
        mTextColor = mTextLabel->mTextColor;
        if (mText.empty())
            return;
        mTextLabel->setText(mText);
        ScreenSettings::wrapTextInLabel(mTextLabel, 1.5f);
        mTextScale = mTextLabel->mTextScale;
    }

    void Screen_FullScreenAlert::update(float dt, bool isTop)
    {
        if (!isTop)
            return;
        if (mLayoutFailed)
        {
            _pop();
            return;
        }
        mWidgetManager->update(dt);
        if (mFade.advance(dt))
            _pop();
        if (mFade.stepped())
            _applyFade(mFade.eased());
    }

    void Screen_FullScreenAlert::_applyFade(float e)
    {
        const Kelvane::Color grey = ModalFade::grey(e);
        const Kelvane::Color tint = ModalFade::tint(mTextColor, e);
        for (int id = 0; id <= mWidgetManager->mHighestId; ++id)
        {
            Kelvane::Widget* widget = mWidgetManager->getWidget(id);
            if (!widget || widget->mType != Kelvane::WT_LABEL)
                continue;
            auto* label = static_cast<Kelvane::Widget_Label*>(widget);
            label->mBGColor = grey;
            label->mTextColor = tint;
        }
        if (!mTextLabel)
            return;
        const float swing = mFade.closing() ? -SWING : SWING;
        // At e = 1 the label rests. At e = 0 it is turned by SWING to one side while opening and
        // to the other while closing.
        mTextLabel->setLocalAngleZ(mRestAngle - swing + e * swing);
        const float c = mFade.ease(e);
        // Runs from half to full size: a resting scale of 2 gives 1 at c = 0 and 2 at c = 1.
        mTextLabel->mTextScale = mTextScale / 2.0f + c * mTextScale / 2.0f;
        mTextLabel->_setTextTopLeft();
        mTextLabel->setLocalScale2D(Kelvane::Vector2(0.5f + 0.5f * c, 0.5f + 0.5f * c));
    }

    void Screen_FullScreenAlert::backKeyPressed()
    {
        if (mCloseRequested)
            return;
        mCloseRequested = true;
        mFade.close();
    }

    void Screen_FullScreenAlert::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        if (widgetId == kCloseButton && ret.valBool)
            backKeyPressed();
    }

    void Screen_FullScreenAlert::_pop()
    {
        // A second call would otherwise pop the screen underneath.
        if (mPopped)
            return;
        mPopped = true;
        mLayoutFailed = false;
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_FullScreenAlert::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
    }
}
