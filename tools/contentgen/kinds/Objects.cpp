// Level objects: the sprite files of their pictures (frames of the objects and collectibles atlases) and one
// description file (".hs") per object kind and variant, with its collision shape, sprites and defaults.
// Sizes are in grid cells: the world scales descriptions by its cell size.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "ObjectArt.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kObjectsAtlas = std::string(kTexturesFolder) + "objects.imagelist";
        const std::string kCollectiblesAtlas = std::string(kTexturesFolder) + "collectibles.imagelist";

        struct SpriteAnimationDefinition
        {
            std::string name;
            std::string playbackMode; // "loop", "pinpong" or "once"
            float fps;
            std::vector<std::string> frames;
            std::string atlas = kObjectsAtlas;
        };

        struct SpriteDefinition
        {
            std::string file; // under /Pondle/Sprites/
            std::vector<SpriteAnimationDefinition> animations;
        };

        struct ObjectSprite
        {
            std::string sprite;  // a SpriteDefinition file
            float width, height; // drawn size in cells
            float x = 0, y = 0;
            std::string drawLayer = "back";
            bool background = false;
        };

        // A box shape of `width` by `height` around (x, y), the object's own axes in cells.
        struct ShapeBox
        {
            float x, y, width, height;
        };

        struct ObjectDefinition
        {
            std::string file; // under /Pondle/Objects/
            float shapeWidth; // a box of this size around the origin is the collision shape; 0 for none
            float shapeHeight;
            std::vector<ObjectSprite> sprites;
            Attributes defaults;
            float outerSize = 0; // a square of this size around the body is the second shape (a seed's outer
                                 // radius, where it notices fluid); 0 for none
            float shapeY = 0;    // the collision shape's centre above the origin
            std::vector<ShapeBox> boxes = {}; // the shapes of an object with neither of the two above
        };

        // A vacuum's cloud attraction field, in cells along the vacuum's facing (x, the side its bands reach out
        // to) and to its left (y). Shape 0 is the field's whole extent; the wind reads the others: clouds beside
        // or behind the vacuum (1 and 5) are carried forward, those in front but off its axis (2 and 4) are
        // pushed onto the axis, and those on it (3) are drawn into the mouth.
        const std::vector<ShapeBox> kCloudAttractionField = {
            {9, 0, 42, 28},        // 0: extent
            {-5, 9.5f, 14, 9},     // 1: behind, left
            {16, 9.5f, 28, 9},     // 2: in front, left
            {16, 0, 28, 10},       // 3: in front, on the axis
            {16, -9.5f, 28, 9},    // 4: in front, right
            {-5, -9.5f, 14, 9},    // 5: behind, right
        };

        std::vector<SpriteDefinition> spriteDefinitions(const std::vector<std::string>& collectibles)
        {
            auto still = [](const std::string& file, const std::string& frame) {
                return SpriteDefinition{file, {{"idle", "loop", 1, {frame}}}};
            };
            std::vector<SpriteDefinition> sprites = {
                still("obj_spout.sprite", "obj_spout.png"),
                still("obj_spout_steam.sprite", "obj_spout_steam.png"),
                still("obj_spout_acid.sprite", "obj_spout_acid.png"),
                still("obj_spout_touch.sprite", "obj_spout_touch.png"),
                still("obj_drain.sprite", "obj_drain.png"),
                still("obj_intake.sprite", "obj_intake.png"),
                still("obj_generator.sprite", "obj_generator.png"),
                still("obj_generator_gear.sprite", "obj_generator_gear.png"),
                still("obj_portal.sprite", "obj_portal.png"),
                still("obj_portal_guide.sprite", "obj_portal_guide.png"),
                still("obj_door.sprite", "obj_door.png"),
                still("obj_door_vexo.sprite", "obj_door_vexo.png"),
                {"star_seed.sprite",
                 {{"idle", "pinpong", 4, {"obj_star_seed_0.png", "obj_star_seed_1.png"}},
                  {"full", "loop", 1, {"obj_star_seed_full.png"}},
                  {"dead", "once", 1, {"obj_star_seed_dead.png"}}}},
                still("star_steam.sprite", "obj_star_steam.png"),
                still("star_platinum.sprite", "obj_star_platinum.png"),
                still("tarbo_star.sprite", "obj_tarbo_star.png"),
                still("star_sponge.sprite", "obj_star_sponge.png"),
                // The switch plays TURN_ON and TURN_OFF, rests in IDLE_ON or IDLE, and shows BROKEN once acid hits.
                {"obj_switch.sprite",
                 {{"IDLE", "loop", 1, {"obj_switch_off.png"}},
                  {"IDLE_ON", "loop", 1, {"obj_switch_on.png"}},
                  {"TURN_ON", "once", 8, {"obj_switch_off.png", "obj_switch_on.png"}},
                  {"TURN_OFF", "once", 8, {"obj_switch_on.png", "obj_switch_off.png"}},
                  {"BROKEN", "loop", 1, {"obj_switch_broken.png"}}}},
                still("obj_gate.sprite", "obj_gate.png"),
                still("obj_pipe.sprite", "obj_pipe.png"),
                still("obj_pipe_broken.sprite", "obj_pipe_broken.png"),
                still("obj_toadstool.sprite", "obj_toadstool.png"),
                still("plant_leaf.sprite", "obj_plant_leaf.png"),
                still("plant_flower.sprite", "obj_plant_flower.png"),
                still("plant_ribbon.sprite", "obj_plant_ribbon.png"),
                still("obj_fan.sprite", "obj_fan.png"),
                still("vacuum_band.sprite", "obj_vacuum_band.png"),
                still("obj_decay_zone.sprite", "obj_decay_zone.png"),
                still("obj_track.sprite", "obj_track.png"),
                still("obj_attraction_field.sprite", "obj_attraction_field.png"),
            };
            sprites.push_back({"col_halo.sprite", {{"idle", "loop", 1, {"col_halo.png"}, kCollectiblesAtlas}}});
            for (const std::string& collectible : collectibles)
                sprites.push_back({"col_" + collectible + ".sprite",
                                   {{"idle", "loop", 1, {"col_" + collectible + ".png"}, kCollectiblesAtlas}}});
            return sprites;
        }

        std::vector<ObjectDefinition> objectDefinitions(const std::vector<std::string>& collectibles)
        {
            auto sprite = [](const std::string& file, float w, float h) {
                return ObjectSprite{std::string(kSpritesFolder) + file, w, h};
            };
            auto raised = [](ObjectSprite picture, float y) {
                picture.y = y;
                return picture;
            };
            auto behind = [](ObjectSprite picture) {
                picture.background = true;
                return picture;
            };
            // A spout's drops are born at least a contact distance apart (speed over rate: 1.33 units), so the
            // stream starts without overlap; the mouth waits while its last drop is still within a kernel of it.
            auto spout = [&](const std::string& file, const std::string& picture, const std::string& type,
                             const std::string& fluid)
            {
                ObjectDefinition definition{file,
                                5,
                                5,
                                {sprite(picture, 6, 6)},
                                {{"Type", "spout"},
                                 {"SpoutType", type},
                                 {"OffsetToMouth", "0 -3"},
                                 {"ExpulsionAngle", "270"},
                                 {"ExpulsionAngleVariation", "10"},
                                 {"ParticleSpeed", "12"},
                                 {"ParticlesPerSecond", "9"}}};
                if (!fluid.empty())
                    definition.defaults.push_back({"FluidType", fluid});
                return definition;
            };
            // A seed's sprites: 0 and 1 its background, 2 the fill, 3 the overlay, 4 and 5 its faces.
            // Shape 0 is the body that takes fluid, shape 1 the outer radius around it: the world offers a seed
            // only the particles inside shape 1, so without it a seed never drinks.
            // Each kind of seed drinks one fluid: water, steam, or (Tarbo's) acid water; a platinum seed drinks
            // water but needs more of it, a sponge drinks a splash at once.
            auto star = [&](const std::string& file, const std::string& picture, const std::string& gnome,
                            const std::string& fluid, int toHatch) {
                return ObjectDefinition{file,
                                        4,
                                        4,
                                        {sprite(picture, 5, 5), sprite(picture, 5, 5), sprite(picture, 5, 5),
                                         sprite(picture, 5, 5), sprite(picture, 2, 2), sprite(picture, 2, 2)},
                                        {{"Type", "star"},
                                         {"GnomeType", gnome},
                                         {"AllowedFluid", fluid},
                                         {"NumParticlesToHatch", std::to_string(toHatch)}},
                                        12};
            };
            // A sponge soaks up every drop that reaches it while it drinks, and gives them to itself one by one.
            auto sponge = [](ObjectDefinition seed) {
                seed.defaults.push_back({"IsSponge", "1"});
                return seed;
            };
            // A mega seed is three quarters bigger again and drinks twice as much, digesting a while after every drop;
            // a baby seed is a little over half the size and drinks only three drops.
            auto sized = [](ObjectDefinition seed, const std::string& kind, float scale, int toHatch) {
                for (ObjectSprite& picture : seed.sprites)
                {
                    picture.width *= scale;
                    picture.height *= scale;
                }
                seed.shapeWidth *= scale;
                seed.shapeHeight *= scale;
                seed.outerSize *= scale;
                for (auto& value : seed.defaults)
                    if (value.first == "NumParticlesToHatch")
                        value.second = std::to_string(toHatch);
                seed.defaults.push_back({"StarType", kind});
                return seed;
            };
            auto brokenPipe = [&](const std::string& file) {
                ObjectDefinition definition = spout(file, "obj_pipe_broken.sprite", "openspout", "water");
                definition.sprites = {sprite("obj_pipe_broken.sprite", 12, 4)};
                definition.shapeWidth = 12;
                definition.shapeHeight = 3;
                return definition;
            };
            std::vector<ObjectDefinition> objects = {
                spout("spout.hs", "obj_spout.sprite", "openspout", "water"),
                spout("spout_steam.hs", "obj_spout_steam.sprite", "openspout", "steam"),
                spout("spout_acid.hs", "obj_spout_acid.sprite", "openspout", "acidwater"),
                spout("spout_touch.hs", "obj_spout_touch.sprite", "touchspout", "water"),
                spout("spray_head_brask.hs", "obj_spout.sprite", "openspout", "water"),
                spout("gullo_spray_head.hs", "obj_spout_touch.sprite", "touchspout", "water"),
                spout("drain.hs", "obj_drain.sprite", "drain", ""),
                spout("intake.hs", "obj_intake.sprite", "intake", ""),
                {"generator.hs",
                 9,
                 9,
                 {sprite("obj_generator.sprite", 10, 10), sprite("obj_generator_gear.sprite", 5, 5)},
                 {{"Type", "generator"}, {"AllowedFluids", "water"}, {"GearSpriteIndex", "1"}}},
                {"portal.hs",
                 0,
                 0,
                 {sprite("obj_portal.sprite", 14, 14), sprite("obj_portal_guide.sprite", 4, 4)},
                 {{"Type", "portal"}, {"NumberDoors", "1"}, {"DoorGuideSpriteIndex", "1"}}},
                {"door.hs", 0, 0, {sprite("obj_door.sprite", 6, 8)}, {{"Type", "door"}}},
                {"door_vexo.hs", 0, 0, {sprite("obj_door_vexo.sprite", 6, 8)}, {{"Type", "door"}}},
                star("star.hs", "star_seed.sprite", "vudad", "water", 5),
                star("star_steam.hs", "star_steam.sprite", "steam", "steam", 5),
                star("star_platinum.hs", "star_platinum.sprite", "vudad", "water", 12),
                star("tarbo_star.hs", "tarbo_star.sprite", "tarbo", "acidwater", 5),
                sponge(star("star_sponge.hs", "star_sponge.sprite", "vudad", "water", 5)),
                sized(star("star_mega.hs", "star_seed.sprite", "vudad", "water", 5), "mega", 1.75f, 10),
                sized(star("star_baby.hs", "star_seed.sprite", "vudad", "water", 5), "baby", 0.6f, 3),
                // The switch's one shape is its mouth: fluid that reaches it throws the switch. The switch stands
                // on its origin with the mouth up at the lever's knob, where the world cuts room for the water.
                {"switch.hs",
                 5,
                 5,
                 {raised(sprite("obj_switch.sprite", 6, 6), 3)},
                 {{"Type", "switch"}, {"SpoutCollisionIndex", "0"}, {"MainPieceIndex", "0"}},
                 0,
                 4},
                // A slab of stone that a switch slides out of the way along the path the level gives it.
                {"gate.hs", 12, 3, {sprite("obj_gate.sprite", 12, 3)}, {}},
                {"pipe.hs", 12, 3, {sprite("obj_pipe.sprite", 12, 4)}, {{"Type", "pipe"}}},
                {"tube_new.hs", 12, 3, {sprite("obj_pipe.sprite", 12, 4)}, {{"Type", "pipe"}}},
                // A broken pipe is the open end of a pipe: a spout whose water spills from the break.
                brokenPipe("broken_pipe.hs"),
                brokenPipe("broken_pipe_brask.hs"),
                {"toadstool.hs", 7, 6, {sprite("obj_toadstool.sprite", 8, 8)}, {{"Type", "toadstool"}}},
                // A plant's first sprite stays hidden; the second is the tip of its stem.
                {"plant.hs",
                 3,
                 3,
                 {sprite("plant_flower.sprite", 4, 4), sprite("plant_flower.sprite", 2, 2)},
                 {{"Type", "plant"}, {"MaxLength", "24"}, {"StartLength", "2"}}},
                // The world draws wind generators over the fluids, on the middle layer; the band before the fan
                // shows the side it blows from or draws in.
                {"windgenerator.hs",
                 7,
                 7,
                 {ObjectSprite{std::string(kSpritesFolder) + "obj_fan.sprite", 8, 8, 0, 0, "mid"},
                  ObjectSprite{std::string(kSpritesFolder) + "vacuum_band.sprite", 2, 8, 4.5f, 0, "mid"}},
                 {{"Type", "windgenerator"}}},
                // The wind dies where it meets the zone's box; fluids pass through it. Its picture is a background
                // one, which the world shows only in the editor: in play the calm air is unseen.
                {"winddecayzone.hs",
                 10,
                 10,
                 {behind(sprite("obj_decay_zone.sprite", 10, 10))},
                 {{"Type", "winddecayzone"}, {"WindCollision", "1"}}},
                {"obj_tracks.hs", 0, 0, {sprite("obj_track.sprite", 2, 2)}, {}},
                {"obj_tracks_smooth.hs", 0, 0, {sprite("obj_track.sprite", 2, 2)}, {}},
                // Only the wind reads the field's shapes: fluids, fingers and gusts pass through it.
                {"cloud_attraction_field.hs",
                 0,
                 0,
                 {sprite("obj_attraction_field.sprite", 10, 10)},
                 {{"FluidsCollide", "0"}, {"Interactive", "0"}},
                 0,
                 0,
                 kCloudAttractionField},
            };
            // A collectible spins a halo (background sprite 0) behind its picture (background sprite 1).
            for (const std::string& collectible : collectibles)
            {
                ObjectDefinition definition{"col_" + collectible + ".hs",
                                3,
                                3,
                                {sprite("col_halo.sprite", 5, 5), sprite("col_" + collectible + ".sprite", 4, 4)},
                                {{"Type", "collectible"}, {"CollectibleID", collectible}}};
                for (ObjectSprite& picture : definition.sprites)
                    picture.background = true;
                objects.push_back(definition);
            }
            return objects;
        }

        std::string spriteFile(const SpriteDefinition& definition)
        {
            XmlText xml;
            xml.open("Sprite");
            for (const SpriteAnimationDefinition& animation : definition.animations)
            {
                xml.open("Animation", {{"name", animation.name},
                                       {"playbackMode", animation.playbackMode},
                                       {"fps", number(animation.fps)},
                                       {"loopCount", "-1"},
                                       {"atlas", animation.atlas},
                                       {"textureBasePath", kTexturesFolder}});
                for (const std::string& frame : animation.frames)
                    xml.leaf("Frame", {{"name", frame}});
                xml.close();
            }
            return xml.str();
        }

        // A box shape of `width` by `height` around the point (x, y) of the object's own axes.
        void boxShape(XmlText& xml, float width, float height, float y = 0, float x = 0)
        {
            const float w = width / 2, h = height / 2;
            xml.open("Shape");
            for (const auto& corner : {std::make_pair(x - w, y - h), std::make_pair(x + w, y - h),
                                       std::make_pair(x + w, y + h), std::make_pair(x - w, y + h)})
                xml.leaf("Point", {{"pos", pair(corner.first, corner.second)}});
            xml.close();
        }

        // Sprites come before the defaults: defaults that name sprites by index find them only then.
        std::string objectFile(const ObjectDefinition& definition)
        {
            XmlText xml;
            xml.open("InteractiveObject");
            xml.open("Shapes");
            if (definition.shapeWidth > 0 && definition.shapeHeight > 0)
            {
                boxShape(xml, definition.shapeWidth, definition.shapeHeight, definition.shapeY);
                if (definition.outerSize > 0)
                    boxShape(xml, definition.outerSize, definition.outerSize);
            }
            for (const ShapeBox& box : definition.boxes)
                boxShape(xml, box.width, box.height, box.y, box.x);
            xml.close();
            xml.open("Sprites");
            for (const ObjectSprite& sprite : definition.sprites)
                xml.leaf("Sprite", {{"filename", sprite.sprite},
                                    {"pos", pair(sprite.x, sprite.y)},
                                    {"angle", "0"},
                                    {"gridSize", pair(sprite.width, sprite.height)},
                                    {"drawLayer", sprite.drawLayer},
                                    {"isBackground", sprite.background ? "true" : "false"}});
            xml.close();
            xml.open("DefaultProperties");
            for (const auto& property : definition.defaults)
                xml.leaf("Property", {{"name", property.first}, {"value", property.second}});
            xml.close();
            return xml.str();
        }

        bool generateObjects(GenerationContext& context)
        {
            const std::vector<std::string> collectibles = collectibleNames(context.tree.fullPath(kSaveDatabasePath));
            bool ok = true;
            for (const SpriteDefinition& definition : spriteDefinitions(collectibles))
                ok = context.tree.write(std::string(kSpritesFolder) + definition.file, spriteFile(definition)) && ok;
            for (const ObjectDefinition& definition : objectDefinitions(collectibles))
                ok = context.tree.write(std::string(kObjectsFolder) + definition.file, objectFile(definition)) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("level objects", ORDER_ASSETS, generateObjects);
} // namespace PondleContent
