/*
 * Checks the lookup from a fluid's name to its type through a table of spellings, then back from
 * each name in FluidTypeNames.
 */
#include <gtest/gtest.h>

#include <Pondle/Core/GameConstants.h>

using namespace PondleConstants;

TEST(GameConstantsTest, FluidNamesIgnoreCaseAndAnythingUnknownIsWater)
{
    // Upper and lower case are treated alike, but the rest must match exactly: "Cloud" gives
    // FT_Cloud, while "cloud " with its trailing space falls back to FT_Water.
    const std::pair<const char*, FluidType> cases[] = {
        {"Vudad", FT_Water},      {"VUDAD", FT_Water},         {"vudad", FT_Water},
        {"Cloud", FT_Cloud},      {"CloudWater", FT_CloudWater}, {"ACIDWATER", FT_AcidWater},
        {"CloudVudad", FT_CloudWater}, {"AcidVudad", FT_AcidWater},
        {"steam", FT_Steam},      {"", FT_Water},              {" water", FT_Water},
        {"acid_vudad", FT_Water}, {"fire", FT_Water},          {"cloud ", FT_Water},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, stringToFluidType(c.first)) << '"' << c.first << '"';

    // Every fluid's own name leads back to it.
    for (int type = 0; type < FT_Count; ++type)
        EXPECT_EQ(type, stringToFluidType(FluidTypeNames[type]));
}
