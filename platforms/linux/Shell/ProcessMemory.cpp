/*
 * Splits reading a /proc text from parsing it, and narrows the resulting 64-bit byte count by
 * saturation. The parsers write their output only on success, so on false the caller's value is
 * unchanged.
 */
#include <Pondle/Platform/Shell/ProcessMemory.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace Pondle
{
    namespace
    {
        const std::size_t kMaximumProcTextBytes = 64 * 1024;
        const std::uint64_t kBytesPerKilobyte = 1024;
    }

    bool ProcessMemory::parseFreeBytes(const std::string& meminfo, std::uint64_t& bytes)
    {
        std::istringstream lines(meminfo);
        std::string line;
        while (std::getline(lines, line))
        {
            unsigned long long kilobytes = 0;
            char unit[4] = {0};
            // Both the number and the unit must match, so other lines fall through to the next
            // one. "MemFree: 2048 kB" gives 2097152 bytes. The width of 3 leaves room in the
            // buffer for the terminator.
            if (std::sscanf(line.c_str(), "MemFree: %llu %3s", &kilobytes, unit) == 2 && std::string(unit) == "kB")
            {
                // Checked by division beforehand, as the product itself would wrap unnoticed.
                if (kilobytes > std::numeric_limits<std::uint64_t>::max() / kBytesPerKilobyte)
                    return false;
                bytes = kilobytes * kBytesPerKilobyte;
                return true;
            }
        }
        return false;
    }

    bool ProcessMemory::parseResidentBytes(const std::string& statm, long pageSize, std::uint64_t& bytes)
    {
        unsigned long long size = 0;
        unsigned long long resident = 0;
        // The first figure is read only to reach the second: "1200 300" with pages of 4096 bytes
        // gives 1228800.
        if (pageSize <= 0 || std::sscanf(statm.c_str(), "%llu %llu", &size, &resident) != 2)
            return false;
        const std::uint64_t page = static_cast<std::uint64_t>(pageSize);
        if (resident > std::numeric_limits<std::uint64_t>::max() / page)
            return false;
        bytes = resident * page;
        return true;
    }

    bool ProcessMemory::readProcText(const std::string& path, std::string& text)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        // /proc files report no size: read up to the bound.
        std::string buffer(kMaximumProcTextBytes, '\0');
        file.read(&buffer[0], static_cast<std::streamsize>(buffer.size()));
        // A text shorter than the buffer ends the read early and sets the stream's fail state;
        // that is normal here, so the count decides and not the state.
        buffer.resize(static_cast<std::size_t>(file.gcount()));
        text = buffer;
        return !text.empty();
    }

    unsigned int ProcessMemory::clampToUnsigned(std::uint64_t bytes)
    {
        const std::uint64_t largest = std::numeric_limits<unsigned int>::max();
        return static_cast<unsigned int>(bytes < largest ? bytes : largest);
    }
}
