#pragma once

#include <string>

namespace Kelvane
{
    class Message;
}

namespace Pondle
{
    /// What the platform shell does for the game object: it answers the broadcasts the game object passes on and
    /// carries out the platform requests (pages, the referral store, advertising, cloud fetches, movies). The
    /// shell implements it; the game object holds it without owning it. Main thread only.
    class ShellBridge
    {
    public:
        virtual ~ShellBridge() = default;

        /// A broadcast the game object did not answer; true when the shell consumed it.
        virtual bool messageRx(const Kelvane::Message& message) = 0;
        /// Shows the referral store.
        virtual void goReferralStore() = 0;
        /// Shows `url` in a page inside the game.
        virtual void goInAppUrl(const std::string& url) = 0;
        /// Hands `url` to the system's own browser.
        virtual void openExternalUrl(const std::string& url) = 0;
        /// Shows the advertising of `screen`.
        virtual void showAds(int screen) = 0;
        /// Hides the advertising of `screen`.
        virtual void hideAdsForScreen(int screen) = 0;
        /// Hides every advertising.
        virtual void hideAds() = 0;
        /// Fetches the cloud copy of the player data and merges it.
        virtual void getRemotePlayerData() = 0;
        /// Whether a movie is showing.
        virtual bool isMoviePlaying() = 0;
        /// Resumes the movie view's player.
        virtual void resumeMovieImmediate() = 0;
    };
}
