// The developer test screens' content: the layouts of the performance test, the achievements test, the
// developer menu and the animation test, the animation test's character (skeleton, animations and actor
// description, dressed in the home character's sprite) and its scrolling background. Positions are fractions
// of the screen.
#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationWriter.h>

#include "Canvas.h"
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
        const std::string kCurves = "/Pondle/Curves/GameCurves.bin";
        const char* const kSkeleton = "/Pondle/Skeletons/PNLQuartfull04_pn_model.skeleton";
        const char* const kDescription = "/Pondle/Animations/PNLQuartfull04_PNLQuartfull04.xml";
        const char* const kAnimations = "/Pondle/Animations/PNLQuartfull04.ani";
        const char* const kBackground = "animtest_lines.webp";

        Attributes label(int id, const std::string& pos, const std::string& size, int layer, const std::string& text)
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", "normal"}, {"textNT", text}, {"halign", "center"}, {"valign", "center"}});
        }

        Attributes button(int id, const std::string& pos, const std::string& text, int layer = 3)
        {
            return widget("WT_PUSH_BUTTON", id, pos, "0.28 0.06", layer,
                          {{"texNormalName", kTex + "btn_wide.png"},
                           {"texHilightName", kTex + "btn_wide.png"},
                           {"font", "outlined"},
                           {"textNT", text}});
        }

        Attributes toggle(int id, const std::string& pos)
        {
            return widget("WT_TOGGLE", id, pos, "0.08 0.05", 3,
                          {{"texOnName", kTex + "btn_pagination_on.webp"},
                           {"texOffName", kTex + "btn_pagination_off.webp"}});
        }

        Attributes picture(int id, const std::string& pos, const std::string& size, int layer,
                           const std::string& texture)
        {
            return widget("WT_LABEL", id, pos, size, layer, {{"texBGName", kTex + texture}});
        }

        // Progress bar (0), status (1) and frame rate (2) over the running level.
        std::vector<Attributes> performanceTest()
        {
            return {widget("WT_PROGRESS_BAR", 0, "0.5 0.9", "0.6 0.03", 2,
                           {{"texName0", kTex + "loading_bar_track.png"},
                            {"texName1", kTex + "loading_bar_fill.png"},
                            {"fillPadding", "0.05"},
                            {"fillMode", "stretch"}}),
                    label(1, "0.5 0.84", "0.8 0.05", 2, ""), label(2, "0.5 0.95", "0.3 0.04", 2, "")};
        }

        // Next (0), previous (1), back (2), unlock (3); name (4), picture (5), the two descriptions (6, 7).
        std::vector<Attributes> achievementsTest()
        {
            return {picture(20, "0.5 0.5", "0.94 0.9", 0, "panel.png"),
                    label(4, "0.5 0.12", "0.8 0.06", 2, ""),
                    picture(5, "0.5 0.3", "0.3 0.2", 2, "trophy.png"),
                    label(6, "0.5 0.5", "0.8 0.12", 2, ""),
                    label(7, "0.5 0.64", "0.8 0.12", 2, ""),
                    button(1, "0.2 0.8", "Previous"),
                    button(0, "0.8 0.8", "Next"),
                    button(3, "0.5 0.8", "Unlock"),
                    button(2, "0.5 0.9", "Back")};
        }

        // The level editor's level browser (10) and the settings (11).
        std::vector<Attributes> developerMenu()
        {
            return {picture(20, "0.5 0.5", "0.8 0.4", 0, "panel.png"), label(21, "0.5 0.38", "0.6 0.06", 2, "Developer"),
                    button(10, "0.5 0.5", "Level editor"), button(11, "0.5 0.6", "Settings")};
        }

        // The tiled background (501) under everything, a frame (502..505) on the layer drawn under and over the
        // character, the animation name (5), the toggles (3 loop, 4 cross-fade) and the buttons.
        std::vector<Attributes> animationTest()
        {
            Attributes background = picture(501, "0.5 0.5", "1 1", 0, kBackground);
            background.push_back({"numTiles", "4 6"});
            return {background,
                    picture(502, "0.5 0.03", "1 0.02", 10, "black.webp"),
                    picture(503, "0.5 0.97", "1 0.02", 10, "black.webp"),
                    picture(504, "0.01 0.5", "0.02 1", 10, "black.webp"),
                    picture(505, "0.99 0.5", "0.02 1", 10, "black.webp"),
                    label(5, "0.5 0.08", "0.8 0.05", 2, ""),
                    toggle(3, "0.12 0.16"),
                    label(30, "0.3 0.16", "0.25 0.04", 2, "Loop"),
                    toggle(4, "0.58 0.16"),
                    label(31, "0.8 0.16", "0.3 0.04", 2, "Cross-fade"),
                    button(1, "0.18 0.8", "Previous"),
                    button(6, "0.5 0.8", "Replay"),
                    button(0, "0.82 0.8", "Next"),
                    button(8, "0.18 0.88", "Actor -"),
                    button(7, "0.5 0.88", "Pause"),
                    button(9, "0.82 0.88", "Actor +"),
                    button(2, "0.5 0.95", "Back")};
        }

        // ---- the character ----

        std::string skeletonFile()
        {
            XmlText xml;
            xml.open("Skeleton", {{"name", "quartfull"}, {"curveCollection", kCurves}});
            xml.open("Bone", {{"name", "body"}});
            // A quarter of the look's size: the screen scales the character up by its camera. Mirrored top to
            // bottom, as the hub's own character is, because the screen places it at a plain scale.
            xml.leaf("Sprite", {{"name", "look"},
                                {"relativePath", std::string(kSpritesFolder) + "hub_pondle.sprite"},
                                {"localScale", "0.25 -0.25"}});
            return xml.str();
        }

        // Three raw animations the actor plays in this order: a rock, a pulse, and both at once.
        struct Motion
        {
            const char* actorName;
            const char* armature;
            bool rock;
            bool pulse;
        };
        const Motion kMotions[] = {{"Rock", "rock", true, false}, {"Pulse", "pulse", false, true}, {"Dance", "dance", true, true}};

        std::string animationsFile()
        {
            Kelvane::AnimationWriter::File file;
            file.curveCollection = kCurves;
            for (const Motion& motion : kMotions)
            {
                Kelvane::AnimationWriter::NodeTrack track{"body", "/Pondle/Curves", {}};
                if (motion.rock)
                    track.curves[Kelvane::NodeAnimationTrack::CS_AngleZ] = "rocking_curve.xml";
                if (motion.pulse)
                {
                    track.curves[Kelvane::NodeAnimationTrack::CS_ScaleX] = "pulse.xml";
                    track.curves[Kelvane::NodeAnimationTrack::CS_ScaleY] = "pulse.xml";
                }
                // The look's own sequence starts with every animation, so the character shows whichever plays.
                Kelvane::AnimationWriter::SpriteTrack look{"look", {{0.0f, 0.0f, "idle", true, false}}};
                file.animations.push_back({motion.armature, 30.0f, false, {track}, {look}});
            }
            return Kelvane::AnimationWriter::writeXml(file);
        }

        // The one scene and group: the description's own list and every animation's membership alike.
        void sceneAndGroup(XmlText& xml)
        {
            xml.open("Scenes");
            xml.leaf("Scene", {{"name", "AnimationTest"}});
            xml.close();
            xml.open("Groups");
            xml.leaf("Group", {{"name", "Group_All"}});
            xml.close();
        }

        std::string descriptionFile()
        {
            XmlText xml;
            xml.open("AnimationList", {{"aniFiles", kAnimations}});
            sceneAndGroup(xml);
            xml.open("Animations");
            for (const Motion& motion : kMotions)
            {
                xml.open("Animation", {{"name", motion.actorName}, {"armatureName", motion.armature}});
                sceneAndGroup(xml);
                xml.close();
            }
            return xml.str();
        }

        // An opaque tile of two pale lines: the screen stands alone, and the scrolling shows.
        Canvas linesTile()
        {
            Canvas tile(64, 64);
            tile.clear(Palette::kSkyLow);
            tile.fill(Shapes::roundedRect(0, 12, 64, 6, 0), Palette::kSky);
            tile.fill(Shapes::roundedRect(0, 44, 64, 6, 0), Palette::kSky);
            return tile;
        }

        bool generateDeveloperTestScreens(GenerationContext& context)
        {
            ContentTree& tree = context.tree;
            bool ok = tree.write("/Pondle/Data/SN_PerformanceTest.xml", widgetLayout(performanceTest()));
            ok = tree.write("/Pondle/Data/SN_AchievementTest.xml", widgetLayout(achievementsTest())) && ok;
            ok = tree.write("/Pondle/Data/SN_DropboxMainMenu.xml", widgetLayout(developerMenu())) && ok;
            ok = tree.write("/Pondle/Data/SN_AnimationTest.xml", widgetLayout(animationTest())) && ok;
            ok = tree.write(kSkeleton, skeletonFile()) && ok;
            ok = tree.write(kAnimations, animationsFile()) && ok;
            ok = tree.write(kDescription, descriptionFile()) && ok;
            ok = tree.write(kTex + kBackground, linesTile().encodeWebP()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("developer test screens", ORDER_ASSETS, generateDeveloperTestScreens);
} // namespace PondleContent
