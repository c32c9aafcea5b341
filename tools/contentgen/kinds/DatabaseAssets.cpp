// Pictures the save database names: the packs' buttons, the hub's pages and the achievements' images. Each is
// drawn by what its column says it is, so a new row needs no code here.
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Text/TextManager.h>

#include "Art.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "Lettering.h"

namespace PondleContent
{
    namespace
    {
        const std::string kThirdStorylinePage = "1199";
        const Rgba kStorylineColours[] = {{250, 200, 60, 255}, {120, 200, 240, 255}, {190, 120, 220, 255}};

        Rgba storylineColour(const std::string& storyline)
        {
            const int index = std::atoi(storyline.c_str()) - 1000;
            return index >= 0 && index < 3 ? kStorylineColours[index] : Palette::kButton;
        }

        // The hills of each pack of a storyline in turn, so that its cards tell apart at a glance.
        const Rgba kPackHills[] = {Palette::kLeaf, Palette::kPetal, Palette::kIce, Palette::kAcid, Palette::kDirt,
                                   Palette::kWater, Palette::kButton, Palette::kAlgae};

        struct NamedPicture
        {
            std::string path;
            std::string role; // "main", "frame", "framed", "locked", "title" or "achievement"
            std::string storyline;
            int variant = 0;   // the pack's place among the storyline's packs
            std::string title; // the pack's name, written on its card; empty on the hub's pictures
        };

        // A pack's card: its storyline's character on its own hills, with the pack's English name on a plate along
        // the bottom. The episode select lays its title bar, with the name in the player's language, over the
        // card in every other language: the plate lies inside the bar's place (a sixth of the card high, five
        // sixths wide, its middle 0.94 of the card down and 0.017 of it left of the card's middle), so the bar
        // hides it whole.
        Canvas packCard(const Rgba& colour, const NamedPicture& picture, const Lettering& letters)
        {
            const Rgba hills = mix(kPackHills[size_t(picture.variant) % (sizeof kPackHills / sizeof kPackHills[0])],
                                   colour, 0.25f);
            Canvas card = Art::backdrop(192, 192, shade(colour, 0.5f), shade(colour, 0.8f), hills);
            card.draw(Art::creature(96, colour, false), 28 + 20 * (picture.variant % 3), 44 + 6 * (picture.variant % 2));
            if (!picture.title.empty())
            {
                const float middleX = 96.0f - 0.017f * 192.0f, middleY = 0.94f * 192.0f;
                card.fillOutlined(Shapes::roundedRect(middleX - 75.0f, middleY - 11.0f, 150.0f, 22.0f, 8), Palette::kPanel,
                                  Palette::kInk, 3);
                letters.write(card, picture.title, middleX, middleY, 17, Palette::kInk, 140);
            }
            return card;
        }

        // A locked pack's card: its own card in grey, so that it is still known by its hills and name, under a lock.
        Canvas lockedCard(const Rgba& colour, const NamedPicture& picture, const Lettering& letters)
        {
            Canvas card = packCard(mix(colour, Palette::kRock, 0.75f), picture, letters);
            card.draw(Art::badge(88, "lock", Palette::kRock), 52, 40);
            return card;
        }

        // A pack's frame, or a hub page's frame with the storyline's character inside.
        Canvas packPicture(const std::string& role, const Rgba& colour)
        {
            if (role == "framed")
            {
                Canvas framed(192, 192);
                framed.draw(Art::creature(96, colour, false), 48, 56);
                framed.draw(packPicture("frame", colour), 0, 0);
                return framed;
            }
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
            return Canvas(192, 192);
        }

        // The picture in the format its file name asks for.
        std::string encoded(const Canvas& canvas, const std::string& path)
        {
            const bool webp = path.size() > 5 && path.substr(path.size() - 5) == ".webp";
            return webp ? canvas.encodeWebP() : canvas.encodePNG();
        }

        // A storyline's title bar on the hub: the title of its first pack on a panel of its colour.
        Canvas titleBar(const Rgba& colour, const Lettering& letters, const std::string& title)
        {
            Canvas bar = Art::panel(384, 96, colour);
            letters.write(bar, title, 192, 48, 46, Palette::kInk, 340);
            return bar;
        }

