/*
 * Turns changes to an object's own switch, its parent and its components into the Awake, OnEnable
 * and OnDisable calls of its behaviours. SetActive and OnParentChanged compare activity before and
 * after, and only a real change is passed down the subtree. Creation, Start and destruction go
 * through the current world, which owns the objects and runs the queued work within its frame.
 */
#include "engine/object/game_object.h"

#include "engine/core/world.h"

#include <sstream>

namespace engine {

GameObject* GameObject::Create(std::string name, engine::Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name, engine::Scene* scene)
    : name_(std::move(name)), transform_(this), scene_(scene) {}

GameObject::~GameObject() {
    // The components go next, all of them: none needs to hand the rectangle on.
    rect_ = nullptr;
    // Children are separate objects owned by the world; only unhook them here.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform_.Children()))
        child->SetParent(nullptr, false);
    transform_.SetParent(nullptr, false);
}

bool GameObject::ActiveInHierarchy() const {
    for (const engine::Transform* t = &transform_; t; t = t->Parent())
        if (!t->GameObject()->activeSelf_)
            return false;
    return true;
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (engine::Transform* child : transform_.Children())
        child->GameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // The object's own switch may change nothing: under an inactive parent, before and after are
    // both false and no callback runs.
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    if (before != after && !destroying_)
        PropagateActivity(after);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const bool now = ActiveInHierarchy();
    if (now != wasActiveInHierarchy && !destroying_ && IsAlive())
        PropagateActivity(now);
}

void GameObject::PropagateActivity(bool nowActive) {
    // Copy: a callback may add components or children.
    std::vector<Component*> comps;
    for (auto& c : components_)
        comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->IsBehaviour() || !c->IsAlive())
            continue;
        auto* b = static_cast<Behaviour*>(c);
        if (nowActive)
            ActivateBehaviour(b);
        else
            DeactivateBehaviour(b);
    }
    for (engine::Transform* child : std::vector<engine::Transform*>(transform_.Children())) {
        GameObject* o = child->GameObject();
        // A child switched off itself was inactive before and stays so, and its whole subtree with
        // it.
        if (o->activeSelf_)
            o->PropagateActivity(nowActive);
    }
}

void GameObject::ActivateBehaviour(Behaviour* b) {
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        // Queued once, even if the behaviour is disabled; the world keeps it waiting until it is
        // enabled and active.
        World::Current().QueueStart(b);
    }
    // Asked afresh, since Awake may have disabled the behaviour or deactivated its object.
    if (b->enabled_ && !b->enabledCalled_ && ActiveInHierarchy() && b->IsAlive()) {
        // Set before the call, so that a nested activation from OnEnable can't run it twice.
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void GameObject::DeactivateBehaviour(Behaviour* b) {
    // A deactivated object's routines end, as they would in any engine of this kind.
    b->StopAllRoutines();
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    c->Attached();
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        World::Current().RegisterBehaviour(b);
        // On an inactive object Awake waits for the first activation, which comes through
        // PropagateActivity.
        if (ActiveInHierarchy())
            ActivateBehaviour(b);
    }
}

void GameObject::Destroy() {
    if (destroying_ || !IsAlive())
        return;
    // Marked at once though the teardown comes later, so a second call queues nothing.
    destroying_ = true;
    World::Current().QueueDestroy(this);
}

void GameObject::DestroyComponent(Component* component) {
    if (component && component->GameObject() == this)
        World::Current().QueueDestroy(component);
}

// Walks down one name per part: "a/b" takes the first child "a", then its first child "b", without
// trying a second "a". Inactive children count too, and an empty path gives this object.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* at = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        const GameObject* next = nullptr;
        for (engine::Transform* child : at->transform_.Children())
            if (child->GameObject()->Name() == part) {
                next = child->GameObject();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

}  // namespace engine
