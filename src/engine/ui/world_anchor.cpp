#include "engine/ui/world_anchor.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

// The enabled anchors of a world, so the interface pass finds them without a search.
struct WorldAnchorRegistry {
    std::vector<WorldAnchor*> anchors;
};

engine::Transform* WorldAnchor::Target() const {
    engine::GameObject* o = target_.Get();
    return o ? &o->Transform() : nullptr;
}

void WorldAnchor::SetTarget(engine::Transform* target) {
    target_ = target ? target->GameObject() : nullptr;
    hasTarget_ = target != nullptr;
}

engine::Camera* WorldAnchor::GetCamera() const { return camera_.Get(); }

void WorldAnchor::SetCamera(engine::Camera* camera) { camera_ = camera; }

glm::vec3 WorldAnchor::AnchorPoint() const {
    engine::Transform* t = Target();
    return t ? t->Position() + worldOffset_ : worldPosition_;
}

void WorldAnchor::Awake() {
    RectTransform::Of(GameObject());
    // A group of the anchor's own, enabled only to hide: it multiplies with any group the
    // element has for its own fades.
    auto* group = GameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    group->SetEnabled(false);
    hider_ = group;
}

void WorldAnchor::OnEnable() {
    registry_ = &World::Current().Get<WorldAnchorRegistry>();
    registry_->anchors.push_back(this);
    Place();
}

void WorldAnchor::OnDisable() {
    if (registry_)
        std::erase(registry_->anchors, this);
    registry_ = nullptr;
    SetHidden(false);
}

void WorldAnchor::SetHidden(bool hidden) {
    visible_ = !hidden;
    if (CanvasGroup* g = hider_.Get())
        g->SetEnabled(hidden);
}

bool WorldAnchor::Place() {
    engine::GameObject* target = target_.Get();
    if (hasTarget_ && !target) {
        if (destroyWithTarget_)
            GameObject()->Destroy();
        SetHidden(true);
        return false;
    }
    if (target && !target->ActiveInHierarchy()) {
        SetHidden(true);
        return false;
    }
    engine::Camera* camera = camera_ ? camera_.Get() : engine::Camera::Main();
    if (!camera) {
        SetHidden(true);
        return false;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(AnchorPoint());
    if (screen.z < camera->NearClipPlane()) {
        SetHidden(true);
        return false;
    }
    RectTransform* rect = RectTransform::Of(GameObject());
    Canvas* canvas = rect->RootCanvas();
    float scale = 1.0f;
    if (canvas) {
        // The canvas follows the screen first, or a resize afterwards would move us with it.
        canvas->Refresh();
        scale = canvas->ScaleFactor();
    }
    glm::vec3 position = Transform().Position();
    position.x = screen.x + offset_.x * scale;
    position.y = screen.y + offset_.y * scale;
    Transform().SetPosition(position);
    SetHidden(false);
    return true;
}

void WorldAnchor::PlaceAll(World& world) {
    WorldAnchorRegistry* registry = world.Find<WorldAnchorRegistry>();
    if (!registry)
        return;
    // A copy: placing may destroy an element whose target is gone (deferred, but be safe).
    std::vector<WorldAnchor*> anchors = registry->anchors;
    for (WorldAnchor* a : anchors)
        if (a->IsAlive())
            a->Place();
}

}  // namespace engine::ui
