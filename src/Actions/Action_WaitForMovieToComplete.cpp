/*
 * Joins the timeline's polling to the message broadcaster: execute arms the receiver, messageRx
 * records the movie's end, and a later execute reports it.
 */
#include <Pondle/Actions/Action_WaitForMovieToComplete.h>

#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>

namespace Pondle
{
    Action_WaitForMovieToComplete::Action_WaitForMovieToComplete()
        : Kelvane::MessageReceiver(Kelvane::MC_Game), mArmed(false), mDone(false)
    {
    }

    bool Action_WaitForMovieToComplete::execute(float)
    {
        // The first call can't finish the wait, since mDone changes only after arming.
        mArmed = true;
        return mDone;
    }

    bool Action_WaitForMovieToComplete::messageRx(const Kelvane::Message& message)
    {
        if (!mArmed || message.mID != MID_NotifyMovieFinished)
            return false;
        mDone = true;
        return true;
    }
}
