#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PondleTest
{
    /// Runs the sound manager's audio system `seconds` on its test clock and returns the left channel of
    /// what it mixed (the system mixes interleaved stereo).
    std::vector<float> mixLeftChannel(double seconds);

    /// The interleaved 16-bit stereo samples of a mix the kit's wav output wrote; empty when the file is
    /// missing or shorter than its header.
    std::vector<int16_t> readMixFile(const std::string& path);

    /// What a mix shows of clipping.
    struct Clipping
    {
        std::size_t fullScale = 0;  ///< samples at 16-bit full scale, either sign
        std::size_t longestRun = 0; ///< the longest run of one side's consecutive samples within 1 % of full scale
        float peak = 0.0f;          ///< the largest sample, as a fraction of full scale
    };
    /// Measures interleaved stereo 16-bit samples.
    Clipping measureClipping(const std::vector<int16_t>& interleaved);
}
