// Pictures the save database names: the packs' buttons, the hub's pages and the achievements' images. Each is
// drawn by what its column says it is, so a new row needs no code here.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Art.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        const Rgba kStorylineColours[] = {{250, 200, 60, 255}, {120, 200, 240, 255}, {190, 120, 220, 255}};

        Rgba storylineColour(const std::string& storyline)
        {
            const int index = std::atoi(storyline.c_str()) - 1000;
            return index >= 0 && index < 3 ? kStorylineColours[index] : Palette::kButton;
        }

        Canvas packPicture(const std::string& role, const Rgba& colour)
        {
            if (role == "frame")
            {
                Canvas frame(192, 192);
                frame.fill(Shapes::subtract(Shapes::roundedRect(2, 2, 188, 188, 28),
                                            Shapes::roundedRect(14, 14, 164, 164, 20)),
                           Palette::kMetal);
                frame.fill(
                    Shapes::subtract(Shapes::roundedRect(0, 0, 192, 192, 30), Shapes::roundedRect(3, 3, 186, 186, 27)),
                    Palette::kInk);
                return frame;
            }
            if (role == "locked")
                return Art::badge(192, "lock", Palette::kRock);
            if (role == "title")
                return Art::panel(384, 96, colour);
            Canvas picture = Art::backdrop(192, 192, shade(colour, 0.5f), shade(colour, 0.8f), shade(colour, -0.2f));
            picture.draw(Art::creature(96, colour, false), 48, 72);
            return picture;
        }

        struct NamedPicture
        {
            std::string path;
            std::string role; // "main", "frame", "locked", "title" or "achievement"
            std::string storyline;
        };

        std::vector<NamedPicture> namedPictures(const std::string& db)
        {
            std::vector<NamedPicture> pictures;
            for (const auto& row : databaseRows(db, "SELECT MainTexture, FrameTexture, LockedTexture, Storyline "
                                                    "FROM LevelPackInfo"))
            {
                pictures.push_back({row[0], "main", row[3]});
                pictures.push_back({row[1], "frame", row[3]});
                pictures.push_back({row[2], "locked", row[3]});
            }
            for (const auto& row :
                 databaseRows(db, "SELECT TitleTexture, MainTexture, FrameTexture, Storyline FROM HubInfo"))
            {
                pictures.push_back({row[0], "title", row[3]});
                pictures.push_back({row[1], "main", row[3]});
                pictures.push_back({row[2], "frame", row[3]});
            }
            // The boot points the achievement manager at this folder for the images the table names.
            for (const auto& row : databaseRows(db, "SELECT Image FROM Achievements"))
                pictures.push_back({"/Pondle/Textures/Achievements/" + row[0], "achievement", ""});
            return pictures;
        }

        bool generateDatabaseAssets(GenerationContext& context)
        {
            bool ok = true;
            std::set<std::string> written;
            int achievement = 0;
            for (const NamedPicture& picture : namedPictures(context.tree.fullPath(kSaveDatabasePath)))
            {
                // Only plain file names of ours under the textures folder; others are not content we make.
                if (picture.path.compare(0, 17, "/Pondle/Textures/") != 0 ||
                    picture.path.find("..") != std::string::npos || !written.insert(picture.path).second)
                    continue;
                const Canvas canvas = picture.role == "achievement"
                                          ? Art::badge(96, "trophy", kStorylineColours[achievement++ % 3])
                                          : packPicture(picture.role, storylineColour(picture.storyline));
                const bool webp = picture.path.size() > 5 && picture.path.substr(picture.path.size() - 5) == ".webp";
                ok = context.tree.write(picture.path, webp ? canvas.encodeWebP() : canvas.encodePNG()) && ok;
            }
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("pictures the save database names", ORDER_ASSETS, generateDatabaseAssets);
} // namespace PondleContent
