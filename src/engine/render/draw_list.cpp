#include "engine/render/draw_list.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsTransparent(const MeshRenderer& r) {
    for (const MaterialPtr& m : r.Materials())
        if (m && (m->transparent || m->color.a < 0.999f))
            return true;
    return false;
}

// Objects scaled to nothing (vehicles waiting in a tunnel) are skipped outright.
bool Collapsed(const glm::mat4& m) { return std::abs(glm::determinant(glm::mat3(m))) < 1e-12f; }
}  // namespace

void DrawListBuilder::Build(World& world, DrawList& out) {
    out.items.clear();
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->Enabled() || r->GameObject()->IsDestroying())
            continue;
        int mesh = catalog_.Resolve(*r);
        if (mesh < 0)
            continue;
        const MeshCatalog::Entry& entry = catalog_.Get(mesh);
        glm::mat4 model = r->GameObject()->Transform().LocalToWorld();
        if (!entry.builtForBounds)
            model = model * FitBounds(entry.natural, r->LocalBounds());
        if (Collapsed(model))
            continue;
        DrawItem item;
        item.renderer = r;
        item.model = model;
        item.mesh = mesh;
        item.layer = r->GameObject()->Layer();
        item.transparent = IsTransparent(*r);
        item.blobShadow = entry.blobShadow && r->CastShadow();
        out.items.push_back(item);
    }

    std::vector<Camera*> cameras = Camera::AllByDepth();
    out.passes.resize(cameras.size());
    std::vector<float>& depth = depth_;
    depth.resize(out.items.size());
    for (size_t c = 0; c < cameras.size(); ++c) {
        CameraPass& pass = out.passes[c];
        pass.camera = cameras[c];
        pass.opaque.clear();
        pass.transparent.clear();
        const glm::vec3 eye = cameras[c]->Transform().Position();
        const glm::vec3 forward = cameras[c]->Transform().Forward();
        for (uint32_t i = 0; i < out.items.size(); ++i) {
            const DrawItem& item = out.items[i];
            if (!cameras[c]->Draws(item.layer))
                continue;
            if (item.transparent) {
                const glm::vec3 centre =
                    glm::vec3(item.model * glm::vec4(catalog_.Get(item.mesh).natural.center, 1));
                depth[i] = glm::dot(centre - eye, forward);
                pass.transparent.push_back(i);
            } else {
                pass.opaque.push_back(i);
            }
        }
        // Stable sorts: equal keys keep the order the objects were made in.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [&](uint32_t a, uint32_t b) {
            return out.items[a].mesh < out.items[b].mesh;
        });
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                         [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    }
}

}  // namespace engine
