/*
 * Keeps a per-world list of awake cameras and does the maths between world space and screen
 * pixels. Cameras join the list on waking and leave it on destruction, and the static lookups read
 * the current world's list, skipping inactive or disabled ones. Pixel size comes from the current
 * world's screen through PixelRect, which feeds the aspect ratio, the projection and both
 * directions of point conversion.
 */
#include "engine/render/camera.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Every awake camera of a world, in the order they woke (which is creation order for cameras
// made active), so "the first camera" means the same thing on every run.
struct CameraRegistry {
    // Non-owning pointers: a camera has to be erased before it is freed, or the lookups would
    // dereference a dead object.
    std::vector<Camera*> cameras;
};

namespace {
std::vector<Camera*>* CamerasOfCurrentWorld() {
    if (!World::HasCurrent())
        return nullptr;
    CameraRegistry* registry = World::Current().Find<CameraRegistry>();
    return registry ? &registry->cameras : nullptr;
}
}  // namespace

void Camera::Awake() {
    registry_ = &World::Current().Get<CameraRegistry>();
    registry_->cameras.push_back(this);
}

void Camera::OnDestroy() {
    // Uses the registry saved in Awake, not the current world's, so the camera leaves the list it
    // joined even if another world is current by now.
    if (registry_)
        std::erase(registry_->cameras, this);
    registry_ = nullptr;
}

Camera* Camera::Main() {
    auto* cameras = CamerasOfCurrentWorld();
    if (!cameras)
        return nullptr;
    Camera* first = nullptr;
    for (Camera* c : *cameras) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (c->main_)
            return c;
        // Remembered as the fallback, while the loop goes on in case a later camera is marked
        // main.
        if (!first)
            first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllByDepth() {
    std::vector<Camera*> out;
    if (auto* cameras = CamerasOfCurrentWorld())
        for (Camera* c : *cameras)
            if (c->IsActiveAndEnabled())
                out.push_back(c);
    // The sort must be stable: equal depths keep their registry order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

ViewportRect Camera::PixelRect() const {
    float w = 0.0f, h = 0.0f;
    if (World::HasCurrent()) {
        w = static_cast<float>(World::Current().ScreenWidth());
        h = static_cast<float>(World::Current().ScreenHeight());
    }
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::Aspect() const {
    ViewportRect px = PixelRect();
    // An empty viewport, or no current world, gives 1 rather than a division by zero.
    return px.width > 0.0f && px.height > 0.0f ? px.width / px.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's scale is ignored: only where it stands and where it looks matter.
    glm::mat3 r = glm::mat3_cast(Transform().Rotation());
    glm::vec3 p = Transform().Position();
    // Eye axes are the camera's right, up and backward (OpenGL looks down -Z).
    glm::mat4 view(1.0f);
    for (int row = 0; row < 3; ++row) {
        float sign = row == 2 ? -1.0f : 1.0f;
        for (int col = 0; col < 3; ++col)
            view[col][row] = sign * r[row][col];
        // Moves the camera to the eye origin: standing at z = -10 and looking down +Z, it sees the
        // world origin at eye z = -10.
        view[3][row] = -sign * glm::dot(r[row], p);
    }
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic_) {
        float h = orthographicSize_, w = orthographicSize_ * aspect;
        return glm::orthoRH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPixel) const {
    ViewportRect px = PixelRect();
    // -1..1 across the viewport.
    float u = px.width > 0.0f ? (screenPixel.x - px.x) / px.width * 2.0f - 1.0f : 0.0f;
    float v = px.height > 0.0f ? (screenPixel.y - px.y) / px.height * 2.0f - 1.0f : 0.0f;
    const engine::Transform& t = Transform();
    glm::quat rot = t.Rotation();
    glm::vec3 pos = t.Position();
    float aspect = Aspect();
    if (orthographic_) {
        glm::vec3 local(u * orthographicSize_ * aspect, v * orthographicSize_, near_);
        return Ray{pos + rot * local, rot * glm::vec3(0, 0, 1)};
    }
    float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // With z = 1, scaling by near_ lands exactly on the near plane.
    glm::vec3 toNear(u * tanHalf * aspect, v * tanHalf, 1.0f);
    return Ray{pos + rot * (toNear * near_), glm::normalize(rot * toNear)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    // In perspective, w is 0 for a point level with the camera, so the divide is skipped.
    glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    ViewportRect px = PixelRect();
    float depth = glm::dot(world - Transform().Position(), Transform().Forward());
    return {px.x + (ndc.x + 1.0f) * 0.5f * px.width, px.y + (ndc.y + 1.0f) * 0.5f * px.height,
            depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay(glm::vec2(screen));
    float along = glm::dot(ray.direction, Transform().Forward());
    // The ray starts at depth near_ and gains `along` per unit: for z = 10.3, near 0.3 and along
    // 0.8 it travels 12.5.
    return ray.origin + ray.direction * ((screen.z - near_) / along);
}

}  // namespace engine
