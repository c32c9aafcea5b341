// The texture atlases the boot loads, one page each: the interface, stars, objects, particles, language
// choices, the hub, collectibles, world selection, achievements, the bonus tutorial and the credits.
#include <string>
#include <vector>

#include "Art.h"
#include "Atlas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "Lettering.h"
#include "ObjectArt.h"

namespace PondleContent
{
    namespace
    {
        // Paints the pictures of the texture pages and collects them, under the file names they
        // are looked up by, in Atlas objects. A builder function makes a page from Art helpers and
        // hand-drawn canvases; collectiblesAtlas serves two pages. atlasNamed gives a page its
        // pair of outputs, so "stars" becomes stars.imagelist and stars.png in the textures
        // folder. Nothing reaches the content tree until generateAtlases has built the whole list
        // and writes it out. The language page also reads the text table and the collectible pages
        // the save database, so those files have to be in the tree beforehand.
        Atlas atlasNamed(const std::string& name)
        {
            return Atlas(std::string(kTexturesFolder) + name + ".imagelist",
                         std::string(kTexturesFolder) + name + ".png");
        }

        // Pictures that stand in for one another share a size, so a swap does not move the layout:
        // the wide buttons are 192 by 64, the two bar parts 128 by 24 and the two toggles 64 by
        // 32. Keep that when resizing one of them.
        Atlas uiAtlas()
        {
            Atlas atlas = atlasNamed("ui_atlas");
            // The word serves twice: "play" makes the entry btn_play.png and also tells Art::badge
            // which pictogram to draw. A new word in this list therefore needs a drawing there
            // too.
            for (const char* pictogram : {"play", "pause", "back", "next", "retry", "settings", "lock", "check",
                                          "close", "sound", "music", "cloud", "hint", "home", "question"})
                atlas.add(std::string("btn_") + pictogram + ".png", Art::badge(72, pictogram, Palette::kButton));
            // The gameplay HUD's challenge button, in the bonus character's colour so that it is not taken for the
            // hint button beside it.
            atlas.add("btn_challenge.png", Art::badge(72, "trophy", Rgba{150, 90, 200, 255}));
            atlas.add("btn_wide.png", Art::button(192, 64, Palette::kButton));
            atlas.add("btn_wide_hilight.png", Art::button(192, 64, shade(Palette::kButton, 0.25f)));
            atlas.add("btn_wide_blue.png", Art::button(192, 64, Palette::kWater));
            atlas.add("panel.png", Art::panel(128, 128));
            atlas.add("panel_dark.png", Art::panel(128, 128, Rgba{60, 70, 100, 230}));
            // A panel's soft shadow: black of a third's opacity, premultiplied as it is painted over clear.
            Canvas shadow(128, 128);
            // The shape ends 2 pixels short of the canvas on each side (2 + 124 = 126 of 128), and
            // the canvas has the size of panel.png, so the two can be laid over each other.
            shadow.fill(Shapes::roundedRect(2, 2, 124, 124, 22), Rgba{0, 0, 0, 90});
            atlas.add("panel_shadow.png", shadow);
            Canvas barBack(128, 24), barFill(128, 24);
            // Background and fill use the same rectangle, so a full bar covers its background
            // exactly. The fill's gradient runs from 1 to 23, the rectangle's own two edges (1 +
            // 22 = 23); a change of height has to change both numbers.
            barBack.fillOutlined(Shapes::roundedRect(1, 1, 126, 22, 10), Rgba{255, 255, 255, 90}, Palette::kInk, 3);
            barFill.fillGradient(Shapes::roundedRect(1, 1, 126, 22, 10), shade(Palette::kWater, 0.35f),
                                 Palette::kWaterDeep, 1, 23);
            atlas.add("progress_bar_bg.png", barBack);
            atlas.add("progress_bar_fill.png", barFill);
            Canvas toggleOn(64, 32), toggleOff(64, 32);
            // The knob marks the state by its side as well as the track by its colour. Its
            // centres, 47 and 17, lie 15 pixels either side of the middle at 32, which leaves the
            // same 5 pixels between knob and track end in both: 63 - (47 + 11) and (17 - 11) - 1.
            toggleOn.fillOutlined(Shapes::roundedRect(1, 1, 62, 30, 15), Palette::kAlgae, Palette::kInk, 3);
            toggleOn.fillOutlined(Shapes::circle(47, 16, 11), Palette::kWhite, Palette::kInk, 2);
            toggleOff.fillOutlined(Shapes::roundedRect(1, 1, 62, 30, 15), Palette::kRock, Palette::kInk, 3);
            toggleOff.fillOutlined(Shapes::circle(17, 16, 11), Palette::kWhite, Palette::kInk, 2);
            atlas.add("toggle_on.png", toggleOn);
            atlas.add("toggle_off.png", toggleOff);
            // The first-version menu's own buttons live here: the menu builds its layout as it enters, when this
            // is the only atlas it has loaded.
            atlas.add("mm_social.png", Art::badge(72, "share", Palette::kWater));
            atlas.add("mm_micro_blog.png", Art::badge(72, "chat", Palette::kLeaf));
            atlas.add("mm_ornament.png", Art::star(64, true));
            // Same star and size as the plain ornament with another colour, so it can take that
            // one's place.
            atlas.add("mm_ornament_holiday.png", Art::star(64, true, Rgba{200, 30, 40, 255}));
            return atlas;
        }

