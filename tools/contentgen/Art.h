#pragma once

#include <string>

#include "Canvas.h"

namespace PondleContent
{
    // Painters shared by the kinds of content: each makes one clean, flat picture in the game's style.
    namespace Art
    {
        /// A seamless tile of soft blotches between `light` and `dark`: dirt, stone and other materials.
        Canvas materialTile(int size, const Rgba& light, const Rgba& dark, unsigned seed, float blotchScale = 1.0f);
        /// A level backdrop: a sky gradient with two layers of rounded hills.
        Canvas backdrop(int width, int height, const Rgba& skyTop, const Rgba& skyLow, const Rgba& hills);
        /// The band drawn along a material's edge (tiles horizontally; opaque at the top, fading below).
        Canvas edgeBand(int width, int height, const Rgba& colour, unsigned seed);
        /// A round, soft-edged dot of `colour`, fully opaque in the middle and clear at the rim.
        Canvas softDot(int size, const Rgba& colour, float hardness = 0.3f);
        /// A drifting cloud of the sky: a puff of overlapping rounds, white with a faint blue-grey underside.
        Canvas cloud(int width, int height);
        /// A flat button: rounded face with a darker lip, ink outline and a light sheen.
        Canvas button(int width, int height, const Rgba& face);
        /// A rounded panel of paper colour with an ink outline.
        Canvas panel(int width, int height, const Rgba& face = Rgba{252, 246, 232, 255});
        /// A five-pointed star, filled or only outlined (the empty slot of a star).
        Canvas star(int size, bool filled, const Rgba& fill = Rgba{255, 206, 48, 255});
        /// A simple pictogram on a round badge, chosen by name: "play", "pause", "back", "next", "retry",
        /// "settings", "lock", "check", "close", "sound", "music", "hint", "home", "trophy", "games", "share",
        /// "chat", "cloud", "bin", "question".
        Canvas badge(int size, const std::string& pictogram, const Rgba& face);
        /// A pictogram alone in `colour`, the same names as `badge`.
        void pictogram(Canvas& canvas, const std::string& name, float cx, float cy, float size, const Rgba& colour);
        /// A gem-like collectible: a faceted shape of `colour` on a light halo.
        Canvas collectible(int size, const Rgba& colour, int facets);
        /// A wide level button showing `stars` of three stars (all gold with a crown of light when `best`).
        Canvas levelRow(int width, int height, const Rgba& face, int stars, bool best);
        /// A square-ish level tile of the level grid: a button face with the level's `stars` of three along its
        /// bottom (all gold on a gold face when `best`), room above them for the level's number.
        Canvas levelTile(int width, int height, const Rgba& face, int stars, bool best);
        /// The tile of a level not yet open: a grey face with a padlock.
        Canvas lockedLevelTile(int width, int height);
        /// A cheerful creature face: the level's star seed, the player's friends and their foes.
        Canvas creature(int size, const Rgba& body, bool frowning);
        /// A pointing finger, tip up, 64 x 96: the tutorials' "do this here".
        Canvas pointingFinger();
        /// A ring, 64 x 64: where a tutorial asks for a tap.
        Canvas tapRing();
    } // namespace Art
} // namespace PondleContent
