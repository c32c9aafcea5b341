#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// The tokens of a level's requirement string, shared by the world (which reads the tokens that shape
    /// loading) and the rules (which read the rest).
    class LevelRequirements
    {
    public:
        /// One token: the text before the first ':' and, when there is one, the text after it up to a second ':'.
        struct Token
        {
            std::string keyword;
            std::string value;
            bool hasValue; ///< a ':' followed by at least one character
        };

        /// The non-empty tokens between single spaces, in order.
        static std::vector<Token> tokens(const std::string& requirements);
        /// Whether the world reads `keyword` while loading ("steamgnomes", "flippedgnomes", "allowedFluids").
        static bool isWorldKeyword(const std::string& keyword);
    };
}
