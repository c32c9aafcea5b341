#pragma once

#include <functional>
#include <map>
#include <string>

namespace Pondle
{
    /// What the game-centre manager needs of the platform's game service: the local player's sign-in and the
    /// achievements reported for them. Its answers come at once, on the calling (main) thread.
    class GameCentreService
    {
    public:
        virtual ~GameCentreService() = default;

        /// Whether the service exists on this device.
        virtual bool isAvailable() const = 0;
        /// Asks for the local player to be signed in; isPlayerAuthenticated tells the outcome.
        virtual void authenticateLocalPlayer() = 0;
        /// Whether the local player is signed in.
        virtual bool isPlayerAuthenticated() const = 0;
        /// The signed-in player's alias; empty before.
        virtual std::string playerAlias() const = 0;
        /// Stores `percent` (0 to 100) for `identifier`; false when it was not accepted.
        virtual bool reportAchievement(const std::string& identifier, float percent) = 0;
        /// Every achievement reported for the player and its percent.
        virtual const std::map<std::string, float>& getAchievements() const = 0;
        /// Puts every achievement of the player back to 0 %; false when that could not be kept.
        virtual bool resetAchievements() = 0;
        /// Called whenever the local player's sign-in state changes; empty for none.
        void setAuthenticationChangedHandler(std::function<void()> handler) { mAuthenticationChanged = std::move(handler); }

    protected:
        void _authenticationChanged() const
        {
            if (mAuthenticationChanged)
                mAuthenticationChanged();
        }

    private:
        std::function<void()> mAuthenticationChanged;
    };
}