        Atlas starsAtlas()
        {
            Atlas atlas = atlasNamed("stars");
            // The size is part of the entry name, as in star_full_32.png, and the full and empty
            // star of a size are painted alike but for the flag. The platinum star exists at 64
            // alone.
            for (int size : {32, 64, 96})
            {
                atlas.add("star_full_" + std::to_string(size) + ".png", Art::star(size, true));
                atlas.add("star_empty_" + std::to_string(size) + ".png", Art::star(size, false));
            }
            atlas.add("star_platinum_64.png", Art::star(64, true, Rgba{220, 230, 245, 255}));
            return atlas;
        }

        Atlas objectsAtlas()
        {
            Atlas atlas = atlasNamed("objects");
            // Names and painters come together from objectFrames(), so a new object picture is
            // added there and arrives here without a change. The painting itself happens in this
            // loop, when paint() is called.
            for (const ObjectFrame& frame : objectFrames())
                atlas.add(frame.name, frame.paint());
            return atlas;
        }

        Atlas particlesAtlas()
        {
            Atlas atlas = atlasNamed("particles");
            // Adds a numbered family straight into the captured atlas, counting from 1 to count
            // inclusive. Size and shade vary with n so that the particles of one family do not
            // look stamped: for size 16, n = 1, 2, 3 give 14, 12 and 16 pixels with shades 0.04,
            // 0.08 and 0.12. The two cycles, of three and four, meet again after twelve, so
            // part_dig_13 looks like part_dig_1.
            auto range = [&](const std::string& prefix, int count, const Rgba& colour, int size, float hardness)
            {
                for (int n = 1; n <= count; ++n)
                    atlas.add(prefix + std::to_string(n) + ".png",
                              Art::softDot(size - (n % 3) * 2, shade(colour, 0.04f * (n % 4)), hardness));
            };
            range("part_dig_", 13, Palette::kDirt, 16, 0.7f);
            range("part_rock_", 10, Palette::kRock, 16, 0.8f);
            range("part_pipe_", 9, Palette::kLeaf, 16, 0.6f);
            range("part_explode_", 3, Palette::kButton, 32, 0.2f);
            range("part_spray_", 10, Palette::kWater, 12, 0.5f);
            range("part_spray_sludge_", 10, Rgba{120, 110, 60, 255}, 12, 0.5f);
            range("part_acid_smoke_", 3, Palette::kAcid, 32, 0.0f);
            range("part_frost_", 5, Palette::kIce, 16, 0.4f);
            range("part_ice_shard_", 2, Palette::kIce, 12, 0.9f);
            range("part_sparkle_", 3, Palette::kWhite, 16, 0.6f);
            // Particles whose names or looks do not fit a numbered family, given with their whole
            // file name. The obj_pulse and gift_particle pictures belong to this page too, in
            // spite of their prefixes.
            const struct
            {
                const char* name;
                Rgba colour;
                int size;
                float hardness;
            } singles[] = {
                {"part_exit.png", Palette::kWater, 24, 0.3f},
                {"part_smoke_white.png", Rgba{255, 255, 255, 200}, 32, 0.0f},
                {"part_smoke_black.png", Rgba{40, 40, 40, 200}, 32, 0.0f},
                {"part_smoke_2.png", Rgba{220, 220, 230, 200}, 32, 0.0f},
                {"part_vudad_spray_large.png", Palette::kWater, 24, 0.5f},
                {"part_vudad_spray_medium.png", Palette::kWater, 16, 0.5f},
                {"part_vudad_spray_small.png", Palette::kWater, 10, 0.5f},
                {"part_acid_crackle.png", Palette::kAcid, 16, 0.9f},
                {"part_acid_corrupt_bubble.png", shade(Palette::kAcid, -0.3f), 16, 0.7f},
                {"part_cold_bubble_2.png", Palette::kIce, 16, 0.7f},
                {"part_hot_bubble_2.png", Rgba{255, 140, 60, 255}, 16, 0.7f},
                {"obj_pulse_0.png", Rgba{255, 255, 255, 160}, 64, 0.8f},
                {"obj_pulse_1.png", Rgba{255, 240, 160, 160}, 64, 0.8f},
                {"gift_particle_purple_01.png", Rgba{180, 110, 230, 255}, 16, 0.6f},
                {"gift_particle_purple_02.png", Rgba{200, 140, 240, 255}, 12, 0.6f},
                {"gift_particle_yellow_01.png", Palette::kStar, 16, 0.6f},
                {"gift_particle_yellow_02.png", shade(Palette::kStar, 0.3f), 12, 0.6f},
            };
            for (const auto& single : singles)
                atlas.add(single.name, Art::softDot(single.size, single.colour, single.hardness));
            // The decoration of algae and coal cells, one per cell, overlapping into a mossy bank or a seam of
            // coal: soft tufts and hard lumps.
            for (int n = 1; n <= 4; ++n)
            {
                Canvas tuft(32, 32), lump(32, 32);
                // The shade steps around the base colour by n % 3: 0 for n = 1, 0.05 for 2, -0.05
                // for 3 and 0 again for 4. Tufts 1 and 4 share a colour and still differ in
                // outline, since the star's last argument grows with n from 8 to 11.
                const Rgba moss = shade(Palette::kAlgae, 0.05f * float(n % 3) - 0.05f);
                tuft.fill(Shapes::star(16, 16, 15, 12, 7 + n), moss);
                // The spot moves with n so that neighbouring tufts do not line up: (18, 15), (13,
                // 18), (18, 12) and (13, 15) for n = 1 to 4. The multiplication and remainder bind
                // before the addition, so 13 + n % 2 * 5 is either 13 or 18.
                tuft.fill(Shapes::circle(13 + n % 2 * 5, 12 + n % 3 * 3, 3), shade(moss, 0.25f));
                atlas.add("dot_algae_" + std::to_string(n) + ".png", tuft);
                const float a = 3 * float(n);
                // One number, a, skews the whole lump: it is 3 for the first and 12 for the last,
                // moving the first corner from (7, 4) to (16, 4) and the third from (24, 28) to
                // (15, 28). With a larger count the corners would go on sliding, so check that
                // they still make a sound shape inside the 32 by 32 canvas.
                lump.fill(Shapes::polygon({4 + a, 4, 28, 6 + a, 27 - a, 28, 5, 26 - a}), Palette::kCoal);
                lump.fill(Shapes::polygon({8 + a, 8, 20, 9 + a, 12, 16}), shade(Palette::kCoal, 0.3f));
                atlas.add("dot_coal_" + std::to_string(n) + ".png", lump);
            }
            atlas.add("part_star_dead.png", Art::star(24, false));
            atlas.add("part_tarbo_star_dead.png", Art::star(24, false, Palette::kIce));
            Canvas circle(32, 32), spiral(32, 32);
            circle.fill(Shapes::ring(16, 16, 12, 3), Rgba{255, 255, 255, 200});
            // The open ring is a full ring with a wedge cut out. The triangle starts at the centre
            // and reaches the canvas edge between the horizontal and the diagonal, which removes
            // an eighth of the circle.
            spiral.fill(Shapes::subtract(Shapes::ring(16, 16, 10, 4), Shapes::polygon({16, 16, 32, 0, 32, 16})),
                        Rgba{255, 255, 255, 200});
            atlas.add("part_gnome_dead_circle.png", circle);
            atlas.add("part_gnome_dead_spiral.png", spiral);
            return atlas;
        }

