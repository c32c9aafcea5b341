#pragma once

#include <set>
#include <string>

#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    /// Lists of fluid names in object properties: names separated by single spaces.
    class FluidNames
    {
    public:
        /// Every piece of `text` between single spaces through PondleConstants::stringToFluidType (an unknown
        /// name gives water); empty pieces are left out.
        static std::set<PondleConstants::FluidType> parseSet(const std::string& text);
        /// A temperature mode by name, case-blind: "normal" 0, "hot" 1, "cold" 2, "any" 3; any other text
        /// leaves `mode` unchanged.
        static void readTemperatureMode(const std::string& text, int& mode);
    };
}
