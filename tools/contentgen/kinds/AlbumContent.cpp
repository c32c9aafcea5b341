// The collectibles album and the reset-game screen: their layouts and the album's pictures (each collectible's
// thumbnail and full picture, the bands, the reward-level buttons by stars). Positions are fractions of the
// screen; captions are text keys of RW.txt.
#include <cctype>
#include <string>
#include <vector>

#include "Art.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTextures = "/Pondle/Textures/";
        // The album's rows: the collectible slots' columns, the rows' heights inside a band, the reward column.
        const float kSlotX[] = {0.2f, 0.4f, 0.6f};
        const float kRowY[] = {0.315f, 0.415f};
        const float kRewardX = 0.82f;

        std::string pair(float x, float y)
        {
            return number(x) + " " + number(y);
        }

        std::string lower(std::string text)
        {
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }

        Attributes caption(int id, const std::string& pos, const std::string& size, const std::string& textKey,
                           int layer, const std::string& font = "outlined")
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", font}, {"text", textKey}, {"halign", "center"}, {"valign", "center"}});
        }

        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          const std::string& highlight, int layer)
        {
            return widget("WT_PUSH_BUTTON", id, pos, size, layer,
                          {{"texNormalName", kTextures + texture}, {"texHilightName", kTextures + highlight},
                           {"font", "outlined"}});
        }

        // The album: the paper behind the whole screen (5), back (0), bonus stars (1), the content group (2)
        // with its tiled paper (4), the title (10) over its ribbon (11), one band's templates (190, its title
        // 191 in the band's top strip, the slots 1900-1905 on their frames 3900-3905, the reward buttons 2900
        // and 2901 and their looks by stars 3100-3107), the footer (300), the dog's place (5000) beside the
        // ribbon and the hidden-level button (9999) in the top strip's corner, clear of the band's buttons.
        std::vector<Attributes> albumLayout()
        {
            std::vector<Attributes> w = {
                picture(5, "0.5 0.5", "1 1", "album_paper.png", 0),
                button(0, "0.1 0.06", "0.14 0.09", "btn_back.png", "btn_back.png", 6),
                caption(1, "0.78 0.06", "0.3 0.06", "", 6),
                widget("WT_GROUP", 2, "0.5 0.5", "1 1", 0),
                picture(4, "0.5 0.5", "1 1", "album_paper.png", 0),
                caption(10, "0.45 0.16", "0.5 0.07", "ALBUM", 3),
                picture(11, "0.45 0.16", "0.6 0.09", "album_ribbon.png", 2),
                picture(190, "0.5 0.34", "0.94 0.26", "album_band.png", 1),
                caption(191, "0.46 0.245", "0.6 0.045", "", 3),
                picture(300, "0.5 0.6", "0.94 0.06", "album_footer.png", 1),
                widget("WT_LABEL", 5000, "0.87 0.15", "0.2 0.1", 4),
                with(button(9999, "0.88 0.245", "0.08 0.045", "btn_question.png", "btn_question.png", 3), "forceAspect",
                     "1:1"),
            };
            for (int row = 0; row < 2; ++row)
            {
                for (int slot = 0; slot < 3; ++slot)
                {
                    const std::string at = pair(kSlotX[slot], kRowY[row]);
                    w.push_back(picture(3900 + 3 * row + slot, at, "0.17 0.1", "album_slot.png", 2));
                    w.push_back(button(1900 + 3 * row + slot, at, "0.14 0.085", "album_slot.png", "album_slot.png", 3));
                }
                const std::string at = pair(kRewardX, kRowY[row]);
                w.push_back(button(2900 + row, at, "0.14 0.085", "album_reward_locked.png", "album_reward_locked.png", 3));
                for (int stars = 0; stars <= 3; ++stars)
                {
                    const std::string look = "album_reward_" + std::to_string(stars) + ".png";
                    w.push_back(hidden(button(3100 + 4 * row + stars, at, "0.14 0.085", look, look, 3)));
                }
            }
            return w;
        }

        // The reset screen: back (100), the title, the three seeds' buttons (110-112) and the seedless one
        // (113, kept only by a developer build), the wrapped instructions (200) and the warning (201).
        std::vector<Attributes> resetLayout()
        {
            return {button(100, "0.1 0.06", "0.14 0.09", "btn_back.png", "btn_back.png", 5),
                    caption(1, "0.5 0.12", "0.7 0.07", "RESET_GAME", 3),
                    onDarkPanel(caption(200, "0.5 0.3", "0.84 0.16", "RESET_INSTRUCTIONS", 3, "normal")),
                    onDarkPanel(caption(201, "0.5 0.42", "0.84 0.06", "RESET_WARNING", 3, "normal")),
                    button(110, "0.22 0.62", "0.22 0.15", "clear.webp", "clear.webp", 2),
                    button(111, "0.5 0.62", "0.22 0.15", "clear.webp", "clear.webp", 2),
                    button(112, "0.78 0.62", "0.22 0.15", "clear.webp", "clear.webp", 2),
                    button(113, "0.92 0.94", "0.12 0.08", "clear.webp", "clear.webp", 2)};
        }

        Canvas band()
        {
            Canvas canvas(256, 128);
            canvas.fillOutlined(Shapes::roundedRect(3, 3, 250, 122, 18), Rgba{236, 226, 200, 255}, Palette::kInk, 3);
            canvas.fill(Shapes::roundedRect(16, 10, 224, 24, 10), Rgba{214, 196, 160, 255});
            return canvas;
        }

        Canvas paper()
        {
            return Art::materialTile(128, Rgba{250, 244, 226, 255}, Rgba{236, 226, 200, 255}, 7u, 0.6f);
        }

        bool writePictures(ContentTree& tree, const std::vector<std::string>& collectibles)
        {
            bool ok = true;
            const Rgba faces[] = {Palette::kWater, Palette::kPetal, Palette::kLeaf, Palette::kStar, Palette::kAcid};
            for (size_t n = 0; n < collectibles.size(); ++n)
            {
                const std::string name = lower(collectibles[n]);
                if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
                    continue;
                const Rgba& face = faces[n % (sizeof faces / sizeof faces[0])];
                ok = tree.write(kTextures + name + ".webp", Art::collectible(96, face, 5 + int(n % 3)).encodeWebP()) && ok;
                ok = tree.write(kTextures + name + "_full.webp",
                                Art::collectible(256, face, 5 + int(n % 3)).encodeWebP()) &&
                     ok;
            }
            ok = tree.write(kTextures + "album_paper.png", paper().encodePNG()) && ok;
            ok = tree.write(kTextures + "album_band.png", band().encodePNG()) && ok;
            ok = tree.write(kTextures + "album_ribbon.png", Art::button(256, 48, Palette::kPetal).encodePNG()) && ok;
            ok = tree.write(kTextures + "album_footer.png", Art::button(256, 24, Palette::kDirt).encodePNG()) && ok;
            ok = tree.write(kTextures + "album_slot.png", Art::panel(96, 64, Rgba{255, 252, 240, 255}).encodePNG()) && ok;
            ok = tree.write(kTextures + "album_reward_locked.png", Art::badge(96, "lock", Palette::kRock).encodePNG()) && ok;
            for (int stars = 0; stars <= 3; ++stars)
                ok = tree.write(kTextures + "album_reward_" + std::to_string(stars) + ".png",
                                Art::levelRow(96, 64, Palette::kButton, stars, stars == 3).encodePNG()) &&
                     ok;
            return ok;
        }

        bool generateAlbumContent(GenerationContext& context)
        {
            const std::vector<std::string> collectibles = collectibleNames(context.tree.fullPath(kSaveDatabasePath));
            bool ok = context.tree.write("/Pondle/Data/SN_Collection.xml", widgetLayout(albumLayout()));
            ok = context.tree.write("/Pondle/Data/SN_SettingsReset.xml", widgetLayout(resetLayout())) && ok;
            return writePictures(context.tree, collectibles) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("collectibles album and reset screen", ORDER_ASSETS, generateAlbumContent);
} // namespace PondleContent
