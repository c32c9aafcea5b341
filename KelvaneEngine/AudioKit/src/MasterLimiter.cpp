#include "MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            constexpr float KNEE = MasterLimiter::CEILING - MasterLimiter::THRESHOLD;
            /// A gain this close to 1 is 1: the last step back is below anything 16 bits can hold, and the
            /// mix returns to the pass-through path instead of creeping up forever.
            constexpr float SETTLED = 1e-5f;
            /// Frames that would want up to this much more gain than the current one still count as the
            /// loud passage that set it (about 0.1 dB).
            constexpr float HOLD_BAND = 1.01f;

            /// The gain that brings a frame of peak `peak` (above the threshold) onto the knee: the knee
            /// leaves the threshold at slope 1 and approaches the ceiling, so the output stays below it.
            float kneeGain(float peak)
            {
                const float over = peak - MasterLimiter::THRESHOLD;
                return (MasterLimiter::THRESHOLD + over * KNEE / (KNEE + over)) / peak;
            }
        }

        void MasterLimiter::start(int sampleRate)
        {
            mDip = 0.0f;
            mHoldLeft = 0;
            mHoldFrames = int(std::lround(HOLD_SECONDS * float(sampleRate)));
            mRelease = std::exp(-1.0f / (RELEASE_SECONDS * float(sampleRate)));
        }

        void MasterLimiter::process(float* interleaved, std::size_t frames)
        {
            for (float* frame = interleaved; frame != interleaved + 2 * frames; frame += 2)
            {
                const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
                if (mDip == 0.0f && peak <= THRESHOLD)
                    continue;
                const float wanted = peak > THRESHOLD ? kneeGain(peak) : 1.0f;
                if (peak > THRESHOLD && wanted <= (1.0f - mDip) * HOLD_BAND)
                {
                    // Every crest of a loud passage comes back to about the level that set the gain; holding
                    // the gain from crest to crest keeps it still instead of letting it ripple with the wave.
                    mDip = std::max(mDip, 1.0f - wanted);
                    mHoldLeft = mHoldFrames;
                }
                else if (mHoldLeft > 0)
                {
                    --mHoldLeft;
                }
                else
                {
                    mDip *= mRelease;
                    mDip = std::max(mDip < SETTLED ? 0.0f : mDip, 1.0f - wanted);
                }
                const float gain = 1.0f - mDip;
                frame[0] *= gain;
                frame[1] *= gain;
            }
        }
    }
}
