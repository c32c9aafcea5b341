// The scroll-group transition and the challenge list: the transition's pieces in the main storylines' look and in
// the bonus character's, the list's title strip and the templates it copies into one panel per group of three
// challenges, and the reward icons of a group's bonus level (not yet played, played). Positions are fractions of
// the screen; captions are text keys of RW.txt.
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
        const std::string kTex = kTexturesFolder;

        Attributes caption(int id, const std::string& pos, const std::string& size, int layer,
                           const std::string& colour, const std::string& font = "normal")
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", font}, {"halign", "center"}, {"valign", "center"}, {"textColorRGB", colour}});
        }

        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          int layer)
        {
            return widget("WT_PUSH_BUTTON", id, pos, size, layer,
                          {{"texNormalName", kTex + texture}, {"texHilightName", kTex + texture}, {"font", "outlined"},
                           {"textColorRGB", "255 255 255"}});
        }

        // The transition's pieces around a closed position at mid-screen. The lower piece is the face (10, which
        // takes the pressed button's look) with its two halves 16 and 18; the upper piece is the cap (20) with its
        // halves 25 and 26, set just below the face's line so that, split open, it lands on the top edge while the
        // lower piece lands on the bottom edge. The halves of each piece meet at mid-screen and, split open, reach
        // the screen's edge, so whatever the size of the pressed button the screen below shows nowhere; the filler
        // (30) spans from 26 down to 16 and from the left of 25 to the right of 18.
        std::string transitionLayout(const std::string& bar, const std::string& cap)
        {
            Attributes face = widget("WT_LABEL", 10, "0.5 0.5", "0.6 0.08", 4,
                                     {{"texBGName", kTex + "btn_wide.png"}, {"font", "outlined"}, {"halign", "center"},
                                      {"valign", "center"}, {"textColorRGB", "255 255 255"}});
            return widgetLayout({face,
                                 picture(16, "0.25 0.5", "0.5 0.06", bar, 3),
                                 picture(18, "0.75 0.5", "0.5 0.06", bar, 3),
                                 picture(20, "0.5 0.5175", "0.6 0.04", cap, 3),
                                 picture(25, "0.25 0.5175", "0.5 0.05", bar, 3),
                                 picture(26, "0.75 0.5175", "0.5 0.05", bar, 3),
                                 widget("WT_LABEL", 30, "0.5 0.5", "1 0.001", 1)});
        }

        // The challenge list: back (150), the tiled title strip (100-102, stacked, with 105 and 106 over its first
        // and last label), the scrolled content (group 13000, its top at 18000) and the first group's templates:
        // panel (8100), number (8200), three rows of title (8300-8302) and level button (8600-8602) with the
        // completed look of each button (9100-9102), the reward text (8400) and button (8700), the badge (9200)
        // and four corner decorations (8500-8503). The templates are hidden: the list shows copies of them. The
        // extra level's button (8011), named with the level's title, is no template: it shows as it is, in the
        // first group's head row, and scrolls with the content.
        // Every other group lies on Vexo's dark panel in the same ink, so the first group's panel is dark too and
        // the ink light. A level button keeps only a third of its height for its label: its rows are tall enough
        // for that to read. Two groups fit between the title strip and the transition's lower piece.
        std::string challengesLayout()
        {
            const std::string ink = kDarkPanelInk;
            const std::string gold = "255 220 120";
            std::vector<Attributes> w = {
                button(150, "0.1 0.105", "0.14 0.07", "btn_back.png", 8),
                with(picture(100, "0.5 0.07", "1 0.04", "pattern_title_lines.webp", 6), "numTiles", "1 1"),
                with(picture(101, "0.5 0.11", "1 0.04", "pattern_title_lines.webp", 6), "numTiles", "1 1"),
                with(picture(102, "0.5 0.15", "1 0.04", "pattern_title_lines.webp", 6), "numTiles", "1 1"),
                picture(105, "0.5 0.07", "1 0.04", "transparent_black.webp", 7),
                picture(106, "0.5 0.15", "1 0.04", "transparent_black.webp", 7),
                with(caption(107, "0.55 0.11", "0.6 0.06", 8, "255 255 255", "outlined"), "text", "CHALLENGES"),
                widget("WT_GROUP", 13000, "0.5 0.5", "1 1", 0),
                widget("WT_LABEL", 18000, "0.5 0", "1 0.01", 0),
                hidden(picture(8100, "0.5 0.36", "0.92 0.32", "panel_dark.png", 1)),
                hidden(caption(8200, "0.5 0.23", "0.5 0.04", 3, gold)),
                hidden(caption(8400, "0.36 0.49", "0.52 0.045", 3, gold)),
                hidden(button(8700, "0.8 0.49", "0.14 0.05", "btn_question.png", 4)),
                hidden(picture(9200, "0.1 0.23", "0.09 0.05", "ach_locked.png", 4)),
                with(button(8011, "0.83 0.23", "0.28 0.055", "btn_wide.png", 4), "text", "mining_lazer"),
            };
            for (int row = 0; row < 3; ++row)
            {
                const std::string y = number(0.29f + 0.07f * float(row));
                w.push_back(hidden(caption(8300 + row, "0.39 " + y, "0.6 0.07", 3, ink)));
                w.push_back(hidden(button(8600 + row, "0.82 " + y, "0.22 0.064", "btn_wide.png", 4)));
                w.push_back(hidden(picture(9100 + row, "0.82 " + y, "0.22 0.064", "btn_wide_blue.png", 4)));
            }
            const char* corners[] = {"0.07 0.215", "0.93 0.215", "0.07 0.505", "0.93 0.505"};
            for (int k = 0; k < 4; ++k)
                w.push_back(hidden(with(picture(8500 + k, corners[k], "0.05 0.03", "panel.png", 2),
                                        "bgBlendColorRGBA", "200 180 255 255")));
            return widgetLayout(w);
        }

        bool generateScrollGroupContent(GenerationContext& context)
        {
            ContentTree& tree = context.tree;
            bool ok = tree.write("/Pondle/Data/SN_ScrollGroup_Transition.xml",
                                 transitionLayout("panel_dark.png", "panel.png"));
            ok = tree.write("/Pondle/Data/SN_ScrollGroup_Transition_vexo.xml",
                            transitionLayout("vexo_challenge_panel.png", "vexo_challenge_panel.png")) && ok;
            ok = tree.write("/Pondle/Data/SN_Challenges.xml", challengesLayout()) && ok;
            ok = tree.write(kTex + "vexo_ui_lev_icon_0_tolvary.png",
                            Art::badge(96, "play", Palette::kPetal).encodePNG()) && ok;
            ok = tree.write(kTex + "vexo_ui_lev_icon_1_tolvary.png",
                            Art::badge(96, "check", Palette::kStar).encodePNG()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("scroll group and challenges", ORDER_ASSETS, generateScrollGroupContent);
} // namespace PondleContent
