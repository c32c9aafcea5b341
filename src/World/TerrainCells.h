#pragma once

#include <map>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Pondle/World/Materials.h>

namespace Pondle
{
    /// A cell's part in collisions: open, holding one collision segment, or filled.
    enum CollisionStatus : unsigned char
    {
        CS_Open = 1,
        CS_Edge = 2,
        CS_Filled = 3
    };

    /// One cell of the material grid and of the cloud collision grid.
    struct MaterialInfo
    {
        Kelvane::Vector2 position;    ///< the cell centre; an edge cell's segment start
        Kelvane::Vector2 offset;      ///< an edge cell's segment end
        bool dirty = false;           ///< the collision grid still has to process the cell
        int closestEdgeCell = 0;      ///< index of the nearest edge cell, -1 none
        unsigned char edgeMaterial = 0;
        PondleConstants::MaterialType material = PondleConstants::MT_Empty;
        unsigned char cloudFlag = 0;
        CollisionStatus collisionStatus = CS_Open;
        unsigned char smoothingEdges = 0; ///< 4-bit masks of direction codes 1 up, 2 right, 4 down, 8 left
        unsigned char outlineEdges = 0;
        unsigned char collisionEdges = 0;
    };

    /// The decoration of one algae cell.
    struct AlgaeDot
    {
        Kelvane::Vector2 position;
        int frame = 0;            ///< index into the algae textures
        float baseAngle = 0.0f;   ///< radians
        float angle = 0.0f;
        Kelvane::Vector2 baseScale;
        Kelvane::Vector2 scale;
        float time = 0.0f;
        float timeStep = 0.0f;
    };

    /// The decoration of one coal cell.
    struct CoalDot
    {
        Kelvane::Vector2 position;
        int frame = 0;
        float angle = 0.0f;       ///< radians
        Kelvane::Vector2 scale;
        Kelvane::Color colour;    ///< glow colour
        float glowPhase = 0.0f;
        bool glowRising = true;
        bool halo = false;
    };

    /// The GL objects of one material's vertices in one drawing block.
    struct VBOData
    {
        unsigned vertexArray = 0; ///< always 0: GL ES 1.1 has no vertex arrays; see Terrain::bindMaterialBuffer
        unsigned buffer = 0;      ///< GL buffer name
        int vertexCount = 0;      ///< vertices last built; may exceed what the buffer holds
        /// The strip's vertices from the first on in pieces of this many (even, so that every piece starts
        /// a triangle of the strip's own winding).
        static constexpr int PIECE_VERTICES = 24;
        /// For each piece, the box of unit 0's coordinates over its vertices and the two after it, which
        /// its last triangles reach: for dirt and rock, the part of the rock silhouette the piece reads.
        std::vector<Kelvane::AABB> silhouetteWindows;
    };

    /// The buffers of one drawing block, by material (MT_Dirt, MT_Rock, MT_Ice).
    using MaterialBuffers = std::map<int, VBOData>;
}
