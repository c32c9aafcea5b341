#pragma once

namespace Kelvane
{
    /// The logger category of every sound line.
    constexpr const char* SOUND_LOG = "Kelvane-Sound";
}
