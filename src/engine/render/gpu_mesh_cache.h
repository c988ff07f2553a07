#pragma once
// GPU buffers for the catalog's meshes: uploaded the first time a mesh is drawn, reused every
// frame after, freed with the cache (which must go before its GL context does).
#include "engine/render/mesh_catalog.h"

#include <vector>

namespace engine {

class GpuMeshCache {
  public:
    struct Buffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };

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
