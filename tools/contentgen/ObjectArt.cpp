/*
 * Draws the pictures of the level objects from simple shapes. objectFrames pairs each frame's file
 * name with a function that draws it, and building that table paints nothing: a picture comes into
 * being when a caller runs its function. The drawing functions return a fresh Canvas and share no
 * state; some take colours or a flag so that one drawing serves several frames. Within a picture
 * later calls paint over earlier ones, so their order decides what hides what. collectiblePicture
 * stands apart from the table, as it derives its look from a name.
 */
#include "ObjectArt.h"

#include <cmath>

#include "Art.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        // A nozzle pointing down: the body of every spout, tinted by its role.
        Canvas nozzle(const Rgba& body, const Rgba& band)
        {
            Canvas c(96, 96);
            c.fillOutlined(Shapes::roundedRect(20, 4, 56, 52, 14), body, Palette::kInk, 4);
            // The tip starts at 52, above the body's lower edge at 56, and is painted second, so
            // it covers that edge and the two read as one piece.
            c.fillOutlined(Shapes::polygon({30, 52, 66, 52, 58, 90, 38, 90}), shade(body, -0.15f), Palette::kInk, 4);
            c.fill(Shapes::roundedRect(24, 24, 48, 10, 5), band);
            c.fill(Shapes::roundedRect(28, 10, 14, 8, 4), Rgba{255, 255, 255, 120});
            return c;
        }

        Canvas funnel(const Rgba& body)
        {
            Canvas c(96, 96);
            c.fillOutlined(Shapes::polygon({6, 10, 90, 10, 60, 60, 36, 60}), body, Palette::kInk, 4);
            c.fillOutlined(Shapes::roundedRect(36, 56, 24, 36, 6), shade(body, -0.2f), Palette::kInk, 4);
            c.fill(Shapes::roundedRect(12, 14, 72, 6, 3), Rgba{255, 255, 255, 110});
            return c;
        }

        Canvas gear(const Rgba& colour)
        {
            Canvas c(96, 96);
            // The hub is cut out of the shape before filling, not painted over, so the hole needs
            // no colour of its own.
            c.fillOutlined(Shapes::subtract(Shapes::star(48, 48, 44, 34, 10), Shapes::circle(48, 48, 12)), colour,
                           Palette::kInk, 4);
            return c;
        }

        Canvas machine()
        {
            Canvas c(128, 128);
            c.fillOutlined(Shapes::roundedRect(8, 24, 112, 96, 18), Rgba{240, 120, 90, 255}, Palette::kInk, 5);
            c.fillOutlined(Shapes::circle(64, 70, 30), Palette::kPanel, Palette::kInk, 4);
            // Reaches from 4 down to 30 and so has to come after the casing, whose top edge at 24
            // it covers.
            c.fillOutlined(Shapes::roundedRect(44, 4, 40, 26, 8), Palette::kMetal, Palette::kInk, 4);
            return c;
        }

        Canvas portal()
        {
            Canvas c(160, 160);
            c.fillGradient(Shapes::circle(80, 80, 70), shade(Palette::kWater, 0.5f), Palette::kWaterDeep, 10, 150);
            // The band is 14 wide about radius 70, so its edges lie at 63 and 77, where the two
            // ink rings run. Change one radius and the others have to move with it.
            c.fill(Shapes::ring(80, 80, 70, 14), Palette::kMetal);
            c.fill(Shapes::ring(80, 80, 77, 3), Palette::kInk);
            c.fill(Shapes::ring(80, 80, 63, 3), Palette::kInk);
            for (int i = 0; i < 6; ++i)
            {
                // 6.2831853 is a full turn in radians, so the studs sit 60 degrees apart along the
                // middle of the band, the first at (150, 80).
                const float a = 6.2831853f * i / 6;
                c.fillOutlined(Shapes::circle(80 + 70 * std::cos(a), 80 + 70 * std::sin(a), 7), Palette::kStar,
                               Palette::kInk, 2);
            }
            return c;
        }

        Canvas door(const Rgba& wood)
        {
            Canvas c(96, 128);
            // Box and circle both span 8 to 88. Joining them first gives the door one outline,
            // with no ink line across it where they overlap.
            const Shape arch = Shapes::unite(Shapes::roundedRect(8, 40, 80, 84, 6), Shapes::circle(48, 44, 40));
            c.fillOutlined(arch, wood, Palette::kInk, 5);
            c.fill(Shapes::roundedRect(44, 20, 8, 100, 3), shade(wood, -0.25f));
            c.fillOutlined(Shapes::circle(70, 84, 6), Palette::kStar, Palette::kInk, 2);
            return c;
        }

        Canvas guide()
        {
            Canvas c(64, 64);
            c.fill(Shapes::ring(32, 32, 24, 6), Rgba{255, 255, 255, 140});
            return c;
        }

        Canvas switchLever(bool on)
        {
            Canvas c(96, 96);
            // Half a radian is about 29 degrees: the tip lies near (65, 28) when on and is
            // mirrored to (31, 28) when off.
            const float angle = on ? 0.5f : -0.5f;
            const float tipX = 48 + 36 * std::sin(angle), tipY = 60 - 36 * std::cos(angle);
            c.fillOutlined(Shapes::polygon({44, 60, 52, 60, tipX + 4, tipY, tipX - 4, tipY}), Palette::kMetal,
                           Palette::kInk, 3);
            c.fillOutlined(Shapes::circle(tipX, tipY, 10), on ? Palette::kAlgae : Palette::kCoal, Palette::kInk, 3);
            // Painted after the lever to hide its foot, which ends at 60, just below the base's
            // top at 58.
            c.fillOutlined(Shapes::roundedRect(16, 58, 64, 30, 10), Palette::kButton, Palette::kInk, 4);
            return c;
        }

        Canvas switchBroken()
        {
            Canvas c(96, 96);
            c.fillOutlined(Shapes::polygon({40, 62, 50, 58, 30, 36, 24, 42}), Palette::kMetal, Palette::kInk, 3);
            // The same place and size as the base in switchLever, so the base stays put when one
            // frame replaces another.
            c.fillOutlined(Shapes::roundedRect(16, 58, 64, 30, 10), shade(Palette::kButton, -0.45f), Palette::kInk, 4);
            // The crack runs the base's full height, 58 to 88, so it has to be painted after it.
            c.fill(Shapes::polygon({46, 58, 52, 70, 44, 78, 50, 88, 42, 88, 38, 76, 44, 68}), Palette::kInk);
            return c;
        }

        Canvas gate()
        {
            Canvas c(192, 48);
            c.fillOutlined(Shapes::roundedRect(2, 2, 188, 44, 8), Palette::kRock, Palette::kInk, 4);
            for (float x : {24.0f, 96.0f, 168.0f})
                c.fillOutlined(Shapes::circle(x, 24, 6), Palette::kMetal, Palette::kInk, 2);
            c.fill(Shapes::roundedRect(10, 8, 172, 6, 3), Rgba{255, 255, 255, 70});
            return c;
        }

        Canvas pipe(bool broken)
        {
            Canvas c(128, 48);
            const Shape body = Shapes::roundedRect(4, 8, 120, 32, 10);
            // The wedge reaches from 0 to 48 while the body spans 8 to 40, so the cut goes right
            // through and leaves two pieces.
            c.fillOutlined(broken ? Shapes::subtract(body, Shapes::polygon({60, 0, 76, 0, 64, 48, 52, 48})) : body,
                           Palette::kLeaf, Palette::kInk, 4);
            c.fill(Shapes::roundedRect(10, 14, 108, 5, 2), Rgba{255, 255, 255, 100});
            return c;
        }

        Canvas toadstool()
        {
            Canvas c(96, 96);
            c.fillOutlined(Shapes::roundedRect(36, 44, 24, 48, 10), Palette::kPanel, Palette::kInk, 4);
            // Cutting away what lies below 46, the ellipse's middle, leaves a dome from 12 to 46.
            // It goes over the stem, which starts at 44, so no gap shows.
            c.fillOutlined(Shapes::subtract(Shapes::ellipse(48, 46, 44, 34), Shapes::roundedRect(0, 46, 96, 50, 0)),
                           Rgba{230, 60, 60, 255}, Palette::kInk, 4);
            // The remainder by 7 staggers the spots: x of 30, 50 and 68 gives y of 32, 31 and 35.
            for (float x : {30.0f, 50.0f, 68.0f})
                c.fill(Shapes::circle(x, 30 + std::fmod(x, 7.0f), 6), Palette::kWhite);
            return c;
        }

        // A seed that soaks up water faster than it can drink it: a sponge-yellow face dotted with pores.
        Canvas sponge()
        {
            Canvas c = Art::creature(64, Rgba{236, 206, 110, 255}, false);
            const Rgba pore = Rgba{176, 140, 60, 255};
            // Pore centres in pixels of the 64-pixel creature; a change of that size means moving
            // them too.
            const float pores[][2] = {{18, 40}, {46, 38}, {24, 24}, {42, 22}, {32, 54}};
            for (const auto& p : pores)
                c.fill(Shapes::circle(p[0], p[1], 3.0f), pore);
            return c;
        }

        Canvas leaf()
        {
            Canvas c(64, 32);
            c.fillOutlined(Shapes::ellipse(32, 16, 30, 13), Palette::kLeaf, Palette::kInk, 3);
            c.fill(Shapes::roundedRect(6, 15, 52, 2, 1), shade(Palette::kLeaf, -0.3f));
            return c;
        }

        Canvas flower()
        {
            Canvas c(64, 64);
            for (int i = 0; i < 5; ++i)
            {
                const float a = 6.2831853f * i / 5;
                // Petals of radius 12 sit 16 from the middle: neighbours, about 19 apart, overlap,
                // and the flower reaches 28 of the 32 pixels to the edge. The disc painted last
                // hides where they meet.
                c.fillOutlined(Shapes::circle(32 + 16 * std::cos(a), 32 + 16 * std::sin(a), 12), Palette::kPetal,
                               Palette::kInk, 3);
            }
            c.fillOutlined(Shapes::circle(32, 32, 10), Palette::kStar, Palette::kInk, 3);
            return c;
        }

        Canvas ribbon()
        {
            Canvas c(32, 64);
            c.verticalGradient(shade(Palette::kLeaf, 0.2f), shade(Palette::kLeaf, -0.2f));
            return c;
        }

        Canvas fan()
        {
            Canvas c(96, 96);
            c.fillOutlined(Shapes::circle(48, 48, 44), Palette::kMetal, Palette::kInk, 4);
            for (int i = 0; i < 3; ++i)
            {
                const float a = 6.2831853f * i / 3;
                // The blades reach 20 + 14 = 34 from the middle, inside the housing's 44, and
                // their centres are about 35 apart, so they do not touch.
                c.fill(Shapes::ellipse(48 + 20 * std::cos(a), 48 + 20 * std::sin(a), 14, 14), Palette::kWhite);
            }
            c.fillOutlined(Shapes::circle(48, 48, 8), Palette::kButton, Palette::kInk, 3);
            return c;
        }

        Canvas band()
        {
            Canvas c(64, 16);
            c.verticalGradient(Rgba{255, 255, 255, 0}, Rgba{180, 230, 255, 180});
            return c;
        }

        Canvas zone()
        {
            Canvas c(64, 64);
            c.fill(Shapes::roundedRect(2, 2, 60, 60, 10), Rgba{180, 220, 255, 70});
            // Subtracting the inner rectangle leaves a frame 4 pixels wide, so the inside keeps
            // the fainter tint laid before.
            c.fill(Shapes::subtract(Shapes::roundedRect(2, 2, 60, 60, 10), Shapes::roundedRect(6, 6, 52, 52, 8)),
                   Rgba{255, 255, 255, 150});
            return c;
        }

        Canvas track()
        {
            Canvas c(32, 32);
            c.fillOutlined(Shapes::circle(16, 16, 10), Palette::kMetal, Palette::kInk, 3);
            return c;
        }
    } // namespace

    Canvas collectiblePicture(const std::string& baseName, const Rgba& tint)
    {
        // The same hash as LevelSketch uses for its random seed: a collectible keeps its look from
        // run to run without a table of pictures.
        unsigned hash = 2166136261u;
        for (char c : baseName)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        const Rgba colours[] = {Palette::kPetal, Palette::kWater, Palette::kAcid,
                                Palette::kStar,  Palette::kIce,   Palette::kButton};
        // The remainder has to match the six colours above. Dividing by 6 before the second
        // remainder uses a part of the hash that the colour did not: a hash of 100 picks colour 4,
        // ice, and 100 / 6 % 4 = 0 makes the last argument 5. That argument runs from 5 to 8,
        // which gives 24 combinations before the tint.
        return Art::collectible(64, mix(colours[hash % 6], tint, 0.3f), 5 + int(hash / 6 % 4));
    }

    const std::vector<ObjectFrame>& objectFrames()
    {
        // Built once, on the first call, and shared by later ones. Functions without parameters
        // are entered directly; the others are wrapped in a lambda that fixes their colours or
        // flag.
        static const std::vector<ObjectFrame> frames = {
            {"obj_spout.png", [] { return nozzle(Palette::kMetal, Palette::kWater); }},
            {"obj_spout_steam.png", [] { return nozzle(Palette::kMetal, Palette::kSteam); }},
            {"obj_spout_acid.png", [] { return nozzle(Palette::kMetal, Palette::kAcid); }},
            {"obj_spout_touch.png", [] { return nozzle(Palette::kButton, Palette::kWhite); }},
            {"obj_drain.png", [] { return funnel(Palette::kRock); }},
            {"obj_intake.png", [] { return funnel(Palette::kWater); }},
            {"obj_generator.png", machine},
            {"obj_generator_gear.png", [] { return gear(Palette::kStar); }},
            {"obj_portal.png", portal},
            {"obj_portal_guide.png", guide},
            {"obj_door.png",
             [] {
                 return door(Rgba{200, 140, 80, 255});
             }},
            {"obj_door_vexo.png",
             [] {
                 // The same drawing as the door above; only the wood's colour tells them apart.
                 return door(Rgba{150, 110, 200, 255});
             }},
            {"obj_star_seed_0.png",
             [] {
                 return Art::creature(64, Rgba{250, 200, 60, 255}, false);
             }},
            {"obj_star_seed_1.png",
             [] {
                 return Art::creature(64, Rgba{255, 220, 90, 255}, false);
             }},
            {"obj_star_seed_full.png", [] { return Art::star(64, true); }},
            {"obj_star_seed_dead.png",
             [] {
                 return Art::creature(64, Rgba{170, 170, 170, 255}, true);
             }},
            {"obj_star_steam.png", [] { return Art::creature(64, Palette::kSteam, false); }},
            {"obj_star_platinum.png",
             [] {
                 return Art::creature(64, Rgba{220, 230, 245, 255}, false);
             }},
            {"obj_tarbo_star.png",
             [] {
                 return Art::creature(64, Palette::kAcid, false);
             }},
            {"obj_star_sponge.png", sponge},
            {"obj_switch_off.png", [] { return switchLever(false); }},
            {"obj_switch_on.png", [] { return switchLever(true); }},
            {"obj_switch_broken.png", switchBroken},
            {"obj_gate.png", gate},
            {"obj_pipe.png", [] { return pipe(false); }},
            {"obj_pipe_broken.png", [] { return pipe(true); }},
            {"obj_toadstool.png", toadstool},
            {"obj_plant_leaf.png", leaf},
            {"obj_plant_flower.png", flower},
            {"obj_plant_ribbon.png", ribbon},
            {"obj_fan.png", fan},
            {"obj_vacuum_band.png", band},
            {"obj_decay_zone.png", zone},
            {"obj_track.png", track},
            {"obj_attraction_field.png",
             [] {
                 return Art::softDot(64, Rgba{200, 230, 255, 120}, 0.2f);
             }},
        };
        return frames;
    }
} // namespace PondleContent
