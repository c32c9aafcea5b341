#pragma once

// The game's navigation and screen flags and its storyline put back as the program starts them, for fixtures
// whose screens set them (the hub's storyline change, the challenge list's way into a level, the pause overlay's
// hint offer): what one test leaves set changes where the next test's screens go and which layouts they read.

#include <Pondle/Core/GameSettings.h>

namespace PondleTest
{
    /// Clears GameSettings' navigation and screen flags, forgets the challenge last attempted and goes back to
    /// the main storyline.
    inline void resetNavigationState()
    {
        using Pondle::GameSettings;
        GameSettings::game2collectible = false;
        GameSettings::challenge2game = false;
        GameSettings::game2challenge = false;
        GameSettings::changeStoryline = false;
        GameSettings::briskoLevel2Challenge = false;
        GameSettings::shouldShowTarboHint = false;
        GameSettings::stopVO = false;
        GameSettings::suppressHintUpsell = false;
        GameSettings::checkForVANTVO = false;
        GameSettings::isFennick = false;
        GameSettings::mChristmasTheme = false;
        GameSettings::showFingerTexture = false;
        GameSettings::showDebugInfoOverlay = false;
        GameSettings::currentLevelIsChallenge = false;
        GameSettings::lastChallengeAttempt = -1;
        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
    }
}
