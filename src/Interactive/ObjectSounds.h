#pragma once

namespace Pondle
{
    /// One-shot sounds of the level objects.
    class ObjectSounds
    {
    public:
        /// Plays a random sound of `group` once at volume 1 and pitch 1.
        static void playOnce(int group);
    };
}
