/*
 * Turns triangle geometry into a tiled Detour navigation mesh and keeps the result in a disk
 * cache. Settings come from the navigation section of project.json. navBakeHash digests them
 * together with the geometry, and that hash names the cache file. bakeNavMesh sorts the triangles
 * into a grid of tiles, runs the Recast pipeline on each tile through buildTile and adds the
 * results to one dtNavMesh. saveNavMeshCache writes the tiles' raw bytes and loadNavMeshCache adds
 * them back, returning null when the caller has to bake.
 */
#include "engine/navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace tx {

namespace {

// Bumped whenever the bake or the file layout changes, so old cache files are ignored.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[4] = {'T', 'X', 'N', 'V'};
// The one area and flag every walkable polygon gets; queries include all flags.
constexpr unsigned char kWalkableArea = RC_WALKABLE_AREA;
constexpr unsigned short kWalkableFlag = 1;

// Returns true for a missing key as well, with `out` untouched, so the value already in `out`
// serves as the default. A value that is no number or lies out of range is logged, and `out` also
// stays as it was.
bool readFloat(const Json& section, const char* key, float& out, float min, float max) {
    auto it = section.find(key);
    if (it == section.end())
        return true;
    // The range test is negated as a whole so that a NaN, for which both comparisons are false, is
    // rejected too.
    if (!it->is_number() || !(it->get<float>() >= min && it->get<float>() <= max)) {
        Log::error(cat("project.json navigation.", key, ": expected a number in [", min, ", ", max, "], got ",
                       it->dump(), "; keeping ", out));
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

// Starts from the struct's defaults and overrides them key by key, so one bad setting costs only
// itself. A section that is not an object gives the plain defaults.
NavBakeSettings NavBakeSettings::fromJson(const Json& section) {
    NavBakeSettings s;
    if (!section.is_object())
        return s;
    static const char* const known[] = {"agentRadius", "agentHeight", "maxClimb", "maxSlope",
                                        "cellSize",    "tileSize",    "layers"};
    // A misspelled key would otherwise go unnoticed, since readFloat treats a missing key as
    // normal. It is only reported; the remaining settings still apply.
    for (const auto& item : section.items()) {
        const std::string& key = item.key();  // a plain name: clang 14 cannot capture a binding
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            Log::error(cat("project.json navigation.", key, ": unknown setting; the section takes agentRadius, ",
                           "agentHeight, maxClimb, maxSlope, cellSize, tileSize and layers"));
    }
    readFloat(section, "agentRadius", s.agentRadius, 0.01f, 100);
    readFloat(section, "agentHeight", s.agentHeight, 0.01f, 100);
    readFloat(section, "maxClimb", s.maxClimb, 0, 100);
    readFloat(section, "maxSlope", s.maxSlope, 0, 90);
    readFloat(section, "cellSize", s.cellSize, 0.01f, 10);
    // tileSize goes through a float to share readFloat's range check, then drops its fraction:
    // 48.7 becomes 48.
    float tile = static_cast<float>(s.tileSize);
    if (readFloat(section, "tileSize", tile, 16, 1024))
        s.tileSize = static_cast<int>(tile);
    if (auto it = section.find("layers"); it != section.end()) {
        if (it->is_number_unsigned()) {
            s.layers = LayerMask(it->get<uint32_t>());
        } else if (it->is_array()) {
            // A list replaces the default mask instead of adding to it. Unknown names are logged
            // and skipped, so a list with no known name, or an empty one, leaves no layers. A
            // layer with index 2 sets the bit of value 4.
            s.layers = LayerMask::none();
            for (const Json& name : *it) {
                int layer = name.is_string() ? Project::layerNamed(name.get<std::string>()) : -1;
                if (layer < 0)
                    Log::error(cat("project.json navigation.layers: unknown layer ", name.dump(),
                                   "; name one of the project's layers"));
                else
                    s.layers.value |= 1u << layer;
            }
        } else {
            Log::error("project.json navigation.layers: expected a list of layer names or a mask number");
        }
    }
    return s;
}

// Appends three new vertices for each triangle and shares none, so the indices simply count up:
// the second triangle added to an empty geometry gets 3, 4, 5.
void NavGeometry::addTriangle(Vector3 a, Vector3 b, Vector3 c) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// Adds a rotated box as 12 triangles, two for each face. `half` holds half the edge lengths, and
// bits 0, 1 and 2 of a corner's index choose the positive side in x, y and z: corner 5 is (+x, -y,
// +z).
void NavGeometry::addBox(Vector3 centre, Quaternion rotation, Vector3 half) {
    Vector3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] =
            centre + rotation * Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    // Each row walks around one face, so corners 0, 1, 2 and 0, 2, 3 of the row split it into two
    // triangles. The rows don't share a winding direction; the test in the loop settles that.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        for (int k = 0; k < 2; ++k) {
            Vector3 a = p[f[0]], b = p[f[1 + k]], c = p[f[2 + k]];
            // Fronts face out of the box.
            if (Vector3::dot(Vector3::cross(b - a, c - a), (a + b + c) / 3 - centre) < 0)
                std::swap(b, c);
            // The winding matters to the bake: rcMarkWalkableTriangles takes the slope from the
            // triangle's normal, so a top face wound the wrong way would count as a ceiling and
            // not be walkable.
            addTriangle(a, b, c);
        }
}

// Also releases the tile buffers the mesh owns, those added with DT_TILE_FREE_DATA.
void NavMeshFree::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Equal input bytes give an equal hash, so the order of vertices and triangles counts, not just
// the shape. The layer mask is not mixed in; it affects the hash only through the geometry it
// leads to. Any new setting that changes the bake must be mixed in here, or a stale cache file
// would match.
uint64_t navBakeHash(const NavGeometry& geometry, const NavBakeSettings& settings) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const float numbers[] = {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                             settings.cellSize};
    mix(&kFormatVersion, sizeof kFormatVersion);
    mix(numbers, sizeof numbers);
    mix(&settings.tileSize, sizeof settings.tileSize);
    // With the counts in the hash, the same bytes divided differently between the two arrays don't
    // feed it the same sequence.
    size_t counts[] = {geometry.vertices.size(), geometry.triangles.size()};
    mix(counts, sizeof counts);
    mix(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vector3));
    mix(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    return h;
}