        // The title bars the hub shows for `storyline`: `path` in English, and beside it "<path>_<code>" in each
        // other language, which the hub looks for by the language's code.
        bool writeTitleBars(GenerationContext& context, const Lettering& letters, const std::string& path,
                            const std::string& storyline)
        {
            const std::vector<std::vector<std::string>> packs =
                databaseRows(context.tree.fullPath(kSaveDatabasePath),
                             "SELECT TitleText FROM LevelPackInfo WHERE Storyline = " +
                                 std::to_string(std::atoi(storyline.c_str())) + " ORDER BY DisplayOrder, ID LIMIT 1");
            const std::vector<std::string> titles =
                packs.empty() ? std::vector<std::string>() : textsOf(context.tree.fullPath(kTextTablePath), packs[0][0]);
            const Rgba colour = storylineColour(storyline);
            const size_t dot = path.rfind('.');
            bool ok = true;
            for (size_t i = 0; i < gameLanguages().size(); ++i)
            {
                Kelvane::Language language = Kelvane::ENGLISH_NTSC;
                Kelvane::TextManager::stringToLanguage(gameLanguages()[i].column, language);
                const std::string code = Kelvane::StringHelper::toLower(Kelvane::TextManager::getISOCodeForLanguage(language));
                const std::string file = i == 0 ? path : path.substr(0, dot) + "_" + code + path.substr(dot);
                const Canvas bar = titleBar(colour, letters, i < titles.size() ? titles[i] : std::string());
                ok = context.tree.write(file, encoded(bar, file)) && ok;
            }
            return ok;
        }

        std::vector<NamedPicture> namedPictures(const std::string& db, const std::string& textTable)
        {
            std::vector<NamedPicture> pictures;
            std::map<std::string, int> packsOfStoryline;
            for (const auto& row : databaseRows(db, "SELECT MainTexture, FrameTexture, LockedTexture, Storyline, "
                                                    "SubtitleText FROM LevelPackInfo ORDER BY DisplayOrder, ID"))
            {
                const std::vector<std::string> names = textsOf(textTable, row[4]);
                const int variant = packsOfStoryline[row[3]]++;
                const std::string title = names.empty() ? "" : names[0];
                pictures.push_back({row[0], "main", row[3], variant, title});
                pictures.push_back({row[1], "frame", row[3], 0, ""});
                pictures.push_back({row[2], "locked", row[3], variant, title});
            }
            for (const auto& row :
                 databaseRows(db, "SELECT TitleTexture, MainTexture, FrameTexture, Storyline FROM HubInfo"))
            {
                // The third storyline's page has a value of its own and no character: its frame holds one.
                const bool thirdPage = row[3] == kThirdStorylinePage;
                const std::string storyline = thirdPage ? "1002" : row[3];
                pictures.push_back({row[0], "title", storyline, 0, ""});
                pictures.push_back({row[1], "main", storyline, 0, ""});
                pictures.push_back({row[2], thirdPage ? "framed" : "frame", storyline, 0, ""});
            }
            // The boot points the achievement manager at this folder for the images the table names.
            for (const auto& row : databaseRows(db, "SELECT Image FROM Achievements"))
                pictures.push_back({"/Pondle/Textures/Achievements/" + row[0], "achievement", "", 0, ""});
            return pictures;
        }

        bool generateDatabaseAssets(GenerationContext& context)
        {
            bool ok = true;
            std::set<std::string> written;
            int achievement = 0;
            const Lettering letters(context.inputs.latinFont, context.inputs.cjkFont);
            for (const NamedPicture& picture :
                 namedPictures(context.tree.fullPath(kSaveDatabasePath), context.tree.fullPath(kTextTablePath)))
            {
                // Only plain file names of ours under the textures folder; others are not content we make.
                if (picture.path.compare(0, 17, "/Pondle/Textures/") != 0 ||
                    picture.path.find("..") != std::string::npos || !written.insert(picture.path).second)
                    continue;
                if (picture.role == "title")
                {
                    ok = writeTitleBars(context, letters, picture.path, picture.storyline) && ok;
                    continue;
                }
                const Rgba colour = storylineColour(picture.storyline);
                const Canvas canvas = picture.role == "achievement"
                                          ? Art::badge(96, "trophy", kStorylineColours[achievement++ % 3])
                                      : picture.role == "main"   ? packCard(colour, picture, letters)
                                      : picture.role == "locked" ? lockedCard(colour, picture, letters)
                                                                 : packPicture(picture.role, colour);
                ok = context.tree.write(picture.path, encoded(canvas, picture.path)) && ok;
            }
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("pictures the save database names", ORDER_ASSETS, generateDatabaseAssets);
} // namespace PondleContent
