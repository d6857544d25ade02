/*
 * Turns a level's boxes and triangle meshes into one Detour navigation tile with Recast, then
 * answers path and nearest-point queries against it. A bake gathers world-space triangles,
 * voxelises them, fills the box interiors, shrinks the floor by the agent's radius, and reduces
 * what is left to polygons with a finer height mesh. The result is stored in _impl as the last act
 * of a successful bake, so until then every query reports failure. Path queries snap both ends to
 * polygons, find a corridor between them and pull it tight into corners, using scratch buffers
 * that belong to the baked mesh. The static variants do the same on the current world's scene.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace engine {

namespace {

// findPath writes at most this many polygons. A route needing more is cut short and reported as
// partial.
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 256;
// Size of the query's search node pool. A search that runs out of nodes gives the best route found
// so far, which also ends up as a partial path.
constexpr int QueryNodes = 2048;
// Bake sets this flag on walkable polygons and the query filter demands it, so both sides must use
// the same bit.
constexpr unsigned short WalkableFlag = 1;
// Path ends are looked for this far around the requested points: wide in y, because a point
// handed in at an actor's centre stands about a metre above the surface.
constexpr float PathSearchExtents[3] = {2.0f, 4.0f, 2.0f};

// Recast reports its own failures through the context; they belong in the engine's log.
class RecastLog : public rcContext {
public:
    // Passing true switches the context's logging on; without it doLog would not be called.
    RecastLog() : rcContext(true) {}

protected:
    // The text is taken by its length. Progress messages match neither category and are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string_view text(msg, static_cast<std::size_t>(len));
        if (category == RC_LOG_ERROR)
            Log::Errorf("Navigation mesh bake: {}", text);
        else if (category == RC_LOG_WARNING)
            Log::Warningf("Navigation mesh bake: {}", text);
    }
};

// These deleters hand Recast and Detour objects back to the library function that matches their
// allocation, so that each early return in Bake releases what was built so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// World-space triangle soup in Recast's layout.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // Returns the index of the new vertex. Equal positions are not merged: a box adds 24 vertices,
    // four for each of its six faces.
    int AddVertex(const Vector3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vector3 Vertex(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
};

// The 1 in w makes the translation apply. There is no divide by the resulting w, so the matrix is
// taken to be affine.
Vector3 TransformPoint(const Matrix4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1));
}

// Each face winds so that its normal, as Recast computes it, points out of the box, whatever
// the transform does (mirroring included): the top is then the walkable side.
void AddBox(Geometry& g, const NavMeshBuildSource& s) {
    const Vector3 h = s.size * 0.5f;
    const Vector3 centre = TransformPoint(s.transform, Vector3(0));
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The two axes spanning the face, in cyclic order: for axis 1 (y), u is 2 (z) and v is
            // 0 (x).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vector3, 4> quad;
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vector3 local(0);
                local[axis] = sign * h[axis];
                local[u] = su[k] * h[u];
                local[v] = sv[k] * h[v];
                quad[k] = TransformPoint(s.transform, local);
            }
            // The corner order gives the same normal direction for both signs of an axis, so one
            // face of each pair needs turning. Untransformed, the y faces both come out with
            // normal +y: right for the top, while the bottom has outward -y, a negative dot
            // product, and is flipped. Swapping corners 1 and 3 reverses the winding and keeps the
            // 0-2 diagonal that the two triangles share.
            Vector3 outward = (quad[0] + quad[2]) * 0.5f - centre;
            Vector3 normal = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
            if (glm::dot(normal, outward) < 0) std::swap(quad[1], quad[3]);
            int i[4];
            for (int k = 0; k < 4; ++k) i[k] = g.AddVertex(quad[k]);
            g.tris.insert(g.tris.end(), {i[0], i[1], i[2], i[0], i[2], i[3]});
        }
    }
}

// Recast sees triangles as surfaces, so a box alone is hollow: its inside would bake as a
// floor walled in by its sides, and points inside an obstacle would snap there. Fill every
// column whose centre the box covers from its lowest to its highest point.
bool FillBoxVolume(rcContext& ctx, rcHeightfield& hf, const NavMeshBuildSource& s,
                   int flagMergeThreshold) {
    // A transform squashed flat has no usable inverse and encloses no volume. Having nothing to
    // fill is not a failure, hence true.
    if (std::abs(glm::determinant(s.transform)) < 1e-12f) return true;
    const Matrix4 toLocal = glm::inverse(s.transform);
    const Vector3 h = s.size * 0.5f;
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // The bits of k pick the sign on each axis, so k = 5 is the corner (+x, -y, +z). The bounds of
    // all eight corners limit the columns tested below.
    for (int k = 0; k < 8; ++k) {
        Vector3 corner((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z);
        Vector3 w = TransformPoint(s.transform, corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // Columns are clamped to the grid. With bmin 0 and a cell size of 0.5, a low edge at 1.2
    // starts at column 2.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
    // World up seen from the box. The 0 in w leaves the translation out, and the vector is
    // deliberately not normalised: a step of t along it remains a step of t in world height, even
    // under scaling.
    const Vector3 dir = Vector3(toLocal * Vector4(0, 1, 0, 0));
    for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) {
            // The column's centre line is taken at world height 0, so the t values found below are
            // world heights themselves.
            const Vector3 origin = TransformPoint(
                toLocal, {hf.bmin[0] + (ix + 0.5f) * hf.cs, 0, hf.bmin[2] + (iz + 0.5f) * hf.cs});
            // The world height range over which the column's vertical line is inside the box.
            float tmin = -std::numeric_limits<float>::max(),
                  tmax = std::numeric_limits<float>::max();
            // Clips the line against the box's three pairs of parallel faces, narrowing tmin..tmax
            // with each. It stops early once the range is empty.
            for (int a = 0; a < 3 && tmin < tmax; ++a) {
                // The line runs parallel to this pair of faces, and dividing by dir would blow up.
                // It is either between them, which changes nothing, or outside, which empties the
                // range.
                if (std::abs(dir[a]) < 1e-9f) {
                    if (std::abs(origin[a]) > h[a]) tmax = tmin;
                    continue;
                }
                float t1 = (-h[a] - origin[a]) / dir[a], t2 = (h[a] - origin[a]) / dir[a];
                if (t1 > t2) std::swap(t1, t2);
                tmin = std::max(tmin, t1);
                tmax = std::min(tmax, t2);
            }
            if (!(tmin < tmax)) continue;
            // Heights become span units above the grid's floor, rounded outwards. With cell height
            // 0.2, a box from 0.5 to 1.1 above the floor gives 2.5 and 5.5, so the span is 2 to 6.
            // The clamps keep smax at least one above smin, as a span must have thickness.
            const float base = (tmin - hf.bmin[1]) / hf.ch, top = (tmax - hf.bmin[1]) / hf.ch;
            const int smin =
                std::clamp(static_cast<int>(std::floor(base)), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax =
                std::clamp(static_cast<int>(std::ceil(top)), smin + 1, RC_SPAN_MAX_HEIGHT);
            // Recast merges overlapping spans and, where their tops are within flagMergeThreshold,
            // keeps the higher area id. The walkable top rasterised earlier therefore survives
            // being merged with this null-area filling.
            if (!rcAddSpan(&ctx, hf, ix, iz, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), RC_NULL_AREA, flagMergeThreshold))
                return false;
        }
    }
    return true;
}

// All indices are checked before anything is added, so a rejected source leaves the geometry
// untouched.
bool AddMesh(Geometry& g, const NavMeshBuildSource& s, std::size_t sourceIndex) {
    if (s.indices.size() % 3 != 0) {
        Log::Errorf(
            "Navigation mesh source {}: {} indices is not a whole number of triangles; "
            "give three indices per triangle.",
            sourceIndex, s.indices.size());
        return false;
    }
    for (int index : s.indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= s.vertices.size()) {
            Log::Errorf("Navigation mesh source {}: index {} is outside its {} vertices.",
                        sourceIndex, index, s.vertices.size());
            return false;
        }
    }
    // Source indices count from 0, while the soup is shared. After one box, base is 24 and the
    // mesh's index 0 becomes 24.
    const int base = static_cast<int>(g.verts.size() / 3);
    // Vertices are copied whether or not a triangle uses them, and all of them count towards the
    // bounds of the grid.
    for (const Vector3& v : s.vertices) g.AddVertex(TransformPoint(s.transform, v));
    // A mirroring transform turns every face inside out; undo that so tops stay walkable.
    const bool mirrored = glm::determinant(glm::mat3(s.transform)) < 0;
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        int a = base + s.indices[t], b = base + s.indices[t + 1], c = base + s.indices[t + 2];
        if (mirrored) std::swap(b, c);
        g.tris.insert(g.tris.end(), {a, b, c});
    }
    return true;
}

// Reports the first setting that fails. Comparisons written as !(x > 0) also reject NaN, which a
// plain x <= 0 would let through.
bool CheckSettings(const NavMeshBuildSettings& s) {
    const char* bad = nullptr;
    if (!(s.cellSize > 0))
        bad = "cellSize must be above 0";
    else if (!(s.cellHeight > 0))
        bad = "cellHeight must be above 0";
    else if (!(s.agentRadius >= 0))
        bad = "agentRadius must not be negative";
    else if (!(s.agentHeight > 0))
        bad = "agentHeight must be above 0";
    else if (!(s.agentMaxClimb >= 0))
        bad = "agentMaxClimb must not be negative";
    else if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        bad = "agentMaxSlope must be in [0, 90)";
    else if (s.regionMinSize < 0 || s.regionMergeSize < 0)
        bad = "region sizes must not be negative";
    else if (!(s.edgeMaxLen >= 0) || !(s.edgeMaxError >= 0))
        bad = "edge limits must not be negative";
    else if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        bad = "vertsPerPoly must be in 3..6";
    else if (!(s.detailSampleDist >= 0) || !(s.detailSampleMaxError >= 0))
        bad = "detail sampling must not be negative";
    if (bad) Log::Errorf("Navigation mesh settings: {}.", bad);
    return bad == nullptr;
}

}  // namespace

// What a successful bake leaves behind. The query points into the mesh and is declared after it,
// so it is destroyed first. Because the scratch arrays are mutable, const path queries write to
// them: two at once on the same mesh would overwrite each other.
struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    // Scratch for the queries, kept so that a path query allocates nothing of its own.
    mutable std::array<dtPolyRef, MaxPathPolys> polys;
    // Three floats, x y z, for each corner.
    mutable std::array<float, MaxCorners * 3> corners;
};

// Defaulted here, where Impl is a complete type, so that its owning pointer can destroy it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// Bake assigns _impl after its last step that can fail, so non-null means mesh, query and filter
// are all ready.
bool NavMesh::isBaked() const {
    return _impl != nullptr;
}

// Drops the previous mesh before doing anything else: after a failed bake there is no mesh, and
// the counts and time are 0. The new settings are kept even when they are rejected.
bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources,
                   const NavMeshBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    _impl.reset();
    _settings = settings;
    _bakeMilliseconds = 0;
    _vertexCount = _polygonCount = 0;
    if (!CheckSettings(settings)) return false;

    Geometry geometry;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].shape == NavMeshSourceShape::Box)
            AddBox(geometry, sources[i]);
        else if (!AddMesh(geometry, sources[i], i))
            return false;
    }
    const int vertCount = static_cast<int>(geometry.verts.size() / 3);
    const int triCount = static_cast<int>(geometry.tris.size() / 3);
    if (triCount == 0) {
        Log::Error("Navigation mesh bake: no geometry; add the level's static colliders.");
        return false;
    }
    // Must come before the bounds are taken, since the grid's size is computed from them and one
    // bad vertex would spoil it.
    for (float f : geometry.verts) {
        if (!std::isfinite(f)) {
            Log::Error(
                "Navigation mesh bake: a source has a vertex that is not finite; check "
                "its transform and size.");
            return false;
        }
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // more able than the one asked for. With ch 0.3, a height of 2 gives 7 and a climb of 0.4
    // gives 1; with cs 0.2, a radius of 0.5 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    // The settings give the side of a square in cells, while Recast wants an area: 8 becomes 64
    // cells.
    cfg.minRegionArea = settings.regionMinSize * settings.regionMinSize;
    cfg.mergeRegionArea = settings.regionMergeSize * settings.regionMergeSize;
    cfg.maxVertsPerPoly = settings.vertsPerPoly;
    // A distance of 0 turns off height sampling across the polygons. Otherwise the setting counts
    // cells: 6 at a cell size of 0.25 samples every 1.5 units.
    cfg.detailSampleDist =
        settings.detailSampleDist < 0.9f ? 0 : cfg.cs * settings.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
    rcCalcBounds(geometry.verts.data(), vertCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile holds the level; past this a cell size is plainly wrong for the level's scale.
    constexpr long long MaxCells = 4096LL * 4096LL;
    // Multiplied as long long, because the product of two large int dimensions could overflow. A
    // grid of 5000 x 4000 is 20,000,000 cells, above the limit of 16,777,216, and is refused.
    if (static_cast<long long>(cfg.width) * cfg.height > MaxCells) {
        Log::Errorf(
            "Navigation mesh bake: {} x {} cells is too large for one tile; raise cellSize "
            "({}) or bake a smaller area.",
            cfg.width, cfg.height, cfg.cs);
        return false;
    }

    RecastLog ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return false;
    // Marking sets only the triangles within the slope limit and leaves the rest as they are, so
    // they must start as null.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), vertCount,
                            geometry.tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), vertCount, geometry.tris.data(),
                              areas.data(), triCount, *solid, cfg.walkableClimb))
        return false;
    // The fill has to follow rasterisation, whose walkable tops it merges with, and precede the
    // filters, which judge the free height above each span.
    for (const NavMeshBuildSource& source : sources)
        if (source.shape == NavMeshSourceShape::Box &&
            !FillBoxVolume(ctx, *solid, source, cfg.walkableClimb))
            return false;
    // The first filter makes low obstacles walkable where the agent can step onto them. It could
    // undo the ledge filter's work, so it runs before it. The last one removes spans with too
    // little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The compact field holds what the later steps need, so the solid one is released early to
    // lower peak memory.
    solid.reset();
    // Taking the radius off the edges here lets path queries treat the agent as a point and still
    // keep its body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Stays false if no case matches, which ends the bake.
    bool regions = false;
    switch (settings.partitioning) {
        case NavMeshPartitioning::Watershed:
            // Watershed grows regions from the distance field, so that must be built first; the
            // other two methods do without it.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartitioning::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartitioning::Layers:
            // This method takes no merge area, so regionMergeSize has no effect here.
            regions = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
            break;
    }
    if (!regions) return false;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    // Empty output is not an error to Recast, so it is caught here, where the likely causes can be
    // named.
    if (cset->nconts == 0) {
        Log::Error(
            "Navigation mesh bake: nothing is walkable; check that the floor faces up, is "
            "wider than the agent and flatter than the agent's slope limit.");
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Reads surface heights from the compact field, which must therefore live until this call.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) {
        Log::Error("Navigation mesh bake: nothing is walkable once the outlines are simplified.");
        return false;
    }
    // Detour's vertex indices are 16 bits wide. Checking here gives a message that says what to
    // change, ahead of the general packing failure below.
    if (pmesh->nverts >= 0xffff) {
        Log::Errorf(
            "Navigation mesh bake: {} vertices do not fit in one tile; raise cellSize or "
            "edgeMaxError.",
            pmesh->nverts);
        return false;
    }
    // A polygon left with flag 0 can never pass the query filter.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    // The parameters only point into pmesh and dmesh, so both must outlive dtCreateNavMeshData,
    // which copies everything into one block.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // The agent's sizes are given in world units here, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree lets nearest-polygon searches skip most of the tile.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation mesh bake: the polygon mesh could not be packed into a tile.");
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh) {
        dtFree(data);
        return false;
    }
    // DT_TILE_FREE_DATA hands data to the mesh once init succeeds. Until then it belongs to this
    // method, which is why the two failure paths around this call free it and the later ones do
    // not.
    if (dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("Navigation mesh bake: the tile was refused.");
        return false;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), QueryNodes))) {
        Log::Error("Navigation mesh bake: the query could not be set up.");
        return false;
    }
    impl->filter.setIncludeFlags(WalkableFlag);
    impl->filter.setExcludeFlags(0);

    // From here on queries see the new mesh; nothing after this line can make the bake fail.
    _impl = std::move(impl);
    _vertexCount = pmesh->nverts;
    _polygonCount = pmesh->npolys;
    _bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    Log::Debugf("Navigation mesh baked in {:.1f} ms: {} vertices, {} polygons ({} x {} cells).",
                _bakeMilliseconds, _vertexCount, _polygonCount, cfg.width, cfg.height);
    return true;
}

// Returns true for a partial path too, so callers that must arrive have to look at path.status. On
// false the path is left cleared. The corners start and end on the mesh, not at the points passed
// in.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    if (!_impl) return false;
    const dtNavMeshQuery& q = *_impl->query;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // The search can succeed without finding a polygon, leaving the reference 0, so both are
    // tested. Passing &from.x relies on the vector's x, y and z lying side by side.
    if (dtStatusFailed(
            q.findNearestPoly(&from.x, PathSearchExtents, &_impl->filter, &startRef, start)) ||
        startRef == 0)
        return false;
    if (dtStatusFailed(q.findNearestPoly(&to.x, PathSearchExtents, &_impl->filter, &endRef, end)) ||
        endRef == 0)
        return false;

    int polyCount = 0;
    dtStatus status = q.findPath(startRef, endRef, start, end, &_impl->filter, _impl->polys.data(),
                                 &polyCount, MaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    const dtPolyRef last = _impl->polys[polyCount - 1];
    // When the goal cannot be reached, findPath still succeeds with a corridor to the polygon it
    // found closest. A last polygon other than endRef shows that.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != endRef;
    // Short of the end, the corners lead to the point of the last polygon nearest to it.
    if (last != endRef) {
        float closest[3];
        if (dtStatusSucceed(q.closestPointOnPoly(last, end, closest, nullptr)))
            dtVcopy(end, closest);
    }

    int cornerCount = 0;
    // Pulls the corridor tight, giving just the points where the path bends and its two ends. The
    // null arguments decline the per-corner flags and polygon references.
    status = q.findStraightPath(start, end, _impl->polys.data(), polyCount, _impl->corners.data(),
                                nullptr, nullptr, &cornerCount, MaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    // A corridor longer than the buffers ends early: what there is leads the right way.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &_impl->corners[static_cast<std::size_t>(i) * 3];
        path.corners.emplace_back(c[0], c[1], c[2]);
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Clears hit first, so a failed call leaves no old result in it. The negated test also refuses a
// NaN distance; 0 is allowed.
bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    if (!_impl || !(maxDistance >= 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            _impl->query->findNearestPoly(&point.x, extents, &_impl->filter, &ref, nearest)) ||
        ref == 0)
        return false;
    // The search box reaches further than maxDistance in its corners.
    const Vector3 position(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::length(position - point);
    // With maxDistance 1, a point found 0.9 away in both x and z is inside the search box but
    // about 1.27 away, and is refused.
    if (distance > maxDistance) return false;
    hit.position = position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

// Gives a flat list in which each three consecutive points form one triangle, taken from the
// detail mesh so that it follows the surface's real height. Empty when nothing is baked.
std::vector<Vector3> NavMesh::DebugTriangles() const {
    std::vector<Vector3> out;
    if (!_impl) return out;
    const dtNavMesh& mesh = *_impl->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Unused tile slots have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices, then edge flags
                // that are not needed here.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners, and higher ones its
                    // extra detail vertices. In a polygon of 5 corners, index 6 is detail vertex
                    // vertBase + 1.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

// Null when there is no current world or its scene has no mesh. The static queries look it up
// afresh on each call, so they follow a change of scene.
NavMesh* NavMesh::Current() {
    World* world = World::Current();
    return world ? world->scene().navMesh() : nullptr;
}

bool NavMesh::CalculatePathOnCurrent(Vector3 from, Vector3 to, NavMeshPath& path) {
    if (NavMesh* mesh = Current()) return mesh->CalculatePath(from, to, path);
    // Clears the path just as a failed CalculatePath does, so the caller never reads corners from
    // an earlier query.
    path.Clear();
    return false;
}

bool NavMesh::SamplePositionOnCurrent(Vector3 point, NavMeshHit& hit, float maxDistance) {
    if (NavMesh* mesh = Current()) return mesh->SamplePosition(point, hit, maxDistance);
    // Matches SamplePosition's own failure: the hit is reset before false is returned.
    hit = NavMeshHit{};
    return false;
}

}  // namespace engine
