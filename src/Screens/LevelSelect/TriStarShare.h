#pragma once

#include <string>

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    class Message;
    class WidgetManager;
}

namespace Pondle
{
    /// Sharing a pack whose every star is collected, from a level select, through the platform shell: the
    /// social-network button (210) tests the connection, logs in and asks for the feed dialog; the micro-blog
    /// button (211) tests the connection, fades both share buttons out, asks for the post with a capture of the
    /// screen (so the buttons are not in the picture) and fades them back in. The capture and the post are the
    /// platform's. While the fade runs the back button (200) is disabled. Main thread only.
    class TriStarShare
    {
    public:
        /// Widget ids of the layouts that share.
        static constexpr int BACK_BUTTON = 200;
        static constexpr int FACEBOOK_BUTTON = 210;
        static constexpr int TWEET_BUTTON = 211;
        /// The dialogue ID of the network error.
        static constexpr int NETWORK_DIALOGUE_ID = 6;

        /// The maker's micro-blog handle that begins a post; a setting of the shell.
        static std::string makerHandle;

        /// Works on `manager`'s share and back buttons (not owned). With `waitForPlatform` the fade stays
        /// faded out after the post request until the platform reports the sheet closed (1067).
        TriStarShare(Kelvane::WidgetManager& manager, bool waitForPlatform);

        /// A press of `widgetId`: a share button reports itself ("navigation_action" from `from`, naming the
        /// service as its destination when `namedDestination`, with `context` when not empty) and waits for the
        /// connection test. False for any other widget.
        bool onButton(int widgetId, const std::string& from, bool namedDestination, const std::string& context);
        /// The pack title the share texts name ("s" of "TRI_STAR_PACK_SHARE").
        void setPackTitle(const std::string& title) { mPackTitle = title; }
        /// Asks the platform whether each share service is available.
        static void requestAvailability();

        /// The connection test, availability, post and login answers; true consumes the message.
        bool messageRx(const Kelvane::Message& message);
        /// One step of the fade while it runs; dt in seconds.
        void update(float dt);

        /// Whether the fade runs (every widget event is ignored meanwhile).
        bool active() const { return mActive; }
        int state() const { return mState; }
        float fadeTime() const { return mTime; }
        /// The post's text: handle, the localised share text and the tag, with the pack title filled in.
        std::string tweetText() const;

        /// The share buttons' opacity (0 to 255) and the fraction their text has faded (0 to 1) at `fadeTime`.
        static int buttonAlpha(float fadeTime);
        static float textFade(float fadeTime);

    private:
        void _applyColours();
        void _connectionTested(bool connected);

        Kelvane::WidgetManager& mManager;
        bool mWaitForPlatform;
        bool mFacebookPending;
        bool mTweetPending;
        bool mActive;
        bool mPostRequested;
        int mState; ///< 0 idle, 1 fading out, 3 post request, 2 fading back in
        float mTime;
        Kelvane::Color mTextColor;
        std::string mPackTitle;
    };
}
