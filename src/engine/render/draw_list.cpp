#include "engine/render/draw_list.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/view_culling.h"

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

// How far along the camera's forward the box reaches, at its farthest corner.
float FarDepth(const glm::mat4& model, const Bounds& b, const glm::vec3& eye,
               const glm::vec3& forward) {
    float d = glm::dot(glm::vec3(model * glm::vec4(b.center, 1.0f)) - eye, forward);
    for (int axis = 0; axis < 3; ++axis)
        d += std::abs(glm::dot(glm::vec3(model[axis]), forward)) * b.extents[axis];
    return d;
}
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
        pass.culled = 0;
        const glm::vec3 eye = cameras[c]->Transform().Position();
        const glm::vec3 forward = cameras[c]->Transform().Forward();
        const glm::mat4 viewProj = cameras[c]->ProjectionMatrix() * cameras[c]->ViewMatrix();
        for (uint32_t i = 0; i < out.items.size(); ++i) {
            const DrawItem& item = out.items[i];
            if (!cameras[c]->Draws(item.layer))
                continue;
            Bounds reach = catalog_.Get(item.mesh).natural;
            if (item.blobShadow) {
                // The shadow spreads past the footprint (see Renderer::StreamSprites).
                reach.extents.x *= 1.45f;
                reach.extents.z *= 1.25f;
            }
            if (OutsideView(viewProj * item.model, reach)) {
                ++pass.culled;
                continue;
            }
            if (item.transparent) {
                const glm::vec3 centre =
                    glm::vec3(item.model * glm::vec4(catalog_.Get(item.mesh).natural.center, 1));
                depth[i] = glm::dot(centre - eye, forward);
                pass.transparent.push_back(i);
            } else {
                depth[i] = FarDepth(item.model, catalog_.Get(item.mesh).natural, eye, forward);
                pass.opaque.push_back(i);
            }
        }
        // Stable sorts: equal keys keep the order the objects were made in. Opaque things go
        // near to far by the far end of their box, so the ground, reaching furthest, comes
        // last and the depth test turns away its pixels under everything standing on it.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                         [&](uint32_t a, uint32_t b) { return depth[a] < depth[b]; });
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                         [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    }
}

}  // namespace engine
