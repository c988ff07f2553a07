/*
 * Hands out a small id for each mesh a renderer names, building it on the first request and
 * answering from a table afterwards. A request tries the plain name, then for bounds-built meshes
 * the name with its rounded bounds, then the failed names, and only then the library. Entries are
 * only ever appended, so an id stays a valid index.
 */
#include "engine/render/mesh_catalog.h"

#include "engine/core/log.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

namespace engine {

namespace {
// Meshes built around their bounds are kept per size, rounded so a lot that only moves a
// little does not rebuild anything.
std::string SizedKey(const std::string& name, const Bounds& b) {
    // Steps of 1/20 unit: 1.52 * 20 = 30.4 rounds to 30, the same key as 1.5, so both share
    // whichever mesh was built first.
    auto r = [](float v) { return static_cast<long>(std::lround(v * 20.0f)); };
    return name + "@" + std::to_string(r(b.center.x)) + "," + std::to_string(r(b.center.y)) + "," +
           std::to_string(r(b.center.z)) + "," + std::to_string(r(b.extents.x)) + "," +
           std::to_string(r(b.extents.y)) + "," + std::to_string(r(b.extents.z));
}
}  // namespace

int MeshCatalog::Resolve(const MeshRenderer& renderer) {
    return Resolve(renderer.Mesh(), renderer.LocalBounds());
}

int MeshCatalog::Resolve(const std::string& name, const Bounds& localBounds) {
    if (name.empty())
        return -1;
    if (auto it = byKey_.find(name); it != byKey_.end())
        return it->second;
    const bool sized = MeshLibrary::BuiltForBounds(name);
    std::string key;
    if (sized) {
        key = SizedKey(name, localBounds);
        if (auto it = byKey_.find(key); it != byKey_.end())
            return it->second;
    }
    if (unknown_.count(name))
        return -1;
    std::optional<MeshData> mesh = MeshLibrary::Build(name, localBounds);
    if (!mesh) {
        unknown_.insert(name);
        Log::Warn("No mesh named \"{}\"; renderers asking for it draw nothing", name);
        return -1;
    }
    Entry e;
    e.key = sized ? key : name;
    e.natural = mesh->bounds;
    e.builtForBounds = sized;
    e.blobShadow = mesh->blobShadow;
    e.defaultColors = mesh->defaultColors;
    e.triangles = mesh->TriangleCount();
    e.parts = mesh->parts;
    // The fields above are copied out first because this move empties the mesh.
    e.data = std::move(mesh);
    // The id is the index push_back is about to fill, so it is read before it.
    int id = static_cast<int>(entries_.size());
    byKey_.emplace(e.key, id);
    entries_.push_back(std::move(e));
    return id;
}

}  // namespace engine
