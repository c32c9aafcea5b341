/*
 * Holds the player on a waiting screen, then either moves on to the level select or shows a
 * failure text with a close button. enter() starts the layout load and broadcasts a connection
 * test request. messageRx() can end the wait early with a failure, while _wait() looks for the
 * content once the waiting time is over. mState carries the outcome from one frame to the next,
 * and update() acts on it only when the layout is built.
 */
#include <Pondle/Screens/Screen_LOTWProcessing.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_LOTWProcessing.xml";
        const int kWaitingText = 20;
        const int kFailureText = 21;
        const int kSpinner = 30;
        const int kCloseButton = 40;
        const float kFailureWrap = 1.2f;
    }

    Screen_LOTWProcessing::Screen_LOTWProcessing()
        : RWScreen(ST_LOTW_PROCESSING), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    Screen_LOTWProcessing::~Screen_LOTWProcessing() = default;

    void Screen_LOTWProcessing::loadPropertyList(const Kelvane::PropertyList&) {}

    void Screen_LOTWProcessing::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_LOTWProcessing::_finishedLoadingWidgets));
        broadcastMessage(MID_RequestConnectionTest);
    }

    void Screen_LOTWProcessing::_finishedLoadingWidgets(void* result)
    {
        // Any other result leaves mLoaded unset, which keeps update() and draw() idle.
        if (*static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built)
            mLoaded = true;
    }

    // Adds step and brings the sum back into the range above -pi up to and including pi. For
    // example, 3.0 plus 0.5 gives 3.5, which is above pi and becomes about -2.78. Loops are used
    // instead of a single correction because a long frame can turn the spinner by more than one
    // full circle. Screen_IAPProcessing uses this for its spinner too.
    float Screen_LOTWProcessing::wrappedAngle(float angle, float step)
    {
        const float pi = Kelvane::MathConstants::PI;
        float turned = angle + step;
        while (turned > pi)
            turned -= 2.0f * pi;
        while (turned <= -pi)
            turned += 2.0f * pi;
        return turned;
    }

    void Screen_LOTWProcessing::update(float dt, bool)
    {
        if (!mLoaded)
            return;
        mWidgetManager->update(dt);
        switch (mState)
        {
        case S_WAITING:
            _wait(dt);
            break;
        case S_CONTENT_READY:
            // Every player whose content arrived goes on to it: a wait that ended here would leave no way out.
            ScreenSettings::goInspiredByLevelSelect();
            // Leaving this state at once keeps the level select from being requested again on the
            // next frame.
            mState = S_FINISHED;
            break;
        default:
            break;
        }
    }

    void Screen_LOTWProcessing::_wait(float dt)
    {
        Kelvane::Widget* spinner = mWidgetManager->getWidget(kSpinner);
        if (spinner && spinner->isVisible())
            spinner->setLocalAngleZ(wrappedAngle(spinner->getLocalAngleZ(), dt * SPIN_RATE));
        mElapsed += dt;
        // A minimum wait: content that is ready earlier is not looked at until mElapsed exceeds
        // WAIT_SECONDS.
        if (mElapsed <= WAIT_SECONDS)
            return;
        if (GameSettings::isInspiredByContentAvailable())
        {
            _setVisible(kSpinner, false);
            // Acted on by the next update(), so the hidden spinner takes effect before the screen
            // change is requested.
            mState = S_CONTENT_READY;
        }
        else
        {
            _fail();
        }
    }

    void Screen_LOTWProcessing::_setVisible(int id, bool visible) const
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    void Screen_LOTWProcessing::_fail()
    {
        _setVisible(kWaitingText, false);
        _setVisible(kSpinner, false);
        // The cast gives null for a missing widget as well as for one that is not a label, and
        // both cases skip the text but still show the close button.
        if (auto* text = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kFailureText)))
        {
            text->setVisible(true);
            ScreenSettings::wrapTextInLabel(text, kFailureWrap);
        }
        _setVisible(kCloseButton, true);
        // update() has no case for this state, so the wait and its content check do not resume.
        mState = S_FAILED;
    }

    bool Screen_LOTWProcessing::messageRx(const Kelvane::Message& message)
    {
        if (message.mID != MID_NotifyConnectionTest)
            return true;
        // Only an explicit 0 fails the wait. A missing IsConnected value or a nonzero one changes
        // nothing, and _wait() then decides by whether the content is available.
        const Kelvane::Property* connected = message.mProperties.getValueForKey("IsConnected");
        if (connected && connected->asInt() == 0)
            _fail();
        return false;
    }

    void Screen_LOTWProcessing::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId != kCloseButton)
            return;
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_LOTWProcessing::draw(int layer)
    {
        if (mLoaded && layer != 0)
            _drawWidgets();
    }
}
