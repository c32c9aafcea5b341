#pragma once

#include <string>

namespace PondleContent
{
    /// A level's title in every game language, in gameLanguages() order.
    struct LevelTitle
    {
        const char* name;
        const char* texts[11];
    };

    /// The title of the level called `name`; null when the table has none.
    const LevelTitle* findLevelTitle(const std::string& name);
} // namespace PondleContent
