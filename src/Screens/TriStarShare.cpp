/*
 * Runs the Twitter and Facebook buttons of a share screen by passing messages to and from the
 * platform code. A press marks its button pending and asks for a connection test, and the answer
 * picks the path: Facebook goes on to a login and then a feed dialogue, Twitter starts a timed
 * sequence in update(). That sequence fades the buttons out, posts one tweet with a screen
 * capture, then fades them back in and enables the back button again. mTime is the fade clock
 * shared by both directions, and mState says which way it runs, so update() must be called each
 * frame while a share is active.
 */
#include <Pondle/Screens/TriStarShare.h>

#include <algorithm>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>

using Kelvane::Property;

namespace Pondle
{
    std::string TriStarShare::makerHandle = "@pondlegame";

    namespace
    {
        const float kFadeRate = 1.6666666f; // the buttons fade over the first 0.6 s of the clock
        const int kErrorSound = 11;

        void broadcast(Kelvane::Message message) { Kelvane::BroadcastManager::getInstancePtr()->messageTx(message); }

        // A missing key reads as false, so a connection answer without "IsConnected" is handled as
        // no connection.
        bool flagOf(const Kelvane::Message& message, const char* key)
        {
            return message.mProperties.keyExists(key) && message.mProperties[key].asInt() != 0;
        }

        void showNetworkError()
        {
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(kErrorSound, 1.0f, 1.0f);
            Kelvane::PropertyList dialogue;
            dialogue.setValueForKey("DialogueType", Property(0));
            dialogue.setValueForKey("Header", Property(Kelvane::TextManager::getString("WHOOPS")));
            dialogue.setValueForKey("Body", Property(Kelvane::TextManager::getString("ERROR_NETWORK")));
            dialogue.setValueForKey("ID", Property(TriStarShare::NETWORK_DIALOGUE_ID));
            ScreenSettings::goDialogue(dialogue);
        }
    }

    TriStarShare::TriStarShare(Kelvane::WidgetManager& manager, bool waitForPlatform)
        : mManager(manager), mWaitForPlatform(waitForPlatform), mFacebookPending(false), mTweetPending(false),
          mActive(false), mPostRequested(false), mState(0), mTime(0.0f), mTextColor(0, 0, 0, 255)
    {
    }

    // The answers come back through messageRx(), which shows or hides each button by its flag.
    void TriStarShare::requestAvailability()
    {
        broadcast(Kelvane::Message(16, MID_RequestTwitterAvailable));
        broadcast(Kelvane::Message(16, MID_RequestFacebookAvailable));
    }

    // Returns false for other widgets, so the caller can go on handling them. The share itself
    // waits for the connection answer.
    bool TriStarShare::onButton(int widgetId, const std::string& from, bool namedDestination, const std::string& context)
    {
        const bool facebook = widgetId == FACEBOOK_BUTTON;
        if (!facebook && widgetId != TWEET_BUTTON)
            return false;
        // The destination is left empty unless the caller asked for it to be named in the
        // analytics event.
        const std::string destination = namedDestination ? (facebook ? "Facebook" : "Twitter") : "";
        AnalyticsEvents::send(AnalyticsEvents::navigationAction(facebook ? "tristar_facebook" : "tristar_tweet", from,
                                                                destination, context));
        (facebook ? mFacebookPending : mTweetPending) = true;
        // Sent after the pending flag is set, because messageRx() ignores a connection answer
        // while neither button is pending.
        broadcast(Kelvane::Message(16, MID_RequestConnectionTest));
        return true;
    }

    // The handle and the tag are joined on before formatting, so the whole line is the format
    // string and the pack title is its value "s".
    std::string TriStarShare::tweetText() const
    {
        Kelvane::PropertyList values;
        values.setValueForKey("s", Property(mPackTitle));
        return Kelvane::StringHelper::formatString(
            makerHandle + " " + Kelvane::TextManager::getString("TRI_STAR_PACK_SHARE") + " #pondleway", values);
    }

    void TriStarShare::_connectionTested(bool connected)
    {
        // One answer settles one request. If both buttons are pending, Facebook takes this answer
        // and the tweet stays pending for the next one.
        if (mFacebookPending)
        {
            mFacebookPending = false;
            if (connected)
                broadcast(Kelvane::Message(16, MID_RequestFacebookLogin));
            else
                showNetworkError();
            return;
        }
        mTweetPending = false;
        if (!connected)
        {
            showNetworkError();
            return;
        }
        // The back button stays disabled until state 2 has run the clock down to 0.
        if (Kelvane::Widget* back = mManager.getWidget(BACK_BUTTON))
            back->setEnabled(false);
        mActive = true;
        // State 1 fades out, 3 posts, 2 fades back in and 0 is idle. The clock is not reset here,
        // so a share started during a fade-in climbs from the current value.
        mState = 1;
        mPostRequested = false;
        GameSettings::isTakingScreenShot = true;
    }