// ---- the bake -------------------------------------------------------------------------------
namespace {

// Owns the intermediate results of one tile, so buildTile can return at any step without leaking.
// Members not reached yet are null, which the rcFree functions accept.
struct RecastTile {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastTile() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The smallest number of bits that can number `v` things: 5 gives 3, 8 gives 3, and 0 or 1 gives
// 0.
int ilog2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

// One tile's navigation data (dtAlloc'd, for dtNavMesh::addTile), or nullptr when the tile
// holds nothing walkable.
unsigned char* buildTile(const rcConfig& base, const NavGeometry& g, const std::vector<int>& tris, int tx, int ty,
                         const float* tileMin, const float* tileMax, const NavBakeSettings& s, int& dataSize) {
    // Logging and timers are off in this context, so a failing Recast step shows only as a null
    // result.
    rcContext ctx(false);
    rcConfig cfg = base;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    // Geometry just outside the tile shapes its edges, so neighbouring tiles meet cleanly.
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;

    // From here on the steps depend on each other: heightfield, compact heightfield, regions,
    // contours, polygons, detail mesh, Detour data.
    RecastTile t;
    t.solid = rcAllocHeightfield();
    if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Recast reads the vertices as a flat float array, so Vector3 must stay exactly three packed
    // floats. bakeNavMesh relies on the same layout.
    const float* verts = &g.vertices[0].x;
    const int nverts = static_cast<int>(g.vertices.size());
    std::vector<int> indices;
    indices.reserve(tris.size() * 3);
    // `tris` holds triangle numbers, so each expands to three vertex indices. The vertices
    // themselves are not copied.
    for (int tri : tris)
        indices.insert(indices.end(), g.triangles.begin() + tri * 3, g.triangles.begin() + tri * 3 + 3);
    const int ntris = static_cast<int>(tris.size());
    // Area 0 means not walkable. Marking changes only the triangles that are flat enough; steeper
    // ones are still rasterized and so act as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, indices.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *t.solid, cfg.walkableClimb))
        return nullptr;
    // The order matters. The first filter makes low steps such as kerbs walkable, and the ledge
    // filter must run after it to take back spans beside a drop. The last removes spans without
    // headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return nullptr;
    // The later steps need only the compact heightfield, so the larger one goes early. The pointer
    // is cleared to keep the destructor from freeing it twice.
    rcFreeHeightField(t.solid);
    t.solid = nullptr;
    // Erosion moves the walkable area back from walls by the agent's radius, so a path can treat
    // the agent as a point. The regions are grown from the distance field, which must therefore
    // exist first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf) || !rcBuildDistanceField(&ctx, *t.chf) ||
        !rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;
    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset))
        return nullptr;
    if (t.cset->nconts == 0)
        return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh) || t.pmesh->npolys == 0)
        return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return nullptr;
    // Detour's query filter skips polygons with no matching flag, so without this step the tile
    // would load but no path could cross it.
    for (int i = 0; i < t.pmesh->npolys; ++i)
        if (t.pmesh->areas[i] == kWalkableArea)
            t.pmesh->flags[i] = kWalkableFlag;

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // Detour wants these in world units, unlike the cell counts in rcConfig.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    p.tileX = tx;
    p.tileY = ty;
    // These bounds no longer include the border: rcBuildContours took it off, so they match the
    // tile's place in the grid.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize))
        return nullptr;
    return data;
}

}  // namespace

