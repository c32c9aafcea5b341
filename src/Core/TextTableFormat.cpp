/*
 * Scans a text once from the left and splices the number over its first integer conversion,
 * building a new string.
 */
#include <Pondle/Core/TextTableFormat.h>

namespace Pondle
{
    std::string TextTableFormat::fillNumber(const std::string& text, int number)
    {
        for (size_t i = 0; i + 1 < text.size(); ++i)
        {
            if (text[i] != '%')
                continue;
            if (text[i + 1] == 'd' || text[i + 1] == 'i')
                return text.substr(0, i) + std::to_string(number) + text.substr(i + 2);
            // Stepping over the pair keeps "%%d" from being read as "%d".
            ++i; // "%%" and other conversions stay as written
        }
        return text;
    }
}
