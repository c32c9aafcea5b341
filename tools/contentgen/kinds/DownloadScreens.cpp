// Widget layouts of the download notices and screens: the bonus-pack banner, the weekly-level wait, the
// water-demo and bonus-pack download screens, with the bonus pack's logo in each language. Positions are
// fractions of the screen; captions are text keys of RW.txt.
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

        // The weekly-level wait: the waiting text (20), the failure text (21), the spinner (30), close (40).
        std::string weeklyWait()
        {
            return widgetLayout({picture(10, "0.5 0.5", "0.8 0.36", 1, "panel.png"),
                                 label(20, "0.5 0.4", "0.7 0.06", 2, "LOTW_WAIT", "outlined"),
                                 hidden(label(21, "0.5 0.45", "0.7 0.12", 2, "LOTW_WAIT_FAILED")),
                                 picture(30, "0.5 0.52", "0.14 0.09", 2, "BUSY_INDICATOR.webp"),
                                 hidden(button(40, "0.5 0.62", "0.36 0.07", 2, "btn_wide.png", "OK"))});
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
            ok = context.tree.write("/Pondle/Data/SN_VudadDemo.xml",
                                    downloadScreen("VUDAD_DEMO_OFFER", "VUDAD_DEMO_TITLE", false)) && ok;
            ok = context.tree.write("/Pondle/Data/SN_VexoDownload.xml",
                                    downloadScreen("VEXO_DOWNLOAD_OFFER", "VEXO_DOWNLOAD_TITLE", true)) && ok;
            ok = context.tree.write(kTextures + kLogo, logo(Rgba{116, 34, 179, 255}).encodePNG()) && ok;
            for (const char* iso : kLogoLanguages)
                ok = context.tree.write(kTextures + "KLT_logo_" + iso + ".png", logo(Rgba{40, 98, 119, 255}).encodePNG()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("download notices and screens", ORDER_ASSETS, generateDownloadScreens);
} // namespace PondleContent
