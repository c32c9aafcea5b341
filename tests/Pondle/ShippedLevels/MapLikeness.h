#pragma once

// How alike two level maps are, and when two levels are near-copies of each other.
//
// A map's drawing is every cell that holds something else than most of the maps hold there: the frame of rock
// and the dirt that every level starts from are no drawing. Two maps are drawn alike in the fraction of the cells
// either of them draws that both hold alike. Their features are alike in the fraction of the objects of the map
// with more of them that stand within two map characters (four cells) of an object of the same kind in the other,
// each object matched once. Two levels are near-copies when they are drawn at least 75 % alike, or at least 60 %
// alike with at least half of their features alike: another level must be drawn anew, not retouched.
//
// Apart from that, no two levels place their goal alike: their goal intakes, generators and portals must not all
// stand within one map character (two cells) of the other level's.

#include <vector>

#include "LevelMap.h"

namespace PondleTest
{
    /// What most of `maps` hold at each cell, over the maps of the first one's size.
    std::vector<unsigned char> usualCells(const std::vector<LevelMap>& maps);

    /// Of the cells `a` or `b` draws (holds another entry than `usual` there), the fraction both hold alike; 0 for
    /// maps of different sizes, 1 when neither draws anything.
    float drawnAlike(const LevelMap& a, const LevelMap& b, const std::vector<unsigned char>& usual);

    /// The fraction of the features of the longer list that stand within `reach` cells (in both directions) of a
    /// feature of the same kind in the other, each matched once; 0 when both are empty.
    float featuresAlike(const std::vector<MapFeature>& a, const std::vector<MapFeature>& b, int reach);

    /// How alike two levels are.
    struct MapLikeness
    {
        float drawn = 0.0f;    ///< drawnAlike
        float features = 0.0f; ///< featuresAlike, within four cells
        bool goalAlike = false; ///< every piece of their goals stands within two cells of the other's
    };

    MapLikeness likeness(const LevelMap& a, const LevelMap& b, const std::vector<unsigned char>& usual);

    /// Two levels one of which is the other retouched.
    bool nearCopies(const MapLikeness& likeness);
}
