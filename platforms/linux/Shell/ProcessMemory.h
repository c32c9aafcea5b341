#pragma once

#include <cstdint>
#include <string>

namespace Pondle
{
    /// The memory figures of this platform, read from the kernel's /proc texts. The parsers take the texts, so
    /// they can be checked on any input; a text that does not hold the figure gives false.
    class ProcessMemory
    {
    public:
        /// Free memory of the machine in bytes, from the "MemFree:" line of /proc/meminfo (in kB).
        static bool parseFreeBytes(const std::string& meminfo, std::uint64_t& bytes);
        /// Resident memory of a process in bytes: the second figure of /proc/<pid>/statm, in pages of `pageSize`.
        static bool parseResidentBytes(const std::string& statm, long pageSize, std::uint64_t& bytes);
        /// The whole text of a /proc file (at most 64 KiB); false when it cannot be read.
        static bool readProcText(const std::string& path, std::string& text);
        /// `bytes` as an unsigned 32-bit figure, the largest one for anything larger.
        static unsigned int clampToUnsigned(std::uint64_t bytes);
    };
}
