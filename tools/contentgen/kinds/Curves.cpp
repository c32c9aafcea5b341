// Curves: the easing and bounce curves the game names by file (linear curves, "Curve" XML) and the binary
// collection GameCurves.bin that the boot loads, holding the same curves by name.
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveCollectionWriter.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        // Turns one table of named key points into two outputs: an XML file per curve and a single
        // binary collection. generateCurves takes each definition through curveXml, writes the
        // text to the content tree, parses that same text into an engine curve and lists it for
        // the collection, which is written last. The name serves as file name and collection entry
        // alike, so it must be unique in the table.
        struct CurveDefinition
        {
            const char* name; // file base name and collection entry name
            const char* loop; // pre- and post-loop rule
            std::vector<std::pair<float, float>> keys;
        };

        const std::vector<CurveDefinition>& curveDefinitions()
        {
            // Keys are (position, value) pairs in rising order of position. Segments are straight,
            // so a bend needs several keys: ease_in follows the square (0.5 gives 0.25, 0.75 gives
            // 0.56) and ease_out mirrors it (0.25 gives 1 - 0.56 = 0.44). The "Cycle" curves end
            // on the value they start with, so that they repeat without a jump.
            static const std::vector<CurveDefinition> curves = {
                {"zero_to_one_with_bounce",
                 "Constant",
                 {{0.0f, 0.0f}, {0.25f, 1.15f}, {0.4f, 0.92f}, {0.55f, 1.04f}, {0.7f, 0.98f}, {0.85f, 1.0f}}},
                {"ease_in_out",
                 "Constant",
                 {{0.0f, 0.0f},
                  {0.1f, 0.03f},
                  {0.25f, 0.15f},
                  {0.5f, 0.5f},
                  {0.75f, 0.85f},
                  {0.9f, 0.97f},
                  {1.0f, 1.0f}}},
                {"ease_in", "Constant", {{0.0f, 0.0f}, {0.25f, 0.06f}, {0.5f, 0.25f}, {0.75f, 0.56f}, {1.0f, 1.0f}}},
                {"ease_out", "Constant", {{0.0f, 0.0f}, {0.25f, 0.44f}, {0.5f, 0.75f}, {0.75f, 0.94f}, {1.0f, 1.0f}}},
                {"test_curve_1", "Cycle", {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.0f}, {0.75f, -0.5f}, {1.0f, 0.0f}}},
                {"rocking_curve", "Cycle", {{0.0f, 0.0f}, {0.5f, 0.12f}, {1.0f, 0.0f}, {1.5f, -0.12f}, {2.0f, 0.0f}}},
                {"one_to_one_bounce_fade",
                 "Constant",
                 {{0.0f, 1.0f}, {0.15f, 1.2f}, {0.3f, 0.95f}, {0.45f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}}},
                {"brick_bounce",
                 "Constant",
                 {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.35f, 0.7f}, {0.5f, 1.0f}, {0.6f, 0.9f}, {0.7f, 1.0f}}},
                {"StarScaleCurve",
                 "Constant",
                 {{0.0f, 0.0f}, {0.2f, 1.4f}, {0.35f, 0.85f}, {0.5f, 1.1f}, {0.65f, 1.0f}}},
                {"zero_to_one", "Constant", {{0.0f, 0.0f}, {1.0f, 1.0f}}},
                {"one_to_zero", "Constant", {{0.0f, 1.0f}, {1.0f, 0.0f}}},
                {"pulse", "Cycle", {{0.0f, 1.0f}, {0.5f, 1.15f}, {1.0f, 1.0f}}},
            };
            return curves;
        }

        std::string curveXml(const CurveDefinition& definition)
        {
            XmlText xml;
            xml.open("Curve", {{"type", "linear"}});
            xml.leaf("PreLoop", {{"value", definition.loop}});
            xml.leaf("PostLoop", {{"value", definition.loop}});
            xml.open("Keys");
            for (const auto& key : definition.keys)
                xml.leaf("Key", {{"position", number(key.first)}, {"value", number(key.second)}});
            xml.close();
            return xml.str();
        }

        bool generateCurves(GenerationContext& context)
        {
            bool ok = true;
            // The collection is made from the curves as the engine reads them back from their files, so the two
            // forms cannot drift apart.
            std::vector<std::unique_ptr<Kelvane::Curve>> curves;
            // The entries hold plain pointers into the curves vector's objects, so that vector has
            // to live until the collection is written. Its growth does no harm, as it moves the
            // owning pointers and not the curves.
            std::vector<Kelvane::CurveCollectionWriter::NamedCurve> entries;
            for (const CurveDefinition& definition : curveDefinitions())
            {
                const std::string text = curveXml(definition);
                ok = context.tree.write(std::string("/Pondle/Curves/") + definition.name + ".xml", text) && ok;
                curves.emplace_back(Kelvane::Curve::loadFromXmlBuffer(text.data(), text.size(), 0.0f));
                // A curve that cannot be parsed ends the run before the collection is written,
                // while a failed file write merely clears ok and lets the loop go on.
                if (!curves.back())
                    return false;
                entries.push_back({definition.name, curves.back().get(), 0});
            }
            // Written even when an XML file failed, with ok tested afterwards so that the failure
            // is still reported.
            return context.tree.write("/Pondle/Curves/GameCurves.bin",
                                      Kelvane::CurveCollectionWriter::writeV1(entries)) &&
                   ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("curves", ORDER_ASSETS, generateCurves);
} // namespace PondleContent