    bool TriStarShare::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_NotifyConnectionTest:
            // With nothing pending, the test was not asked for by these buttons and is left
            // unhandled.
            if (!mFacebookPending && !mTweetPending)
                return false;
            _connectionTested(flagOf(message, "IsConnected"));
            return true;
        case MID_NotifyTwitterAvailable:
        case MID_NotifyFacebookAvailable:
            if (Kelvane::Widget* button =
                    mManager.getWidget(message.mID == MID_NotifyTwitterAvailable ? TWEET_BUTTON : FACEBOOK_BUTTON))
                button->setVisible(flagOf(message, "isAvailable"));
            // Both answers update their button, but just the Facebook one is reported as handled.
            return message.mID == MID_NotifyFacebookAvailable;
        case MID_NotifyTweetNotSent:
            // Without waiting, update() has already moved on to state 2 by itself, so this answer
            // has nothing to release.
            if (!mWaitForPlatform)
                return false;
            mState = 2;
            return true;
        case MID_NotifyFacebookLoggedIn:
            if (flagOf(message, "isLoggedIn"))
            {
                Kelvane::PropertyList values;
                values.setValueForKey("s", Property(mPackTitle));
                Kelvane::Message feed(16, MID_RequestFacebookFeedDialog);
                feed.setValueForKey("message", Property(Kelvane::StringHelper::formatString(
                                                   Kelvane::TextManager::getString("TRI_STAR_PACK_SHARE"), values)));
                feed.setValueForKey("capture_screen", Property(1));
                broadcast(feed);
            }
            return true;
        default:
            return false;
        }
    }

    void TriStarShare::update(float dt)
    {
        if (!mActive)
            return;
        switch (mState)
        {
        case 1:
            mTime += dt;
            // The clock runs to 1.0 although the buttons are gone after about 0.6, which leaves a
            // margin before the capture is requested.
            if (mTime > 1.0f)
            {
                mState = 3;
                mTime = 1.0f;
            }
            break;
        case 3:
        {
            // One request per share: the buttons stay faded until the platform answers.
            if (mPostRequested)
                break;
            mPostRequested = true;
            Kelvane::Message tweet(16, MID_RequestTweet);
            tweet.setValueForKey("message", Property(tweetText()));
            tweet.setValueForKey("capture_screen", Property(1));
            // Without a platform answer to wait for, the buttons come back at once.
            if (!mWaitForPlatform)
                mState = 2;
            // Sent last, so an answer that arrives during the call finds mPostRequested and mState
            // already set.
            broadcast(tweet);
            break;
        }
        case 2:
            mTime -= dt;
            if (mTime <= 0.0f)
            {
                mTime = 0.0f;
                mState = 0;
                mActive = false;
                if (Kelvane::Widget* back = mManager.getWidget(BACK_BUTTON))
                    back->setEnabled(true);
            }
            break;
        default:
            break;
        }
        // Runs even in the frame that clears mActive, so the buttons are drawn once with the clock
        // at 0 and end at full colour.
        _applyColours();
    }

    // At 0.3 s g is about 0.5, giving 255 - 127 = 128. Times outside the fade clamp to 255 or 0.
    int TriStarShare::buttonAlpha(float fadeTime)
    {
        const float g = fadeTime * kFadeRate;
        return g <= 0.0f ? 255 : g >= 1.0f ? 0 : 255 + int(g * -255.0f);
    }

    float TriStarShare::textFade(float fadeTime)
    {
        const float g = fadeTime * kFadeRate;
        return g <= 0.0f ? 0.0f : std::min(g, 1.0f);
    }

    void TriStarShare::_applyColours()
    {
        const int a = buttonAlpha(mTime);
        const float d = textFade(mTime);
        // Moves each channel towards 0 by the fraction d: 255 at d = 0.5 becomes 128, in step with
        // buttonAlpha().
        const auto faded = [d](int c) { return c + int(d * float(-c)); };
        const Kelvane::Color text(faded(mTextColor.r), faded(mTextColor.g), faded(mTextColor.b), faded(mTextColor.a));
        for (int id : {TWEET_BUTTON, FACEBOOK_BUTTON})
        {
            Kelvane::Widget* widget = mManager.getWidget(id);
            // The type check is what makes the static_cast below valid. A missing button is
            // skipped.
            if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON)
                continue;
            auto* button = static_cast<Kelvane::Widget_PushButton*>(widget);
            button->mNormalColor = Kelvane::Color(a, a, a, a);
            button->mTextColor = text;
        }
    }
}
