#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Utilities/MessageReceiver.h>

namespace Pondle
{
    /// Holds its track until the movie that is playing reports its end (MID_NotifyMovieFinished). A report that
    /// arrives before the action has run once is left for other receivers; the first one after is consumed.
    class Action_WaitForMovieToComplete : public Kelvane::IAction, public Kelvane::MessageReceiver
    {
    public:
        /// Registers with the broadcaster (category MC_Game) until destroyed.
        Action_WaitForMovieToComplete();
        /// Arms the wait; true once the movie has ended.
        bool execute(float dt) override;
        /// Takes the movie's end once armed.
        bool messageRx(const Kelvane::Message& message) override;

        bool mArmed;
        bool mDone;
    };
}
