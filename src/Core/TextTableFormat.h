#pragma once

#include <string>

namespace Pondle
{
    /// Numbers put into text-table entries. A translated entry is outside text: it is never used as a printf
    /// format, only its first integer conversion is filled.
    class TextTableFormat
    {
    public:
        /// `text` with its first "%d" or "%i" replaced by `number`; "%%" and every other conversion stay as
        /// written, and a text without an integer conversion comes back unchanged.
        static std::string fillNumber(const std::string& text, int number);
    };
}
