// The pictures of the achievements shelf's buttons and dialogue: one trophy badge per row of the save database's
// Achievements table, named by the row's ID (the pop-ups' own pictures under Textures/Achievements are apart).

#include <cstdlib>
#include <string>

#include "Art.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        const int kPictureSize = 128;
        // One face colour per sorting group, so the shelf's groups read apart.
        const Rgba kGroupFaces[] = {{64, 156, 255, 255}, {250, 140, 60, 255}, {255, 206, 48, 255}};

        bool generateAchievementPictures(GenerationContext& context)
        {
            bool ok = true;
            const auto rows = databaseRows(context.tree.fullPath(kSaveDatabasePath),
                                           "SELECT ID, SortingGroup FROM Achievements ORDER BY RowID");
            for (const auto& row : rows)
            {
                const std::string& id = row[0];
                // Ids come from our own scripts, but one must not leave the texture folder.
                if (id.empty() || id.find('/') != std::string::npos || id.find("..") != std::string::npos)
                    continue;
                const int group = std::atoi(row[1].c_str());
                const Rgba& face = kGroupFaces[unsigned(group) % (sizeof kGroupFaces / sizeof kGroupFaces[0])];
                ok = context.tree.write("/Pondle/Textures/" + id + ".png",
                                        Art::badge(kPictureSize, "trophy", face).encodePNG()) && ok;
            }
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("achievement pictures", ORDER_ASSETS, generateAchievementPictures);
} // namespace PondleContent