        // A language's choice: a bubble with its short code and its name written in its own script, as the
        // text tables give it (the picker draws these in every language, so they are pictures, not captions).
        // The name is light ink in a dark outline: it must read on the chosen language's dimmed button too.
        Atlas languagesAtlas(GenerationContext& context)
        {
            Atlas atlas = atlasNamed("Languages");
            // The order matters: the entry at index i takes the i-th LANGUAGE_NAME text, so this
            // list must follow the language order of the text table. Both Chinese entries carry
            // the code ZH and are told apart by the written name.
            const struct
            {
                const char* picture;
                const char* code;
            } choices[] = {{"english", "EN"},      {"french", "FR"},       {"italian", "IT"}, {"german", "DE"},
                           {"spanish", "ES"},      {"japanese", "JA"},     {"chinese_simp", "ZH"},
                           {"chinese_trad", "ZH"}, {"russian", "RU"},      {"korean", "KO"},  {"portuguese", "PT"}};
            const Lettering letters(context.inputs.latinFont, context.inputs.cjkFont);
            const std::vector<std::string> names = textsOf(context.tree.fullPath(kTextTablePath), "LANGUAGE_NAME");
            for (size_t i = 0; i < sizeof choices / sizeof choices[0]; ++i)
            {
                Canvas canvas(256, 64);
                // The bubble's centre is (32, 32), from 3 + 58 / 2 and 6 + 52 / 2, which is the
                // point the code is written at. It ends at x = 61, leaving the rest of the 256
                // pixels to the name.
                canvas.fillOutlined(Shapes::roundedRect(3, 6, 58, 52, 16), Palette::kWaterDeep, Palette::kInk, 3);
                letters.write(canvas, choices[i].code, 32, 32, 28, Palette::kWhite);
                // With fewer names in the table than choices, the remaining pictures are still
                // made, with the bubble and code but no name.
                if (i < names.size())
                    letters.writeOutlined(canvas, names[i], 158, 32, 34, Palette::kWhite, Palette::kInk, 3, 180);
                atlas.add(std::string("TRV_UI_lg_") + choices[i].picture + ".png", canvas);
            }
            return atlas;
        }

