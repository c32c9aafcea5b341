// Widget layouts of the download notices and screens: the bonus-pack banner, the weekly-level and content-pack
// waits, the water-demo and bonus-pack download screens, with the bonus pack's logo in each language, and the
// inspired-by level select's templates and anchors. Positions are fractions of the screen; captions are text keys
// of RW.txt.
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
        const char* const kLogo = "KLT_logo.png";
        // The languages whose own logo the bonus-pack screen finds (the ISO codes of the text tables).
        const char* const kLogoLanguages[] = {"fr", "it", "de", "es", "ja", "zh-Hans", "zh-Hant", "ru", "ko", "pt"};

        Attributes text(Attributes attributes, const char* font, const char* key)
        {
            attributes.insert(attributes.end(), {{"font", font}, {"text", key}, {"halign", "center"}, {"valign", "center"}});
            return attributes;
        }

        Attributes label(int id, const std::string& pos, const std::string& size, int layer, const char* key,
                         const char* font = "normal")
        {
            return text(widget("WT_LABEL", id, pos, size, layer), font, key);
        }

        Attributes picture(int id, const std::string& pos, const std::string& size, int layer, const std::string& texture)
        {
            return widget("WT_LABEL", id, pos, size, layer, {{"texBGName", kTextures + texture}});
        }

        Attributes button(int id, const std::string& pos, const std::string& size, int layer, const std::string& texture,
                          const char* key = nullptr)
        {
            Attributes attributes = widget("WT_PUSH_BUTTON", id, pos, size, layer,
                                           {{"texNormalName", kTextures + texture}, {"texHilightName", kTextures + texture}});
            return key ? text(attributes, "outlined", key) : attributes;
        }

        Attributes bar(int id, const std::string& pos, const std::string& size, int layer)
        {
            return widget("WT_PROGRESS_BAR", id, pos, size, layer,
                          {{"texName0", kTextures + "loading_bar_track.png"},
                           {"texName1", kTextures + "loading_bar_fill.png"},
                           {"fillPadding", "0.05"},
                           {"fillMode", "stretch"}});
        }

        // The bonus-pack banner: the notice text (1), a dark backing (2), the download caption button (3), the
        // progress bar (5), the processing text (6), cancel (7), the panel (8) and the size caption (9).
        std::string packBanner()
        {
            return widgetLayout({picture(8, "0.5 0.5", "0.9 0.22", 1, "panel.png"),
                                 widget("WT_LABEL", 2, "0.5 0.5", "0.86 0.18", 2, {{"bgBlendColorRGBA", "0 0 0 160"}}),
                                 label(1, "0.5 0.44", "0.8 0.05", 3, "DOWNLOADING"),
                                 button(3, "0.5 0.58", "0.3 0.06", 3, "btn_wide.png", "DOWNLOADING"),
                                 bar(5, "0.45 0.53", "0.6 0.03", 3),
                                 hidden(label(6, "0.5 0.53", "0.6 0.05", 3, "PROCESSING")),
                                 button(7, "0.84 0.53", "0.1 0.06", 3, "btn_close.png"),
                                 label(9, "0.5 0.58", "0.7 0.04", 3, "DOWNLOADING")});
        }

        // The weekly-level wait: the dark panel (10) that the white spinner shows on, the waiting text (20), the
        // failure text (21), the spinner (30), close (40).
        std::string weeklyWait()
        {
            return widgetLayout({picture(10, "0.5 0.5", "0.8 0.36", 1, "panel_dark.png"),
                                 label(20, "0.5 0.4", "0.7 0.06", 2, "LOTW_WAIT", "outlined"),
                                 hidden(onDarkPanel(label(21, "0.5 0.45", "0.7 0.12", 2, "LOTW_WAIT_FAILED"))),
                                 picture(30, "0.5 0.52", "0.14 0.09", 2, "BUSY_INDICATOR.webp"),
                                 hidden(button(40, "0.5 0.62", "0.36 0.07", 2, "btn_wide.png", "OK"))});
        }

        // The content-pack wait, laid out like the weekly one: the panel (10), the waiting text (20), the error
        // text (21), the spinner (30), cancel (40) while it waits and close (41) once it has given up.
        std::string packWait()
        {
            return widgetLayout({picture(10, "0.5 0.5", "0.8 0.36", 1, "panel_dark.png"),
                                 label(20, "0.5 0.4", "0.7 0.06", 2, "DOWNLOADING", "outlined"),
                                 hidden(onDarkPanel(label(21, "0.5 0.45", "0.7 0.12", 2, "ERROR_OCCURED"))),
                                 picture(30, "0.5 0.5", "0.14 0.09", 2, "BUSY_INDICATOR.webp"),
                                 button(40, "0.5 0.61", "0.36 0.07", 2, "btn_wide_blue.png", "CANCEL"),
                                 hidden(button(41, "0.5 0.61", "0.36 0.07", 2, "btn_wide.png", "OK"))});
        }

        // A download screen: the backdrop (0), the offer text (2), the title (7), download (4), close (5), the
        // progress bar (6) and the spinner (8), with the pack's logo (1) and size caption (9) for the bonus pack.
        std::string downloadScreen(const char* offerKey, const char* titleKey, bool bonusPack)
        {
            std::vector<Attributes> widgets = {
                picture(0, "0.5 0.5", "1 1", 0, "panel_dark.png"),
                label(2, "0.5 0.45", "0.8 0.18", 3, offerKey),
                label(7, "0.5 0.15", "0.8 0.08", 3, titleKey, "outlined"),
                button(4, "0.3 0.8", "0.36 0.08", 3, "btn_wide.png", "DOWNLOAD"),
                button(5, "0.9 0.06", "0.12 0.08", 3, "btn_back.png"),
                bar(6, "0.5 0.66", "0.6 0.03", 3),
                picture(8, "0.5 0.6", "0.1 0.066", 5, "BUSY_INDICATOR.webp"),
                picture(3, "0.5 0.92", "0.9 0.05", 2, "panel.png"),
            };
            if (bonusPack)
            {
                widgets.push_back(picture(1, "0.7 0.3", "0.4 0.1", 3, kLogo));
                widgets.push_back(label(9, "0.5 0.72", "0.7 0.04", 3, "DOWNLOADING"));
            }
            return widgetLayout(widgets);
        }

        // The inspired-by select: the star total (100), the list group (101), back (200), the two parts of a
        // short's block height (11, 10199), and hidden templates and anchors laid out for the first short's block:
        // play buttons (10100-10103), star displays (10104-10108), the new marker (10109), the picture frame
        // (10110), the block background (10111), the level anchors (10200-10225), the title (10300), the frame
        // anchors of odd and even shorts (10301, 10302) and the background anchor (10303). The levels stand on
        // the left; an odd short's move right by half the block's width.
        std::string inspiredBySelect()
        {
            std::vector<Attributes> w = {
                picture(1, "0.5 0.5", "1 1", 0, "materials_bg_BRIGHT.webp"),
                label(100, "0.6 0.05", "0.4 0.06", 8, "", "outlined"),
                widget("WT_GROUP", 101, "0.5 0.5", "1 1", 0),
                button(200, "0.1 0.05", "0.14 0.08", 8, "btn_back.png"),
                hidden(widget("WT_LABEL", 11, "0.5 0.45", "0.9 0.04", 0)),
                hidden(widget("WT_LABEL", 10199, "0.5 0.27", "0.9 0.3", 0)),
            };
            const char* const plays[] = {"level_button.png", "level_button.png", "hub_play.png", "hub_play.png"};
            for (int t = 0; t < 4; ++t)
                w.push_back(hidden(button(10100 + t, "0.5 0.5", "0.12 0.08", 4, plays[t])));
            const char* const stars[] = {"level_stars_0.png", "level_stars_1.png", "level_stars_2.png",
                                         "level_stars_3.png", "level_stars_best.png"};
            for (int t = 0; t < 5; ++t)
                w.push_back(hidden(button(10104 + t, "0.5 0.5", "0.12 0.04", 4, stars[t])));
            w.push_back(hidden(button(10109, "0.5 0.5", "0.12 0.08", 5, "btn_check.png")));
            w.push_back(hidden(button(10110, "0.5 0.5", "0.3 0.2", 4, "hub_page_frame.png")));
            w.push_back(hidden(picture(10111, "0.5 0.5", "0.9 0.3", 1, "panel.png")));
            const auto anchor = [](int id, float x, float y, const char* size) {
                return hidden(widget("WT_LABEL", id, number(x) + " " + number(y), size, 4));
            };
            w.push_back(anchor(10200, 0.25f, 0.24f, "0.18 0.1"));
            w.push_back(anchor(10201, 0.25f, 0.33f, "0.18 0.05"));
            for (int k = 0; k < 2; ++k)
            {
                w.push_back(anchor(10210 + k, 0.14f + 0.2f * float(k), 0.24f, "0.16 0.09"));
                w.push_back(anchor(10212 + k, 0.14f + 0.2f * float(k), 0.33f, "0.16 0.045"));
            }
            for (int k = 0; k < 3; ++k)
            {
                w.push_back(anchor(10220 + k, 0.1f + 0.14f * float(k), 0.24f, "0.12 0.08"));
                w.push_back(anchor(10223 + k, 0.1f + 0.14f * float(k), 0.33f, "0.12 0.04"));
            }
            w.push_back(hidden(label(10300, "0.5 0.15", "0.8 0.05", 4, "", "outlined")));
            w.push_back(anchor(10301, 0.25f, 0.28f, "0.34 0.2"));
            w.push_back(anchor(10302, 0.75f, 0.28f, "0.34 0.2"));
            w.push_back(hidden(widget("WT_LABEL", 10303, "0.5 0.27", "0.94 0.3", 1)));
            return widgetLayout(w);
        }

        Canvas logo(const Rgba& face)
        {
            Canvas canvas = Art::panel(256, 64, face);
            canvas.draw(Art::star(48, true), 8, 8);
            canvas.draw(Art::star(48, true), 200, 8);
            return canvas;
        }

        bool generateDownloadScreens(GenerationContext& context)
        {
            bool ok = context.tree.write("/Pondle/Data/Notifications/IAP_Assets_notification.xml", packBanner());
            ok = context.tree.write("/Pondle/Data/SN_LOTWProcessing.xml", weeklyWait()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_IAPProcessing.xml", packWait()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_VudadDemo.xml",
                                    downloadScreen("VUDAD_DEMO_OFFER", "VUDAD_DEMO_TITLE", false)) && ok;
            ok = context.tree.write("/Pondle/Data/SN_VexoDownload.xml",
                                    downloadScreen("VEXO_DOWNLOAD_OFFER", "VEXO_DOWNLOAD_TITLE", true)) && ok;
            ok = context.tree.write("/Pondle/Data/SN_LevelSelect_InspiredBy.xml", inspiredBySelect()) && ok;
            ok = context.tree.write(kTextures + kLogo, logo(Rgba{116, 34, 179, 255}).encodePNG()) && ok;
            for (const char* iso : kLogoLanguages)
                ok = context.tree.write(kTextures + "KLT_logo_" + iso + ".png", logo(Rgba{40, 98, 119, 255}).encodePNG()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("download notices and screens", ORDER_ASSETS, generateDownloadScreens);
} // namespace PondleContent
