#pragma once

// The game's navigation and screen flags and its storyline put back as the program starts them, for fixtures
// whose screens set them (the hub's storyline change, the challenge list's way into a level, the pause overlay's
// hint offer, the album's bonus band): what one test leaves set changes where the next test's screens go, which
// layouts they read and which kind of level they play next.

#include <Pondle/Core/GameSettings.h>

namespace PondleTest
{
    /// Clears GameSettings' navigation and screen flags and the current level's kind (bonus, secret, level of the
    /// week, sandbox), forgets the challenge last attempted and the short film of the level played and goes back
    /// to the main storyline.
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
        GameSettings::currentLevelIsBonus = false;
        GameSettings::currentLevelIsSecret = false;
        GameSettings::currentLevelIsLOTW = false;
        GameSettings::currentLevelIsSandbox = false;
        GameSettings::lastChallengeAttempt = -1;
        GameSettings::currentInspiredByShortName.clear();
        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
    }
}