        Atlas hubAtlas()
        {
            Atlas atlas = atlasNamed("MainMenu_Hub_atlas");
            atlas.add("hub_play.png", Art::badge(160, "play", Palette::kButton));
            atlas.add("hub_settings.png", Art::badge(72, "settings", Palette::kWater));
            atlas.add("hub_more_games.png", Art::badge(72, "games", Palette::kButton));
            atlas.add("hub_social.png", Art::badge(72, "share", Palette::kWaterDeep));
            atlas.add("hub_microblog.png", Art::badge(72, "chat", Palette::kLeaf));
            atlas.add("hub_collection.png", Art::collectible(72, Palette::kPetal, 6));
            atlas.add("hub_page_frame.png", Art::panel(256, 192));
            // The same colour is used for credits_pondle.png on the credits page; change both to
            // keep the character alike.
            atlas.add("hub_pondle.png", Art::creature(160, Rgba{250, 200, 60, 255}, false));
            atlas.add("hub_tarbo.png", Art::creature(160, Rgba{120, 200, 240, 255}, false));
            atlas.add("album_dog.png", Art::creature(160, Rgba{196, 140, 90, 255}, false));
            return atlas;
        }

        // The promotion's atlas holds the same collectibles in its colours, named with the promotion suffix
        // so that both atlases can be loaded at once.
        Atlas collectiblesAtlas(const std::string& name, const std::string& suffix, const Rgba& tint,
                                const std::vector<std::string>& collectibles)
        {
            Atlas atlas = atlasNamed(name);
            // The suffix goes between name and extension, so "halo" gives col_halo.png with an
            // empty suffix and col_halo_promo.png with the promotion's.
            for (const std::string& collectible : collectibles)
                atlas.add("col_" + collectible + suffix + ".png", collectiblePicture(collectible, tint));
            // These two are added by hand to the database's names, and their entry names end in
            // .webp instead of .png. The ending is part of the name, so it has to stay as it is
            // for a lookup to match.
            for (const char* extra : {"brellin", "pondle_shorts"})
                atlas.add(std::string("col_") + extra + suffix + ".webp", collectiblePicture(extra, tint));
            // Halo and silhouette ignore the tint, so they look the same in both atlases and
            // differ in name alone.
            atlas.add("col_halo" + suffix + ".png", Art::softDot(64, Rgba{255, 255, 255, 150}, 0.5f));
            atlas.add("col_silhouette" + suffix + ".png", Art::collectible(64, Rgba{60, 60, 80, 200}, 6));
            return atlas;
        }

