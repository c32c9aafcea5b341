/*
 * Builds level maps from the files on disk, without starting the game. contentLevelMaps gathers
 * the grid images of all content roots, keeps those with a level file and a winning script beside
 * them, and for each has readFeatures pick the objects out of the level file's text and readCells
 * turn the pixels into palette entries. The level file is matched with regular expressions, not
 * parsed as XML, so it depends on the exact spelling and attribute order the expressions name.
 */
#include "LevelMap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/TextureDecoding.h>
#include <Pondle/World/Materials.h>

#include "LevelContent.h"

namespace PondleTest
{
    namespace
    {
        /// No level's grid is larger than the world takes.
        const int MAX_SIDE = 1024;

        std::string fileText(const std::filesystem::path& path)
        {
            // A file that cannot be opened gives an empty string, not an error; for an image, the
            // decoder is then handed zero bytes.
            std::ifstream file(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }

        // Fills the map's size and cells from the image. On failure it returns false with the
        // reason in `problem` and leaves the map's size and cells untouched.
        bool readCells(const std::filesystem::path& image, LevelMap& map, std::string& problem)
        {
            const std::string bytes = fileText(image);
            int width = 0, height = 0;
            const char* reason = "";
            unsigned char* pixels = Kelvane::decodeCommonImage(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                               bytes.size(), MAX_SIDE, width, height, reason);
            if (!pixels)
            {
                problem = image.string() + ": " + reason;
                return false;
            }
            map.columns = width;
            map.rows = height;
            map.cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (size_t i = 0; i < map.cells.size(); ++i)
            {
                // Four bytes to a pixel, red first and alpha last: cell 3 is read from bytes 12 to
                // 15.
                const unsigned char* p = pixels + i * 4;
                int entry = PondleConstants::PE_Empty;
                // The nearest palette colour is taken, so a pixel that matches no entry exactly
                // still becomes a cell.
                Kelvane::Color::getClosestColor(Kelvane::Color(p[0], p[1], p[2], p[3]), entry,
                                                PondleConstants::LevelEditorPalette,
                                                PondleConstants::NumColorsInLevelEditorPalette);
                map.cells[i] = static_cast<unsigned char>(entry);
            }
            Kelvane::freeCommonImage(pixels);
            return true;
        }

        // Gives the first value of that name, and an empty string both when the property is
        // missing and when its value is empty. The name goes into the expression as it is, so it
        // must hold no special characters.
        std::string propertyOf(const std::string& object, const std::string& name)
        {
            const std::regex property("<Property name=\"" + name + "\" value=\"([^\"]*)\"");
            std::smatch match;
            return std::regex_search(object, match, property) ? match[1].str() : std::string();
        }

        /// The objects of a level file written as the content generator writes them.
        std::vector<MapFeature> readFeatures(const std::string& levelFile)
        {
            std::vector<MapFeature> features;
            // The lazy body ends at the first closing tag, so one match cannot swallow the next
            // object; [\s\S] is used because a dot does not match line breaks.
            const std::regex object("<Object name=\"([^\"]*)\">([\\s\\S]*?)</Object>");
            const std::regex cell("<GridLocation value=\"(-?[0-9]+),(-?[0-9]+)\"");
            for (auto found = std::sregex_iterator(levelFile.begin(), levelFile.end(), object);
                 found != std::sregex_iterator(); ++found)
            {
                const std::string body = (*found)[2].str();
                std::smatch at;
                // An object without a grid location has no cell to compare, so it is left out.
                if (!std::regex_search(body, at, cell))
                    continue;
                MapFeature feature;
                feature.name = (*found)[1].str();
                feature.kind = propertyOf(body, "Type");
                // Only the file name is kept: a Filename of "a/b/intake.hs" gives the kind "spout
                // intake.hs".
                if (feature.kind == "spout")
                    feature.kind += " " + std::filesystem::path(propertyOf(body, "Filename")).filename().string();
                feature.column = std::stoi(at[1].str());
                feature.row = std::stoi(at[2].str());
                const std::string goal = propertyOf(body, "Goal");
                feature.goal = !goal.empty() && goal != "0";
                features.push_back(feature);
            }
            return features;
        }
    } // namespace

    std::vector<LevelMap> contentLevelMaps(std::vector<std::string>& problems)
    {
        // Each image with the folder it was found in, so that its game path is known.
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> images;
        for (const std::string& root : levelContentRoots())
        {
            // A root without a levels folder adds nothing, since the error code keeps the iterator
            // from throwing.
            std::error_code error;
            const std::filesystem::path content(root);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "Pondle/Levels", error))
                if (entry.path().extension() == ".png")
                    images.push_back({entry.path(), content});
        }
        // Sorted by image path, so the maps come in the same order whatever order the file system
        // lists them in.
        std::sort(images.begin(), images.end());
        std::vector<LevelMap> maps;
        for (const auto& [image, content] : images)
        {
            std::filesystem::path path = image;
            path.replace_extension();
            const std::string base = path.string();
            if (!std::filesystem::exists(base + ".xml") || !std::filesystem::exists(base + "_win.touches"))
                continue;
            LevelMap map;
            map.features = readFeatures(fileText(base + ".xml"));
            // Made relative to its own root, the path has the form of ShippedLevel::file:
            // "<root>/Pondle/Levels/x.png" becomes "/Pondle/Levels/x". Tests match maps to levels
            // by comparing the two.
            map.path = "/" + path.lexically_relative(content).generic_string();
            std::string problem;
            if (readCells(image, map, problem))
                maps.push_back(map);
            else
                problems.push_back(problem);
        }
        return maps;
    }
}
