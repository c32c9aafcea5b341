// The hubs' content: the main hub's widget layout (fixed controls, page scroller, the hidden templates the hub copies
// into one page per HubInfo row, props, clouds), the two home characters and the album's dog (sprites, skeletons,
// their animations and actor descriptions), the hub's own pictures, the game logo in each language's colours with its
// name and language written on it, the developer's level-of-the-week script, and the layouts of the first-generation
// hub and of the language picker and the processing dialogue.
#include <algorithm>
#include <string>
#include <vector>

#include "Art.h"
#include "CharacterFiles.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "Lettering.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTex = kTexturesFolder;

        // ---- pictures --------------------------------------------------------------------------------------

        Canvas sign(int width, int height, const Rgba& face, const Lettering& letters, const std::string& text)
        {
            Canvas c(width, height);
            c.fillOutlined(Shapes::roundedRect(3, 3, float(width) - 6, float(height) - 6, float(height) * 0.2f), face,
                           Palette::kInk, 4);
            letters.write(c, text, float(width) * 0.5f, float(height) * 0.5f, float(height) * 0.42f, Palette::kWhite);
            return c;
        }

        /// A page's scene: a hill in the page's colour under open sky, in a soft frame.
        Canvas scene(const Rgba& hill)
        {
            Canvas c(256, 192);
            c.fillOutlined(Shapes::roundedRect(4, 4, 248, 184, 24), Palette::kSkyLow, Palette::kInk, 4);
            c.fill(Shapes::ellipse(128, 200, 150, 70), hill);
            c.fill(Shapes::circle(200, 50, 20), Palette::kStar);
            return c;
        }

        Canvas logo(const std::string& code, const Rgba& face, const Lettering& letters)
        {
            Canvas c(512, 192);
            c.fillOutlined(Shapes::roundedRect(6, 20, 500, 130, 60), face, Palette::kInk, 6);
            letters.write(c, "Pondle", 256, 85, 96, Palette::kWhite);
            c.fillOutlined(Shapes::roundedRect(196, 132, 120, 54, 20), Palette::kPanel, Palette::kInk, 4);
            std::string upper;
            for (char ch : code)
                upper += char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            letters.write(c, upper, 256, 159, 34, Palette::kInk);
            return c;
        }

        /// The language codes the hub's logo can be asked for (Spanish, Japanese and Portuguese show English's),
        /// each with its own face colour.
        struct LogoLanguage
        {
            const char* code;
            Rgba face;
        };
        const LogoLanguage kLogos[] = {
            {"en", Palette::kWater},          {"fr", Palette::kPetal},          {"it", Palette::kLeaf},
            {"de", Palette::kButton},         {"es-sp", Rgba{200, 60, 60, 255}}, {"ko", Rgba{90, 90, 200, 255}},
            {"zh-Hans", Rgba{220, 40, 40, 255}}, {"zh-Hant", Rgba{180, 30, 90, 255}}, {"ru", Rgba{60, 120, 200, 255}},
            {"nl", Rgba{240, 130, 20, 255}},  {"cs", Rgba{40, 80, 160, 255}},   {"pl", Rgba{200, 20, 60, 255}},
        };

        bool writePictures(ContentTree& tree, const Lettering& letters)
        {
            struct Picture
            {
                const char* name;
                Canvas canvas;
            };
            Canvas sky(64, 256);
            sky.verticalGradient(Palette::kSky, Palette::kSkyLow);
            Canvas ground(512, 64);
            ground.fillOutlined(Shapes::roundedRect(-20, 8, 552, 80, 30), Palette::kLeaf, Palette::kInk, 4);
            // The first load's cover: soft bands of mist along the top and the bottom of a clear middle, so the
            // hub is seen sliding in under it (premultiplied, as the hub blends it).
            Canvas mist(16, 64);
            mist.paint([](float, float y) { return std::clamp(1.0f - std::min(y, 64.0f - y) / 64.0f * 6.0f, 0.0f, 1.0f); },
                       Rgba{255, 255, 255, 255});
            const Canvas cover = mist.premultiplied();
            Canvas trashCan(96, 96);
            trashCan.fillOutlined(Shapes::polygon({22, 30, 74, 30, 68, 90, 28, 90}), Palette::kMetal, Palette::kInk, 3);
            trashCan.fillOutlined(Shapes::roundedRect(16, 18, 64, 14, 5), shade(Palette::kMetal, 0.2f), Palette::kInk, 3);
            for (int rib = 0; rib < 3; ++rib)
                trashCan.fill(Shapes::roundedRect(float(36 + 10 * rib), 40, 4, 42, 2), shade(Palette::kMetal, -0.3f));
            Canvas pole(64, 256);
            pole.fillOutlined(Shapes::roundedRect(24, 8, 16, 244, 8), Palette::kDirt, Palette::kInk, 3);
            Canvas cap(128, 192);
            cap.fillOutlined(Shapes::ellipse(0, 200, 120, 120), Palette::kLeaf, Palette::kInk, 4);
            Canvas banner(256, 64);
            banner.fillOutlined(Shapes::roundedRect(4, 4, 248, 56, 16), Palette::kPetal, Palette::kInk, 4);
            std::vector<Picture> pictures = {
                {"MM_sky.webp", sky},
                {"MM_ground.webp", ground},
                {"MM_intro_cover.webp", cover},
                {"MM_shortsbillboard.webp", Art::panel(256, 192, Palette::kPanel)},
                {"MM_shortsbillboard_banner.webp", banner},
                {"MM_PondleShort_TitleCard.webp", sign(256, 128, Palette::kWater, letters, "Shorts")},
                {"MM_shortstitle.webp", Art::panel(256, 64, Palette::kButton)},
                {"MM_5_shortsScreen.webp", scene(Palette::kPetal)},
                {"MM_crossSell_pole.webp", pole},
                {"MM_CrossSell_Gullo.webp", sign(256, 128, Palette::kButton, letters, "More!")},
                {"MM_6_crossSell.webp", scene(Palette::kAcid)},
                {"MM_7_endCap.webp", cap},
                {"MM_prop_rock.webp", Art::creature(96, Palette::kRock, false)},
                {"MM_prop_flower.webp", Art::collectible(96, Palette::kPetal, 5)},
                {"MM_prop_trashCan.webp", trashCan},
                {"MM_pop_star.webp", Art::star(48, true)},
                {"Hub/lock.webp", Art::badge(96, "lock", Palette::kRock)},
                {"Hub/whats_new.webp", Art::badge(64, "question", Palette::kPetal)},
            };
            bool ok = true;
            for (const Picture& picture : pictures)
                ok = tree.write(kTex + picture.name, picture.canvas.encodeWebP()) && ok;
            for (const LogoLanguage& language : kLogos)
                ok = tree.write(kTex + "PQX_Logo_" + language.code + ".webp",
                                logo(language.code, language.face, letters).encodeWebP()) &&
                     ok;
            return ok;
        }

        // ---- characters ----------------------------------------------------------------------------------

        // The idle rocks the body, a tap makes it pulse and then idles again; both in the hub's two scenes.
        CharacterFiles homeCharacter(const std::string& name, const std::string& skeleton, const std::string& frame)
        {
            CharacterFiles character;
            character.skeleton = "/Pondle/Skeletons/" + skeleton + ".skeleton";
            character.description = "/Pondle/Animations/" + name + "_" + name + ".xml";
            character.animations = "/Pondle/Animations/" + name + ".ani";
            character.sprite = std::string(kSpritesFolder) + frame + ".sprite";
            character.atlas = kTex + "MainMenu_Hub_atlas.imagelist";
            character.frame = frame + ".png";
            character.scenes = {"MainMenu", "MainMenuFirstLoad"};
            character.groups = {{"Group_Idle", ""}, {"Group_Tapped", "Group_Idle"}};
            character.animationList = {{"Idle", "idle", "Group_Idle", "rocking_curve.xml", ""},
                                       {"Tapped", "tapped", "Group_Tapped", "", "pulse.xml"}};
            return character;
        }

        bool writeCharacters(ContentTree& tree)
        {
            // The hub places the first storyline's character at a plain scale and the second's mirrored, so only
            // the first carries its own mirror.
            CharacterFiles pondle = homeCharacter("PNLHome00", "PNLHome00_pn_model00", "hub_pondle");
            pondle.upright = true;
            // The loading overlay shows the same character rocking and pulsing in a scene of its own, over and
            // over while a level loads.
            pondle.scenes.push_back("Loading");
            pondle.groups.push_back({"Group_Loading", "Group_Loading"});
            pondle.animationList.push_back({"Loading", "loading", "Group_Loading", "test_curve_1.xml", "pulse.xml"});
            bool ok = writeCharacter(tree, pondle);
            // The hub draws the second storyline's character at twice the first's scale: its look is half the size
            // in its skeleton, so both fill their cards alike.
            CharacterFiles tarbo = homeCharacter("TBOHome00", "TBOHome00_HOME_Tarbo_Main-P", "hub_tarbo");
            tarbo.lookScale = 0.5f;
            ok = writeCharacter(tree, tarbo) && ok;
            // The collectibles album's dog moves as the home characters do.
            return writeCharacter(tree, homeCharacter("Rufkin", "Rufkin_rufkinwhole", "album_dog")) && ok;
        }

        // ---- layout ----------------------------------------------------------------------------------------


        Attributes caption(int id, const std::string& pos, const std::string& size, const std::string& textKey,
                           int layer, const std::string& texture = "")
        {
            Attributes attributes = widget("WT_LABEL", id, pos, size, layer,
                                           {{"font", "outlined"}, {"text", textKey}, {"halign", "center"},
                                            {"valign", "center"}});
            if (!texture.empty())
                attributes.push_back({"texBGName", kTex + texture});
            return attributes;
        }

        Attributes toggle(int id, const std::string& pos, const std::string& size, const std::string& off,
                          const std::string& on, int layer)
        {
            return widget("WT_TOGGLE", id, pos, size, layer,
                          {{"texOffName", kTex + off}, {"texOnName", kTex + on}});
        }



        // Positions are screen fractions of the hub's world: page p is centred at x = 0.35 + 0.7 p, and the
        // templates sit at page-relative x (around 0) because each page group moves its copies to its place.
        std::string hubLayout()
        {
            // Round controls keep their shape on any screen.
            const auto round = [](Attributes attributes) { return with(std::move(attributes), "forceAspect", "1:1"); };
            std::vector<Attributes> w = {
                // Fixed controls (they move with the camera, so they stay on screen): settings, more games, the
                // social network and the micro-blog above the ground, the page arrows at the sides.
                picture(0, "0.5 0.5", "1 1", "MM_sky.webp", 0),
                hidden(round(textureButton(1, "0.08 0.05", "0.1 0.1", "btn_back.png", 10))),
                round(textureButton(2, "0.91 0.06", "0.13 0.13", "hub_settings.png", 10)),
                round(textureButton(3, "0.085 0.89", "0.13 0.13", "hub_more_games.png", 10)),
                round(textureButton(4, "0.225 0.89", "0.13 0.13", "hub_social.png", 10)),
                round(textureButton(5, "0.365 0.89", "0.13 0.13", "hub_microblog.png", 10)),
                round(textureButton(30, "0.06 0.5", "0.1 0.1", "btn_back.png", 10)),
                round(textureButton(31, "0.94 0.5", "0.1 0.1", "btn_next.png", 10)),
                // Developer entries, hidden at build.
                textureButton(7, "0.92 0.94", "0.06 0.06", "btn_question.png", 10),
                textureButton(99998, "0.84 0.94", "0.06 0.06", "btn_question.png", 10),
                textureButton(99999, "0.76 0.94", "0.06 0.06", "btn_question.png", 10),
                widget("WT_SCROLLABLE_CAMERA", 16, "0.5 0.5", "1 1", 0),
                // The logo above the first page, the storylines' titles, the hidden level's button.
                picture(101, "0.35 0.14", "0.6 0.16", "PQX_Logo_en.webp", 9),
                picture(102, "0.35 0.28", "0.4 0.08", "Hub/title_pondle.png", 9),
                picture(103, "1.05 0.28", "0.4 0.08", "Hub/title_tarbo.png", 9),
                picture(301, "1.75 0.28", "0.4 0.08", "Hub/title_vexo.png", 9),
                textureButton(9999, "0.62 0.36", "0.05 0.05", "clear.webp", 9),
                // Storyline templates (shown: their copies take their look; the hub hides them once the pages
                // are built): character tap area (over the whole picture: a tap on a neighbour's pages to it),
                // character anchor, page picture, play button.
                textureButton(151, "0 0.55", "0.62 0.42", "clear.webp", 6),
                hidden(picture(701, "0 0.55", "0.05 0.05", "clear.webp", 5)),
                picture(751, "0 0.55", "0.62 0.42", "Hub/frame.png", 2),
                textureButton(1016, "0 0.82", "0.18 0.13", "hub_play.png", 9),
                // Level-of-the-week button, its text and picture (the hub keeps them hidden).
                hidden(caption(3401, "0 0.7", "0.4 0.05", "NEW_LEVEL", 9)),
                hidden(textureButton(3501, "0 0.7", "0.3 0.1", "btn_wide.png", 8)),
                hidden(picture(3502, "0 0.7", "0.3 0.1", "panel.png", 9)),
                // The ground in front of every page, and the first load's cover.
                picture(3999, "1.75 0.98", "4.6 0.08", "MM_ground.webp", 3),
                picture(4000, "0.5 0.5", "4 1", "MM_intro_cover.webp", 21),
                picture(4200, "0 0.5", "0.1 0.1", "clear.webp", 2),
                // Shorts and cross-promotion templates (the "NEW" label's copy is made visible by the hub).
                picture(4300, "0 0.5", "0.5 0.36", "MM_shortsbillboard.webp", 3),
                picture(4301, "-0.25 0.55", "0.05 0.4", "MM_crossSell_pole.webp", 3),
                textureButton(4302, "0 0.48", "0.4 0.2", "MM_PondleShort_TitleCard.webp", 5),
                textureButton(4303, "0 0.45", "0.4 0.2", "MM_CrossSell_Gullo.webp", 5),
                caption(4304, "0 0.62", "0.45 0.05", "MORE_GAMES", 6),
                // The title's ink keeps clear of its bar's rounded ends.
                with(caption(4305, "0 0.3", "0.5 0.06", "", 6, "MM_shortstitle.webp"), "paddingH", "0.06"),
                hidden(caption(4306, "0.18 0.36", "0.14 0.05", "", 7)),
                textureButton(4307, "0 0.8", "0.25 0.09", "btn_wide.png", 6, "PLAY"),
            };
            // Props: the pack rewards (hidden until earned), the trash can that changes when its pack is done.
            const struct
            {
                int id;
                const char* pos;
                const char* texture;
            } props[] = {{4401, "0.1 0.8", "MM_prop_flower.webp"},  {4403, "0.6 0.82", "MM_prop_rock.webp"},
                         {4405, "1.3 0.84", "MM_prop_flower.webp"}, {4410, "1.9 0.82", "MM_prop_rock.webp"},
                         {4411, "2.2 0.84", "MM_prop_flower.webp"}, {4412, "2.6 0.82", "MM_prop_rock.webp"}};
            for (const auto& prop : props)
                w.push_back(hidden(toggle(prop.id, prop.pos, "0.09 0.09", prop.texture, prop.texture, 4)));
            // On the first page's ground right of its play button; the pages lie 0.7 of the screen apart, so on
            // the next page it has gone past the left edge instead of standing on the fixed buttons.
            w.push_back(toggle(4406, "0.46 0.93", "0.07 0.07", "MM_prop_trashCan.webp", "MM_prop_trashCan.webp", 4));
            for (int k = 0; k < 15; ++k)
                w.push_back(picture(4451 + k, pair(-0.2f + 0.25f * float(k), 0.06f + 0.05f * float(k % 4)),
                                    "0.16 0.07", "sky_cloud.png", 1));
            for (int k = 0; k <= 10; ++k)
                w.push_back(hidden(picture(4500 + k, pair(0.02f + 0.02f * float(k), 0.7f - 0.03f * float(k % 3)),
                                           "0.04 0.04", "MM_pop_star.webp", 8)));
            return widgetLayout(w);
        }

        // The first-generation hub: the back button, the list's group and top marker, and the templates of one
        // row, which the hub copies one row step further down for each HubInfo row.
        std::string firstHubLayout()
        {
            auto text = [](Attributes attributes, const char* font) {
                attributes.insert(attributes.end(), {{"font", font}, {"halign", "center"}, {"valign", "center"}});
                return attributes;
            };
            const std::vector<Attributes> w = {
                textureButton(50, "0.08 0.05", "0.1 0.07", "btn_back.png", 16),
                hidden(picture(60, "0.5 0.5", "0.1 0.1", "clear.webp", 0)),
                hidden(picture(70, "0.5 0.5", "0.1 0.1", "clear.webp", 0)),
                widget("WT_GROUP", 100, "0.5 0.5", "1 1", 0),
                picture(102, "0.5 0.1", "0.2 0.02", "clear.webp", 0),
                // The row's panel is dark: the rows' texts take their storyline's light colour.
                picture(1100, "0.5 0.25", "0.94 0.23", "panel_dark.png", 1),
                textureButton(1000, "0.27 0.26", "0.36 0.15", "clear.webp", 2),
                picture(1800, "0.27 0.26", "0.4 0.17", "Hub/frame.png", 3),
                picture(1900, "0.5 0.15", "0.5 0.05", "clear.webp", 4),
                text(widget("WT_LABEL", 1200, "0.73 0.2", "0.42 0.04", 6), "normal"),
                text(widget("WT_LABEL", 1300, "0.73 0.245", "0.42 0.04", 6), "normal"),
                text(widget("WT_LABEL", 1400, "0.7 0.29", "0.14 0.04", 6), "outlined"),
                text(widget("WT_LABEL", 1500, "0.6 0.29", "0.06 0.04", 6), "normal"),
                text(widget("WT_LABEL", 1600, "0.88 0.29", "0.14 0.04", 6), "outlined"),
                text(widget("WT_LABEL", 1700, "0.78 0.29", "0.06 0.04", 6), "normal"),
                text(textureButton(2000, "0.73 0.34", "0.3 0.06", "btn_wide.png", 7), "outlined"),
                textureButton(2300, "0.93 0.17", "0.08 0.06", "Hub/whats_new.webp", 7),
                picture(2400, "0.27 0.26", "0.12 0.09", "Hub/lock.webp", 8),
            };
            return widgetLayout(w);
        }

        // The language picker: a backdrop, the confirm button, the wait indicator (hidden until the apply), and
        // the templates of a language's button and name picture, whose place anchors the two columns.
        std::string languagesLayout()
        {
            Attributes confirm = textureButton(1, "0.5 0.9", "0.4 0.08", "btn_wide.png", 5);
            confirm.insert(confirm.end(), {{"font", "outlined"}, {"text", "OK"}});
            const std::vector<Attributes> w = {
                picture(3, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", 0),
                confirm,
                hidden(picture(2, "0.5 0.5", "0.2 0.15", "BUSY_INDICATOR.webp", 9)),
                textureButton(100, "0.27 0.12", "0.42 0.085", "btn_wide_blue.png", 3),
                with(picture(200, "0.27 0.12", "0.36 0.06", "TRV_UI_lg_english.png", 4), "forceAspect", "4:1"),
            };
            return widgetLayout(w);
        }

        // The processing dialogue: its two frames, the spinner, the processing text and its button, and the
        // network-error heading, text and button (hidden until the error shows).
        std::string processingLayout()
        {
            auto withText = [](Attributes attributes, const char* font, const char* key) {
                attributes.insert(attributes.end(), {{"font", font}, {"text", key}, {"halign", "center"},
                                                     {"valign", "center"}});
                return attributes;
            };
            const std::vector<Attributes> w = {
                picture(11, "0.5 0.5", "0.84 0.42", "panel_dark.png", 1),
                picture(10, "0.5 0.5", "0.8 0.4", "panel.png", 2),
                picture(50, "0.5 0.47", "0.16 0.1", "BUSY_INDICATOR.webp", 3),
                withText(widget("WT_LABEL", 51, "0.5 0.37", "0.6 0.05", 3), "outlined", "LOADING"),
                withText(textureButton(52, "0.5 0.62", "0.36 0.07", "btn_wide.png", 3), "outlined", "CANCEL"),
                hidden(withText(widget("WT_LABEL", 60, "0.5 0.38", "0.6 0.06", 3), "outlined", "WHOOPS")),
                hidden(withText(widget("WT_LABEL", 61, "0.5 0.48", "0.7 0.08", 3), "normal", "ERROR_NETWORK")),
                hidden(withText(textureButton(62, "0.5 0.62", "0.36 0.07", "btn_wide.png", 3), "outlined", "OK")),
            };
            return widgetLayout(w);
        }

        // Makes the level of the week end a day from now: a quick way to see the countdown change.
        const char* const kDebugLOTWScript =
            "UPDATE LOWInfo SET ExpirationDate = strftime('%Y-%m-%d %H:%M:%S', 'now', '+1 day');\n";

        bool generateHubContent(GenerationContext& context)
        {
            const Lettering letters(context.inputs.latinFont);
            bool ok = writePictures(context.tree, letters);
            ok = writeCharacters(context.tree) && ok;
            ok = context.tree.write("/Pondle/Data/SN_MainMenu_v2.xml", hubLayout()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_Hub.xml", firstHubLayout()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_Languages.xml", languagesLayout()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_Processing.xml", processingLayout()) && ok;
            return context.tree.write("/Pondle/Data/debugLOTWUpdateScript.sql", kDebugLOTWScript) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("main hub", ORDER_ASSETS, generateHubContent);
} // namespace PondleContent
