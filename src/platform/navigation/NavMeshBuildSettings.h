#pragma once
// How the navigation mesh is voxelised and simplified. Sizes are in metres unless a comment
// says cells; the defaults suit a human-sized agent on the game's levels.

namespace engine {

enum class NavMeshPartitioning {
    Watershed,  // the smoothest regions and polygons; the slowest to build
    Monotone,   // fast, long thin polygons
    Layers,     // tidy polygons on overlapping floors
};

struct NavMeshBuildSettings {
    float cellSize = 0.2f;              // voxel width and depth
    float cellHeight = 0.2f;            // voxel height
    float agentRadius = 0.4f;           // the mesh keeps this far from walls
    float agentHeight = 1.8f;           // clearance needed under a ceiling
    float agentMaxClimb = 0.4f;         // highest step walked up or down
    float agentMaxSlope = 45.0f;        // degrees, 0 <= slope < 90
    int regionMinSize = 8;              // cells per side; smaller islands are dropped
    int regionMergeSize = 20;           // cells per side; smaller regions join a neighbour
    float edgeMaxLen = 12.0f;           // longest outline edge
    float edgeMaxError = 1.3f;          // cells; how far a simplified outline may stray
    int vertsPerPoly = 6;               // 3..6
    float detailSampleDist = 6.0f;      // cells between height samples (below 0.9: none)
    float detailSampleMaxError = 1.0f;  // cell heights the detail surface may stray
    NavMeshPartitioning partitioning = NavMeshPartitioning::Watershed;
};

}  // namespace engine
