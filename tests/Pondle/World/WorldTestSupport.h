#pragma once

// Fixtures for the world tests: an object that records what the world asks of it, a recorder of the world's
// frame phases and of level-loaded results, and grid images painted in the level palette.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Core/Color.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/World.h>

#include "GridCellPrinter.h"

namespace WorldTest
{
    /// The world's calls in the order they came, shared by every recorder of a test.
    using CallLog = std::vector<std::string>;

    /// A level object that records its preUpdate, update and removal notices, and can ask to leave.
    class RecordingObject : public Pondle::InteractiveObject
    {
    public:
        RecordingObject(const std::string& name, CallLog& log, bool* deleted = nullptr)
            : Pondle::InteractiveObject(Kelvane::Vector2(), 0.0f, Kelvane::Vector2(1.0f, 1.0f), true, false),
              mLabel(name), mLog(log), mDeleted(deleted)
        {
        }
        ~RecordingObject() override
        {
            if (mDeleted)
                *mDeleted = true;
        }
        void preUpdate(float) override { mLog.push_back(mLabel + ".preUpdate"); }
        void update(float) override
        {
            mLog.push_back(mLabel + ".update");
            if (mLeaveOnUpdate)
                mMarkedForRemoval = true;
        }
        void notifyObjectDestroyed(Pondle::InteractiveObject* object) override
        {
            mLog.push_back(mLabel + ".told:" + static_cast<RecordingObject*>(object)->mLabel);
        }

        std::string mLabel;
        bool mLeaveOnUpdate = false;

    private:
        CallLog& mLog;
        bool* mDeleted;
    };

    /// Takes the world's frame phases and level-loaded results into a log.
    struct WorldRecorder
    {
        CallLog phases;
        std::vector<int> results;
        void phase(void* name) { phases.push_back(static_cast<const char*>(name)); }
        void loaded(void* parameters) { results.push_back(static_cast<Pondle::LevelLoadedParameters*>(parameters)->result); }
    };

    /// A grid image of width x height pixels, all of palette entry `fill`.
    inline std::vector<Kelvane::Color> paintedImage(int width, int height, int fill)
    {
        return std::vector<Kelvane::Color>(static_cast<size_t>(width * height), PondleConstants::LevelEditorPalette[fill]);
    }

    inline void paint(std::vector<Kelvane::Color>& image, int width, int x, int y, int entry)
    {
        image[static_cast<size_t>(y * width + x)] = PondleConstants::LevelEditorPalette[entry];
    }

    // Grids drawn as text, one string a row: . empty, d dirt, r rock, i ice, a algae, c coal, s invisible solid,
    // and the fluids w water, v steam, o cloud, O cloud holding water.
    inline int entryOf(char code)
    {
        switch (code)
        {
        case 'd': return PondleConstants::PE_Dirt;
        case 'r': return PondleConstants::PE_Rock;
        case 'i': return PondleConstants::PE_Ice;
        case 'a': return PondleConstants::PE_Algae;
        case 'c': return PondleConstants::PE_Coal;
        case 's': return PondleConstants::PE_InvisibleSolid;
        case 'w': return PondleConstants::PE_Water;
        case 'v': return PondleConstants::PE_Steam;
        case 'o': return PondleConstants::PE_Cloud;
        case 'O': return PondleConstants::PE_CloudWithWater;
        default: return PondleConstants::PE_Empty;
        }
    }

    /// The grid image of the drawn grid, a pixel a character; every row is as wide as the first.
    inline std::vector<Kelvane::Color> drawnImage(const std::vector<std::string>& rows)
    {
        const size_t width = rows[0].size();
        std::vector<Kelvane::Color> image =
            paintedImage(static_cast<int>(width), static_cast<int>(rows.size()), PondleConstants::PE_Empty);
        for (size_t y = 0; y < rows.size(); ++y)
        {
            EXPECT_EQ(rows[y].size(), width) << "row " << y << " of a drawn grid";
            for (size_t x = 0; x < width && x < rows[y].size(); ++x)
                paint(image, static_cast<int>(width), static_cast<int>(x), static_cast<int>(y), entryOf(rows[y][x]));
        }
        return image;
    }

    inline char codeOf(PondleConstants::MaterialType material)
    {
        const char codes[PondleConstants::MT_Count] = {'.', 'd', 'r', 'i', 'a', 'c', 's'};
        return codes[material];
    }

    /// A world whose material grid is the drawn grid (cell size 1, centred on the origin), not yet eroded.
    struct DrawnLevel
    {
        Pondle::World world{1.0f, 90};
        explicit DrawnLevel(const std::vector<std::string>& rows)
        {
            const int width = static_cast<int>(rows[0].size());
            const int height = static_cast<int>(rows.size());
            const std::vector<Kelvane::Color> image = drawnImage(rows);
            EXPECT_TRUE(world.createGridFromPixels(image.data(), width, height, width));
        }
        Pondle::IndexGrid<Pondle::World::MaterialInfo>& grid() { return *world.getMaterialGrid(); }
        std::vector<std::string> drawn()
        {
            std::vector<std::string> rows;
            for (int y = 0; y < grid().getRows(); ++y)
            {
                std::string row;
                for (int x = 0; x < grid().getColumns(); ++x)
                    row += codeOf(grid().at(x, y).material);
                rows.push_back(row);
            }
            return rows;
        }
        /// Only the edge masks of every cell, without erosion.
        void fillEdges() { world.terrain().fillCollisionEdgeTypes(grid(), Pondle::GridCell(0, 0), Pondle::GridCell(1000, 1000)); }
        void erodeAll() { world.terrain().calculateCollisionGrid(grid(), Pondle::GridCell(0, 0), Pondle::GridCell(1000, 1000)); }
    };
}
