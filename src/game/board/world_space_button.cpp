#include "game/board/world_space_button.h"

#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/core/utils.h"

void WorldSpaceButton::OnPointerDown() {
    if (Utils::IsOverUI())
        return;
    Click();
}

void WorldSpaceButton::Click() {
    // Copy: a callback may wire more callbacks.
    std::vector<Callback> callbacks = _onClick;
    for (auto& callback : callbacks)
        if (callback)
            callback(this);
}

void WorldSpaceButton::Update() {
    if (!engine::Input::PointerDown())
        return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::PointerPosition()), hit))
        return;
    // The press belongs to the first object the ray meets; a button behind another object is
    // not pressed.
    if (hit.collider &&
        hit.collider->GameObject()->GetComponentInParent<WorldSpaceButton>() == this)
        OnPointerDown();
}
