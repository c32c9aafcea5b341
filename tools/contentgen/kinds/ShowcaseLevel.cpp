// A level that holds one of everything the world draws from its grid image: dirt, rock, ice, algae and coal, and
// pockets of water, steam and acid water under a sky with a cloud and a cloud carrying water. It belongs to no
// pack; the drawing tests and the renderer's checks load it like any level.
#include <string>

#include "Canvas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelDesign.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const char* const kShowcasePath = "/Pondle/Levels/Showcase/showcase_01";

        void disc(Canvas& grid, int cx, int cy, int radius, const Rgba& colour)
        {
            for (int y = cy - radius; y <= cy + radius; ++y)
                for (int x = cx - radius; x <= cx + radius; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                        grid.set(x, y, colour);
        }

        void box(Canvas& grid, int x0, int y0, int x1, int y1, const Rgba& colour)
        {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    grid.set(x, y, colour);
        }

        Canvas showcaseGrid()
        {
            const int W = kLevelColumns, H = kLevelRows;
            Canvas grid(W, H);
            grid.clear(GridColour::kEmpty);
            // Sky over rows 0 .. 29 with two clouds; dirt below it, walled and floored with rock.
            disc(grid, 22, 12, 5, GridColour::kCloudWithWater);
            disc(grid, 58, 10, 4, GridColour::kCloud);
            box(grid, 0, 30, W - 1, H - 1, GridColour::kDirt);
            box(grid, 0, 30, 2, H - 1, GridColour::kRock);
            box(grid, W - 3, 30, W - 1, H - 1, GridColour::kRock);
            box(grid, 0, H - 8, W - 1, H - 1, GridColour::kRock);
            disc(grid, 58, 50, 9, GridColour::kRock);
            box(grid, 8, 64, 24, 78, GridColour::kIce);
            disc(grid, 12, 40, 2, GridColour::kCoal);
            disc(grid, 66, 96, 3, GridColour::kAlgae);
            // Open pockets in the dirt, each holding one fluid.
            disc(grid, 38, 52, 7, GridColour::kWater);
            disc(grid, 56, 80, 6, GridColour::kSteam);
            disc(grid, 24, 96, 6, GridColour::kAcidWater);
            return grid;
        }

        std::string showcaseFile()
        {
            XmlText xml;
            xml.open("Objects");
            xml.open("Properties");
            xml.leaf("Property", {{"name", "EnvironmentType"}, {"value", "beach"}});
            xml.close();
            xml.close();
            return xml.str();
        }

        bool generateShowcaseLevel(GenerationContext& context)
        {
            const std::string path = kShowcasePath;
            return context.tree.write(path + ".png", showcaseGrid().encodePNG()) &&
                   context.tree.write(path + ".xml", showcaseFile());
        }
    } // namespace

    PONDLE_CONTENT_KIND("showcase level", ORDER_LEVELS, generateShowcaseLevel);
} // namespace PondleContent