        Atlas worldSelectAtlas()
        {
            Atlas atlas = atlasNamed("world_select_atlas");
            const Rgba worlds[] = {
                {240, 214, 150, 255}, {80, 170, 120, 255}, {196, 100, 60, 255}, {170, 120, 210, 255}};
            // The count must match the worlds array. Entries are numbered from 1, so worlds[0]
            // becomes world_1.png.
            for (int i = 0; i < 4; ++i)
            {
                Canvas tile(160, 160);
                tile.fillOutlined(Shapes::roundedRect(2, 2, 156, 156, 24), worlds[i], Palette::kInk, 4);
                tile.fill(Shapes::ellipse(80, 120, 60, 22), shade(worlds[i], -0.2f));
                tile.fill(Shapes::circle(80, 70, 26), Palette::kWater);
                atlas.add("world_" + std::to_string(i + 1) + ".png", tile);
            }
            atlas.add("world_locked.png", Art::badge(96, "lock", Palette::kRock));
            atlas.add("level_button.png", Art::button(72, 72, Palette::kWater));
            atlas.add("level_button_locked.png", Art::button(72, 72, Palette::kRock));
            // The rows of a pack's level list: alternating faces, by stars won, the best-score look and locked.
            for (int stars = 0; stars <= 3; ++stars)
            {
                atlas.add("level_row_even_" + std::to_string(stars) + ".png",
                          Art::levelRow(240, 48, Palette::kWater, stars, false));
                atlas.add("level_row_odd_" + std::to_string(stars) + ".png",
                          Art::levelRow(240, 48, shade(Palette::kWater, 0.2f), stars, false));
            }
            // The best-score look exists for three stars alone, so these names carry no star
            // count.
            atlas.add("level_row_even_best.png", Art::levelRow(240, 48, Palette::kWater, 3, true));
            atlas.add("level_row_odd_best.png", Art::levelRow(240, 48, shade(Palette::kWater, 0.2f), 3, true));
            atlas.add("level_row_locked.png", Art::levelRow(240, 48, Palette::kRock, 0, false));
            return atlas;
        }

        Atlas achievementsAtlas()
        {
            Atlas atlas = atlasNamed("achievements");
            const Rgba colours[] = {Palette::kStar, Palette::kWater, Palette::kAcid, Palette::kPetal, Palette::kLeaf};
            // Five colours serve ten badges by i % 5, so ach_1 and ach_6 look the same. The 5 is
            // the length of the colours array and has to change with it.
            for (int i = 0; i < 10; ++i)
                atlas.add("ach_" + std::to_string(i + 1) + ".png", Art::badge(96, "trophy", colours[i % 5]));
            atlas.add("ach_locked.png", Art::badge(96, "lock", Palette::kRock));
            return atlas;
        }

        Atlas tutorialAtlas()
        {
            Atlas atlas = atlasNamed("bonus_tutorial");
            atlas.add("tutorial_finger.png", Art::pointingFinger());
            atlas.add("tutorial_arrow.png", Art::badge(64, "next", Palette::kButton));
            atlas.add("tutorial_panel.png", Art::panel(256, 128));
            return atlas;
        }

        Atlas creditsAtlas()
        {
            Atlas atlas = atlasNamed("credits");
            atlas.add("credits_frame.png", Art::panel(256, 256));
            atlas.add("credits_pondle.png", Art::creature(128, Rgba{250, 200, 60, 255}, false));
            return atlas;
        }

        bool generateAtlases(GenerationContext& context)
        {
            // Read once and handed to both collectible pages, so the two hold the same set of
            // collectibles.
            const std::vector<std::string> collectibles = collectibleNames(context.tree.fullPath(kSaveDatabasePath));
            const std::vector<Atlas> atlases = {
                uiAtlas(),
                starsAtlas(),
                objectsAtlas(),
                particlesAtlas(),
                languagesAtlas(context),
                hubAtlas(),
                collectiblesAtlas("collectibles", "", Palette::kWhite, collectibles),
                collectiblesAtlas("collectibles_promo", "_promo", Palette::kStar, collectibles),
                worldSelectAtlas(),
                achievementsAtlas(),
                tutorialAtlas(),
                creditsAtlas(),
            };
            bool ok = true;
            // The write stands before "&& ok" so that it runs even after an earlier failure: one
            // page that fails does not keep the others from being written, yet the result is still
            // false.
            for (const Atlas& atlas : atlases)
                ok = atlas.write(context.tree) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("texture atlases", ORDER_ASSETS, generateAtlases);
} // namespace PondleContent
