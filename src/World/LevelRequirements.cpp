/*
 * Splits a level's requirement string into keyword and value tokens, and tells which keywords
 * belong to the world.
 */
#include <Pondle/World/LevelRequirements.h>

#include <Kelvane/Core/StringHelper.h>

namespace Pondle
{
    std::vector<LevelRequirements::Token> LevelRequirements::tokens(const std::string& requirements)
    {
        std::vector<Token> found;
        for (const std::string& text : Kelvane::StringHelper::split(requirements, ' '))
        {
            if (text.empty())
                continue;
            const size_t colon = text.find(':');
            // Without a colon, substr takes the whole text as keyword. "a:b:c" gives keyword "a"
            // and value "b", dropping "c"; "a:" leaves hasValue false.
            Token token{text.substr(0, colon), std::string(), false};
            if (colon != std::string::npos)
            {
                const size_t end = text.find(':', colon + 1);
                token.value = text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
                token.hasValue = !token.value.empty();
            }
            found.push_back(token);
        }
        return found;
    }

    // The match is exact, including case.
    bool LevelRequirements::isWorldKeyword(const std::string& keyword)
    {
        return keyword == "steamgnomes" || keyword == "flippedgnomes" || keyword == "allowedFluids";
    }
}
