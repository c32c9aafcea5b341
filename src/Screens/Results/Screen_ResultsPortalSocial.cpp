// The results screen's social posts: a queue of notable results (a first collectible, a first three stars, the
// achievements earned since the last publish), the connection test, the login, the player's consent, the
// publish permission, and the queue published one post at a time through the platform's answers. Nothing is
// queued or posted before the player has agreed to posting.

#include <Pondle/Screens/Results/Screen_ResultsPortal.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>

namespace Pondle
{
    using Kelvane::Property;

    namespace
    {
        const char* const LOG_CHANNEL = "Screen_ResultsPortal";
        // The keys that decide whether two posts are the same. They match those set in post(); a
        // key added there but not here would be ignored by the duplicate test.
        const char* const POST_KEYS[] = {"ActionType", "ObjectType", "ObjectId", "Locale"};
        const int NETWORK_ERROR_SOUND_GROUP = 11;
        const int PROMPT_DIALOGUE_TYPE = 5;
        const int ERROR_DIALOGUE_TYPE = 0;

        // The locale is fixed when the post is built, so the same result built under another
        // language counts as a different post.
        Kelvane::PropertyList post(const std::string& action, const std::string& object, const std::string& id)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("ActionType", Property(action));
            properties.setValueForKey("ObjectType", Property(object));
            properties.setValueForKey("ObjectId", Property(id));
            properties.setValueForKey("Locale", Property(Kelvane::TextManager::getISOLanguageCountryCodeForCurrentLanguage()));
            return properties;
        }

        // A missing key reads as 0, so an answer without its flag is taken as not connected, not
        // logged in or not permitted.
        int intOf(const Kelvane::Message& message, const char* key)
        {
            return message.mProperties.keyExists(key) ? message.mProperties[key].asInt() : 0;
        }

