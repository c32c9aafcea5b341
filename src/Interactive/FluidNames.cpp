/*
 * Turns property text into a set of fluid types and into a temperature mode number.
 */
#include <Pondle/Interactive/FluidNames.h>

#include <Kelvane/Core/StringHelper.h>

namespace Pondle
{
    std::set<PondleConstants::FluidType> FluidNames::parseSet(const std::string& text)
    {
        std::set<PondleConstants::FluidType> fluids;
        for (const std::string& name : Kelvane::StringHelper::split(text, ' '))
        {
            // Two spaces in a row yield an empty piece, which would otherwise be looked up as an
            // unknown name and add water.
            if (!name.empty())
                fluids.insert(PondleConstants::stringToFluidType(name));
        }
        return fluids;
    }

    void FluidNames::readTemperatureMode(const std::string& text, int& mode)
    {
        const std::string lower = Kelvane::StringHelper::toLower(text);
        // The index is the mode number, so the order must agree with the TEMPERATURE_ constants in
        // Generator.cpp.
        const char* const modes[] = {"normal", "hot", "cold", "any"};
        for (int m = 0; m < 4; ++m)
        {
            if (lower == modes[m])
                mode = m;
        }
    }
}
