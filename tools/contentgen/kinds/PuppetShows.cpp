// The puppet shows and their screen's layout: "intro_01", a morning at the pond told with flat paper pieces on a
// parallax stage (sky, far and near hills, a cloud drifting over, the sun warming up, a drop falling in), a close-up
// camera shown in a framed window, and a fade at the end.
#include <string>
#include <vector>

#include "Art.h"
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
        // Serves as the folder the pictures are written to and as the prefix of every spriteImage
        // in the show, so the two stay in step.
        const std::string kPieces = std::string(kTexturesFolder) + "PuppetShow/";

        // Pairs a picture with its file name under kPieces; introShow refers to the same names as
        // plain strings, so renaming one means changing both.
        struct Piece
        {
            const char* name;
            Canvas picture;
        };

        Canvas sky()
        {
            Canvas canvas(64, 128);
            canvas.verticalGradient(Rgba{120, 190, 240, 255}, Rgba{235, 246, 255, 255});
            return canvas;
        }

        // Both ellipses are centred on the bottom edge (y 128), so only their upper halves show,
        // and they run off the sides. The crest scales their height: at 0.7 the left hill is 89.6
        // pixels high and peaks at y 38.4. A crest of 1 or more would cut off its top.
        Canvas hills(const Rgba& colour, float crest)
        {
            Canvas canvas(256, 128);
            canvas.fillOutlined(Shapes::ellipse(70.0f, 128.0f, 110.0f, 128.0f * crest), colour, Palette::kInk, 3.0f);
            canvas.fillOutlined(Shapes::ellipse(200.0f, 128.0f, 100.0f, 100.0f * crest), colour, Palette::kInk, 3.0f);
            return canvas;
        }

        // The half-transparent white glint is filled after the water, or the water would cover it.
        Canvas pond()
        {
            Canvas canvas(256, 64);
            canvas.fillOutlined(Shapes::ellipse(128.0f, 32.0f, 120.0f, 26.0f), Palette::kWater, Palette::kInk, 3.0f);
            canvas.fill(Shapes::ellipse(100.0f, 26.0f, 40.0f, 6.0f), Rgba{255, 255, 255, 120});
            return canvas;
        }

        // The three circles are united before they are outlined, so the ink follows the common
        // silhouette and draws no lines inside the cloud.
        Canvas cloud()
        {
            Canvas canvas(128, 64);
            const Shape puff = Shapes::unite(
                Shapes::unite(Shapes::circle(40.0f, 38.0f, 22.0f), Shapes::circle(68.0f, 28.0f, 26.0f)),
                Shapes::circle(94.0f, 40.0f, 20.0f));
            canvas.fillOutlined(puff, Rgba{255, 255, 255, 255}, Palette::kInk, 3.0f);
            return canvas;
        }

        // The disc is plain white; its yellow and orange come from the colour cues that introShow
        // gives the "sun" element.
        Canvas sun()
        {
            Canvas canvas(64, 64);
            canvas.fillOutlined(Shapes::circle(32.0f, 32.0f, 26.0f), Rgba{255, 255, 255, 255}, Palette::kInk, 3.0f);
            return canvas;
        }

        // The numbers are x, y pairs running round the drop from its tip at (16, 2), mirrored
        // about x 16.
        Canvas drop()
        {
            Canvas canvas(32, 32);
            canvas.fillOutlined(Shapes::polygon({16, 2, 26, 18, 22, 27, 16, 30, 10, 27, 6, 18}), Palette::kWater,
                                Palette::kInk, 2.0f);
            return canvas;
        }

        Canvas frame()
        {
            return Art::panel(64, 64);
        }

        // Extra attributes are appended, not merged: passing a name already set here would write
        // it twice instead of replacing it.
        Attributes element(const std::string& name, const std::string& image, const std::string& pos,
                           const std::string& size, float depth, Attributes extra = Attributes())
        {
            Attributes attributes{{"type", "sprite"},  {"name", name},  {"spriteImage", kPieces + image},
                                  {"pos", pos},        {"size", size},  {"depth", number(depth)}};
            attributes.insert(attributes.end(), extra.begin(), extra.end());
            return attributes;
        }

        // The stage is 200 x 300 scene units (the screen's 2:3); the camera pans to the right across the pond.
        // Pictures are stored top row first and the stage's y runs upward, so their heights are negative.
        std::string introShow()
        {
            // Each close() ends the innermost open element, so a section added without its own
            // would swallow the ones after it.
            XmlText xml;
            xml.open("PuppetShow");
            xml.open("Scene");
            xml.leaf("Camera", {{"name", "CAMERA"}, {"aspect", "2:3"}, {"height", "300"}, {"pos", "0 0"},
                                {"isMainCamera", "true"}});
            xml.leaf("Camera", {{"name", "CLOSEUP"}, {"aspect", "1"}, {"height", "60"}, {"pos", "40 -90"}});
            // The buffer's aspect of 1 matches the CLOSEUP camera and the square window quad;
            // change one alone and the close-up looks stretched.
            xml.leaf("RenderBuffer", {{"aspect", "1"}, {"sizeByScreenWidthPercent", "0.4"}});
            // The show's length equals the end of the fade: 8.5 + 1.5 = 10 seconds.
            xml.leaf("Duration", {{"value", "10"}});
            xml.close();

            xml.open("Elements");
            xml.leaf("Element", element("sky", "sky.png", "0 0", "200 -300", -1.0f));
            xml.leaf("Element", element("sun", "sun.png", "-50 90", "50 -50", -0.8f));
            // At 420 units the far hills are over twice the stage's width, which leaves picture to
            // spare at the sides when the camera pans.
            xml.leaf("Element", element("hillsFar", "hills_far.png", "0 -40", "420 -210", -0.5f));
            // Its x of -160 with a width of 90 spans -205 to -115, wholly left of the stage's edge
            // at -100, so the cloud starts out of sight.
            xml.leaf("Element", element("cloud", "cloud.png", "-160 100", "90 -45", -0.3f));
            xml.leaf("Element", element("hillsNear", "hills_near.png", "30 -90", "400 -200", 0.0f));
            // Near hills, pond and drop share depth 0, so layer_bias sets their order: pond over
            // hills, drop over pond.
            xml.leaf("Element", element("pond", "pond.png", "40 -120", "200 -50", 0.0f, {{"layer_bias", "1"}}));
            xml.leaf("Element", element("drop", "drop.png", "40 40", "16 -16", 0.0f,
                                        {{"layer_bias", "2"}, {"visible", "false"}}));
            // The frame sorts before the window, so the window's picture lies over it.
            xml.leaf("Element", element("frame", "frame.png", "-45 60", "84 -84", 0.0f));
            // The corners go top left, top right, bottom left, bottom right, not round the
            // outline. The quad is 70 units square and centred on (-45, 60) like the 84 unit
            // frame, which leaves a border of 7 on each side.
            xml.leaf("Element", {{"type", "camera_quad"}, {"name", "window"}, {"camera", "CLOSEUP"},
                                 {"quadPoints", "-80 95;-10 95;-80 25;-10 25"}});
            xml.close();

            xml.open("Choreography");
            // An animation here is only defined; the cue under AnimationCues with the same element
            // and name starts it, and movement times count from that cue.
            xml.open("ElementAnimation", {{"name", "drift"}, {"element", "cloud"}});
            xml.leaf("Movement", {{"time", "0"}, {"startPos", "-160 100"}, {"endPos", "160 110"}, {"duration", "9"}});
            xml.close();
            xml.open("ElementAnimation", {{"name", "fall"}, {"element", "drop"}});
            // The fall ends at y -115, just above the pond's centre at -120, so the drop lands in
            // the water.
            xml.leaf("Movement", {{"time", "0"}, {"startPos", "40 40"}, {"endPos", "40 -115"}, {"duration", "1.5"}});
            xml.close();
            xml.close();

            xml.open("CameraMoves");
            // Starting from the camera's own position in the Scene avoids a jump when the move
            // begins.
            xml.leaf("CameraMove", {{"time", "0.5"}, {"cameraName", "CAMERA"}, {"startPos", "0 0"},
                                    {"endPos", "40 -20"}, {"duration", "6"}});
            // The close-up starts with the drop's fall at 3 and narrows from 60 to 40 units while
            // it sinks towards the landing point. It stops at 5, half a second after the drop
            // lands.
            xml.leaf("CameraMove", {{"time", "3"}, {"cameraName", "CLOSEUP"}, {"startPos", "40 -90"},
                                    {"endPos", "40 -110"}, {"startHeight", "60"}, {"endHeight", "40"},
                                    {"duration", "2"}});
            xml.close();

            xml.open("AnimationCues");
            xml.leaf("Cue", {{"time", "0"}, {"element", "cloud"}, {"name", "drift"}});
            xml.leaf("Cue", {{"time", "3"}, {"element", "drop"}, {"name", "fall"}});
            xml.close();

            xml.open("ColorCues");
            xml.leaf("Cue", {{"time", "0.1"}, {"element", "sun"}, {"color", "255 236 150"}});
            xml.leaf("Cue", {{"time", "5"}, {"element", "sun"}, {"color", "255 170 70"}});
            xml.close();

            xml.open("VisibilityCues");
            // Shown at the moment its fall is cued, the drop is never seen hanging still in the
            // sky. It lands at 3 + 1.5 = 4.5 and is hidden at 4.6, so a change to the fall's start
            // or duration must move these times too.
            xml.leaf("Cue", {{"time", "3"}, {"element", "drop"}, {"visible", "true"}});
            xml.leaf("Cue", {{"time", "4.6"}, {"element", "drop"}, {"visible", "false"}});
            xml.close();

            xml.open("Transitions");
            xml.open("Transition", {{"time", "8.5"}, {"type", "fade"}, {"duration", "1.5"}});
            xml.leaf("Property", {{"name", "color"}, {"value", "0 0 0 255"}});
            xml.close();
            xml.close();
            return xml.str();
        }

        // The screen's widgets: the tap area over everything (0), the replay button (1), the title (2) and the
        // skip hint (3), both hidden until the screen shows them.
        std::string puppetShowLayout()
        {
            // Positions and sizes are fractions of the screen: "0.5 0.5" with "1 1" covers all of
            // it. The button uses one texture for both states, and the title, unlike the skip
            // hint, gets no text here.
            return widgetLayout({
                widget("WT_CANVAS", 0, "0.5 0.5", "1 1", 0),
                widget("WT_PUSH_BUTTON", 1, "0.92 0.05", "0.1 0.1", 5,
                       {{"texNormalName", std::string(kTexturesFolder) + "btn_retry.png"},
                        {"texHilightName", std::string(kTexturesFolder) + "btn_retry.png"}}),
                hidden(widget("WT_LABEL", 2, "0.5 0.3", "0.8 0.1", 5,
                              {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}})),
                hidden(widget("WT_LABEL", 3, "0.5 0.92", "0.8 0.05", 5,
                              {{"font", "outlined"}, {"text", "CINEMATIC_SKIP_PROMPT"}, {"halign", "center"},
                               {"valign", "center"}})),
            });
        }

        bool generatePuppetShows(GenerationContext& context)
        {
            // Both ranges of hills come from one function: the far one is taller and green, the
            // near one lower and dirt coloured, so the far crests can show above it.
            const Piece pieces[] = {
                {"sky.png", sky()},
                {"sun.png", sun()},
                {"hills_far.png", hills(Rgba{150, 200, 140, 255}, 0.7f)},
                {"hills_near.png", hills(Palette::kDirt, 0.55f)},
                {"pond.png", pond()},
                {"cloud.png", cloud()},
                {"drop.png", drop()},
                {"frame.png", frame()},
            };
            bool ok = true;
            // The write stands before "&& ok", so one failure doesn't skip the remaining files,
            // yet the result stays false once any write has failed.
            for (const Piece& piece : pieces)
                ok = context.tree.write(kPieces + piece.name, piece.picture.encodePNG()) && ok;
            ok = context.tree.write("/PuppetShows/intro_01.ps", introShow()) && ok;
            ok = context.tree.write("/Pondle/Data/SN_PuppetShow.xml", puppetShowLayout()) && ok;
            return ok;
        }
    } // namespace

    // Nothing else here calls generatePuppetShows; this registration is what ties it into the
    // generator.
    PONDLE_CONTENT_KIND("puppet shows", ORDER_ASSETS, generatePuppetShows);
} // namespace PondleContent
