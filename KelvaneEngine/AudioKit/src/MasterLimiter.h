#pragma once

#include <cstddef>

namespace AudioKit
{
    namespace detail
    {
        /// The last stage of the mix: keeps the summed channels below full scale without clipping them.
        /// A mix whose frames stay at or below THRESHOLD passes untouched. Above it, one gain for both sides
        /// bends the peaks through a soft knee that approaches CEILING but never reaches it; the gain drops
        /// on the frame that needs it (nothing gets through above the knee), holds a moment and then
        /// recovers smoothly. The state runs on from block to block, so the output does not depend on how
        /// the mix is cut into blocks.
        class MasterLimiter
        {
        public:
            /// Below this, frames pass unchanged: a single shipped sound at full volume stays below it.
            static constexpr float THRESHOLD = 0.85f;
            /// The limited mix stays under this, clear of 16-bit full scale.
            static constexpr float CEILING = 0.98f;
            /// How long the gain stays down after the last peak that lowered it.
            static constexpr float HOLD_SECONDS = 0.02f;
            /// The time constant of the gain's way back to 1.
            static constexpr float RELEASE_SECONDS = 0.15f;

            /// Starts over at unity gain, timed for `sampleRate` frames per second.
            void start(int sampleRate);
            /// Limits `frames` interleaved stereo frames in place.
            void process(float* interleaved, std::size_t frames);

        private:
            /// How far the gain is below 1. Kept as the distance rather than the gain, so that the last
            /// steps of a release are not lost to the rounding of floats just below 1.
            float mDip = 0.0f;
            float mRelease = 0.0f;   ///< what is left of the dip after one frame of release
            int mHoldFrames = 0;
            int mHoldLeft = 0;
        };
    }
}