        // `header` and `body` are text keys and are translated here. messageRx compares "ID" in
        // the dialogue's answer to tell the posting prompt from other dialogues.
        void dialogue(int id, int type, const std::string& header, const std::string& body)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("ID", Property(id));
            properties.setValueForKey("DialogueType", Property(type));
            properties.setValueForKey("Header", Property(Kelvane::TextManager::getString(header)));
            properties.setValueForKey("Body", Property(Kelvane::TextManager::getString(body)));
            ScreenSettings::goDialogue(properties);
        }
    }

    // Queues this level's posts and asks for a connection test; nothing is sent from here.
    // messageRx carries on with the login and the permission answer, and the first post leaves
    // only after that.
    void Screen_ResultsPortal::_publishLevelResultsToFacebook()
    {
        if (GameSettings::getAllowFacebookPublishing() != 1)
            return;
        std::vector<Kelvane::PropertyList> posts;
        // The id becomes part of the object id, for example "HEADER_x" for x, so an empty one is
        // skipped.
        if (mIsFirstCollectible && !mPendingCollectibleID.empty())
            posts.push_back(post("find", "collectible", "HEADER_" + mPendingCollectibleID));
        if (mIsFirstTristar && mStars == 3.0f)
            posts.push_back(post("tri_star", "level", GameSettings::currentLevelName));
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        for (const Kelvane::Achievement* achievement : achievements->getAchievementsToPublish())
            posts.push_back(post("earn", "achievement", achievement->id));
        // This method can run twice for the same results, once after the prompt is accepted and
        // again when the publish permission is granted. Testing each candidate against the queue,
        // which already holds the ones just added, keeps every post in it once.
        for (const Kelvane::PropertyList& candidate : posts)
            if (!_findPendingFacebookPost(candidate))
                mPendingPosts.push_back(candidate);
        // Comes after the loop that reads the achievements, whose ids are in the queue by now. A
        // second run won't collect them again.
        achievements->clearCompletedAchievementsToPublishToFacebook();
        // The flags are set before the request so that they are in place whenever the answer
        // arrives. They ask for a login without "ForceLogin" and for publishing once permission is
        // confirmed.
        mForceLogin = false;
        mPublishAfterPermission = true;
        mAwaitingConnection = true;
        broadcastMessage(MID_RequestConnectionTest);
    }

    bool Screen_ResultsPortal::_findPendingFacebookPost(Kelvane::PropertyList candidate)
    {
        for (const Kelvane::PropertyList& pending : mPendingPosts)
        {
            bool same = true;
            for (const char* key : POST_KEYS)
                same = same && pending[key].asString() == candidate[key].asString();
            if (same)
                return true;
        }
        return false;
    }

    // Takes from the back: with a collectible, a three-star and an achievement post queued in that
    // order, the achievement goes first. The post is removed before it is broadcast, so the next
    // call can't send it again. An empty queue ends the chain.
    void Screen_ResultsPortal::_publishNextFacebookAction()
    {
        if (mPendingPosts.empty())
            return;
        const Kelvane::PropertyList newest = mPendingPosts.back();
        mPendingPosts.pop_back();
        _broadcast(MID_RequestFacebookPublishAction, newest);
    }

    // Login on its own: it takes the same connection test as publishing, but demands a forced
    // login and leaves the queue alone when permission is confirmed.
    void Screen_ResultsPortal::_doFacebookLogin()
    {
        mForceLogin = true;
        mPublishAfterPermission = false;
        mAwaitingConnection = true;
        broadcastMessage(MID_RequestConnectionTest);
    }

    bool Screen_ResultsPortal::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_DialogueAccepted:
            if (intOf(message, "ID") != DIALOGUE_POST_PROMPT)
                return false;
            // The player agreed: posting is on from now, and this level's results go out.
            GameSettings::setAllowFacebookPublishing(1);
            _show(W_SHARE, false);
            // Must follow the setter, since the method returns at once unless the setting is 1.
            _publishLevelResultsToFacebook();
            return true;
        case MID_DialogueDeclined:
            if (intOf(message, "ID") != DIALOGUE_POST_PROMPT)
                return false;
            GameSettings::setAllowFacebookPublishing(0);
            // Posts still waiting must not go out after a refusal.
            mPendingPosts.clear();
            if (!GameSettings::musicOn)
            {
                Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
                sound->setMusicVolume(0.0f);
                if (sound->isMusicPlaying())
                    sound->stopMusic();
            }
            ScreenSettings::goSettings(true, Kelvane::PropertyList());
            return true;
        case MID_NotifyConnectionTest:
        {
            const bool connected = intOf(message, "IsConnected") != 0;
            // One connection answer can serve two requests, a link to open and a Facebook login.
            // The link is dealt with first, then the code goes on to the login check. Each flag is
            // cleared when used, so a later answer doesn't repeat the action.
            if (mLinkPending)
            {
                mLinkPending = false;
                if (!connected)
                    ScreenSettings::goNoInternetDialogue();
                else if (!mLinkURL.empty())
                    if (PondleGame* game = PondleGame::getInstance())
                        game->openURL(mLinkURL, false);
            }
            if (!mAwaitingConnection)
                return false;
            mAwaitingConnection = false;
            if (connected)
            {
                Kelvane::PropertyList login;
                if (mForceLogin)
                    login.setValueForKey("ForceLogin", Property(1));
                _broadcast(MID_RequestFacebookLogin, login);
            }
            else if (mPendingPosts.empty())
            {
                Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(NETWORK_ERROR_SOUND_GROUP, 1.0f, 1.0f);
                dialogue(DIALOGUE_NETWORK_ERROR, ERROR_DIALOGUE_TYPE, "WHOOPS", "ERROR_NETWORK");
            }
            else
                mPendingPosts.clear();
            return true;
        }
        case MID_NotifyFacebookLoggedIn:
            if (intOf(message, "isLoggedIn") < 1)
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG,
                                        "MID_NotifyFacebookLoggedIn: Not logged in\n");
            else if (GameSettings::getAllowFacebookPublishing() == 1)
                mAskPermissionsNextUpdate = true;
            else
                // Logged in but not yet agreed: ask first; the answer switches posting on or off.
                dialogue(DIALOGUE_POST_PROMPT, PROMPT_DIALOGUE_TYPE, "FB_POST_PROMPT_TITLE", "FB_POST_PROMPT_BODY");
            return false;
        case MID_NotifyFacebookPublishPermissions:
            if (intOf(message, "hasPublishPermissions") < 1)
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG,
                                        "MID_NotifyFacebookPublishPermissions: Did not get publish permissions from the "
                                        "user\n");
            else
            {
                _show(W_SHARE, false);
                // Goes through the whole sequence again, starting with the connection test; posts
                // still queued are not doubled.
                _publishLevelResultsToFacebook();
            }
            return false;
        case MID_NotifyHasFacebookPublishPermissions:
        {
            if (mIsLOTWResults || !GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork])
                return true;
            const bool permitted = intOf(message, "hasPublishPermissions") >= 1;
            // The share widget is hidden only when both conditions hold. With the setting at 1 and
            // permission given, both tests are false; with the setting at 0 or permission missing,
            // it shows.
            _show(W_SHARE, GameSettings::getAllowFacebookPublishing() == 0 || !permitted);
            // Without permission mPublishAfterPermission is left as it is, so a later positive
            // answer can still start the queue.
            if (!permitted)
            {
                if (mMayRequestPermissions)
                    broadcastMessage(MID_RequestFacebookPublishPermissions);
            }
            else if (mPublishAfterPermission)
            {
                // Cleared before the first post, so a repeated permission answer doesn't start a
                // second run through the queue. The remaining posts follow from
                // MID_NotifyFacebookActionPublished, one per answer.
                mPublishAfterPermission = false;
                _publishNextFacebookAction();
            }
            return true;
        }
        case MID_NotifyFacebookActionPublished:
            _publishNextFacebookAction();
            return false;
        default:
            return false;
        }
    }
}
