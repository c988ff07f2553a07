/*
 * Finds a renderer's world box by transforming the eight corners of its local box and enclosing
 * them.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/object/game_object.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    glm::mat4 m = GameObject()->Transform().LocalToWorld();
    glm::vec3 lo = localBounds_.Min(), hi = localBounds_.Max();
    Bounds out{glm::vec3(m * glm::vec4(localBounds_.center, 1.0f)), glm::vec3(0.0f)};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose each side: 5 gives hi.x, lo.y, hi.z.
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

}  // namespace engine
