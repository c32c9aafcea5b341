/*
 * Shows a modal dialogue whose type, texts, picture and layout come from a property list, and
 * reports the user's choice as a broadcast message. The properties must be loaded before entering;
 * entering requests the fade curve, the curve's arrival loads the layout, and the layout's arrival
 * arranges the widgets and starts the fade. A choice is only stored at first and starts the fade
 * out. When that ends, the screen is popped and the answer sent, once per dialogue. A layout that
 * fails to load takes the same exit with a default answer.
 */
#include <Pondle/Screens/Screen_Dialogue.h>

#include <algorithm>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_Dialogue::DEFAULT_LAYOUT = "/Pondle/Data/SN_Dialogue.xml";
    const char* const Screen_Dialogue::VEXO_LAYOUT = "/Pondle/Data/SN_Dialogue_Vexo.xml";
    const char* const Screen_Dialogue::VEXO_IMAGE_LAYOUT = "/Pondle/Data/SN_Dialogue_Image_vexo.xml";
    const char* const Screen_Dialogue::HIDDEN_LEVEL_BRELLIN = "/Pondle/Levels/brellin";
    const char* const Screen_Dialogue::HIDDEN_LEVEL_SHORTS = "/Pondle/Levels/pondles_shorts";

    namespace
    {
        // Widget ids shared with the layouts. Their numeric order matters, because some code walks
        // ranges: _fadeLabels covers BACKDROP to PICTURE_FRAME, and _layOutRateButtons shifts
        // whatever lies between YES_BUTTON and TWEET_BUTTON.
        enum DialogueWidget
        {
            BACKDROP = 10,
            BACKDROP_2 = 11,
            PANEL = 20,
            HEADER = 100,
            BODY = 110,
            PICTURE = 120,
            PICTURE_FRAME = 121,
            YES_BUTTON = 300,
            NO_BUTTON = 310,
            THIRD_BUTTON = 320,
            SHARE_BUTTON = 400,
            TWEET_BUTTON = 410,
            BRELLIN_BUTTON = 998,
            SHORTS_BUTTON = 999
        };

        const Kelvane::Color kDarkPicture(25, 25, 25, 255);

        bool present(const Kelvane::PropertyList& properties, const char* key)
        {
            return properties.keyExists(key);
        }

        // A missing key and an empty value both give an empty string, which the rest of the class
        // reads as not given.
        std::string nonEmptyString(const Kelvane::PropertyList& properties, const char* key)
        {
            return present(properties, key) ? properties.getValueForKey(key)->asString() : std::string();
        }

        float worldHeight(const Kelvane::Widget* widget)
        {
            return widget->getSize().y;
        }
    }

    // Maps a button to the id of the message that will carry the answer. The value -1 means the
    // button does not answer the dialogue, as with the two hidden level buttons.
    int Screen_Dialogue::answerOfButton(int buttonId)
    {
        switch (buttonId)
        {
        case YES_BUTTON:
        // The share button's dialogue has no other yes: it answers as an acceptance.
        case SHARE_BUTTON:
            return MID_DialogueAccepted;
        case NO_BUTTON:
            return MID_DialogueDeclined;
        case THIRD_BUTTON:
            return MID_DialogueThirdChoice;
        case TWEET_BUTTON:
            return MID_RequestTweet;
        default:
            return -1;
        }
    }

    int Screen_Dialogue::backAnswer(int type)
    {
        // Types 4 and 5 do not react to the back key; -1 tells backKeyPressed so. The other types
        // give the answer of a dismissal.
        if (type == 4 || type == 5)
            return -1;
        return dismissAnswer(type);
    }

    // Gives the answer when nobody pressed a button. It is reached through the back key or a
    // failed layout; type 5 gets here only by the latter, since backAnswer has already turned it
    // away.
    int Screen_Dialogue::dismissAnswer(int type)
    {
        switch (type)
        {
        case 2:
            return MID_DialogueDeclined;
        case 5:
            return answerOfButton(YES_BUTTON);
        default:
            // Types 0, 1, 3 and 4 close through their third button; a type without buttons closes as type 0.
            return MID_DialogueThirdChoice;
        }
    }

    Screen_Dialogue::Screen_Dialogue()
        : RWScreen(ST_DIALOGUE), mDialogueType(0), mPictureFrame(false), mDialogueId(-1), mTweetAllowed(true),
          mVexoLook(false), mChangeTexture(false), mLockedPicture(false), mAnswerId(-1), mSetUp(false),
          mLayoutFailed(false), mClosed(false), mHeaderColor(0, 0, 0, 255)
    {
    }

    Screen_Dialogue::~Screen_Dialogue() = default;

    void Screen_Dialogue::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (present(properties, "DialogueType"))
            mDialogueType = properties.getValueForKey("DialogueType")->asInt();
        if (present(properties, "Header"))
        {
            // The size only grows here, so a body loaded earlier is kept when a new header
            // arrives.
            mTexts.resize(std::max<size_t>(mTexts.size(), 1));
            mTexts[0] = properties.getValueForKey("Header")->asString();
        }
        if (present(properties, "Body"))
        {
            // The body always sits at index 1. If no header was given, resizing leaves an empty
            // string at index 0.
            mTexts.resize(2);
            mTexts[1] = properties.getValueForKey("Body")->asString();
        }
        if (present(properties, "Image"))
            mPicture = Kelvane::TextureManager::getManager()->getTexture(properties.getValueForKey("Image")->asString());
        if (present(properties, "ImageFrame"))
            mPictureFrame = properties.getValueForKey("ImageFrame")->asInt() != 0;
        if (present(properties, "ID"))
            mDialogueId = properties.getValueForKey("ID")->asInt();
        // The fields above keep their old value when their key is missing, while those from here
        // on are overwritten on each call. For NoTwitter, VexoUI, ChangeTexture and LockedImage
        // only the presence of the key counts, not its value.
        mTweetAllowed = !present(properties, "NoTwitter");
        mYesText = nonEmptyString(properties, "YesText");
        mNoText = nonEmptyString(properties, "NoText");
        mVexoLook = present(properties, "VexoUI");
        mChangeTexture = present(properties, "ChangeTexture");
        mLayoutPath = nonEmptyString(properties, "Layout");
        mLockedPicture = present(properties, "LockedImage");
        mHiddenLevel = nonEmptyString(properties, "HasHiddenLevel");
    }

    void Screen_Dialogue::enter()
    {
        // The layout is not loaded here: it waits until _curveLoadCallback has an accepted curve,
        // because the finished layout opens the fade at once.
        mFade.requestCurve(Kelvane::CreateMemberCallbackPtr(*this, &Screen_Dialogue::_curveLoadCallback));
        // The main menu is paused while the dialogue is up, if it is on hand; exit undoes this.
        if (Kelvane::GameScreen* hub = Kelvane::ScreenManager::getScreenWithName(ST_MAIN_MENU_V2))
            hub->pause(true);
    }

    void Screen_Dialogue::exit()
    {
        if (Kelvane::GameScreen* hub = Kelvane::ScreenManager::getScreenWithName(ST_MAIN_MENU_V2))
            hub->pause(false);
    }

    void Screen_Dialogue::_curveLoadCallback(void* parameters)
    {
        // If the curve is not accepted, no layout is requested.
        if (mFade.acceptCurve(parameters))
            _buildUI();
    }

    void Screen_Dialogue::_buildUI()
    {
        if (mLayoutPath.empty())
            mLayoutPath = DEFAULT_LAYOUT;
        // The Vexo look wins over a layout path from the properties. Its two layouts differ by
        // whether a picture was given.
        if (mVexoLook)
            mLayoutPath = mPicture ? VEXO_IMAGE_LAYOUT : VEXO_LAYOUT;
        Kelvane::WidgetHelper::loadWidgetsXML(
            mLayoutPath, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Dialogue::_finishedLoadingWidgets));
    }

    void Screen_Dialogue::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            // Nothing to press would be left: the dialogue closes at once with the answer of a dismissal.
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "dialogue %d: layout %s did not load; closing\n",
                                    mDialogueId, mLayoutPath.c_str());
            // Only the flag and the answer are set here. The next update as top screen sees the
            // flag and closes, without a fade.
            mLayoutFailed = true;
            mAnswerId = dismissAnswer(mDialogueType);
            return;
        }
        // Buttons are shown and moved before _storeRestPositions runs, because the slide on
        // opening and closing ends at the stored places. A later change of layout would be
        // overwritten by the next fade step.
        _showButtons();
        if (mDialogueType == 3)
            _layOutRateButtons();
        if (mDialogueType == 4)
            _layOutShareButtons();
        _showTexts();
        if (mPictureFrame)
            if (Kelvane::Widget* frame = _widget(PICTURE_FRAME))
                frame->setVisible(true);
        if (mLockedPicture)
            if (auto* picture = dynamic_cast<Kelvane::Widget_Label*>(_widget(PICTURE)))
                picture->mTextColor = kDarkPicture;
        _storeRestPositions();
        for (int id : {PANEL, BACKDROP, BACKDROP_2})
            if (Kelvane::Widget* widget = _widget(id))
                widget->setVisible(true);
        // The full size has to be kept before the first fade step, which sets the panel to a
        // fraction of it.
        if (Kelvane::Widget* panel = _widget(PANEL))
            mPanelSize = panel->getSize();
        mFade.open();
        // The original colour is taken before _fadeLabels starts to overwrite it; later tints are
        // worked out from this copy.
        if (auto* header = dynamic_cast<Kelvane::Widget_Label*>(_widget(HEADER)))
            mHeaderColor = header->mTextColor;
        _showHiddenLevelButton();
        mSetUp = true;
    }

    // ---- set-up steps ----

    void Screen_Dialogue::_showCaptioned(int buttonId, const std::string& caption)
    {
        // A button missing from the layout is passed over, so one set-up serves layouts with
        // different buttons.
        auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(buttonId));
        if (!button)
            return;
        button->setVisible(true);
        button->mText = caption;
        // The font is fitted after the caption is set, since it depends on the text.
        button->_resizeFont();
    }

    void Screen_Dialogue::_showButtons()
    {
        using Kelvane::TextManager;
        // The type decides which buttons appear, and so which answers can be given. A type outside
        // 0 to 5 shows none of them; the back key can still close it.
        switch (mDialogueType)
        {
        case 0:
            _showCaptioned(THIRD_BUTTON, TextManager::getString("OK"));
            _showPicture();
            break;
        case 1:
            // The button of type 1 has no caption, but it still answers as the third choice.
            _showCaptioned(THIRD_BUTTON, "");
            _showPicture();
            break;
        case 2:
            // Only type 2 uses the captions from the property list; an empty one falls back to the
            // localized word.
            _showCaptioned(YES_BUTTON, mYesText.empty() ? TextManager::getString("YES") : mYesText);
            _showCaptioned(NO_BUTTON, mNoText.empty() ? TextManager::getString("NO") : mNoText);
            break;
        case 3:
            _showCaptioned(YES_BUTTON, TextManager::getString("YES"));
            _showCaptioned(NO_BUTTON, TextManager::getString("NO"));
            _showCaptioned(THIRD_BUTTON, TextManager::getString("RATE_LATER"));
            break;
        case 4:
            _showCaptioned(THIRD_BUTTON, TextManager::getString("OK"));
            break;
        case 5:
            _showCaptioned(YES_BUTTON, TextManager::getString("OK"));
            // The settings button is the no button, so the receiver gets this choice as a declined
            // dialogue.
            _showCaptioned(NO_BUTTON, TextManager::getString("SETTINGS"));
            break;
        default:
            break;
        }
    }

    void Screen_Dialogue::_showPicture()
    {
        auto* picture = dynamic_cast<Kelvane::Widget_Label*>(_widget(PICTURE));
        // Without a picture or a label to hold it, nothing is changed.
        if (!mPicture || !picture)
            return;
        picture->setVisible(true);
        picture->setTexture(0, mPicture);
        picture->mBGColor = kDarkPicture;
    }

    // Makes room for the third button by moving the yes and no buttons and shortening the body
    // text. If either button is missing, the layout stays as it was.
    void Screen_Dialogue::_layOutRateButtons()
    {
        Kelvane::Widget* yes = _widget(YES_BUTTON);
        Kelvane::Widget* no = _widget(NO_BUTTON);
        if (!yes || !no)
            return;
        const float yesHeight = worldHeight(yes);
        // Both buttons get the same y, taken from the yes button: at y 500 with a height of 100,
        // that is 395.
        const float raisedY = yes->getLocalPosition2D().y - 1.05f * yesHeight;
        for (Kelvane::Widget* button : {yes, no})
            button->setLocalPosition2D(Vector2(button->getLocalPosition2D().x, raisedY));
        const float drop = 0.015f * Kelvane::ScreenCoord::sScreenSize.y;
        // The shift goes to every widget with an id in the range, the third button included. On a
        // screen 1000 high it is 15, so the yes button from the example ends at 410.
        for (int id = YES_BUTTON; id <= TWEET_BUTTON; ++id)
            if (Kelvane::Widget* widget = _widget(id))
                widget->applyPositionOffset2D(Vector2(0.0f, drop));
        if (Kelvane::Widget* body = _widget(BODY))
        {
            // The body is shifted by a quarter of the 1.05 button heights it loses: for a height
            // of 100, by -26.25 while its own height shrinks by 105.
            body->applyPositionOffset2D(Vector2(0.0f, -0.2625f * yesHeight));
            const Vector2 size = body->getSize();
            body->setBaseSize(Vector2(size.x, size.y - 1.05f * yesHeight));
        }
    }

    void Screen_Dialogue::_layOutShareButtons()
    {
        Kelvane::Widget* ok = _widget(THIRD_BUTTON);
        Kelvane::Widget* share = _widget(SHARE_BUTTON);
        Kelvane::Widget* tweet = _widget(TWEET_BUTTON);
        if (!ok || !share)
            return;
        share->setVisible(true);
        // The tweet button is shown only if the properties allow it. Otherwise it is left unshown
        // and the share button is moved to its place, so that the row has no gap.
        if (tweet && mTweetAllowed)
            tweet->setVisible(true);
        else if (tweet)
            share->setLocalPosition2D(tweet->getWorldPosition2D());
        // The row of buttons, from the left edge of OK to the right edge of the share button, is centred on
        // where OK stood.
        const float okX = ok->getWorldPosition2D().x;
        const float left = okX - 0.5f * ok->getSize().x;
        const float right = share->getWorldPosition2D().x + 0.5f * share->getSize().x;
        // With OK at x 300 and share at x 700, both 100 wide, the row runs from 250 to 750. Its
        // middle is 500, so each button moves by -200 and the row is centred on 300.
        const Vector2 offset(okX - 0.5f * (left + right), 0.0f);
        for (Kelvane::Widget* widget : {ok, tweet, share})
            if (widget)
                widget->applyPositionOffset2D(offset);
        if (!mPicture)
            return;
        if (auto* picture = dynamic_cast<Kelvane::Widget_Label*>(_widget(PICTURE)))
        {
            picture->setVisible(true);
            picture->setTexture(0, mPicture);
        }
        if (Kelvane::Widget* body = _widget(BODY))
        {
            // Beside a picture the text moves over by a tenth of the screen width and keeps 72.5
            // percent of its own: a width of 800 becomes 580.
            body->applyPositionOffset2D(Vector2(0.1f * Kelvane::ScreenCoord::sScreenSize.x, 0.0f));
            const Vector2 size = body->getSize();
            body->setBaseSize(Vector2(0.725f * size.x, size.y));
        }
    }

    void Screen_Dialogue::_showTexts()
    {
        // No texts leave both labels as the layout made them. A header alone fills only the first;
        // a body without a header shows the header label with an empty text.
        if (mTexts.empty())
            return;
        if (auto* header = dynamic_cast<Kelvane::Widget_Label*>(_widget(HEADER)))
        {
            header->setText(mTexts[0]);
            header->setVisible(true);
        }
        if (mTexts.size() < 2)
            return;
        if (auto* body = dynamic_cast<Kelvane::Widget_Label*>(_widget(BODY)))
        {
            body->setText(mTexts[1]);
            // Wrapping works on the label's text, so it has to follow setText.
            ScreenSettings::wrapTextInLabel(body, 1.0f);
            body->setVisible(true);
        }
    }

    // Keeps the places that _slideButtons moves the buttons to. Type 4 uses the second and third
    // slot for tweet and share, the other types for yes and no; the same choice is made in
    // _slideButtons, and the two must agree.
    void Screen_Dialogue::_storeRestPositions()
    {
        const bool share = mDialogueType == 4;
        const struct
        {
            int id;
            Vector2* rest;
        } buttons[] = {{THIRD_BUTTON, &mRestThird},
                       {share ? TWEET_BUTTON : YES_BUTTON, &mRestA},
                       {share ? SHARE_BUTTON : NO_BUTTON, &mRestB}};
        for (const auto& button : buttons)
            if (Kelvane::Widget* widget = _widget(button.id))
                *button.rest = widget->getLocalPosition2D();
    }

    void Screen_Dialogue::_showHiddenLevelButton()
    {
        int id = -1;
        // The match is on the whole path, and each of the two levels has its own button.
        if (mHiddenLevel == HIDDEN_LEVEL_BRELLIN)
            id = BRELLIN_BUTTON;
        else if (mHiddenLevel == HIDDEN_LEVEL_SHORTS)
            id = SHORTS_BUTTON;
        if (Kelvane::Widget* button = _widget(id))
            button->setVisible(true);
    }

    // ---- per frame ----

    void Screen_Dialogue::update(float dt, bool isTop)
    {
        // Under another screen the dialogue stands still: its widgets, its fade and its closing
        // all wait until it is on top again.
        if (!isTop)
            return;
        if (mLayoutFailed)
        {
            _close();
            return;
        }
        mWidgetManager->update(dt);
        // The dialogue closes only when the fade reports its end, so the answer goes out after the
        // fade and not at the press.
        const bool closed = mFade.advance(dt);
        if (closed)
            _close();
        if (mFade.stepped())
            _applyFade(mFade.eased());
    }

    void Screen_Dialogue::_applyFade(float e)
    {
        _fadeLabels(e);
        const Kelvane::Color grey = ModalFade::grey(e);
        for (int id : {BRELLIN_BUTTON, SHORTS_BUTTON})
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(id)))
                button->mNormalColor = grey;
        _slideButtons(e);
        if (Kelvane::Widget* panel = _widget(PANEL))
        {
            const Vector2 half = mPanelSize * 0.5f;
            // The panel grows from half to full size: with a full width of 600 and an eased value
            // of 0.5, it is 300 + 300 * 0.5 = 450.
            panel->setBaseSize(half + (mPanelSize - half) * mFade.ease(e));
        }
    }

    void Screen_Dialogue::_fadeLabels(float e)
    {
        const Kelvane::Color grey = ModalFade::grey(e);
        const Kelvane::Color headerTint = ModalFade::tint(mHeaderColor, e);
        for (int id = BACKDROP; id <= PICTURE_FRAME; ++id)
        {
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(_widget(id));
            // The type is tested as well as the cast, because a class derived from the label would
            // pass the cast alone.
            if (!label || label->mType != Kelvane::WT_LABEL)
                continue;
            Kelvane::Color colour = grey;
            if (id == PICTURE && mLockedPicture)
            {
                // A locked picture stays dark while the dialogue is open and fades out to black.
                if (!mFade.closing())
                    continue;
                colour = Kelvane::Color(0, 0, 0, ModalFade::alphaOf(e));
            }
            // The background is tinted only where there is a texture, so labels without one keep
            // the background colour they had.
            if (label->getTexture(0))
                label->mBGColor = colour;
            // Header and body share the tint made from the header's original colour; the other
            // labels take the grey.
            label->mTextColor = (id == HEADER || id == BODY) ? headerTint : colour;
        }
    }

    // Places each button on the line between an off-screen start and its rest position, with e as
    // the share of the way. The third button moves along y, the other two come in from opposite
    // sides along x. On a screen 1000 wide, a yes button resting at 300 starts at -500 and stands
    // at -100 for e = 0.5.
    void Screen_Dialogue::_slideButtons(float e)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const bool share = mDialogueType == 4;
        const struct
        {
            int id;
            Vector2 start;
            Vector2 rest;
        } slides[] = {{THIRD_BUTTON, Vector2(mRestThird.x, 1.5f * screen.y), mRestThird},
                      {share ? TWEET_BUTTON : YES_BUTTON, Vector2(-0.5f * screen.x, mRestA.y), mRestA},
                      {share ? SHARE_BUTTON : NO_BUTTON, Vector2(1.5f * screen.x, mRestB.y), mRestB}};
        for (const auto& slide : slides)
            if (Kelvane::Widget* button = _widget(slide.id))
                button->setLocalPosition2D(slide.start + (slide.rest - slide.start) * e);
    }

    // ---- answers ----

    void Screen_Dialogue::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        // Events whose valBool is false are ignored, whichever widget sent them.
        if (!ret.valBool)
            return;
        const int answer = answerOfButton(widgetId);
        if (answer >= 0)
        {
            _startClosing(answer);
            // This notice goes out at the press itself, ahead of the answer, which _close sends
            // after the fade.
            if (widgetId == THIRD_BUTTON && mChangeTexture)
                broadcastMessage(MID_NotifyDialogueThirdChoicePressed);
            return;
        }
        // These buttons start a level and store no answer, so they do not begin to close the
        // dialogue here.
        if ((widgetId == BRELLIN_BUTTON || widgetId == SHORTS_BUTTON) && !mHiddenLevel.empty())
            GameSettings::goPlayLevel(mHiddenLevel, false, -1, false, false);
    }

    void Screen_Dialogue::backKeyPressed()
    {
        if (mLeaving)
            return;
        const int answer = backAnswer(mDialogueType);
        // Where the back key has no answer it leaves the guard alone: it never becomes a dead key for good.
        if (answer < 0)
            return;
        mLeaving = true;
        _startClosing(answer);
    }

    // Stores the answer and starts the fade out; sending is left to _close. A further call before
    // then replaces the stored answer.
    void Screen_Dialogue::_startClosing(int answerId)
    {
        if (mClosed)
            return;
        mAnswerId = answerId;
        mFade.close();
    }

    void Screen_Dialogue::_close()
    {
        if (mClosed)
            return;
        // Set before anything else, so that a second call cannot pop another screen or send the
        // answer twice.
        mClosed = true;
        mLayoutFailed = false;
        // The pop is committed before the answer is sent, so a receiver that opens another screen
        // in reply does so after the dialogue has been taken off the stack.
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
        // The choice is the message id itself. The ID property names the dialogue, so a receiver
        // can tell whose answer it is; it is -1 if none was given.
        Kelvane::Message answer(Kelvane::MC_Game, mAnswerId);
        answer.setValueForKey("ID", Kelvane::Property(mDialogueId));
        if (mAnswerId == MID_RequestTweet)
        {
            const std::string header = mTexts.size() > 0 ? mTexts[0] : std::string();
            const std::string body = mTexts.size() > 1 ? mTexts[1] : std::string();
            // A header "Hi" and a body "There" give "Hi-There #TRV". Missing texts count as empty,
            // so the hyphen is there in any case.
            answer.setValueForKey("message", Kelvane::Property(header + "-" + body + " #TRV"));
        }
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
    }

    void Screen_Dialogue::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
    }

    Kelvane::Widget* Screen_Dialogue::_widget(int id) const
    {
        // The result can be null, as not every layout has every widget, so callers test it before
        // use.
        return mWidgetManager->getWidget(id);
    }
}
