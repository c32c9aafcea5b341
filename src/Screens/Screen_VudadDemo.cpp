/*
 * Runs a screen that offers a content download, shows its progress and moves on when it finishes.
 * Entering loads the layout; once that succeeds, the widgets are prepared and given transition
 * records, which update plays. The download button only asks for a connection test: the reply,
 * arriving through messageRx, either starts the download or opens an error dialogue, and later
 * messages drive the bar, the finish or the reset. Closing runs the same records the other way
 * while the next screens are committed with a fade. mClosing and mDownloadStarted keep a close or
 * a download from being started twice.
 */
#include <Pondle/Screens/Screen_VudadDemo.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    // Lives outside the class, so the value outlasts a screen object: _isSpinning on a newly
    // opened screen reads whatever the previous one left here. mDownloadStarted, by contrast,
    // belongs to one screen.
    bool downloading = false;

    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_VudadDemo.xml";
        const char* const kAssetName = "Vudad-Demo-Content";
        const int kWrappedLabel = 2;
        const int kPulsing = 7;
        const int kDownloadButton = 4;
        const int kCloseButton = 5;
        const int kProgressBar = 6;
        const int kSpinner = 8;
        const int kErrorSoundGroup = 11;
        const float kHalfPi = 1.5707963f;
        const float kPi = 3.14159265f;
        // How long the closing fade lasts, and the pause at its middle, seconds.
        const float kCloseFadeSeconds = 0.5f;
        const float kCloseFadePause = 0.1f;

        // Splits the widgets for _buildTransitions: ids 0, 2 and 7 fade in place, the rest slide
        // in from a screen edge.
        bool fades(int id) { return id == 0 || id == kWrappedLabel || id == kPulsing; }
    }

    Screen_VudadDemo::Screen_VudadDemo() : Screen_VudadDemo(ST_VUDAD_DEMO, kLayoutPath) {}

    // Only stores the path; loading waits for enter, so another id and layout can be given and
    // keep the same behaviour.
    Screen_VudadDemo::Screen_VudadDemo(unsigned int screenId, const std::string& layoutPath)
        : RWScreen(screenId), Kelvane::MessageReceiver(Kelvane::MC_Game), mLayoutPath(layoutPath)
    {
    }

    Screen_VudadDemo::~Screen_VudadDemo() = default;

    void Screen_VudadDemo::loadPropertyList(const Kelvane::PropertyList&) {}

    void Screen_VudadDemo::enter()
    {
        mEntered = true;
        Kelvane::WidgetHelper::loadWidgetsXML(
            mLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_VudadDemo::_finishedLoadingWidgets));
    }

    void Screen_VudadDemo::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // Preparation goes first, so that the records built next take their positions and colours
        // from widgets already set up.
        _prepareWidgets();
        _buildTransitions();
    }

    void Screen_VudadDemo::_prepareWidgets()
    {
        if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kWrappedLabel)))
            ScreenSettings::wrapTextInLabel(label, 1.0f);
        _setVisible(kProgressBar, false);
        _setVisible(kSpinner, false);
    }

    // Picks the edge a widget slides in from. On a 1000 by 600 screen, x = 300 is below 450 and
    // starts left of the screen, x = 700 is above 550 and starts to the right. The middle tenth
    // moves vertically: x = 500, y = 200 comes from the top, y = 400 from the bottom. One
    // coordinate stays at the target, so the path is straight.
    Kelvane::Vector2 Screen_VudadDemo::slideStart(const Kelvane::Vector2& target, const Kelvane::Vector2& size,
                                                  const Kelvane::Vector2& screen)
    {
        if (target.x < 0.45f * screen.x)
            return Kelvane::Vector2(-size.x, target.y);
        if (target.x > 0.55f * screen.x)
            return Kelvane::Vector2(screen.x + size.x, target.y);
        if (target.y < 0.5f * screen.y)
            return Kelvane::Vector2(target.x, -size.y);
        return Kelvane::Vector2(target.x, screen.y + size.y);
    }

    void Screen_VudadDemo::_buildTransitions()
    {
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The highest id is itself valid, hence the inclusive bound; gaps in the numbering come
        // back null and are skipped.
        for (int id = 0; id <= mWidgetManager->mHighestId; ++id)
        {
            Kelvane::Widget* widget = mWidgetManager->getWidget(id);
            if (!widget)
                continue;
            TransitionInfo info;
            info.duration = TRANSITION_SECONDS;
            info.target = widget->getLocalPosition2D();
            if (fades(id))
            {
                info.kinds.push_back(TT_FADE);
                if (widget->mType == Kelvane::WT_LABEL)
                {
                    auto* label = static_cast<Kelvane::Widget_Label*>(widget);
                    // For a label, color1 is the background and color2 the text. _animate scales
                    // from these stored originals, so rounding does not build up from frame to
                    // frame.
                    if (label->getTexture(0))
                        info.color1 = label->mBGColor;
                    if (!label->mText.empty())
                        info.color2 = label->mTextColor;
                }
                if (id == kPulsing)
                    info.kinds.push_back(TT_PULSE);
            }
            else
            {
                info.kinds.push_back(TT_SLIDE);
                const Kelvane::Vector2 scale = widget->getWorldScale2D();
                // The base size is unscaled, so it is multiplied by the world scale to get the
                // distance that clears the edge: 200 wide at scale 0.5 starts 100 beyond it.
                info.start = slideStart(info.target, Kelvane::Vector2(widget->mBaseSize.x * scale.x,
                                                                      widget->mBaseSize.y * scale.y), screen);
            }
            // A full timer with entering set makes _animate begin at f = 1, the off-screen or
            // faded-out end.
            info.timeLeft = info.duration;
            info.entering = true;
            // Keyed by raw pointer, which update dereferences: a widget must not be destroyed
            // while its record is still in the map.
            mTransitions[widget] = info;
        }
    }

    // Scales all four channels alike, as the blend mode set in draw expects colour already
    // multiplied by alpha. f = 0 keeps the colour and f = 1 gives zero: a channel of 200 at f =
    // 0.25 becomes 200 - 50 = 150.
    Kelvane::Color Screen_VudadDemo::fadedColor(const Kelvane::Color& colour, float f)
    {
        auto channel = [f](unsigned char c) { return c + static_cast<int>(-f * static_cast<float>(c)); };
        return Kelvane::Color(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
    }

    // Advances one record and applies its kinds. Everything is expressed through f, where 0 is the
    // resting state and 1 the absent one, so entering and leaving share the same formulas.
    void Screen_VudadDemo::_animate(Kelvane::Widget& widget, TransitionInfo& info, float dt) const
    {
        info.timeLeft -= dt;
        // An expired timer gives exactly 0, so the last step lands on the end state however far dt
        // overshoots.
        const float t = info.timeLeft > 0.0f ? std::min(info.timeLeft / info.duration, 1.0f) : 0.0f;
        const float f = info.entering ? t : 1.0f - t;
        for (TransitionType kind : info.kinds)
        {
            switch (kind)
            {
            case TT_SLIDE:
                // The cosine eases the movement near the target: at f = 0.5 the widget is 1 -
                // 0.707 = 0.293 of the way out, not half. An entering widget therefore slows down
                // as it arrives, and a leaving one starts gently and speeds up.
                widget.setLocalPosition2D(info.target + (info.start - info.target) * (1.0f - std::cos(f * kHalfPi)));
                break;
            case TT_FADE:
            {
                const Kelvane::Color one = fadedColor(info.color1, f);
                const Kelvane::Color two = fadedColor(info.color2, f);
                if (widget.mType == Kelvane::WT_PUSH_BUTTON)
                {
                    auto& button = static_cast<Kelvane::Widget_PushButton&>(widget);
                    button.mTextColor = one;
                    button.mNormalColor = two;
                }
                else if (widget.mType == Kelvane::WT_LABEL)
                {
                    auto& label = static_cast<Kelvane::Widget_Label&>(widget);
                    label.mTextColor = two;
                    if (label.getTexture(0))
                        label.mBGColor = one;
                }
                break;
            }
            case TT_PULSE:
            {
                // Runs from 0.5 at f = 1 to full size at f = 0, passing 0.75 halfway.
                const float s = 0.75f + 0.25f * std::cos(f * kPi);
                widget.setLocalScale2D(Kelvane::Vector2(s, s));
                break;
            }
            }
        }
    }

    bool Screen_VudadDemo::_isSpinning() const { return downloading; }

    void Screen_VudadDemo::update(float dt, bool isTop)
    {
        // Under another screen, such as the error dialogue, everything here stands still, timers
        // included.
        if (!isTop)
            return;
        mWidgetManager->update(dt);
        // The spinner turns by a fixed step per update, whatever dt is.
        if (_isSpinning())
            if (Kelvane::Widget* spinner = mWidgetManager->getWidget(kSpinner))
                spinner->applyAngleOffsetZ(SPIN_STEP);
        for (auto& entry : mTransitions)
        {
            // The update that brings a timer to zero still draws the end state; a closing screen
            // is popped on the next one. The records share one duration, so the first expired
            // record can speak for the others.
            if (entry.second.timeLeft > 0.0f)
            {
                _animate(*entry.first, entry.second, dt);
            }
            else if (mClosing)
            {
                // Emptying the map keeps the pop from running again, and it also invalidates the
                // loop's iterator, so the return below must stay.
                mTransitions.clear();
                Kelvane::ScreenManager::popScreen(false);
                Kelvane::ScreenManager::commitScreenChanges();
                return;
            }
        }
    }

    void Screen_VudadDemo::draw(int layer)
    {
        if (layer == 0 || !mEntered)
            return;
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Two passes split at layer 4: the widgets above it are drawn over everything of the first pass. Each
        // widget is drawn once, so a fading one is not blended twice.
        _startScreenPass();
        mWidgetManager->drawLayerRange(mSpriteBatch, -1, 4);
        mSpriteBatch.flush();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mWidgetManager->drawLayerRange(mSpriteBatch, 5, -1);
        mSpriteBatch.flush();
    }

    void Screen_VudadDemo::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        // The download does not start here. The request is answered by MID_NotifyConnectionTest,
        // and _connectionTested carries on from there.
        if (widgetId == kDownloadButton)
            broadcastMessage(MID_RequestConnectionTest);
        else if (widgetId == kCloseButton)
            _closeButtonPressed();
    }

    void Screen_VudadDemo::backKeyPressed() { _closeButtonPressed(); }

    void Screen_VudadDemo::_connectionTested(const Kelvane::Message& message)
    {
        // A missing key counts as offline, as does any value other than 1.
        const Kelvane::Property* connected = message.mProperties.getValueForKey("IsConnected");
        if (connected && connected->asInt() == 1)
        {
            _downloadButtonPressed();
            return;
        }
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(0));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("WHOOPS")));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString("ERROR_NETWORK")));
        Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, properties);
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(kErrorSoundGroup, 1.0f, 1.0f);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    bool Screen_VudadDemo::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_NotifyConnectionTest:
            _connectionTested(message);
            return true;
        case MID_NotifyVudadDemoDownloadProgress:
        {
            const float value = downloadProgressOf(message);
            _setProgress(value);
            // Only exactly 1.0 ends the download; 0.99 merely moves the bar.
            if (value == 1.0f)
            {
                // From here _closeButtonPressed returns at once, so a late tap or back key cannot
                // send a stop request or queue the menu screens.
                mClosing = true;
                Kelvane::ScreenManager::popAllScreens();
                Kelvane::PropertyList properties;
                properties.setValueForKey("UnloadCharacters", Kelvane::Property(1));
                Kelvane::ScreenManager::pushScreen(ST_GAME_TRANSITION, properties);
                Kelvane::ScreenManager::commitScreenChanges();
            }
            return true;
        }
        case MID_NotifyVudadDemoDownloadFailed:
            // Undoes what _downloadButtonPressed set up. Clearing mDownloadStarted is what lets
            // the button, visible again, start another attempt.
            _setVisible(kDownloadButton, true);
            _setVisible(kProgressBar, false);
            _setProgress(0.0f);
            _setVisible(kSpinner, false);
            downloading = false;
            mDownloadStarted = false;
            return true;
        default:
            return false;
        }
    }

    void Screen_VudadDemo::_downloadButtonPressed()
    {
        // Several taps can cause several connection replies; the first one starts the download and
        // the others end here.
        if (mDownloadStarted)
            return;
        mDownloadStarted = true;
        // Without a game instance only the analytics event is dropped; the download goes ahead.
        if (PondleGame* game = PondleGame::mInstance)
        {
            Kelvane::PropertyList event;
            event.setValueForKey("context", Kelvane::Property("vudad_demo"));
            event.setValueForKey("action", Kelvane::Property("download_assets"));
            game->sendAnalyticsEvent("game_action", event);
        }
        _setVisible(kDownloadButton, false);
        _setVisible(kProgressBar, true);
        _setVisible(kSpinner, true);
        // Set before the request is sent, so that a failure reply finds the state in place to be
        // reset, however soon it comes.
        downloading = true;
        broadcastMessage(MID_RequestVudadDemoDownload, "AssetName", Kelvane::Property(kAssetName));
    }

    // Shared by the close button and the back key. The guard keeps a second press from queueing
    // the screens again or restarting the leaving animation.
    void Screen_VudadDemo::_closeButtonPressed()
    {
        if (mClosing)
            return;
        mClosing = true;
        broadcastMessage(MID_RequestStopVudadDemoDownload);
        _setAllLeaving();
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(ST_MENU_BACKGROUND);
        Kelvane::ScreenManager::pushScreen(ST_HUB);
        _commitClosingFade();
    }

    void Screen_VudadDemo::_commitClosingFade()
    {
        Kelvane::PropertyList properties;
        properties.setValueForKey(Kelvane::Transition::tk_pauseLength, Kelvane::Property(kCloseFadePause));
        Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE, kCloseFadeSeconds, properties);
    }

    void Screen_VudadDemo::_setAllLeaving()
    {
        // Refilling the timer and flipping entering makes f climb from 0 to 1, so widgets leave
        // from their resting state whatever point the entrance had reached.
        for (auto& entry : mTransitions)
        {
            entry.second.timeLeft = entry.second.duration;
            entry.second.entering = false;
        }
    }

    void Screen_VudadDemo::_setVisible(int id, bool visible) const
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    void Screen_VudadDemo::_setProgress(float value) const
    {
        // The cast gives null for a missing widget as well as for one of another type, so a layout
        // without a bar is tolerated.
        if (auto* bar = dynamic_cast<Kelvane::Widget_ProgressBar*>(mWidgetManager->getWidget(kProgressBar)))
            bar->updateValue(value);
    }
}
