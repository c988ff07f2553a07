#pragma once
// GPU buffers for the catalog's meshes: uploaded the first time a mesh is drawn, reused every
// frame after, freed with the cache (which must go before its GL context does).
//
// Uploads are packed to 28 bytes a vertex instead of the 52 they are built with (normals in
// signed bytes, colors in 16-bit units, paint in bytes), with 16-bit indices where they fit:
// under a software rasterizer the buffers live in the process's own memory, and the themed
// ground alone is some 20,000 vertices.
#include "engine/render/mesh_catalog.h"

#include <cstdint>
#include <vector>

namespace engine {

class GpuMeshCache {
  public:
    struct Buffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT, and the bytes of one index.
        unsigned indexType = 0;
        int indexSize = 0;
    };

    // One vertex as uploaded.
    struct PackedVertex {
        float position[3];
        int8_t normal[4];
        uint16_t color[4];
        // Material slot + 1 as a whole number, then multiplier, lighten, glow as 0..255.
        uint8_t paint[4];
    };
    static_assert(sizeof(PackedVertex) == 28, "the attribute offsets assume no padding");
    static PackedVertex Pack(const MeshVertex& v);

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers of catalog mesh `id`, uploading its vertex data (and letting the catalog drop
    // it) on first use.
    const Buffers& Get(MeshCatalog& catalog, int id);
    size_t Uploaded() const;

  private:
    std::vector<Buffers> buffers_;
};

}  // namespace engine