// Returns null for empty geometry, for too many tiles, and when no tile holds anything walkable. A
// tile that fails leaves a hole in the mesh and doesn't stop the bake.
NavMeshPtr bakeNavMesh(const NavGeometry& g, const NavBakeSettings& s) {
    if (g.empty())
        return nullptr;
    float bmin[3], bmax[3];
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), bmin, bmax);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellSize * 0.5f;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding always goes against the agent: height and radius up, climb down. With cellSize 0.25
    // a cell is 0.125 high, so height 2 gives 16 cells, climb 0.4 gives 3 (from 3.2) and radius
    // 0.6 gives 3 (from 2.4).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The border must exceed the erosion radius, or walls just outside the tile would not push
    // back its edge. With a radius of 3 cells it is 6, and a tile of 64 cells is rasterized as 76
    // by 76.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    const float tileWorld = cfg.tileSize * cfg.cs;
    // Rounds up, so a partly filled last tile still counts: 130 cells with 64 to a tile give 3.
    const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    // Polygon references have 22 bits for the tile and the polygon within it.
    const int tileBits = std::max(ilog2Ceil(static_cast<unsigned>(tilesX * tilesZ)), 1);
    // More bits for tiles leave fewer for polygons; at 14 bits a tile can still hold 256. In a
    // 32-bit reference the 22 bits leave 10 for Detour's salt, the least that init accepts.
    if (tileBits > 14) {
        Log::error(cat("Navigation bake: ", tilesX, "x", tilesZ,
                       " tiles are too many; raise navigation.tileSize or navigation.cellSize in project.json"));
        return nullptr;
    }

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    rcVcopy(params.orig, bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // For example, 5x3 tiles need 4 bits, which gives room for 16 tiles of up to 262144 polygons
    // each.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params)))
        return nullptr;

    // Each triangle goes to every tile its footprint (with the tile border) touches.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX) * tilesZ);
    const float border = cfg.borderSize * cfg.cs;
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    for (int i = 0; i < ntris; ++i) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = g.vertices[g.triangles[i * 3 + k]];
            lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
        }
        // The border can reach past the grid, hence the clamping. With tiles 16 wide, a border of
        // 1.5 and the grid starting at 0, a triangle from x = 17 to 20 spans 15.5 to 21.5 and goes
        // to tiles 0 and 1.
        int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - bmin[0]) / tileWorld)));
        int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + border - bmin[0]) / tileWorld)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - bmin[2]) / tileWorld)));
        int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<size_t>(z) * tilesX + x].push_back(i);
    }

    int tiles = 0;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            const std::vector<int>& tris = buckets[static_cast<size_t>(z) * tilesX + x];
            if (tris.empty())
                continue;
            // Tiles divide only x and z; each one spans the full height of the geometry.
            const float tmin[3] = {bmin[0] + x * tileWorld, bmin[1], bmin[2] + z * tileWorld};
            const float tmax[3] = {bmin[0] + (x + 1) * tileWorld, bmax[1], bmin[2] + (z + 1) * tileWorld};
            int size = 0;
            unsigned char* data = buildTile(cfg, g, tris, x, z, tmin, tmax, s, size);
            if (!data)
                continue;
            // addTile takes over the buffer only when it succeeds, so after a failure it must be
            // freed here.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(data);
            else
                ++tiles;
        }
    }
    return tiles > 0 ? std::move(mesh) : nullptr;
}

// ---- the cache ------------------------------------------------------------------------------
namespace {

// Written and read as raw memory, so any change to its fields changes the file layout and needs a
// new kFormatVersion. After it comes each tile as a 32-bit size and that many bytes.
struct CacheHeader {
    char magic[4];
    uint32_t version;
    uint64_t hash;
    dtNavMeshParams params;
    int32_t tileCount;
    uint64_t payloadHash;  // of every tile's bytes: Detour trusts tile contents blindly
};

// Takes the running hash and returns the next, so feeding tiles one after another gives the same
// result as hashing their bytes in one piece.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
constexpr uint64_t kFnvBasis = 1469598103934665603ull;

}  // namespace

