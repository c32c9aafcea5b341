/*
 * Scores how alike two level maps are by comparing their cells and their placed objects, then
 * turns the scores into a verdict. The usual cells must be computed first over the whole set of
 * maps, because the cell comparison counts only departures from them. The object comparison runs
 * twice, once over all features and once, with a tighter reach, over the goal pieces alone.
 */
#include "MapLikeness.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace PondleTest
{
    namespace
    {
        const int FEATURE_REACH = 4;
        const int GOAL_REACH = 2;
        const float DRAWN_COPY = 0.75f;
        const float DRAWN_RETOUCHED = 0.6f;
        const float FEATURES_RETOUCHED = 0.5f;

        /// The goal intakes, generators and portals of a map.
        std::vector<MapFeature> goalPieces(const LevelMap& map)
        {
            std::vector<MapFeature> pieces;
            for (const MapFeature& feature : map.features)
                if (feature.goal || feature.kind == "generator" || feature.kind == "portal")
                    pieces.push_back(feature);
            return pieces;
        }
    }

    std::vector<unsigned char> usualCells(const std::vector<LevelMap>& maps)
    {
        if (maps.empty())
            return {};
        const size_t cells = maps.front().cells.size();
        std::vector<unsigned char> usual(cells);
        for (size_t cell = 0; cell < cells; ++cell)
        {
            std::array<int, 256> counts{};
            // Maps of another size are left out, since their cell indices mean other places.
            for (const LevelMap& map : maps)
                if (map.cells.size() == cells)
                    ++counts[map.cells[cell]];
            // On a tie the smallest value wins, because max_element returns the first maximum: two
            // maps holding 3 and two holding 7 give 3.
            usual[cell] = static_cast<unsigned char>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        }
        return usual;
    }

    float drawnAlike(const LevelMap& a, const LevelMap& b, const std::vector<unsigned char>& usual)
    {
        if (a.columns != b.columns || a.rows != b.rows || a.cells.size() != usual.size())
            return 0.0f;
        size_t drawn = 0, alike = 0;
        for (size_t cell = 0; cell < usual.size(); ++cell)
        {
            if (a.cells[cell] == usual[cell] && b.cells[cell] == usual[cell])
                continue;
            ++drawn;
            alike += a.cells[cell] == b.cells[cell];
        }
        return drawn ? static_cast<float>(alike) / static_cast<float>(drawn) : 1.0f;
    }

    float featuresAlike(const std::vector<MapFeature>& a, const std::vector<MapFeature>& b, int reach)
    {
        const std::vector<MapFeature>& more = a.size() >= b.size() ? a : b;
        const std::vector<MapFeature>& fewer = a.size() >= b.size() ? b : a;
        // The longer list is empty only when both are, so this also keeps the division below from
        // dividing by zero.
        if (more.empty())
            return 0.0f;
        std::vector<bool> taken(fewer.size(), false);
        size_t matched = 0;
        // Each feature claims the first untaken match in list order, not the nearest one.
        for (const MapFeature& feature : more)
            for (size_t i = 0; i < fewer.size(); ++i)
                if (!taken[i] && fewer[i].kind == feature.kind && std::abs(fewer[i].column - feature.column) <= reach &&
                    std::abs(fewer[i].row - feature.row) <= reach)
                {
                    taken[i] = true;
                    ++matched;
                    break;
                }
        // Dividing by the longer list makes unmatched extras count against likeness: 2 matches
        // between lists of 4 and 2 give 0.5.
        return static_cast<float>(matched) / static_cast<float>(more.size());
    }

    MapLikeness likeness(const LevelMap& a, const LevelMap& b, const std::vector<unsigned char>& usual)
    {
        MapLikeness result;
        result.drawn = drawnAlike(a, b, usual);
        result.features = featuresAlike(a.features, b.features, FEATURE_REACH);
        // Exactly 1 needs equally many pieces, all matched; two maps without goal pieces score 0
        // and so are not alike.
        result.goalAlike = featuresAlike(goalPieces(a), goalPieces(b), GOAL_REACH) == 1.0f;
        return result;
    }

    bool nearCopies(const MapLikeness& likeness)
    {
        return likeness.drawn >= DRAWN_COPY ||
               (likeness.drawn >= DRAWN_RETOUCHED && likeness.features >= FEATURES_RETOUCHED);
    }
}
