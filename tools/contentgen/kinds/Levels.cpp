// Level files: a grid image, a level file and the recorded touch script that wins it for every level of the
// save database. While the database holds no levels yet, a short stand-in pack is made so that a first level can
// be played.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelDesign.h"

namespace PondleContent
{
    namespace
    {
        std::vector<LevelRecord> standInLevels()
        {
            std::vector<LevelRecord> levels;
            for (int i = 0; i < 3; ++i)
            {
                LevelRecord level;
                level.name = "first_" + std::to_string(i + 1);
                level.path = "/Pondle/Levels/first_0" + std::to_string(i + 1);
                level.pack = "LP_FIRST";
                level.indexInPack = i;
                levels.push_back(level);
            }
            return levels;
        }

        bool generateLevels(GenerationContext& context)
        {
            std::vector<LevelRecord> levels = levelsInDatabase(context.tree.fullPath(kSaveDatabasePath));
            if (levels.empty())
                levels = standInLevels();
            bool ok = true;
            for (const LevelRecord& level : levels)
            {
                const LevelDesign design = designLevel(level);
                ok = context.tree.write(level.path + ".png", design.grid.encodePNG()) &&
                     context.tree.write(level.path + ".xml", levelFile(design)) &&
                     context.tree.write(touchScriptPath(level.path), touchScript(design)) && ok;
            }
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("levels", ORDER_LEVELS, generateLevels);
} // namespace PondleContent
