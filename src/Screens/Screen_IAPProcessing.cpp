/*
 * Shows a waiting panel for a pack download and lets the player leave it. enter() starts the
 * layout load and broadcasts the asset manager request; until the load callback reports a built
 * layout, update() and draw() do nothing. From then on mElapsed drives both the fade-in and the
 * give-up deadline, which stops the download and swaps the waiting widgets for the error ones.
 */
#include <Pondle/Screens/Screen_IAPProcessing.h>

#include <algorithm>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/Screen_LOTWProcessing.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_IAPProcessing.xml";
        const float kErrorWrap = 1.2f;
    }

    Screen_IAPProcessing::Screen_IAPProcessing() : RWScreen(ST_IAP_PROCESSING) {}

    void Screen_IAPProcessing::loadPropertyList(const Kelvane::PropertyList&) {}

    void Screen_IAPProcessing::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_IAPProcessing::_finishedLoadingWidgets));
        broadcastMessage(MID_RequestSetupPackAssetManager);
    }

    void Screen_IAPProcessing::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        mLoaded = true;
        // Applied at once so that the widgets start at the fade's opening value instead of the
        // transparency set in the layout.
        _fadeIn();
    }

    void Screen_IAPProcessing::update(float dt, bool)
    {
        if (!mLoaded)
            return;
        // Advances only once the layout is built, so loading time counts neither towards the fade
        // nor towards GIVE_UP_SECONDS.
        mElapsed += dt;
        _fadeIn();
        Kelvane::Widget* spinner = mWidgetManager->getWidget(W_SPINNER);
        if (spinner && spinner->isVisible())
            spinner->setLocalAngleZ(Screen_LOTWProcessing::wrappedAngle(spinner->getLocalAngleZ(),
                                                                        dt * Screen_LOTWProcessing::SPIN_RATE));
        // mGivenUp makes this a one-time step, although mElapsed stays past the deadline on later
        // frames.
        if (!mGivenUp && mElapsed >= GIVE_UP_SECONDS)
            _giveUp();
        mWidgetManager->update(dt);
    }

    void Screen_IAPProcessing::_fadeIn()
    {
        // Clamped to 0..1: 0 up to FADE_IN_START, 0.5 midway and 1 from FADE_IN_END on. The two
        // constants must differ, since their difference is the divisor.
        const float t = std::min(1.0f, std::max(0.0f, (mElapsed - FADE_IN_START) / (FADE_IN_END - FADE_IN_START)));
        for (int id : {W_PANEL, W_WAITING_TEXT, W_ERROR_TEXT, W_SPINNER, W_CANCEL, W_CLOSE})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->mTransparency = t;
    }

    void Screen_IAPProcessing::_giveUp()
    {
        mGivenUp = true;
        broadcastMessage(MID_RequestStopPackDownload);
        for (int id : {W_WAITING_TEXT, W_SPINNER, W_CANCEL})
            _setVisible(id, false);
        for (int id : {W_ERROR_TEXT, W_CLOSE})
            _setVisible(id, true);
        if (auto* text = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_ERROR_TEXT)))
            ScreenSettings::wrapTextInLabel(text, kErrorWrap);
    }

    void Screen_IAPProcessing::_setVisible(int id, bool visible) const
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    void Screen_IAPProcessing::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId != W_CANCEL && widgetId != W_CLOSE)
            return;
        // Sent for both buttons, so closing after _giveUp() repeats the request and its receivers
        // have to accept that.
        broadcastMessage(MID_RequestStopPackDownload);
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_IAPProcessing::draw(int layer)
    {
        if (mLoaded && layer != 0)
            _drawWidgets();
    }
}
