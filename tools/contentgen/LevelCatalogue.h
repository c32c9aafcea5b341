#pragma once

#include <string>
#include <vector>

#include "GameContent.h"
#include "LevelDesign.h"

namespace PondleContent
{
    /// The designed levels of the game, one registration per level in the files of levels/, found by the name
    /// the save database gives the level.
    namespace LevelCatalogue
    {
        /// One designed level: its name and its design (its titles are in the level title table).
        struct Entry
        {
            std::string name;
            LevelDesign (*design)(const LevelRecord& record);
        };

        /// The entry of the level called `name`; null when none is registered.
        const Entry* find(const std::string& name);
        /// Every registered level, in registration order.
        const std::vector<Entry>& entries();

        /// Registers a level at program start; one static instance per level.
        struct Registration
        {
            Registration(const char* name, LevelDesign (*design)(const LevelRecord&));
        };
    } // namespace LevelCatalogue
} // namespace PondleContent

/// Defines the design of the level `name` (a bare name, as the save database has it); the body that follows
/// receives `const LevelRecord& record` and returns the LevelDesign.
#define PONDLE_LEVEL(name)                                                                                             \
    static ::PondleContent::LevelDesign designLevel_##name(const ::PondleContent::LevelRecord& record);                \
    static const ::PondleContent::LevelCatalogue::Registration sLevelRegistration_##name(#name, designLevel_##name);   \
    static ::PondleContent::LevelDesign designLevel_##name(const ::PondleContent::LevelRecord& record)
