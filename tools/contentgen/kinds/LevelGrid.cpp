// The level and pack selects: the layouts of the grid over a pack's live sandbox level, of the first-generation
// pack select and of the first-generation level select (header, back and share buttons, twenty level buttons in a grid of four columns, the hidden looks the
// screens copy onto them, the collectible badge template and the holders of the collectibles' pictures), the
// looks' pictures, the three calendar gifts (sprite files with "closed", "idle" and "open" animations, and their
// frames) and the bubbles of the gifts' bursts. The grid has no backdrop: the live level shows between its
// buttons.
#include <string>
#include <vector>

#include "Art.h"
#include "Atlas.h"
#include "Canvas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const char* const kGiftAtlas = "/Pondle/Textures/calendar.imagelist";
        const int kColumns = 4;
        const int kButtons = 20;


        Attributes pushButton(int id, const std::string& pos, const std::string& size, const std::string& texture,
                              const std::string& layer, Attributes extra = Attributes())
        {
            const std::string path = texture[0] == '/' ? texture : std::string(kTexturesFolder) + texture;
            extra.insert(extra.begin(), {{"texNormalName", path}, {"texHilightName", path}});
            return widget("WT_PUSH_BUTTON", id, pos, size, layer, extra);
        }

        Attributes title(int id, const std::string& size)
        {
            return widget("WT_LABEL", id, "0.5 0.07", size, "6",
                          {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}});
        }


        // Level looks: tiles that show the level's stars of three under its number, a gold tile for the best
        // score, a padlock for a level not yet open.
        const int kTileWidth = 128;
        const int kTileHeight = 96;
        const char* const kStarLooks[] = {"level_grid_0.png", "level_grid_1.png", "level_grid_2.png", "level_grid_3.png"};
        const char* const kBestLook = "level_grid_best.png";
        const char* const kLockedLook = "level_grid_locked.png";

        std::string path(const std::string& file) { return std::string(kTexturesFolder) + file; }

        // A level select: the header, back and share buttons, twenty level buttons, the hidden looks (by id),
        // the badge template and the collectible picture holders; `extra` widgets come first.
        std::string layout(std::vector<Attributes> widgets, const std::vector<std::pair<int, const char*>>& looks,
                           const std::vector<std::string>& collectibles)
        {
            const std::vector<Attributes> common = {
                title(110, "0.6 0.06"), // clear of the back button and the share buttons beside it
                hidden(title(111, "0.5 0.06")),
                pushButton(200, "0.1 0.07", "0.12 0.08", path("btn_back.png"), "6"),
                hidden(pushButton(210, "0.78 0.07", "0.12 0.08", path("btn_next.png"), "6")),
                hidden(pushButton(211, "0.92 0.07", "0.12 0.08", path("btn_play.png"), "6")),
            };
            widgets.insert(widgets.end(), common.begin(), common.end());
            // The number sits above the tile's stars.
            for (int i = 0; i < kButtons; ++i)
            {
                const float x = 0.2f + 0.2f * float(i % kColumns);
                const float y = 0.22f + 0.14f * float(i / kColumns);
                widgets.push_back(pushButton(300 + i, pair(x, y), "0.15 0.1", path(kLockedLook), "4",
                                             {{"font", "outlined"}, {"text", ""}, {"textOffsetRelative", "0 -0.17"},
                                              {"edgePaddingRelativeV", "0.45"}, {"edgePaddingRelativeH", "0.2"}}));
            }
            for (const auto& look : looks)
                widgets.push_back(hidden(pushButton(look.first, "0 0", "0.15 0.1", path(look.second), "4")));
            widgets.push_back(hidden(widget("WT_LABEL", 499, "0.26 0.26", "0.05 0.035", "5",
                                            {{"texBGName", path("col_silhouette.png")}})));
            for (size_t n = 0; n < collectibles.size(); ++n)
                widgets.push_back(hidden(widget("WT_LABEL", 390 + int(n), "0 0", "0.05 0.035", "5",
                                                {{"texBGName", path("col_" + collectibles[n] + ".png")}})));
            return widgetLayout(widgets);
        }

        // The grid over the live level: no backdrop, a reset button (230), looks by parity with a best-score look
        // each (600 to 604, 605 to 609) and the lock (610).
        std::string sandboxGridLayout(const std::vector<std::string>& collectibles)
        {
            std::vector<std::pair<int, const char*>> looks;
            const char* files[] = {"level_grid_0.png", "level_grid_1.png", "level_grid_2.png", "level_grid_3.png",
                                   "level_grid_best.png"};
            for (int parity = 0; parity < 2; ++parity)
                for (int look = 0; look < 5; ++look)
                    looks.push_back({600 + 5 * parity + look, files[look]});
            looks.push_back({610, "level_grid_locked.png"});
            return layout({hidden(pushButton(230, "0.9 0.93", "0.12 0.08", path("btn_retry.png"), "6"))}, looks,
                          collectibles);
        }

        // The first-generation level select: a backdrop, the pack's star counter (100), looks by parity (600 to
        // 603, 604 to 607) and the lock (608).
        std::string levelSelectLayout(const std::vector<std::string>& collectibles)
        {
            std::vector<std::pair<int, const char*>> looks;
            const char* files[] = {"level_grid_0.png", "level_grid_1.png", "level_grid_2.png", "level_grid_3.png"};
            for (int parity = 0; parity < 2; ++parity)
                for (int look = 0; look < 4; ++look)
                    looks.push_back({600 + 4 * parity + look, files[look]});
            looks.push_back({608, "level_grid_locked.png"});
            return layout({widget("WT_LABEL", 1, "0.5 0.5", "1 1", "0", {{"texBGName", path("materials_bg_BRIGHT.webp")}}),
                           widget("WT_LABEL", 100, "0.5 0.93", "0.3 0.05", "6",
                                  {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}})},
                          looks, collectibles);
        }

        // The first-generation pack select: the scrolling set of cards (100) and its slider (110), back (200), the
        // menu buttons (210 to 214; 220 the debug menu), the storyline's star counter (300) and the hidden card
        // templates the screen clones per pack (1000 to 9000, 14000), all placed where a card sits.
        std::string packSelectLayout(const std::string& backdrop)
        {
            const Attributes text = {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}};
            const auto label = [&](int id, const std::string& pos, const std::string& size, const std::string& layer) {
                return widget("WT_LABEL", id, pos, size, layer, text);
            };
            std::vector<Attributes> widgets = {
                widget("WT_LABEL", 1, "0.5 0.5", "1 1", "0", {{"texBGName", path(backdrop)}}),
                widget("WT_SCROLLABLE_SET", 100, "0.5 0.5", "1 0.6", "1"),
                hidden(widget("WT_SLIDER", 110, "0.5 0.85", "0.6 0.04", "6")),
                pushButton(200, "0.1 0.07", "0.12 0.08", path("btn_back.png"), "6"),
                pushButton(210, "0.3 0.93", "0.16 0.07", path("btn_wide_blue.png"), "6", {{"font", "outlined"}, {"text", "LEVELS"}}),
                pushButton(211, "0.5 0.93", "0.16 0.07", path("btn_wide.png"), "6", {{"font", "outlined"}, {"text", "PLAY"}}),
                pushButton(213, "0.7 0.93", "0.16 0.07", path("btn_wide_blue.png"), "6", {{"font", "outlined"}, {"text", "CHALLENGES"}}),
                hidden(pushButton(220, "0.9 0.93", "0.1 0.07", path("btn_question.png"), "6")),
                label(300, "0.8 0.07", "0.3 0.05", "6"),
                hidden(pushButton(1000, "0.5 0.5", "0.5 0.4", path("panel.png"), "3")),
                hidden(label(2000, "0.5 0.36", "0.45 0.06", "5")),
                hidden(label(3000, "0.5 0.62", "0.45 0.04", "5")),
                hidden(label(4000, "0.5 0.58", "0.45 0.04", "5")),
                hidden(label(5000, "0.5 0.64", "0.3 0.04", "5")),
                hidden(pushButton(6000, "0.5 0.5", "0.5 0.4", path("world_locked.png"), "2")),
                hidden(widget("WT_LABEL", 7000, "0.5 0.45", "0.1 0.07", "5", {{"texBGName", path("Bubble_0.png")}})),
                hidden(label(8000, "0.5 0.45", "0.1 0.07", "5")),
                hidden(widget("WT_LABEL", 9000, "0.5 0.5", "0.52 0.42", "4", {{"texBGName", path("world_locked.png")}})),
                hidden(label(14000, "0.5 0.5", "0.1 0.1", "5")),
            };
            return widgetLayout(widgets);
        }

        // A gift: a box of `face` with a ribbon; `lid` lifts the lid by that fraction of the box (the opening).
        Canvas gift(const Rgba& face, float lid)
        {
            Canvas canvas(64, 64);
            canvas.clear(Palette::kClear);
            const float top = 20.0f - 18.0f * lid;
            canvas.fill(Shapes::roundedRect(8, 26, 48, 34, 4), face);
            canvas.fill(Shapes::roundedRect(4, top, 56, 10, 3), shade(face, 0.2f));
            canvas.fill(Shapes::roundedRect(28, 26, 8, 34, 1), Palette::kPanel);
            canvas.fill(Shapes::roundedRect(28, top, 8, 10, 1), Palette::kPanel);
            return canvas;
        }

        std::string giftSprite(const std::string& name)
        {
            const auto animation = [&](XmlText& xml, const char* animationName, const char* mode, float fps,
                                       std::vector<int> frames) {
                xml.open("Animation", {{"name", animationName},
                                       {"playbackMode", mode},
                                       {"fps", number(fps)},
                                       {"loopCount", "1"},
                                       {"atlas", kGiftAtlas},
                                       {"textureBasePath", kTexturesFolder}});
                for (int frame : frames)
                    xml.leaf("Frame", {{"name", name + "_" + std::to_string(frame) + ".png"}});
                xml.close();
            };
            XmlText xml;
            xml.open("Sprite");
            animation(xml, "closed", "once", 1.0f, {1});
            animation(xml, "idle", "once", 6.0f, {1, 2, 1});
            animation(xml, "open", "once", 8.0f, {2, 3});
            return xml.str();
        }

        bool generateLevelGrid(GenerationContext& context)
        {
            const std::vector<std::string> collectibles = collectibleNames(context.tree.fullPath(kSaveDatabasePath));
            bool ok = context.tree.write("/Pondle/Data/SN_LevelSelect_Sandbox.xml", sandboxGridLayout(collectibles));
            ok = context.tree.write("/Pondle/Data/SN_LevelSelect.xml", levelSelectLayout(collectibles)) && ok;
            ok = context.tree.write("/Pondle/Data/SN_WorldSelect.xml", packSelectLayout("materials_bg_BRIGHT.webp")) && ok;
            ok = context.tree.write("/Pondle/Data/SN_WorldSelect_Vexo.xml", packSelectLayout("materials_bg_beach_pondle.webp")) && ok;
            for (int i = 0; i < 2; ++i)
            {
                Canvas bubble(16, 16);
                bubble.clear(Palette::kClear);
                bubble.fill(Shapes::circle(8, 8, 6.5f - 2.0f * float(i)), Palette::kSkyLow);
                ok = context.tree.write(path("Bubble_" + std::to_string(i) + ".png"), bubble.encodePNG()) && ok;
            }
            for (int stars = 0; stars <= 3; ++stars)
                ok = context.tree.write(path(kStarLooks[stars]),
                                        Art::levelTile(kTileWidth, kTileHeight, Palette::kWater, stars, false).encodePNG()) &&
                     ok;
            ok = context.tree.write(path(kBestLook),
                                    Art::levelTile(kTileWidth, kTileHeight, Palette::kStar, 3, true).encodePNG()) &&
                 ok;
            ok = context.tree.write(path(kLockedLook), Art::lockedLevelTile(kTileWidth, kTileHeight).encodePNG()) && ok;
            // A level's stars alone, three in a row, for the lists that show them beside a level.
            for (int stars = 0; stars <= 4; ++stars)
            {
                Canvas strip(96, 32);
                for (int i = 0; i < 3; ++i)
                    strip.draw(Art::star(30, i < stars, stars == 4 ? Rgba{255, 250, 210, 255} : Palette::kStar),
                               1 + 32 * i, 1);
                ok = context.tree.write(path(stars == 4 ? "level_stars_best.png" : "level_stars_" + std::to_string(stars) + ".png"),
                                        strip.encodePNG()) &&
                     ok;
            }
            const Rgba faces[] = {{230, 80, 90, 255}, {110, 190, 90, 255}, {150, 110, 220, 255}};
            Atlas gifts(kGiftAtlas, path("calendar.png"));
            for (int i = 0; i < 3; ++i)
            {
                const std::string name = "calendar_0" + std::to_string(i + 1);
                const float lids[] = {0.0f, 0.15f, 0.6f};
                for (int frame = 0; frame < 3; ++frame)
                    gifts.add(name + "_" + std::to_string(frame + 1) + ".png", gift(faces[i], lids[frame]));
                // The gift opened: the screens read its proportions for the opening.
                ok = context.tree.write(path(name + "_4.png"), gift(faces[i], 1.0f).encodePNG()) && ok;
                ok = context.tree.write(std::string(kSpritesFolder) + name + ".sprite", giftSprite(name)) && ok;
            }
            ok = gifts.write(context.tree) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("level grid", ORDER_ASSETS, generateLevelGrid);
} // namespace PondleContent
