#pragma once
// One frame's worth of drawing, worked out on the CPU: every enabled MeshRenderer on an active
// object, placed once, then for each active camera (lowest depth first) the ones its culling
// mask lets through and its view volume reaches, opaque ones near to far (by the far end of
// their box) and transparent ones far to near (by their centre). Needs no GPU, so tests and
// benchmarks can check it headless.
#include "engine/render/mesh_catalog.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class World;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};  // the object's transform with the mesh fitted to its bounds
    int mesh = -1;          // MeshCatalog number
    int layer = 0;
    bool transparent = false;
    bool blobShadow = false;
};

struct CameraPass {
    Camera* camera = nullptr;
    std::vector<uint32_t> opaque;       // indices into DrawList::items, near to far
    std::vector<uint32_t> transparent;  // far to near along the camera's forward
    int culled = 0;                     // items its mask takes but lying outside its view
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<CameraPass> passes;
};

class DrawListBuilder {
  public:
    explicit DrawListBuilder(MeshCatalog& catalog) : catalog_(catalog) {}

    // The world must be the current one (cameras are found through it). Reuses out's storage.
    void Build(World& world, DrawList& out);

  private:
    MeshCatalog& catalog_;
    std::vector<float> depth_;  // per item, reused from frame to frame
};

}  // namespace engine
