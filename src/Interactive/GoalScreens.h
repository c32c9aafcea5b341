#pragma once

namespace Pondle
{
    /// The results portal's water meter as the goal doors feed it; the results screen implements it.
    class ResultsMeter
    {
    public:
        virtual ~ResultsMeter();
        /// One drop into the meter (`drop` true).
        virtual void addFluidToMeter(bool drop) = 0;
        /// Starts the end-of-level sequence; 0 is success.
        virtual void gameEnded(int endState) = 0;
    };

    /// The gameplay screen's pause, retry and hint buttons as a broken generator reaches them; the gameplay
    /// screen implements it.
    class PauseAndResetControl
    {
    public:
        virtual ~PauseAndResetControl();
        /// Enables or disables the buttons.
        virtual void setEnabledPauseAndReset(bool enabled) = 0;
    };

    /// The screens on the stack that level objects report to; each null when that screen is not stacked.
    class GoalScreens
    {
    public:
        /// The results portal screen's meter (screen id 531).
        static ResultsMeter* resultsMeter();
        /// The gameplay screen's buttons (screen id 518).
        static PauseAndResetControl* pauseAndReset();
    };
}
