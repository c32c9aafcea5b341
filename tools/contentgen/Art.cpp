/*
 * Draws game art in code: each function builds and returns a new Canvas, except pictogram, which
 * paints an icon onto the caller's. Tiles, hills and ragged edges are computed pixel by pixel from
 * noise or sines, while the other pieces stack filled Shapes from back to front, so the order of
 * the fills decides what stays visible. Larger pieces build on smaller ones: the level rows and
 * tiles start from button and add star or pictogram. Most measures are fractions of the requested
 * size, with y growing downwards. The noise comes from a hash of the seed and not from a random
 * generator, so equal arguments give equal textures.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameContent.h"

namespace PondleContent
{
    namespace Art
    {
        namespace
        {
            const float kPi = 3.14159265f;

            // Scrambles the bits so that neighbouring lattice points get unrelated values. The
            // multiplications are meant to overflow, which is well defined for unsigned numbers.
            // Changing a constant or a shift changes every texture made from the noise.
            unsigned hash(unsigned x)
            {
                x ^= x >> 16;
                x *= 0x7feb352du;
                x ^= x >> 15;
                x *= 0x846ca68bu;
                x ^= x >> 16;
                return x;
            }

            // Value noise on a lattice of `cells` per side that wraps, so tiles join seamlessly.
            float periodicNoise(float u, float v, int cells, unsigned seed)
            {
                const float x = u * cells, y = v * cells;
                const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
                const float fx = x - x0, fy = y - y0;
                auto lattice = [&](int i, int j)
                {
                    // C++ gives a negative remainder for a negative index, hence the added cells
                    // and the second remainder. With 6 cells, -1 becomes 5 and 6 becomes 0, so the
                    // last column blends into the first.
                    i = ((i % cells) + cells) % cells;
                    j = ((j % cells) + cells) % cells;
                    // Keeps the low sixteen bits and scales them to 0 to 1, both ends included.
                    return float(hash(unsigned(i * 7919 + j * 104729) ^ seed) & 0xFFFF) / 65535.0f;
                };
                // Eases the blend so that its slope is zero at each lattice line; a straight blend
                // would show creases there. A quarter of the way across gives 0.0625 * 2.5 =
                // 0.156, and halfway stays 0.5.
                const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
                const float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
                const float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
                return top + (bottom - top) * sy;
            }
        } // namespace

        // Mixes a coarse noise with one three times finer. Both use a whole number of cells, so
        // both wrap at the tile's edges. The weights 0.6 and 0.4 add up to 1, which keeps n
        // between 0 and 1, where the thresholds below expect it.
        Canvas materialTile(int size, const Rgba& light, const Rgba& dark, unsigned seed, float blotchScale)
        {
            Canvas tile(size, size);
            // A larger blotchScale means more cells and therefore smaller blotches: 1 gives 6
            // cells across and 2 gives 12. The floor of 2 catches small scales, such as 0.1, which
            // would truncate to 0 and make the lattice divide by zero.
            const int cells = std::max(2, int(6 * blotchScale));
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x)
                {
                    // Samples at pixel centres, so u and v stay strictly between 0 and 1 and no
                    // edge is sampled twice when tiles lie side by side.
                    const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
                    const float n =
                        0.6f * periodicNoise(u, v, cells, seed) + 0.4f * periodicNoise(u, v, cells * 3, seed + 1);
                    // Posterised into three flat tones: the art stays flat while the tile still reads as a material.
                    const float tone = n < 0.42f ? 1.0f : n < 0.58f ? 0.5f : 0.0f;
                    tile.set(x, y, mix(light, dark, tone));
                }
            }
            return tile;
        }

        Canvas backdrop(int width, int height, const Rgba& skyTop, const Rgba& skyLow, const Rgba& hills)
        {
            Canvas canvas(width, height);
            canvas.verticalGradient(skyTop, skyLow);
            const float w = float(width), h = float(height);
            // Layer 0 is the far range. It is painted first, sits higher and is mixed towards the
            // low sky colour to look hazy; layer 1 then covers its lower part.
            for (int layer = 0; layer < 2; ++layer)
            {
                const Rgba colour = layer == 0 ? mix(hills, skyLow, 0.55f) : hills;
                const float base = h * (layer == 0 ? 0.62f : 0.74f);
                const float amplitude = h * (layer == 0 ? 0.07f : 0.05f);
                const float phase = layer * 1.7f;
                canvas.paint(
                    [&](float x, float y)
                    {
                        // The two sines make 2 and 5 full waves across the width, so the crest is
                        // equally high at both sides and copies placed side by side join. Their
                        // sum stays within 1.5 either way, which keeps the near crest between
                        // 0.665 and 0.815 of the height.
                        const float crest = base - amplitude * (std::sin(x / w * 2 * kPi * 2 + phase) +
                                                                0.5f * std::sin(x / w * 2 * kPi * 5 + phase * 2));
                        // Turns the distance below the crest into coverage over one pixel: half a
                        // pixel above it gives 0, on it 0.5 and half a pixel below it 1. Without
                        // this ramp the hills would have jagged edges.
                        return std::clamp(y - crest + 0.5f, 0.0f, 1.0f);
                    },
                    colour);
            }
            // A soft sun high on the left.
            canvas.fill(Shapes::circle(w * 0.22f, h * 0.18f, w * 0.07f), Rgba{255, 250, 220, 200});
            return canvas;
        }

        // A strip that is solid along its top and ends in an uneven lower edge. The noise is read
        // along one row and wraps after 8 cells, so the strip can be repeated sideways.
        Canvas edgeBand(int width, int height, const Rgba& colour, unsigned seed)
        {
            Canvas band(width, height);
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    const float u = (x + 0.5f) / width;
                    // The edge lies between 0.45 and 0.70 of the height, so 40 pixels put it
                    // between 18 and 28.
                    const float edge = height * (0.45f + 0.25f * periodicNoise(u, 0.5f, 8, seed));
                    // Rows well above the edge are opaque, and the last one gets the fraction left
                    // over. With the edge at 20.3, row 19 has alpha 1, row 20 has 0.3 and row 21
                    // has 0.
                    const float alpha = std::clamp(edge - y, 0.0f, 1.0f);
                    const Rgba c = mix(shade(colour, 0.15f), colour, float(y) / height);
                    // The alpha of the given colour is not used; the edge alone decides how opaque
                    // a pixel is.
                    band.set(x, y, Rgba{c.r, c.g, c.b, uint8_t(alpha * 255)});
                }
            }
            return band;
        }

        // A disc that is solid up to hardness, a fraction of the radius, and fades in a straight
        // line to nothing at the rim. With hardness 0.5, a point at 0.75 of the radius gets 1 -
        // 0.25 / 0.5 = 0.5.
        Canvas softDot(int size, const Rgba& colour, float hardness)
        {
            Canvas dot(size, size);
            const float r = size / 2.0f;
            dot.paint(
                [&](float x, float y)
                {
                    const float d = std::hypot(x - r, y - r) / r;
                    // Keeps the corners of the square empty. It also protects the division below:
                    // with hardness 1 each distance that gets past here is under the hardness, so
                    // 1 - hardness is not divided by.
                    if (d >= 1.0f)
                        return 0.0f;
                    return d < hardness ? 1.0f : 1.0f - (d - hardness) / (1.0f - hardness);
                },
                colour);
            return dot;
        }

        Canvas cloud(int width, int height)
        {
            Canvas canvas(width, height);
            const float w = float(width), h = float(height);
            Shape puff = Shapes::roundedRect(w * 0.08f, h * 0.5f, w * 0.84f, h * 0.42f, h * 0.21f);
            // The puffs are united with the base before anything is filled, so one gradient runs
            // through the whole cloud and no seams show where the parts overlap.
            puff = Shapes::unite(puff, Shapes::circle(w * 0.34f, h * 0.52f, h * 0.3f));
            puff = Shapes::unite(puff, Shapes::circle(w * 0.6f, h * 0.42f, h * 0.38f));
            canvas.fillGradient(puff, Rgba{255, 255, 255, 255}, Rgba{222, 232, 246, 255}, h * 0.45f, h * 0.95f);
            return canvas;
        }

        // Stacks four rounded plates: an ink border, a darker face, the face itself and a pale
        // gloss. The insets are fixed pixel counts while the gloss and corners scale, so the
        // height must stay well above 9 for any face to remain.
        Canvas button(int width, int height, const Rgba& face)
        {
            Canvas canvas(width, height);
            const float w = float(width), h = float(height), r = std::min(w, h) * 0.3f;
            canvas.fill(Shapes::roundedRect(1, 1, w - 2, h - 2, r), Palette::kInk);
            // This darker plate is three pixels taller than the face drawn over it, which leaves a
            // lip along the bottom. At height 40 it runs from 3 to 37 and the face from 3 to 34.
            // The radius shrinks by the two pixels of extra inset, so the ink border keeps its
            // width around the corners.
            canvas.fill(Shapes::roundedRect(3, 3, w - 6, h - 6, r - 2), shade(face, -0.25f));
            canvas.fill(Shapes::roundedRect(3, 3, w - 6, h - 9, r - 2), face);
            canvas.fill(Shapes::roundedRect(w * 0.12f, h * 0.14f, w * 0.76f, h * 0.18f, h * 0.09f),
                        Rgba{255, 255, 255, 90});
            return canvas;
        }

        Canvas panel(int width, int height, const Rgba& face)
        {
            Canvas canvas(width, height);
            const float w = float(width), h = float(height);
            // The corner radius follows the shorter side, so a panel of 200 by 100 gets 12 and a
            // long narrow one is not rounded off too far.
            canvas.fillOutlined(Shapes::roundedRect(1, 1, w - 2, h - 2, std::min(w, h) * 0.12f), face, Palette::kInk,
                                3);
            return canvas;
        }

        // The unfilled star has the same shape but is translucent with a pale outline and no
        // gloss, so filled and unfilled ones line up in a row.
        Canvas star(int size, bool filled, const Rgba& fill)
        {
            Canvas canvas(size, size);
            const float s = float(size);
            const Shape shape = Shapes::star(s / 2, s * 0.53f, s * 0.47f, s * 0.2f, 5);
            if (filled)
            {
                // The outline has a floor of 2 pixels so that it does not vanish on small stars:
                // size 24 would give only 1.2, while size 100 gives 5.
                canvas.fillOutlined(shape, fill, Palette::kInk, std::max(2.0f, s * 0.05f));
                canvas.fill(Shapes::circle(s * 0.42f, s * 0.42f, s * 0.07f), Rgba{255, 255, 255, 160});
            }
            else
            {
                canvas.fillOutlined(shape, Rgba{80, 80, 100, 110}, Rgba{255, 255, 255, 200}, std::max(2.0f, s * 0.05f));
            }
            return canvas;
        }

        // Paints the icon over what the canvas already holds, centred on (cx, cy) in a square of
        // side s. Offsets are multiples of h, half that side, so an icon keeps its proportions at
        // any size and stays within the square. An unknown name raises no error and comes out as a
        // question mark, so a misspelt name shows only in the picture.
        void pictogram(Canvas& c, const std::string& name, float cx, float cy, float s, const Rgba& colour)
        {
            const float h = s / 2;
            if (name == "play" || name == "next")
                c.fill(
                    Shapes::polygon({cx - h * 0.5f, cy - h * 0.7f, cx + h * 0.75f, cy, cx - h * 0.5f, cy + h * 0.7f}),
                    colour);
            else if (name == "back")
                c.fill(
                    Shapes::polygon({cx + h * 0.5f, cy - h * 0.7f, cx - h * 0.75f, cy, cx + h * 0.5f, cy + h * 0.7f}),
                    colour);
            else if (name == "pause")
            {
                c.fill(Shapes::roundedRect(cx - h * 0.6f, cy - h * 0.7f, h * 0.4f, h * 1.4f, h * 0.1f), colour);
                c.fill(Shapes::roundedRect(cx + h * 0.2f, cy - h * 0.7f, h * 0.4f, h * 1.4f, h * 0.1f), colour);
            }
            else if (name == "retry")
            {
                // The triangle cuts the eighth of the ring between right and upper right. The
                // arrowhead below then points down from the lower end of that gap.
                c.fill(Shapes::subtract(Shapes::ring(cx, cy, h * 0.55f, h * 0.25f),
                                        Shapes::polygon({cx, cy, cx + h, cy - h, cx + h, cy})),
                       colour);
                c.fill(Shapes::polygon({cx + h * 0.3f, cy - h * 0.2f, cx + h * 0.95f, cy - h * 0.2f, cx + h * 0.62f,
                                        cy + h * 0.3f}),
                       colour);
            }
            else if (name == "settings")
            {
                // Eight shallow points, reaching 0.85 from valleys at 0.62, read as the teeth of a
                // cog. The hole is subtracted and not painted over, so the background shows
                // through it.
                c.fill(
                    Shapes::subtract(Shapes::star(cx, cy, h * 0.85f, h * 0.62f, 8), Shapes::circle(cx, cy, h * 0.28f)),
                    colour);
            }
            else if (name == "lock")
            {
                c.fill(Shapes::roundedRect(cx - h * 0.6f, cy - h * 0.1f, h * 1.2f, h * 0.9f, h * 0.15f), colour);
                // The rectangle removes the ring from just below its middle downwards, leaving the
                // arch of the shackle above the body.
                c.fill(Shapes::subtract(Shapes::ring(cx, cy - h * 0.2f, h * 0.38f, h * 0.2f),
                                        Shapes::roundedRect(cx - h, cy - h * 0.15f, 2 * h, h, 0)),
                       colour);
            }
            else if (name == "check")
                c.fill(Shapes::polygon({cx - h * 0.75f, cy, cx - h * 0.45f, cy - h * 0.3f, cx - h * 0.15f,
                                        cy + h * 0.05f, cx + h * 0.55f, cy - h * 0.7f, cx + h * 0.8f, cy - h * 0.4f,
                                        cx - h * 0.15f, cy + h * 0.65f}),
                       colour);
            else if (name == "close")
            {
                // Two slanted bars that cross at the centre, the second being the first mirrored
                // left to right.
                c.fill(Shapes::polygon({cx - h * 0.7f, cy - h * 0.5f, cx - h * 0.5f, cy - h * 0.7f, cx + h * 0.7f,
                                        cy + h * 0.5f, cx + h * 0.5f, cy + h * 0.7f}),
                       colour);
                c.fill(Shapes::polygon({cx + h * 0.7f, cy - h * 0.5f, cx + h * 0.5f, cy - h * 0.7f, cx - h * 0.7f,
                                        cy + h * 0.5f, cx - h * 0.5f, cy + h * 0.7f}),
                       colour);
            }
            else if (name == "sound")
            {
                c.fill(Shapes::polygon({cx - h * 0.7f, cy - h * 0.25f, cx - h * 0.35f, cy - h * 0.25f, cx + h * 0.1f,
                                        cy - h * 0.7f, cx + h * 0.1f, cy + h * 0.7f, cx - h * 0.35f, cy + h * 0.25f,
                                        cx - h * 0.7f, cy + h * 0.25f}),
                       colour);
                // The rectangle ends at cx + 0.2h and removes everything left of that, so only the
                // right-hand arc of the ring remains as a sound wave beside the speaker.
                c.fill(Shapes::subtract(Shapes::ring(cx + h * 0.1f, cy, h * 0.55f, h * 0.14f),
                                        Shapes::roundedRect(cx - h, cy - h, h * 1.2f, 2 * h, 0)),
                       colour);
            }
            else if (name == "music")
            {
                // The head reaches 0.02h past the centre line, where the stem already begins at
                // -0.05h, so the two join. The stem ends level with the middle of the head.
                c.fill(Shapes::ellipse(cx - h * 0.3f, cy + h * 0.45f, h * 0.32f, h * 0.24f), colour);
                c.fill(Shapes::roundedRect(cx - h * 0.05f, cy - h * 0.75f, h * 0.16f, h * 1.2f, h * 0.05f), colour);
                c.fill(Shapes::polygon({cx, cy - h * 0.75f, cx + h * 0.6f, cy - h * 0.45f, cx + h * 0.6f, cy - h * 0.2f,
                                        cx, cy - h * 0.45f}),
                       colour);
            }
            else if (name == "hint")
            {
                c.fill(Shapes::circle(cx, cy - h * 0.15f, h * 0.5f), colour);
                c.fill(Shapes::roundedRect(cx - h * 0.25f, cy + h * 0.35f, h * 0.5f, h * 0.35f, h * 0.08f), colour);
            }
            else if (name == "home")
            {
                // The walls start 0.05h above the foot of the roof. This overlap keeps a gap from
                // showing between the two shapes.
                c.fill(Shapes::polygon({cx, cy - h * 0.8f, cx + h * 0.8f, cy, cx - h * 0.8f, cy}), colour);
                c.fill(Shapes::roundedRect(cx - h * 0.55f, cy - h * 0.05f, h * 1.1f, h * 0.75f, h * 0.05f), colour);
            }
            else if (name == "trophy")
            {
                c.fill(Shapes::polygon({cx - h * 0.6f, cy - h * 0.7f, cx + h * 0.6f, cy - h * 0.7f, cx + h * 0.35f,
                                        cy + h * 0.05f, cx - h * 0.35f, cy + h * 0.05f}),
                       colour);
                // Starts inside the cup, which ends at 0.05h, and stops where the foot begins, so
                // the three parts stay connected.
                c.fill(Shapes::roundedRect(cx - h * 0.1f, cy, h * 0.2f, h * 0.45f, 0), colour);
                c.fill(Shapes::roundedRect(cx - h * 0.45f, cy + h * 0.45f, h * 0.9f, h * 0.25f, h * 0.05f), colour);
            }
            else if (name == "games")
            {
                c.fill(Shapes::subtract(Shapes::roundedRect(cx - h * 0.85f, cy - h * 0.4f, h * 1.7f, h * 0.9f, h * 0.4f),
                                        Shapes::unite(Shapes::circle(cx + h * 0.4f, cy + h * 0.05f, h * 0.14f),
                                                      Shapes::circle(cx - h * 0.4f, cy + h * 0.05f, h * 0.14f))),
                       colour);
            }
            else if (name == "share")
            {
                // The first dot is the one both links start from, which is why the loop below
                // begins at 1.
                const float dots[][2] = {{-0.5f, 0.0f}, {0.45f, -0.5f}, {0.45f, 0.5f}};
                for (const auto& dot : dots)
                    c.fill(Shapes::circle(cx + h * dot[0], cy + h * dot[1], h * 0.24f), colour);
                for (int end = 1; end < 3; ++end)
                {
                    const float x1 = cx + h * dots[end][0], y1 = cy + h * dots[end][1];
                    const float x0 = cx + h * dots[0][0], y0 = cy + h * dots[0][1];
                    // A vector at right angles to the link, 0.08 of its length. Adding it on one
                    // side and subtracting it on the other makes a bar 0.16 of the length wide:
                    // with s = 40 the link is about 21.5 pixels long and the bar 3.4 wide.
                    const float nx = -(y1 - y0) * 0.08f, ny = (x1 - x0) * 0.08f;
                    c.fill(Shapes::polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}),
                           colour);
                }
            }
            else if (name == "chat")
            {
                // The tail below starts at 0.3h, inside the bubble that ends at 0.4h, so it grows
                // out of the bubble without a gap.
                c.fill(Shapes::roundedRect(cx - h * 0.8f, cy - h * 0.6f, h * 1.6f, h * 1.0f, h * 0.35f), colour);
                c.fill(Shapes::polygon({cx - h * 0.45f, cy + h * 0.3f, cx - h * 0.05f, cy + h * 0.3f, cx - h * 0.55f,
                                        cy + h * 0.8f}),
                       colour);
            }
            else if (name == "cloud")
            {
                // Uniting the three parts first makes the cloud one shape, so the colour is laid
                // down once even where they overlap.
                c.fill(Shapes::unite(Shapes::unite(Shapes::circle(cx - h * 0.35f, cy + h * 0.1f, h * 0.38f),
                                                   Shapes::circle(cx + h * 0.2f, cy - h * 0.1f, h * 0.48f)),
                                     Shapes::roundedRect(cx - h * 0.75f, cy + h * 0.05f, h * 1.5f, h * 0.45f,
                                                         h * 0.22f)),
                       colour);
            }
            else if (name == "bin")
            {
                c.fill(Shapes::polygon({cx - h * 0.55f, cy - h * 0.35f, cx + h * 0.55f, cy - h * 0.35f, cx + h * 0.42f,
                                        cy + h * 0.8f, cx - h * 0.42f, cy + h * 0.8f}),
                       colour);
                // The lid ends at -0.44h and the bin starts at -0.35h, which leaves a thin gap
                // between them. The handle overlaps the lid's top edge and looks like one piece
                // with it.
                c.fill(Shapes::roundedRect(cx - h * 0.7f, cy - h * 0.62f, h * 1.4f, h * 0.18f, h * 0.06f), colour);
                c.fill(Shapes::roundedRect(cx - h * 0.2f, cy - h * 0.8f, h * 0.4f, h * 0.2f, h * 0.06f), colour);
            }
            else // "question" and anything unknown
            {
                // The square removes the lower left quarter of the ring, leaving the hook of the
                // question mark: from the left, over the top and round to the bottom, where the
                // stem takes over.
                c.fill(Shapes::subtract(
                           Shapes::ring(cx, cy - h * 0.3f, h * 0.38f, h * 0.2f),
                           Shapes::polygon({cx - h, cy - h * 0.3f, cx, cy - h * 0.3f, cx, cy + h, cx - h, cy + h})),
                       colour);
                c.fill(Shapes::roundedRect(cx - h * 0.1f, cy - h * 0.05f, h * 0.2f, h * 0.35f, h * 0.05f), colour);
                c.fill(Shapes::circle(cx, cy + h * 0.6f, h * 0.12f), colour);
            }
        }

        Canvas badge(int size, const std::string& name, const Rgba& face)
        {
            Canvas canvas(size, size);
            const float s = float(size);
            canvas.fill(Shapes::circle(s / 2, s / 2, s * 0.48f), Palette::kInk);
            canvas.fill(Shapes::circle(s / 2, s / 2, s * 0.43f), shade(face, -0.25f));
            // The face is centred 0.03 higher than the darker disc, so that disc shows as a lip at
            // the bottom only. At size 100 the dark disc ends at 93 and the face at 88, while at
            // the top the face covers it. The icon is centred on the raised face and not on the
            // canvas.
            canvas.fill(Shapes::circle(s / 2, s * 0.47f, s * 0.41f), face);
            pictogram(canvas, name, s / 2, s * 0.47f, s * 0.5f, Palette::kWhite);
            return canvas;
        }

        // A gem with facets corners on a pale translucent disc. It takes at least 3 facets to
        // enclose an area.
        Canvas collectible(int size, const Rgba& colour, int facets)
        {
            Canvas canvas(size, size);
            const float s = float(size);
            canvas.fill(Shapes::circle(s / 2, s / 2, s * 0.48f), Rgba{255, 255, 255, 90});
            std::vector<float> corners;
            for (int i = 0; i < facets; ++i)
            {
                // Starting at minus a quarter turn puts the first corner at the top. With 4 facets
                // the corners then follow at the right, the bottom and the left.
                const float angle = -kPi / 2 + 2 * kPi * i / facets;
                corners.push_back(s / 2 + s * 0.38f * std::cos(angle));
                corners.push_back(s / 2 + s * 0.38f * std::sin(angle));
            }
            canvas.fillOutlined(Shapes::polygon(corners), colour, Palette::kInk, 2.5f);
            // The glint has a fixed place whatever the number of facets, and it fits even the
            // narrowest gem, the three-cornered one, whose top corner lies at 0.12 of the size.
            canvas.fill(
                Shapes::polygon({s * 0.5f, s * 0.2f, s * 0.66f, s * 0.45f, s * 0.5f, s * 0.55f, s * 0.36f, s * 0.45f}),
                Rgba{255, 255, 255, 120});
            return canvas;
        }

        Canvas levelRow(int width, int height, const Rgba& face, int stars, bool best)
        {
            Canvas canvas = button(width, height, face);
            // Multiplies before dividing, because 2 / 3 in whole numbers would be 0. A height of
            // 50 gives stars of 33.
            const int starSize = height * 2 / 3;
            for (int i = 0; i < 3; ++i)
            {
                // best fills all three stars in a paler yellow whatever the count says. Otherwise
                // the first stars of them are filled, so a count above 3 looks like 3 and a
                // negative one like 0.
                const Canvas icon = star(starSize, i < stars || best, best ? Rgba{255, 236, 120, 255} : Palette::kStar);
                // Places the stars from the right edge inwards. At width 300 with stars of 33 they
                // start at 187, 222 and 257, and the last ends 10 pixels from the edge. The lift
                // of 2 centres them on the face, which sits above the button's lip.
                canvas.draw(icon, width - (3 - i) * (starSize + 2) - 8, (height - starSize) / 2 - 2);
            }
            return canvas;
        }

        Canvas levelTile(int width, int height, const Rgba& face, int stars, bool best)
        {
            Canvas canvas = button(width, height, face);
            const int starSize = height * 3 / 8;
            const int gap = std::max(1, width / 40);
            // Half of what the three stars and two gaps leave over, which centres the row. A tile
            // of 120 by 80 has stars of 30 and gaps of 3, so left is 12 and the stars start at 12,
            // 45 and 78.
            const int left = (width - 3 * starSize - 2 * gap) / 2;
            for (int i = 0; i < 3; ++i)
            {
                const Canvas icon = star(starSize, i < stars || best, best ? Rgba{255, 250, 210, 255} : Palette::kStar);
                // Keeps an eighth of the height free below the stars, so the row stays clear of
                // the lip.
                canvas.draw(icon, left + i * (starSize + gap), height - starSize - height / 8);
            }
            return canvas;
        }

        Canvas lockedLevelTile(int width, int height)
        {
            // Uses the same plate as an open level, so locked and open tiles of one size match in
            // outline and differ by the grey face and the lock.
            Canvas canvas = button(width, height, Rgba{150, 152, 166, 255});
            pictogram(canvas, "lock", float(width) / 2, float(height) / 2, float(height) * 0.6f, Palette::kInk);
            return canvas;
        }

        Canvas creature(int size, const Rgba& body, bool frowning)
        {
            Canvas canvas(size, size);
            const float s = float(size);
            canvas.fillOutlined(Shapes::ellipse(s / 2, s * 0.55f, s * 0.42f, s * 0.38f), body, Palette::kInk, 2.5f);
            canvas.fill(Shapes::circle(s * 0.38f, s * 0.5f, s * 0.09f), Palette::kWhite);
            canvas.fill(Shapes::circle(s * 0.62f, s * 0.5f, s * 0.09f), Palette::kWhite);
            // The pupils sit slightly lower and nearer the middle than the whites, which gives the
            // creature a gaze. They must be filled after the whites or they would be covered.
            canvas.fill(Shapes::circle(s * 0.39f, s * 0.52f, s * 0.045f), Palette::kInk);
            canvas.fill(Shapes::circle(s * 0.61f, s * 0.52f, s * 0.045f), Palette::kInk);
            const float mouthY = s * 0.7f;
            // Either mouth is a ring with most of it cut away. For the frown the ring lies lower
            // and loses everything from 0.78 of the size down, leaving an arch. For the smile it
            // lies higher and loses everything above 0.64, leaving the bowl at its bottom.
            const Shape mouth = frowning
                                    ? Shapes::subtract(Shapes::ring(s / 2, mouthY + s * 0.1f, s * 0.12f, s * 0.04f),
                                                       Shapes::roundedRect(0, mouthY + s * 0.08f, s, s, 0))
                                    : Shapes::subtract(Shapes::ring(s / 2, mouthY - s * 0.08f, s * 0.12f, s * 0.04f),
                                                       Shapes::roundedRect(0, 0, s, mouthY - s * 0.06f, 0));
            canvas.fill(mouth, Palette::kInk);
            canvas.fill(Shapes::ellipse(s * 0.36f, s * 0.3f, s * 0.1f, s * 0.05f), Rgba{255, 255, 255, 110});
            return canvas;
        }

        // Has a fixed size of 64 by 96 with the fingertip at the top middle, near (32, 4), which
        // matters when it is placed to point at something. The hand is drawn second so that it
        // covers the lower end of the finger.
        Canvas pointingFinger()
        {
            Canvas finger(64, 96);
            finger.fillOutlined(Shapes::roundedRect(20, 4, 24, 70, 12), Rgba{255, 220, 190, 255}, Palette::kInk, 3);
            finger.fillOutlined(Shapes::roundedRect(10, 50, 44, 42, 16), Rgba{255, 220, 190, 255}, Palette::kInk, 3);
            return finger;
        }

        Canvas tapRing()
        {
            Canvas ring(64, 64);
            // Cutting the small disc out leaves a band from radius 20 to 28 with an open centre,
            // so whatever lies under the ring stays visible.
            ring.fillOutlined(Shapes::subtract(Shapes::circle(32, 32, 28), Shapes::circle(32, 32, 20)),
                              Rgba{255, 255, 255, 230}, Palette::kInk, 3);
            return ring;
        }
    } // namespace Art
} // namespace PondleContent
