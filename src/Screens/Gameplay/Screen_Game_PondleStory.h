#pragma once

#include <string>

#include <Pondle/Screens/Gameplay/Screen_Game.h>

namespace Pondle
{
    class InteractiveObject;

    /// The gameplay screen every storyline level is played on (id 518): the base screen, with the HUD's
    /// collectible slot prepared for the level's collectible, lost levels reported with their reason, and fingers
    /// dropped when the results or hint screen comes on top during a pause.
    class Screen_Game_PondleStory : public Screen_Game
    {
    public:
        using Screen_Game::Screen_Game;

        /// Drops the screen's fingers when the results portal or the hint overlay is the top screen, then pauses.
        void pause(bool paused) override;

        /// The analytics reason of a lost level: from the loss reason and the level's generator, when it has one.
        static std::string failureReason(int lossReason, const InteractiveObject* generator);

    protected:
        void _finalLoadStep() override;
        void _gameLost() override;

    private:
        /// The voice-line location types of a lost level and of a lost bonus level.
        static constexpr int LOSS_LINE_TYPE = 2;
        static constexpr int LOSS_LINE_TYPE_BONUS = 6;

        InteractiveObject* _firstObjectOfType(int type) const;
        /// Reports the loss to the voice lines with its reason.
        void _speakLossLine(const std::string& reason);
    };
}
