#pragma once

namespace Kelvane
{
    class Animation;

    /// How an animation's clock continues at the end of a pass.
    enum AnimationPlaybackMode : int
    {
        APM_PlayOnce = 0, ///< stop at the end
        APM_Loop = 1,     ///< start again from 0
        APM_PingPong = 2  ///< run backward to 0, then forward again
    };

    /// How tracks write their targets.
    enum AnimationBlendMode : int
    {
        ABM_Set = 0, ///< replace the target's value
        ABM_Add = 1  ///< add to the target's value
    };

    /// Event bits of an animation; Animation::update returns the looped, finished and marker bits.
    enum AnimationEventType : int
    {
        AET_Began = 1,
        AET_Paused = 2,
        AET_Stopped = 4,
        AET_Looped = 8,
        AET_Finished = 16,
        AET_Marker = 32
    };

    /// Handed to an animation's callback and to an animation manager's listeners; lives for the call only.
    struct AnimationCallbackParameters
    {
        Animation* animation;
        int markerID; ///< the marker's id for a marker event, -1 for every other event
        AnimationEventType eventType;
    };
}
