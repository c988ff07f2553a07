/*
 * Forwards transform and name to the owning GameObject, and turns changes of the enabled flag into
 * OnEnable and OnDisable calls.
 */
#include "engine/object/component.h"

#include "engine/object/game_object.h"

namespace engine {

engine::Transform& Component::Transform() const { return gameObject_->Transform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

Behaviour::~Behaviour() = default;

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && GameObject() && GameObject()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before Awake or under an inactive object only the flag changes;
    // GameObject::ActivateBehaviour reads it when the object becomes active.
    if (!awoken_ || !GameObject()->ActiveInHierarchy() || GameObject()->IsDestroying())
        return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace engine
