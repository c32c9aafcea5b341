// Loose textures: the world's materials and backdrops for every environment, the fluid sprites, the meters and
// bars, the editor's toggles and the plain colour textures; and textureSettings.xml, which makes the tiled
// ones repeat and keeps the always-needed ones in memory.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        // Held as a std::string so that + joins it to file names, C strings included. Nothing is
        // put between folder and name, so the folder has to end with its slash. Both the written
        // path and the name in textureSettings.xml are built from it, which keeps the two alike.
        const std::string kTex = kTexturesFolder;

        // The number wheel's frame lies over its cells and digits, so only its rim is painted: the window inside
        // is clear, matching the wheel's inner paddings (9% of the width, 3% of the height on each side). A gold
        // band marks the chosen row: the middle one of the six the window shows, which the age gate lifts by 2.7%
        // of the wheel's height, with a pointer on each side of the rim.
        Canvas wheelFrame()
        {
            // All measures below derive from this size. At 128 the rim is 11.52 wide at the sides
            // and 3.84 high at top and bottom, which leaves a window of 104.96 by 120.32.
            const int size = 128;
            const float w = float(size), h = float(size), rimX = w * 0.09f, rimY = h * 0.03f;
            Canvas canvas(size, size);
            const Shape outer = Shapes::roundedRect(1, 1, w - 2, h - 2, w * 0.12f);
            const Shape window = Shapes::roundedRect(rimX, rimY, w - 2 * rimX, h - 2 * rimY, w * 0.05f);
            // Subtracting the window leaves a hole in the shape, so the canvas stays unpainted
            // there and the cells and digits under the frame show through.
            canvas.fillOutlined(Shapes::subtract(outer, window), Rgba{252, 246, 232, 255}, Palette::kInk, 3);
            // A sixth of the window's height, about 20.05 here. The band and the pointers scale
            // with it, so a change in the number of visible rows is made in this divisor.
            const float row = (h - 2 * rimY) / 6.0f;
            // Half the height less the 2.7% lift: 128 * 0.473 = 60.54, the y on which the band and
            // both pointers are centred.
            const float middle = h * (0.5f - 0.027f);
            // The band reaches 1 beyond the row above and below and 2 beyond the window at each
            // side, so its ends overlap the rim without a gap.
            const Shape band = Shapes::roundedRect(rimX - 2, middle - row / 2 - 1, w - 2 * rimX + 4, row + 2, row * 0.3f);
            const Shape inside = Shapes::roundedRect(rimX + 2, middle - row / 2 + 3, w - 2 * rimX - 4, row - 6, row * 0.2f);
            // Filled after the rim, since the band's ends lie over the rim's inner edge and would
            // be covered the other way round.
            canvas.fill(Shapes::subtract(band, inside), Palette::kStar);
            for (const float side : {1.0f, -1.0f})
            {
                // The tip stands 1 past the rim's inner edge, pointing into the window: x = 12.52
                // for the left pointer (side 1) and 115.48 for the right one (side -1).
                const float tip = side > 0 ? rimX + 1 : w - rimX - 1;
                // Subtracting side times a length puts the base outward of the tip on both sides:
                // 2.15 on the left and 125.85 on the right, so both triangles stay within the
                // canvas.
                const float back = tip - side * rimX * 0.9f;
                canvas.fillOutlined(Shapes::polygon({back, middle - row * 0.4f, tip, middle, back, middle + row * 0.4f}),
                                    Palette::kStar, Palette::kInk, 1.5f);
            }
            return canvas;
        }

        // One row of the table below, from which looseTextures makes three pictures: a backdrop, a
        // stone tile and an outline band.
        struct Environment
        {
            // The three names carry no extension; looseTextures adds ".webp". The stone and
            // outline names also have to keep the prefixes that isTiled looks for, or their
            // textures get no repeat setting.
            const char* background;
            const char* stone;
            const char* outline;
            Rgba skyTop, skyLow, hills, stoneLight, stoneDark;
        };

        // Rows are filled by position. The five colours share one type, so two swapped ones still
        // compile and only show in the picture: sky top, sky low, hills, light stone, dark stone.
        const Environment kEnvironments[] = {
            {"materials_bg_beach_pondle",
             "materials_stone_beach",
             "material_outline_rock_beach",
             {110, 196, 248, 255},
             {214, 240, 255, 255},
             {240, 214, 150, 255},
             {168, 160, 150, 255},
             {120, 112, 108, 255}},
            {"materials_bg_snow",
             "materials_stone_snow",
             "material_outline_rock_alpine",
             {150, 180, 230, 255},
             {236, 244, 255, 255},
             {250, 252, 255, 255},
             {160, 170, 190, 255},
             {110, 118, 140, 255}},
            {"materials_bg_paris_trees",
             "materials_stone_paris",
             "material_outline_rock_thornbrack",
             {170, 200, 240, 255},
             {240, 230, 220, 255},
             {110, 170, 100, 255},
             {190, 176, 160, 255},
             {140, 124, 110, 255}},
            {"materials_bg_beach_tarbo",
             "materials_stone_tarbo_beach",
             "material_outline_rock_dunmarrowed",
             {250, 170, 120, 255},
             {255, 226, 180, 255},
             {200, 150, 110, 255},
             {150, 120, 110, 255},
             {100, 76, 72, 255}},
            {"materials_bg_canyon",
             "materials_stone_canyon",
             "material_outline_rock_canyon",
             {240, 160, 90, 255},
             {255, 220, 170, 255},
             {196, 100, 60, 255},
             {200, 120, 80, 255},
             {150, 80, 54, 255}},
            {"materials_bg_orsolo_pondle",
             "materials_stone_orsolo",
             "material_outline_rock_orsolo",
             {90, 170, 230, 255},
             {190, 236, 230, 255},
             {80, 170, 120, 255},
             {140, 150, 160, 255},
             {96, 104, 118, 255}},
            {"materials_bg_tarbo_art",
             "materials_stone_tarbo_art",
             "material_outline_rock_corvelle",
             {170, 120, 210, 255},
             {250, 210, 230, 255},
             {140, 90, 170, 255},
             {170, 140, 180, 255},
             {116, 90, 128, 255}},
            {"materials_bg_spaceZR",
             "materials_stone_spaceZR",
             "material_outline_rock_space",
             {12, 14, 40, 255},
             {50, 40, 96, 255},
             {90, 80, 130, 255},
             {120, 116, 150, 255},
             {70, 66, 100, 255}},
        };

        // A picture still to be made: its name and the function that paints it. Listing and
        // painting are kept apart so that textureSettings can go through the names without
        // painting anything.
        struct LooseTexture
        {
            // The name within the textures folder, extension included. The extension decides the
            // encoding in generateTextures, and the start of the name decides in isTiled whether
            // the texture repeats.
            std::string file;
            // Called only after looseTextures has returned, so a painter must hold copies of the
            // local values it uses; a reference to one of them would dangle by then.
            std::function<Canvas()> paint;
        };

        Canvas flat(int w, int h, const Rgba& c)
        {
            // The alpha of the colour goes into the picture as given, which is how the half-clear
            // shadows and lines are made with the same helper.
            Canvas canvas(w, h);
            canvas.clear(c);
            return canvas;
        }

        // The portal's meter ring, filled with `fluid` (lighter for the overflow round). The meter sweeps this
        // picture over a disc a little wider than the portal, so everything but the band over the portal border's
        // trough stays clear: the portal's scene shows through the middle.
        Canvas meter(const Rgba& fluid, bool overflow)
        {
            Canvas canvas(128, 128);
            // Raises both ends of the gradient by the same amount: 0.2 and -0.2 become 0.5 and
            // 0.1, so the overflow ring keeps its shading but is lighter throughout.
            const float lift = overflow ? 0.3f : 0.0f;
            // The ring has the same canvas size, centre and radius argument as the rings of
            // portal_border.webp. Moving one without the other would take the liquid off the
            // border's trough.
            canvas.fillGradient(Shapes::ring(64, 64, 56, 8), shade(fluid, 0.2f + lift), shade(fluid, -0.2f + lift), 4,
                                124);
            return canvas;
        }

        Canvas bar(bool full)
        {
            Canvas canvas(256, 32);
            // The track is drawn for both states, so the empty and the full picture have the same
            // size and outline and differ only within it.
            canvas.fillOutlined(Shapes::roundedRect(1, 1, 254, 30, 14), Palette::kPanel, Palette::kInk, 3);
            // The fill is inset by 5 on every side (256 - 10 = 246, 32 - 10 = 22), which leaves
            // the outline and a strip of track in view. The gradient's 5 to 27 is the fill's own
            // top and bottom.
            if (full)
                canvas.fillGradient(Shapes::roundedRect(5, 5, 246, 22, 10), shade(Palette::kWater, 0.3f),
                                    Palette::kWaterDeep, 5, 27);
            return canvas;
        }

        Canvas toggle(const std::string& pictogram, bool on)
        {
            // Both states carry the same pictogram and size; only the colour behind it tells on
            // from off.
            return Art::badge(64, pictogram, on ? Palette::kAlgae : Palette::kRock);
        }

        Canvas hudHead(const Rgba& body, bool empty, bool skull)
        {
            // Tested first, so an empty head is a pale ring whatever the other two arguments say.
            if (empty)
            {
                Canvas canvas(64, 64);
                canvas.fill(Shapes::ring(32, 34, 24, 4), Rgba{255, 255, 255, 160});
                return canvas;
            }
            // A skull replaces the body colour with light grey. The body therefore counts only for
            // the plain head, and the pondle and tarbo skulls are painted from equal arguments.
            return Art::creature(64, skull ? Rgba{220, 220, 220, 255} : body, skull);
        }

        // The fluids' decorations are blended premultiplied over the liquid, so they are painted that way.

        // A bubble: a soft rim of `rim` round a clear inside, with a glint up on the left that makes it read round.
        Canvas bubble(int size, const Rgba& rim)
        {
            Canvas canvas(size, size);
            // Rim radius and half-width add up to 0.46 of the size, under the half that is
            // available, so the soft edge ends before the canvas does at any size. For 32 that is
            // 11.52 + 3.2 = 14.72 of 16.
            const float c = size / 2.0f, radius = size * 0.36f, band = size * 0.1f;
            canvas.paint(
                [=](float x, float y)
                {
                    // Distance from the rim's circle, measured in half-widths of the rim: 0 on the
                    // circle itself, 1 where the rim ends on either side.
                    const float d = std::fabs(std::hypot(x - c, y - c) - radius) / band;
                    // The square keeps the rim full near its line and lets it fall off late:
                    // halfway out, at d = 0.5, the cover is still 0.75. From d = 1 on it is zero,
                    // which leaves the middle clear.
                    return d < 1.0f ? 1.0f - d * d : 0.0f;
                },
                rim);
            canvas.fill(Shapes::circle(c - radius * 0.45f, c - radius * 0.45f, size * 0.07f), rim);
            // Converted last, after both the rim and the glint are painted with the plain colour.
            return canvas.premultiplied();
        }

        // A steam puff: `lobes` soft blobs round a fuller middle, turned by `turn` radians.
        Canvas steamPuff(int size, int lobes, float turn)
        {
            Canvas canvas(size, size);
            // Each lobe is centred 0.2 of the size from the middle and fades out over 0.24, so a
            // puff ends at 0.44 and is not cut by the canvas edge. For 48 that is 21.12 of 24.
            const float c = size / 2.0f, lobe = size * 0.24f, reach = size * 0.2f;
            canvas.paint(
                [=](float x, float y)
                {
                    // The middle blob fades out over 1.3 lobe radii, which fills the space between
                    // the lobes. Clamping at zero gives the loop below a floor, since 1 - d goes
                    // negative outside a lobe.
                    float cover = std::max(0.0f, 1.0f - std::hypot(x - c, y - c) / (lobe * 1.3f));
                    for (int i = 0; i < lobes; ++i)
                    {
                        // 6.2831853 is a full turn, so the lobes are spread evenly: three of them
                        // stand 120 degrees apart, all shifted by the same turn.
                        const float a = turn + 6.2831853f * float(i) / float(lobes);
                        const float d = std::hypot(x - c - reach * std::cos(a), y - c - reach * std::sin(a)) / lobe;
                        // The strongest blob wins rather than the sum. Cover thus never rises
                        // above 1, and overlapping lobes leave no bright patches.
                        cover = std::max(cover, 1.0f - d);
                    }
                    // The root lifts the faint parts more than the strong ones (0.25 becomes 0.5),
                    // so the puff looks full and drops off close to its edge.
                    return cover > 0.0f ? std::sqrt(cover) : 0.0f;
                },
                Rgba{244, 248, 252, 170});
            return canvas.premultiplied();
        }

        // Builds the list that both the painting and the settings work from. A texture added here
        // is written without further steps; it needs more only if it must repeat under a new name
        // prefix or stay in memory. The order here is the order of writing.
        std::vector<LooseTexture> looseTextures()
        {
            std::vector<LooseTexture> textures;
            for (const Environment& e : kEnvironments)
            {
                // The painter takes a copy of the whole row, so it depends on nothing but itself
                // when it runs later. The three painters of a row differ only in the colours they
                // pick from it.
                textures.push_back({std::string(e.background) + ".webp",
                                    [e] { return Art::backdrop(256, 384, e.skyTop, e.skyLow, e.hills); }});
                textures.push_back({std::string(e.stone) + ".webp",
                                    [e] { return Art::materialTile(128, e.stoneLight, e.stoneDark, 11); }});
                // The outline is the row's dark stone colour taken a further step down, so it
                // stands out from the stone tile and follows along when stoneDark is changed.
                textures.push_back({std::string(e.outline) + ".webp",
                                    [e] { return Art::edgeBand(128, 32, shade(e.stoneDark, -0.2f), 5); }});
            }
            // A backdrop with no table row, because it comes without a stone and an outline of its
            // own.
            textures.push_back({"materials_bg_BRIGHT.webp", [] {
                                    return Art::backdrop(256, 384, Rgba{180, 226, 255, 255}, Rgba{255, 255, 255, 255},
                                                         Rgba{220, 240, 220, 255});
                                }});
            // The materials from here on are shared by all environments. Their names begin with
            // prefixes known to isTiled, which is what makes them repeat.
            textures.push_back(
                {"materials_dirt.webp", [] { return Art::materialTile(128, Palette::kDirt, Palette::kDirtDark, 3); }});
            textures.push_back(
                {"material_outline_dirt.webp", [] { return Art::edgeBand(128, 32, Palette::kLeaf, 7); }});
            textures.push_back({"material_outline_ice.webp", [] {
                                    return Art::edgeBand(128, 32, Rgba{230, 250, 255, 255}, 9);
                                }});
            textures.push_back(
                {"materials_ice.webp",
                 [] { return Art::materialTile(128, Palette::kIce, shade(Palette::kIce, -0.15f), 13, 0.6f); }});
            textures.push_back({"materials_algae.webp", [] {
                                    return Art::materialTile(128, Palette::kAlgae, shade(Palette::kAlgae, -0.3f), 17);
                                }});
            textures.push_back({"materials_coal.webp", []
                                { return Art::materialTile(128, Palette::kCoal, shade(Palette::kCoal, -0.4f), 19); }});

            // Fluids draw as soft dots blended into a field; the alpha texture shapes their edge.
            // Opaque but for a thin rim: overlapping particles then cover the target fully, so the outline drawn behind
            // the fill shows only round the fluid's edge instead of darkening every soft edge inside it.
            textures.push_back({"vudad_cloud.webp", [] { return Art::softDot(64, Palette::kWhite, 0.9f); }});
            // This name and vudad_cloud.webp are spelled out again in textureSettings, so renaming
            // either means changing it there too.
            textures.push_back({"vudad_alpha.webp", [] { return Art::softDot(64, Palette::kWhite, 0.1f); }});
            // The menus' drifting clouds; premultiplied, as the screens blend their widgets.
            textures.push_back({"sky_cloud.png", [] { return Art::cloud(128, 64).premultiplied(); }});
            // The clouds' drifting puffs, drawn behind cloud particles.
            textures.push_back({"loop01.webp", [] { return Art::softDot(64, Palette::kCloud, 0.55f); }});
            textures.push_back({"loop02.webp", [] { return Art::softDot(48, Rgba{230, 236, 250, 255}, 0.4f); }});
            // The liquids' decorations: water's bubbles (clouds and cloud water show them too), steam's puffs,
            // acid's bubbles and the dark and light glows that ride on some of its drops.
            const int bubbleSizes[] = {32, 24, 16};
            // File numbers start at 1 while i starts at 0: bubble 1 is 32 wide, bubble 2 is 24 and
            // bubble 3 is 16. The size is copied into the painter because the array is gone when
            // the painter runs.
            for (int i = 0; i < 3; ++i)
                textures.push_back({"part_vudad_bubble_" + std::to_string(i + 1) + ".png",
                                    [size = bubbleSizes[i]] { return bubble(size, Palette::kWhite); }});
            // i % 2 * 2 gives 0 or 2, so the puffs have 3, 5, 3 and 5 lobes. The turns of 0, 0.7,
            // 1.4 and 2.1 radians keep the two puffs with equal lobe counts from looking the same.
            for (int i = 0; i < 4; ++i)
                textures.push_back({"part_steam_" + std::to_string(i + 1) + ".png",
                                    [i] { return steamPuff(48, 3 + i % 2 * 2, 0.7f * float(i)); }});
            // The sizes follow from i: 24 for the first bubble and 16 for the second.
            for (int i = 0; i < 2; ++i)
                textures.push_back({"part_acid_bubble_" + std::to_string(i + 1) + ".png",
                                    [i] { return bubble(24 - 8 * i, Rgba{255, 200, 216, 255}); }});
            textures.push_back({"part_acid_dark_soft.png",
                                [] { return Art::softDot(64, Rgba{110, 0, 28, 150}, 0.0f).premultiplied(); }});
            textures.push_back({"part_acid_light_hard.png",
                                [] { return Art::softDot(32, Rgba{255, 218, 228, 210}, 0.75f).premultiplied(); }});
            textures.push_back({"wind_ribbon_particle.png", [] { return Art::softDot(16, Rgba{255, 255, 255, 180}); }});

            // The boot screen's progress bar, shown before any atlas is loaded: a dark track and the fill the
            // loading steps stretch over it.
            textures.push_back({"loading_bar_track.png", [] { return flat(32, 8, Rgba{20, 40, 80, 255}); }});
            // Same size as the track and a single colour, so stretching it to any width shows no
            // distortion.
            textures.push_back({"loading_bar_fill.png", [] { return flat(32, 8, Rgba{120, 220, 255, 255}); }});
            textures.push_back({"white.png", [] { return flat(8, 8, Palette::kWhite); }});
            textures.push_back({"black.webp", [] { return flat(8, 8, Rgba{0, 0, 0, 255}); }});
            textures.push_back({"clear.webp", [] { return flat(8, 8, Palette::kClear); }});
            // Black at an alpha of 150 out of 255, about 59%: it dims what lies behind it without
            // hiding it.
            textures.push_back({"transparent_black.webp", [] { return flat(8, 8, Rgba{0, 0, 0, 150}); }});

            textures.push_back({"portal_border.webp", []
                                {
                                    Canvas c(128, 128);
                                    c.fill(Shapes::ring(64, 64, 56, 12), Palette::kMetal);
                                    // Painted over the metal ring on the same circle but a third
                                    // as wide, which leaves metal on both sides of a dark trough.
                                    // In the reverse order the metal would cover it.
                                    c.fill(Shapes::ring(64, 64, 56, 4), Palette::kInk);
                                    return c;
                                }});
            textures.push_back({"portal_watermeter.webp", [] { return meter(Palette::kWater, false); }});
            textures.push_back({"portal_watermeter_overflow.webp", [] { return meter(Palette::kWater, true); }});
            textures.push_back({"portal_acidmeter.webp", [] { return meter(Palette::kAcid, false); }});
            textures.push_back({"portal_acidmeter_overflow.webp", [] { return meter(Palette::kAcid, true); }});
            textures.push_back({"pondle_star_fill.webp", [] { return Art::star(64, true); }});
            textures.push_back({"vo_download_bar.webp", [] { return bar(false); }});
            textures.push_back({"vo_download_bar_full.webp", [] { return bar(true); }});
            textures.push_back({"btn_pagination_on.webp", []
                                {
                                    Canvas c(24, 24);
                                    c.fillOutlined(Shapes::circle(12, 12, 10), Palette::kWhite, Palette::kInk, 2);
                                    return c;
                                }});
            textures.push_back({"btn_pagination_off.webp", []
                                {
                                    // Same canvas as the "on" dot although the disc is smaller, so
                                    // both states take up the same space and stay centred alike.
                                    Canvas c(24, 24);
                                    c.fill(Shapes::circle(12, 12, 8), Rgba{255, 255, 255, 110});
                                    return c;
                                }});
            textures.push_back({"BUSY_INDICATOR.webp", []
                                {
                                    Canvas c(64, 64);
                                    // The dots sit 45 degrees apart, starting at the right. Their
                                    // alpha climbs from 60 to 60 + 24 * 7 = 228, which makes a
                                    // fading tail; more dots or a bigger step must keep the sum
                                    // within 255, the limit of uint8_t.
                                    for (int i = 0; i < 8; ++i)
                                    {
                                        const float a = 6.2831853f * i / 8;
                                        c.fill(Shapes::circle(32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 5),
                                               Rgba{255, 255, 255, uint8_t(60 + 24 * i)});
                                    }
                                    return c;
                                }});
            // The function itself serves as the painter, since it takes no arguments and returns a
            // Canvas.
            textures.push_back({"spinner_frame.webp", wheelFrame});
            textures.push_back({"spinner_cell.webp", [] { return Art::button(96, 48, Palette::kWater); }});
            textures.push_back({"hint_stroke.webp", [] { return Art::softDot(32, Rgba{255, 240, 120, 255}, 0.5f); }});
            textures.push_back({"pattern_reverse_wind_zone.webp", []
                                {
                                    Canvas c(64, 64);
                                    c.clear(Rgba{120, 200, 255, 60});
                                    for (int i = -1; i < 2; ++i)
                                        c.fill(Shapes::polygon({float(32 * i), 0, float(32 * i + 16), 0,
                                                                float(32 * i + 80), 64, float(32 * i + 64), 64}),
                                               Rgba{255, 255, 255, 70});
                                    return c;
                                }});
            textures.push_back({"obj_tube_tile.webp", []
                                {
                                    Canvas c(32, 32);
                                    // The shade changes only from top to bottom, so every column
                                    // is the same and the tile joins up without a seam along its
                                    // width.
                                    c.verticalGradient(shade(Palette::kMetal, 0.3f), shade(Palette::kMetal, -0.3f));
                                    return c;
                                }});
            textures.push_back({"pipes_texture.png", []
                                {
                                    Canvas c(64, 64);
                                    c.verticalGradient(Rgba{120, 196, 110, 255}, Rgba{60, 130, 60, 255});
                                    c.fill(Shapes::roundedRect(0, 4, 64, 4, 2), Rgba{255, 255, 255, 80});
                                    return c;
                                }});
            textures.push_back({"editor_line.webp", [] { return flat(4, 4, Rgba{255, 255, 255, 200}); }});
            textures.push_back({"editor_snap_on.webp", [] { return toggle("check", true); }});
            textures.push_back({"editor_snap_off.webp", [] { return toggle("check", false); }});
            textures.push_back({"editor_rotationlock_on.webp", [] { return toggle("lock", true); }});
            textures.push_back({"editor_rotationlock_off.webp", [] { return toggle("lock", false); }});

            // The two body colours are locals, and the painters below capture them by value
            // because they run after this function has ended.
            const Rgba pondle{250, 200, 60, 255};
            const Rgba tarbo{120, 200, 240, 255};
            textures.push_back({"star_hud_head.png", [=] { return hudHead(pondle, false, false); }});
            textures.push_back({"hud_tutorial_finger.png", [] { return Art::pointingFinger(); }});
            textures.push_back({"hud_tutorial_ring.png", [] { return Art::tapRing(); }});
            textures.push_back({"star_hud_head_empty.png", [=] { return hudHead(pondle, true, false); }});
            textures.push_back({"star_hud_skull.png", [=] { return hudHead(pondle, false, true); }});
            textures.push_back({"tarbo_star_hud_head.png", [=] { return hudHead(tarbo, false, false); }});
            textures.push_back({"tarbo_star_hud_head_empty.png", [=] { return hudHead(tarbo, true, false); }});
            textures.push_back({"tarbo_star_hud_skull.png", [=] { return hudHead(tarbo, false, true); }});

            textures.push_back({"ui_orb_top.png", []
                                {
                                    Canvas c(128, 64);
                                    // The circles are centred on the canvas's lower edge, so only
                                    // the upper half of the ring, 60 outside and 44 inside, lands
                                    // in the picture. The cut lies on the edge and gets no
                                    // outline.
                                    c.fillOutlined(
                                        Shapes::subtract(Shapes::circle(64, 64, 60), Shapes::circle(64, 64, 44)),
                                        Palette::kMetal, Palette::kInk, 3);
                                    return c;
                                }});
            textures.push_back({"ui_orb_bottom.png", []
                                {
                                    Canvas c(128, 64);
                                    // The counterpart of ui_orb_top.png, centred on the upper edge
                                    // with the same radii. Set directly under it, the two halves
                                    // meet as one ring, so radii and centre x must be changed in
                                    // both.
                                    c.fillOutlined(
                                        Shapes::subtract(Shapes::circle(64, 0, 60), Shapes::circle(64, 0, 44)),
                                        Palette::kMetal, Palette::kInk, 3);
                                    return c;
                                }});
            // Three file names share one picture. The painter does not need the name and so
            // captures nothing.
            for (const char* arm : {"ui_orb_arm.png", "ui_orb_arm_top_2_left.png", "ui_orb_arm_bottom_2_left.png"})
                textures.push_back({arm, [] { return Art::button(96, 24, Palette::kMetal); }});
            textures.push_back({"ui_orb_icon_secret.png", [] { return Art::badge(64, "question", Palette::kPetal); }});
            textures.push_back({"zvn_close_button.png", [] { return Art::badge(64, "close", Palette::kButton); }});
            textures.push_back({"trophy.png", [] { return Art::badge(128, "trophy", Palette::kStar); }});
            // Vexo's panel is dark, as the menu panels are: light ink reads on it.
            textures.push_back({"vexo_challenge_panel.png", [] { return Art::panel(256, 128, Rgba{74, 50, 112, 240}); }});
            // The challenge list's title strip: tiled across three labels and scrolled, so it repeats both ways.
            textures.push_back({"pattern_title_lines.webp", []
                                {
                                    Canvas c(64, 64);
                                    c.clear(Rgba{40, 66, 120, 255});
                                    for (int i = -1; i < 2; ++i)
                                        c.fill(Shapes::polygon({float(32 * i), 0, float(32 * i + 16), 0,
                                                                float(32 * i + 80), 64, float(32 * i + 64), 64}),
                                               Rgba{72, 108, 176, 255});
                                    return c;
                                }});
            textures.push_back(
                {"vexo_badge_challenge_unlocked.png", [] { return Art::badge(64, "check", Palette::kAlgae); }});
            textures.push_back({"logo.png", []
                                {
                                    Canvas c(256, 128);
                                    c.fillOutlined(Shapes::roundedRect(4, 24, 248, 80, 36), Palette::kWater,
                                                   Palette::kInk, 5);
                                    // The discs are centred at x = 48, 88, 128, 168 and 208. With
                                    // a radius of 18 they leave gaps of 4 and stay inside the
                                    // plate, which runs from 4 to 252.
                                    for (int i = 0; i < 5; ++i)
                                        c.fill(Shapes::circle(48.0f + 40 * i, 64, 18), shade(Palette::kWater, 0.4f));
                                    return c;
                                }});
            textures.push_back({"title.webp", [] { return Art::panel(512, 128, Palette::kWater); }});
            // The episode select's title bar takes the look of the English plate it covers on the card.
            textures.push_back({"ui_titleCard_titleBar.webp", [] { return Art::panel(192, 32, Palette::kPanel); }});
            textures.push_back({"titleCard_dropShadow.webp", [] { return flat(32, 32, Rgba{0, 0, 0, 90}); }});
            // The results' row icons: the time row's clock (the results fill it in the clock's colour), the
            // overflow row's drop of water or of acid.
            textures.push_back({"results_clock.png", []
                                {
                                    Canvas c(64, 64);
                                    c.fillOutlined(Shapes::circle(32, 32, 29), Palette::kWhite, Palette::kInk, 4);
                                    // The upright hand covers x 30 to 35 and the level hand below
                                    // starts at the same x and overlaps its lower end, so the two
                                    // join in a corner near the disc's centre.
                                    c.fill(Shapes::roundedRect(30, 12, 5, 22, 2), Palette::kInk);
                                    c.fill(Shapes::roundedRect(30, 30, 16, 5, 2), Palette::kInk);
                                    return c;
                                }});
            // Shared by the water and acid icons so that they differ in colour alone.
            const auto drop = [](const Rgba& colour)
            {
                Canvas c(64, 64);
                // The triangle's base corners at y = 34 lie almost on the circle: 6 above its
                // centre the circle is about 16.97 wide to each side, against the triangle's 17.
                // Uniting the shapes first gives one outline round the whole drop and none across
                // the join.
                c.fillOutlined(Shapes::unite(Shapes::circle(32, 40, 18),
                                             Shapes::polygon({32, 4, 49, 34, 15, 34})),
                               colour, Palette::kInk, 3);
                c.fill(Shapes::ellipse(26, 40, 5, 7), Rgba{255, 255, 255, 170});
                return c;
            };
            // The helper is a local too, so the painter keeps its own copy of it.
            textures.push_back({"results_water.png", [drop] { return drop(Palette::kWater); }});
            textures.push_back({"results_acid.png", [drop] { return drop(Palette::kAcid); }});
            // A hint step's marker: a white disc the step's colour tints, with a dark rim.
            textures.push_back({"hint_marker.png", []
                                {
                                    Canvas c(64, 64);
                                    c.fillOutlined(Shapes::circle(32, 32, 29), Palette::kWhite, Palette::kInk, 5);
                                    return c;
                                }});
            // The level's collectible slot in the top bar: a ring the found collectible flies into.
            textures.push_back({"hud_collectible_slot.png", []
                                {
                                    Canvas c(64, 64);
                                    // The disc's white is less than half opaque, so the bar behind
                                    // stays visible through the slot while the dark rim marks it
                                    // clearly.
                                    c.fillOutlined(Shapes::circle(32, 32, 29), Rgba{255, 255, 255, 120}, Palette::kInk, 3);
                                    c.fill(Shapes::star(32, 33, 16, 9, 6), Rgba{60, 70, 100, 110});
                                    return c;
                                }});
            // The achievements shelf's wood: its planks, and its posts' top, middle and foot, which the shelf
            // stacks into one post per side (the middle is stretched between the other two).
            const Rgba wood{176, 120, 72, 255};
            textures.push_back({"shelf_plank.png", [wood] { return Art::button(256, 24, wood); }});
            textures.push_back({"shelf_post_top.png", [wood]
                                {
                                    Canvas c(32, 128);
                                    // The shape runs to y = 142 on a canvas 128 high, so its lower
                                    // rounding and outline fall outside. The picture shows a
                                    // closed top and an open lower end that the middle piece can
                                    // continue.
                                    c.fillOutlined(Shapes::roundedRect(4, 2, 24, 140, 10), wood, Palette::kInk, 3);
                                    return c;
                                }});
            textures.push_back({"shelf_post.png", [wood]
                                {
                                    Canvas c(32, 32);
                                    // It overshoots the canvas by 8 above and below and has square
                                    // corners, so only the two side outlines show. Each row is
                                    // alike, which is why the piece can be stretched in height.
                                    c.fillOutlined(Shapes::roundedRect(4, -8, 24, 48, 0), wood, Palette::kInk, 3);
                                    return c;
                                }});
            textures.push_back({"shelf_post_foot.png", [wood]
                                {
                                    Canvas c(32, 64);
                                    // Open at the top and closed at y = 62. All three post pieces
                                    // share x = 4, width 24 and outline 3; the sides line up only
                                    // while these stay equal.
                                    c.fillOutlined(Shapes::roundedRect(4, -16, 24, 78, 10), wood, Palette::kInk, 3);
                                    return c;
                                }});
            textures.push_back({"credits_lighting.webp", [] {
                                    return Art::softDot(256, Rgba{255, 250, 220, 120}, 0.0f);
                                }});
            textures.push_back({"MM_trashCan_boy.webp", [] { return Art::creature(128, Palette::kMetal, false); }});
            textures.push_back(
                {"MM_spaceship.webp", []
                 {
                     Canvas c(128, 128);
                     c.fillOutlined(Shapes::ellipse(64, 70, 56, 24), Palette::kMetal, Palette::kInk, 3);
                     // Drawn after the hull so that the dome covers the hull's upper edge; its
                     // alpha of 220 lets a little of the hull through.
                     c.fillOutlined(Shapes::circle(64, 52, 24), Rgba{180, 230, 255, 220}, Palette::kInk, 3);
                     return c;
                 }});
            return textures;
        }

        bool isTiled(const std::string& file)
        {
            // Matches the start of the name only: "materials_stone_snow.webp" repeats,
            // "materials_bg_snow.webp" does not, since a backdrop prefix is not in the list. A
            // name shorter than the prefix simply fails to match.
            for (const char* prefix :
                 {"materials_dirt", "materials_stone_", "material_outline_", "materials_ice", "materials_algae",
                  "materials_coal", "pattern_", "obj_tube_tile", "pipes_texture"})
                if (file.compare(0, std::string(prefix).size(), prefix) == 0)
                    return true;
            return false;
        }

        // Lists only textures that need something special; the others get no entry. The two fluid
        // names match no tiled prefix, so no texture is listed twice.
        std::string textureSettings(const std::vector<LooseTexture>& textures)
        {
            XmlText xml;
            xml.open("TextureSettings");
            for (const LooseTexture& texture : textures)
            {
                if (isTiled(texture.file))
                    xml.leaf("Texture", {{"name", kTex + texture.file},
                                         {"wrapU", "repeat"},
                                         {"wrapV", "repeat"},
                                         {"minFilter", "linear"},
                                         {"magFilter", "linear"}});
            }
            // The fluids draw every frame of every level: never trimmed.
            for (const char* file : {"vudad_cloud.webp", "vudad_alpha.webp"})
                xml.leaf("Texture", {{"name", kTex + file},
                                     {"alwaysInMemory", "true"},
                                     {"minFilter", "linear"},
                                     {"magFilter", "linear"}});
            return xml.str();
        }

        bool generateTextures(GenerationContext& context)
        {
            // Built once and used for both the pictures and the settings, so the settings cannot
            // name a tiled texture that was not also painted here.
            const std::vector<LooseTexture> textures = looseTextures();
            bool ok = true;
            for (const LooseTexture& texture : textures)
            {
                // Painted, encoded and dropped within one pass, so only one finished picture is
                // held at a time.
                const Canvas canvas = texture.paint();
                // The length test comes first because size() - 5 would wrap round for a shorter
                // name and make substr throw. "logo.png" yields "o.png" and is encoded as PNG, as
                // is every name that does not end in ".webp".
                const bool webp = texture.file.size() > 5 && texture.file.substr(texture.file.size() - 5) == ".webp";
                // The write stands before "&& ok" so that it still runs after an earlier failure.
                // One bad texture makes the result false but does not keep the rest from being
                // written.
                ok = context.tree.write(kTex + texture.file, webp ? canvas.encodeWebP() : canvas.encodePNG()) && ok;
            }
            // Written even when a texture failed, for the same reason. It goes to the Data folder,
            // outside the textures folder, so the texture archive does not take it in.
            return context.tree.write("/Pondle/Data/textureSettings.xml", textureSettings(textures)) && ok;
        }
    } // namespace

    // The archive collects what the tree already holds under the textures folder, so this kind has
    // to run before it; a texture written afterwards would be left out of the archive.
    PONDLE_CONTENT_KIND("loose textures", ORDER_ASSETS, generateTextures);
} // namespace PondleContent
