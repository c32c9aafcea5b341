// The cutscenes' pictures: the six panels of the intro comic, a hill-top story told in flat shapes.
#include <string>

#include "Art.h"
#include "Canvas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        // A panel: sky, a hill and a sun whose place and colours change from picture to picture.
        Canvas comicPanel(int index, int width, int height)
        {
            Canvas canvas(width, height);
            const float t = static_cast<float>(index) / 5.0f;
            canvas.verticalGradient(mix(Palette::kWater, Rgba{250, 180, 120, 255}, t), Rgba{230, 244, 255, 255});
            canvas.fill(Shapes::circle(width * (0.2f + 0.6f * t), height * 0.25f, width * 0.1f),
                        Rgba{255, 220, 90, 255});
            canvas.fillOutlined(Shapes::ellipse(width * 0.5f, height * 1.05f, width * 0.8f, height * 0.4f),
                                Palette::kDirt, Palette::kInk, 3.0f);
            canvas.fill(Shapes::ellipse(width * 0.5f, height * 0.7f, width * 0.2f, height * 0.06f), Palette::kWater);
            return canvas;
        }

        bool generateCutscenes(GenerationContext& context)
        {
            bool ok = true;
            for (int index = 0; index < 6; ++index)
            {
                // The first panel is twice as tall: the camera pans down it.
                const Canvas picture = comicPanel(index, 256, index == 0 ? 512 : 256);
                ok = context.tree.write(std::string(kTexturesFolder) + "Cutscene-" + std::to_string(index) + ".png",
                                        picture.encodePNG()) &&
                     ok;
            }
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("cutscenes", ORDER_ASSETS, generateCutscenes);
} // namespace PondleContent
