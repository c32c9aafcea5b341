/*
 * Runs a small dialog that waits for the answer to a connection test and turns into an error
 * notice if the test fails. Opening is a chain of callbacks: enter() asks for the fade curve, its
 * arrival loads the widgets, and the built widgets send the test request and start the fade-in.
 * From then on update() drives one fade timer, shared by opening, closing and the change from one
 * set of widgets to the other. The flags beside the timer decide what happens when it runs out.
 * The game level below is paused on entry and resumed on exit.
 */
#include <Pondle/Screens/Screen_Processing.h>

#include <cmath>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_Processing.xml";
        const char* const kFadeCurvePath = "/Pondle/Curves/ease_in_out.xml";
        const int kFrame = 10;
        const int kSecondFrame = 11;
        const int kFirstContent = 20;
        const int kLastContent = 80;
        const int kSpinner = 50;
        const int kProcessingButton = 52;
        const int kErrorButton = 62;
        const int kProcessingWidgets[] = {50, 51, 52};
        const int kErrorWidgets[] = {60, 61, 62};
        const int kErrorSoundGroup = 11;
        const float kPi = 3.14159265f;
    }

    // A negative fade timer means that no fade is running. mOpening starts out true and is cleared
    // when the first fade runs out; until then an error can be shown without fading the old
    // content out first.
    Screen_Processing::Screen_Processing()
        : RWScreen(ST_PROCESSING), Kelvane::MessageReceiver(Kelvane::MC_Game), mDialogState(DS_PROCESSING),
          mPendingState(DS_PROCESSING), mFadeTimer(-1.0f), mFadingOut(false), mClosing(false), mOpening(true),
          mChangingState(false), mWidgetsLoaded(false), mBackPressed(false)
    {
    }

    Screen_Processing::~Screen_Processing() = default;

    Kelvane::GameScreen* Screen_Processing::_levelBelow()
    {
        // While the transition screen exists there is no level to pause or resume, so enter() and
        // exit() leave the game screen alone.
        if (Kelvane::ScreenManager::getScreenWithName(ST_GAME_TRANSITION_SCREEN))
            return nullptr;
        return Kelvane::ScreenManager::getScreenWithName(ST_GAME);
    }

    void Screen_Processing::enter()
    {
        Kelvane::CurveManager::getManager()->getCurve(
            &mFadeCurve, kFadeCurvePath, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Processing::_curveLoadCallback));
        if (Kelvane::GameScreen* level = _levelBelow())
            level->pause(true);
    }

    void Screen_Processing::exit()
    {
        if (Kelvane::GameScreen* level = _levelBelow())
            level->pause(false);
    }

    void Screen_Processing::_curveLoadCallback(void* parameters)
    {
        auto* loaded = static_cast<Kelvane::CurveManager::CurveLoadedCallbackParameters*>(parameters);
        // The layout is loaded only after the curve has been reported, so the first fade does not
        // start before that.
        if (loaded->mName == kFadeCurvePath)
            _buildUI();
    }

    void Screen_Processing::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Processing::_finishedLoadingWidgets));
    }

    void Screen_Processing::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // The flag is still false on the first successful load alone, so loading the layout again
        // restarts the fade but does not ask for a second test.
        if (!mWidgetsLoaded)
            broadcastMessage(MID_RequestConnectionTest);
        mWidgetsLoaded = true;
        mFadeTimer = FADE_SECONDS;
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        for (int id : {kProcessingButton, kErrorButton})
            if (Kelvane::Widget* button = mWidgetManager->getWidget(id))
            {
                // Each button slides in from the side of the screen it stands on, or from below.
                const Kelvane::Vector2 at = button->getLocalPosition2D();
                // The layout's own position is where the slide ends. On a screen 1000 wide and 600
                // high, a button at x = 300 starts from x = -500, one at x = 700 from x = 1500,
                // and one at x = 500 keeps its x and starts from y = 750.
                mShownPositions[id] = at;
                if (at.x < 0.475f * size.x)
                    mHiddenPositions[id] = Kelvane::Vector2(-0.5f * size.x, at.y);
                else if (at.x > 0.525f * size.x)
                    mHiddenPositions[id] = Kelvane::Vector2(1.5f * size.x, at.y);
                else
                    mHiddenPositions[id] = Kelvane::Vector2(at.x, 1.25f * size.y);
            }
    }

    void Screen_Processing::update(float dt, bool isTop)
    {
        // While another screen is on top, the spinner, the fades and the widgets all stand still.
        if (!isTop)
            return;
        if (mWidgetsLoaded)
        {
            Kelvane::Widget* spinner = mWidgetManager->getWidget(kSpinner);
            if (spinner && spinner->isVisible())
            {
                // Half a turn a second, kept above -pi and up to pi so that the angle does not
                // grow without end. From 3.0, a step of 0.1 s gives 3.314, which wraps to -2.969.
                float angle = spinner->getLocalAngleZ() + kPi * dt;
                while (angle > kPi)
                    angle -= 2.0f * kPi;
                while (angle <= -kPi)
                    angle += 2.0f * kPi;
                spinner->setLocalAngleZ(angle);
            }
            if (mFadeTimer > 0.0f)
                _updateFade(dt);
        }
        mWidgetManager->update(dt);
    }

    void Screen_Processing::_updateFade(float dt)
    {
        mFadeTimer -= dt;
        if (mFadeTimer < 0.0f)
        {
            mFadeTimer = 0.0f;
            mOpening = false;
            if (mFadingOut)
            {
                if (mClosing)
                {
                    // The timer is left at 0, and update() calls this method only while it is
                    // above 0, so the pop is requested once.
                    Kelvane::ScreenManager::beginScreenChanges(Kelvane::ScreenManager::SCM_NextUpdate);
                    Kelvane::ScreenManager::popScreen(false);
                    Kelvane::ScreenManager::commitScreenChanges();
                }
                else
                {
                    // The old content is now invisible. The timer restarts and mFadingOut is
                    // cleared before the call, so _setAndshowState() goes straight on to swap the
                    // widgets, and the rest of this step draws the new ones at the start of their
                    // fade-in.
                    mFadeTimer = FADE_SECONDS;
                    mFadingOut = false;
                    _setAndshowState(mPendingState);
                }
            }
        }
        // Runs up from 0 on a fade-in and down to 0 on a fade-out, at two units a second: 0.25 s
        // into a fade-in t is 0.5, and it reaches 1 after half a second.
        const float t = 2.0f * (mFadingOut ? mFadeTimer : FADE_SECONDS - mFadeTimer);
        const float v = mFadeCurve ? mFadeCurve->evaluate(t) : t;
        // Clamped before the cast, because a float outside the range of uint8_t has no defined
        // conversion and a curve may overshoot 0 or 1. A v of 0.5 gives 127.
        const uint8_t a = v <= 0.0f ? 0 : (v >= 1.0f ? 255 : uint8_t(v * 255.0f));
        const Kelvane::Color fade(a, a, a, a);
        for (int id = kFirstContent; id <= kLastContent; ++id)
        {
            Kelvane::Widget* widget = mWidgetManager->getWidget(id);
            if (!widget)
                continue;
            if (widget->mType == Kelvane::WT_LABEL)
            {
                auto* label = static_cast<Kelvane::Widget_Label*>(widget);
                label->mTextColor = fade;
                // A label without a texture keeps its background colour, or the fade would paint a
                // box behind its text.
                if (label->getTexture(0) || id == kSpinner)
                    label->mBGColor = fade;
            }
            else if (widget->mType == Kelvane::WT_PUSH_BUTTON && mShownPositions.count(id))
                widget->setLocalPosition2D(mHiddenPositions[id] + (mShownPositions[id] - mHiddenPositions[id]) * v);
        }
        // The frames fade only when the whole dialog comes or goes; they stay put while its
        // content changes.
        if ((mFadingOut && mClosing) || mOpening)
            for (int id : {kFrame, kSecondFrame})
                if (auto* frame = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)))
                {
                    frame->mBGColor = fade;
                    // The main frame also grows from half size at v = 0 to full size at v = 1.
                    if (id == kFrame)
                        frame->setLocalScale2D(Kelvane::Vector2(0.5f + 0.5f * v, 0.5f + 0.5f * v));
                }
    }

    // Acts on DS_ERROR alone. Once the dialog is open, the first call only starts a fade-out;
    // _updateFade() calls again when that ends, and with mChangingState set that second call
    // reaches _showError().
    void Screen_Processing::_setAndshowState(DialogState state)
    {
        if (state != DS_ERROR)
            return;
        if (!mChangingState && !mOpening)
        {
            mChangingState = true;
            mPendingState = DS_ERROR;
            mFadeTimer = FADE_SECONDS;
            mFadingOut = true;
            return;
        }
        // A fade-out is already running, so the state is only noted for when it ends.
        if (mFadingOut)
        {
            mPendingState = DS_ERROR;
            return;
        }
        _showError();
    }

    void Screen_Processing::_showError()
    {
        // Cleared here so that a later error can start a change of its own.
        mChangingState = false;
        mDialogState = DS_ERROR;
        for (int id : kProcessingWidgets)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        for (int id : kErrorWidgets)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(true);
        if (auto* heading = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(60)))
            heading->setText(Kelvane::TextManager::getString("WHOOPS"));
        if (auto* body = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(61)))
            body->setText(Kelvane::TextManager::getString("ERROR_NETWORK"));
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(kErrorSoundGroup, 1.0f, 1.0f);
    }

    bool Screen_Processing::messageRx(const Kelvane::Message& message)
    {
        if (message.mID != MID_NotifyConnectionTest)
            return false;
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::DEBUG,
                                "[Screen_Processing] Notify Network Connection Test\n");
        const Kelvane::Property* connected = message.mProperties.getValueForKey("IsConnected");
        // An answer without the property counts as a failure, just like any value but 1. A
        // successful test changes nothing here.
        if (!connected || connected->asInt() != 1)
            _setAndshowState(DS_ERROR);
        return true;
    }

    void Screen_Processing::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == kProcessingButton || widgetId == kErrorButton)
            backKeyPressed();
    }

    void Screen_Processing::backKeyPressed()
    {
        // A second press would restart the fade-out from full brightness.
        if (mBackPressed)
            return;
        mBackPressed = true;
        mFadeTimer = FADE_SECONDS;
        mFadingOut = true;
        mClosing = true;
    }

    void Screen_Processing::draw(int layer)
    {
        if (layer != 0)
            _drawWidgets();
    }
}