// The hash is padded to 16 hex digits: 0x2a gives 000000000000002a.navmesh. Changed geometry or
// settings thus lead to another file name.
std::string navMeshCachePath(const std::string& folder, uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(hash));
    return folder + "/" + name;
}

// Writes to a temporary file and renames it when complete, so an interrupted write doesn't leave
// half a file under the real name. A failure only logs a warning and returns false; the mesh
// remains usable.
bool saveNavMeshCache(const dtNavMesh& mesh, const std::string& folder, uint64_t hash) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = navMeshCachePath(folder, hash);
    const std::string temp = path + ".tmp";
    {
        // The block closes the stream before the rename, since Windows doesn't rename a file that
        // is open this way.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::warning(cat("Navigation cache: cannot write ", temp, "; the next load bakes again"));
            return false;
        }
        CacheHeader h{};
        std::memcpy(h.magic, kMagic, 4);
        h.version = kFormatVersion;
        h.hash = hash;
        h.params = *mesh.getParams();
        h.payloadHash = kFnvBasis;
        // The header comes first in the file but needs the count and hash of all tiles, hence two
        // passes. Both must skip the same tiles, or the reader would expect the wrong number.
        for (int i = 0; i < mesh.getMaxTiles(); ++i)
            if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) {
                ++h.tileCount;
                h.payloadHash = fnv(h.payloadHash, t->data, t->dataSize);
            }
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int i = 0; i < mesh.getMaxTiles(); ++i) {
            const dtMeshTile* t = mesh.getTile(i);
            if (!t || !t->header || t->dataSize <= 0)
                continue;
            int32_t size = t->dataSize;
            out.write(reinterpret_cast<const char*>(&size), sizeof size);
            out.write(reinterpret_cast<const char*>(t->data), size);
        }
        // Buffered output may fail only when it reaches the disk, so the flush is checked before
        // the file counts as written.
        if (!out.flush()) {
            Log::warning(cat("Navigation cache: writing ", temp, " failed; the next load bakes again"));
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::warning(cat("Navigation cache: cannot replace ", path, ": ", ec.message()));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Checks everything it reads and returns null on the first mismatch, which tells the caller to
// bake. A missing file is the normal case for new geometry and is not logged.
NavMeshPtr loadNavMeshCache(const std::string& folder, uint64_t hash) {
    const std::string path = navMeshCachePath(folder, hash);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto damaged = [&path](const char* why) {
        Log::warning(cat("Navigation cache: ", path, " is damaged (", why, "); baking again"));
        return nullptr;
    };
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0)
        return damaged("bad header");
    if (h.version != kFormatVersion || h.hash != hash)
        return damaged("another version");
    if (h.tileCount <= 0 || h.tileCount > h.params.maxTiles)
        return damaged("bad tile count");
    struct TileData {
        unsigned char* data = nullptr;
        int32_t size = 0;
    };
    std::vector<TileData> tiles;
    // Until addTile succeeds the buffers belong to this function, so each early return below has
    // to release them.
    auto freeAll = [&tiles] {
        for (TileData& t : tiles)
            dtFree(t.data);
    };
    uint64_t payload = kFnvBasis;
    for (int i = 0; i < h.tileCount; ++i) {
        int32_t size = 0;
        // The limit of 268435456 bytes keeps a damaged size from causing a huge allocation.
        if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size <= 0 || size > (1 << 28)) {
            freeAll();
            return damaged("bad tile size");
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data || !in.read(reinterpret_cast<char*>(data), size)) {
            // This buffer is not in `tiles` yet, so freeAll would miss it.
            dtFree(data);
            freeAll();
            return damaged("truncated");
        }
        payload = fnv(payload, data, size);
        tiles.push_back({data, size});
    }
    // Must come before addTile, which reads offsets and counts straight from the tile's bytes.
    if (payload != h.payloadHash) {
        freeAll();
        return damaged("checksum");
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&h.params))) {
        freeAll();
        return damaged("bad parameters");
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Once added, a tile belongs to the mesh.
        if (dtStatusFailed(mesh->addTile(tiles[i].data, tiles[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Tiles before `i` are already the mesh's and go with it on return; the failed one and
            // those after it are still ours. If the third of five fails, this frees indices 2, 3
            // and 4.
            for (size_t k = i; k < tiles.size(); ++k)
                dtFree(tiles[k].data);
            return damaged("bad tile");
        }
    }
    return mesh;
}

}  // namespace tx
