#pragma once

#include <cstddef>
#include <vector>

#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    /// The frames of one sprite sequence, shared through a SharedPtr by the sequence and every copy of it
    /// (every sprite instance of the same sprite).
    class SpriteFrames
    {
    public:
        /// The fields of a sprite animation's frame: offset, size, angle, colour, texture.
        typedef SpriteAnimation::AnimationFrame AnimationFrame;

        /// Frame `index`; index must be below the number of frames.
        const AnimationFrame& getFrame(size_t index) const
        {
            KELVANE_ASSERT_MSG(index < mFrames.size(), "index < mFrames.size()");
            return mFrames[index];
        }

        std::vector<AnimationFrame> mFrames;
    };
}
