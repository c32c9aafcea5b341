#pragma once

#include <functional>
#include <string>

namespace Pondle
{
    /// The application's audio session: its category, whether it is active, the current output route and the
    /// listener told when the route changes. The desktop has no session service, so the shell keeps the
    /// session here and whoever knows of a route change (the window's audio device events, a test) reports it
    /// through setRoute. Main thread only.
    class AudioSession
    {
    public:
        enum Category
        {
            CATEGORY_NONE,
            CATEGORY_AMBIENT ///< the game's audio mixes with other applications' audio
        };

        void setCategory(Category category) { mCategory = category; }
        Category category() const { return mCategory; }
        void setActive(bool active) { mActive = active; }
        bool isActive() const { return mActive; }
        /// The listener of route changes (replaces the previous one; empty for none).
        void setRouteChangeListener(std::function<void()> listener) { mListener = std::move(listener); }
        /// The output route changed to `name` ("Speaker", "Headphone", "Headset"); the listener is told.
        void setRoute(const std::string& name)
        {
            mRoute = name;
            if (mListener)
                mListener();
        }
        /// The current route's name; empty when none can be read.
        const std::string& route() const { return mRoute; }
        /// Sends output to the speaker whatever the route; the number of times asked.
        void overrideRouteToSpeaker() { ++mSpeakerOverrides; }
        int speakerOverrides() const { return mSpeakerOverrides; }

    private:
        Category mCategory = CATEGORY_NONE;
        bool mActive = false;
        std::string mRoute = "Speaker";
        std::function<void()> mListener;
        int mSpeakerOverrides = 0;
    };

    /// Remote-notification registration with the platform. This platform has no push service: registering
    /// records the types asked for and no device token ever arrives, so the registration callbacks run only
    /// when a caller (a test, a future push client) makes them. Main thread only.
    class RemoteNotifications
    {
    public:
        enum Type
        {
            TYPE_NONE = 0,
            TYPE_BADGE = 1,
            TYPE_SOUND = 2,
            TYPE_ALERT = 4
        };

        /// Asks for notifications of the types in `mask`.
        void registerForRemoteNotificationTypes(int mask)
        {
            mEnabledTypes = mask;
            ++mRegistrations;
        }
        void unregisterForRemoteNotifications()
        {
            mEnabledTypes = TYPE_NONE;
            ++mUnregistrations;
        }
        /// The types the user allows; TYPE_NONE after unregistering.
        int enabledRemoteNotificationTypes() const { return mEnabledTypes; }
        int registrations() const { return mRegistrations; }
        int unregistrations() const { return mUnregistrations; }

    private:
        int mEnabledTypes = TYPE_NONE;
        int mRegistrations = 0;
        int mUnregistrations = 0;
    };
}
