#pragma once

#include <vector>

namespace PondleTest
{
    /// Runs the sound manager's audio system `seconds` on its test clock and returns the left channel of
    /// what it mixed (the system mixes interleaved stereo).
    std::vector<float> mixLeftChannel(double seconds);
}
