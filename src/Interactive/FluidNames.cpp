#include <Pondle/Interactive/FluidNames.h>

#include <Kelvane/Core/StringHelper.h>

namespace Pondle
{
    std::set<PondleConstants::FluidType> FluidNames::parseSet(const std::string& text)
    {
        std::set<PondleConstants::FluidType> fluids;
        for (const std::string& name : Kelvane::StringHelper::split(text, ' '))
        {
            if (!name.empty())
                fluids.insert(PondleConstants::stringToFluidType(name));
        }
        return fluids;
    }
}
