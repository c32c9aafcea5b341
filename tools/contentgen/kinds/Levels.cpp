// Level files: a grid image, a level file, the recorded touch script that wins it and the hint that shows it, for
// every level of the save database and the hidden levels the menus open by their paths, each drawn by its design
// in the level catalogue (levels/). Every collectible of the album is buried in exactly one level.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelCatalogue.h"
#include "LevelDesign.h"

namespace PondleContent
{
    namespace
    {
        /// The levels no pack holds: the main menu, the achievements shelf, the album and its detail dialogue
        /// each open one of them by its path, and the challenge list its extra level.
        const char* const kHiddenLevels[] = {"/Pondle/Levels/tal_vossen", "/Pondle/Levels/nib_nib",
                                             "/Pondle/Levels/brellin", "/Pondle/Levels/pondles_shorts",
                                             "/Pondle/Levels/fen_brot", "/Pondle/Levels/mining_lazer"};

        /// The save database's levels but those of the downloadable content (the content packs carry them), then
        /// the hidden ones.
        std::vector<LevelRecord> levelsToMake(const std::string& database)
        {
            std::vector<LevelRecord> levels;
            for (const LevelRecord& level : levelsInDatabase(database))
                if (level.contentItem.empty())
                    levels.push_back(level);
            for (const char* path : kHiddenLevels)
            {
                LevelRecord record;
                record.path = path;
                record.name = record.path.substr(record.path.rfind('/') + 1);
                levels.push_back(record);
            }
            return levels;
        }

        /// Counts the collectibles a design buries by their ids.
        void countCollectibles(const LevelDesign& design, std::map<std::string, int>& placed)
        {
            const std::string prefix = std::string(kObjectsFolder) + "col_";
            for (const PlacedObject& object : design.objects)
                for (const auto& property : object.properties)
                    if (property.first == "Filename" && property.second.compare(0, prefix.size(), prefix) == 0)
                        ++placed[property.second.substr(prefix.size(), property.second.size() - prefix.size() - 3)];
        }

        bool everyCollectibleOnce(const std::string& database, std::map<std::string, int> placed)
        {
            bool ok = true;
            for (const std::string& id : collectibleNames(database))
            {
                if (placed[id] != 1)
                {
                    std::fprintf(stderr, "collectible %s is buried in %d levels\n", id.c_str(), placed[id]);
                    ok = false;
                }
                placed.erase(id);
            }
            for (const auto& unknown : placed)
            {
                std::fprintf(stderr, "collectible %s is not in the album\n", unknown.first.c_str());
                ok = false;
            }
            return ok;
        }

        bool generateLevels(GenerationContext& context)
        {
            bool ok = true;
            const std::string database = context.tree.fullPath(kSaveDatabasePath);
            std::map<std::string, int> collectibles;
            for (const LevelRecord& level : levelsToMake(database))
            {
                if (!LevelCatalogue::find(level.name))
                {
                    std::fprintf(stderr, "level %s has no design\n", level.name.c_str());
                    ok = false;
                    continue;
                }
                const LevelDesign design = designLevel(level);
                countCollectibles(design, collectibles);
                for (const std::string& problem : design.problems)
                    std::fprintf(stderr, "level %s\n", problem.c_str());
                ok = design.problems.empty() && writeLevelFiles(context.tree, level.path, design) && ok;
            }
            ok = context.tree.write(kMechanicsPath, mechanicsFile()) && ok;
            return everyCollectibleOnce(database, collectibles) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("levels", ORDER_LEVELS, generateLevels);
} // namespace PondleContent
