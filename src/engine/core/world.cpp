#include "engine/core/world.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
World* current = nullptr;
}

World::World()
    : persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", true)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    activeScene_ = scenes_->Active();
    previous_ = current;
    current = this;
}

World::~World() {
    DestroyAllObjects();
    // Services go last-made first: later ones may lean on earlier ones.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        // Unlisted first: a service going away is no longer found, as with the search.
        void* gone = services_.at(*it).get();
        std::replace(serviceSlots_.begin(), serviceSlots_.end(), gone, static_cast<void*>(nullptr));
        services_.erase(*it);
    }
    current = previous_;
}

size_t World::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::Current() {
    assert(current && "no engine::World exists");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

GameObject* World::CreateObject(std::string name, Transform* parent) {
    // A child joins its parent's scene, even when another scene is active.
    Scene* scene = parent ? parent->GameObject()->Scene() : activeScene_;
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    // The vector owns pointers, so this address stays good when objects_ grows.
    GameObject* o = objects_.back().get();
    if (parent)
        o->Transform().SetParent(parent, false);
    return o;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Climbs to the root first: given a child, the whole tree moves, and parent and child never
    // end up in different scenes here.
    GameObject* root = object->Transform().Root()->GameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent_.get();
        for (Transform* c : o->Transform().Children())
            stack.push_back(c->GameObject());
    }
}

GameObject* World::Find(const std::string& name) const {
    // With duplicate names, the earliest match in objects_ wins.
    for (auto& o : objects_)
        if (o->IsAlive() && o->Name() == name && o->ActiveInHierarchy())
            return o.get();
    return nullptr;
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back(Hook{nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::RunHooks(FramePhase phase) {
    // By index: a hook may add hooks; those run from the next frame.
    size_t n = hooks_.size();
    // The second bound covers hooks that remove others and shrink the list during the loop.
    for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase)
            continue;
        // Running a copy also keeps the callable alive if adding a hook reallocates hooks_.
        auto fn = hooks_[i].fn;  // the hook may remove itself
        fn();
    }
}

void World::RunStarts() {
    // Starts queued while starting (objects made in Start) also run this frame.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].Get();
        if (!b || b->started_ || !b->IsActiveAndEnabled())
            continue;
        // Set before the call, so another queued entry for the same behaviour is skipped.
        b->started_ = true;
        b->Start();
    }
    // Keep the ones still waiting for their object to be enabled.
    std::erase_if(pendingStart_, [](const Handle<Behaviour>& h) {
        Behaviour* b = h.Get();
        return !b || b->started_;
    });
}

void World::Step(double unscaledDelta) {
    if (unscaledDelta < 0)
        unscaledDelta = 0;
    clock_.frameCount++;
    clock_.unscaledDeltaTime = unscaledDelta;
    clock_.deltaTime = unscaledDelta * clock_.timeScale;
    clock_.unscaledTime += unscaledDelta;
    clock_.time += clock_.deltaTime;

    scenes_->Advance();
    RunHooks(FramePhase::BeforeUpdate);
    RunStarts();
    WalkBehaviours(false);
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::Tweens);
    WalkBehaviours(true);
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroyed();
    std::erase_if(behaviours_, [](const Registered& r) { return !r.b; });
}

void World::WalkBehaviours(bool late) {
    // Behaviours added during the walk wait for their Start next frame.
    walkingBehaviours_ = true;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        // By index and afresh each time: a call may add behaviours and move the list.
        Registered& r = behaviours_[i];
        if (!r.b || (late ? r.skipLateUpdate : r.skipUpdate))
            continue;
        Behaviour* b = r.b;
        if (late ? b->noLateUpdate_ : b->noUpdate_) {
            (late ? r.skipLateUpdate : r.skipUpdate) = true;
            continue;
        }
        // OnEnable has run and OnDisable has not exactly while the behaviour is enabled and
        // active in the hierarchy (every change of either runs one of them), so that flag
        // answers without walking up the parents. An object on its way out no longer runs
        // them, so it is asked in full. (A dead behaviour is never met here: its entry is
        // cleared in the same step that marks it dead.)
        if (!b->started_ || !b->enabledCalled_ ||
            (b->GameObject()->IsDestroying() && !b->IsActiveAndEnabled()))
            continue;
        if (late)
            b->LateUpdate();
        else
            b->Update();
    }
    walkingBehaviours_ = false;
}

void World::NotifyApplicationFocus(bool hasFocus) {
    if (hasFocus_ == hasFocus)
        return;
    hasFocus_ = hasFocus;
    Log::Info("application {} the focus", hasFocus ? "has" : "lost");
    TellApplicationState(&Behaviour::OnApplicationFocus, hasFocus);
}

void World::NotifyApplicationPause(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    Log::Info("application {}", paused ? "paused (in the background)" : "resumed");
    TellApplicationState(&Behaviour::OnApplicationPause, paused);
}

void World::TellApplicationState(void (Behaviour::*call)(bool), bool value) {
    // Unlike the frame walk, a behaviour that has not had its Start yet hears it too: a
    // service made this frame must not miss that the app just went away. One made by a
    // receiver hears the next change; one on its way out hears no more.
    const bool wasWalking = walkingBehaviours_;
    walkingBehaviours_ = true;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].b;
        if (b && b->awoken_ && b->IsAlive() && b->enabledCalled_ &&
            !b->GameObject()->IsDestroying())
            (b->*call)(value);
    }
    walkingBehaviours_ = wasWalking;
    if (!wasWalking)
        std::erase_if(behaviours_, [](const Registered& r) { return !r.b; });
}

void World::RunFrames(int frames, double step) {
    for (int i = 0; i < frames; ++i)
        Step(step);
}

bool World::RunUntil(const std::function<bool()>& pred, double maxSeconds, double step) {
    // The deadline uses unscaled time, so a timeScale of 0 can't hold it off. The step must be
    // positive, or time never reaches it. From time 0, a limit of 1 s with 0.25 s steps runs at
    // most four frames.
    double end = clock_.unscaledTime + maxSeconds;
    while (!pred()) {
        if (clock_.unscaledTime >= end)
            return false;
        Step(step);
    }
    return true;
}

void World::FlushDestroyed() {
    // Destroying may queue more (OnDestroy destroying others); loop until quiet.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // The queue is moved out before callbacks run, so anything they queue lands in a fresh
        // list and is handled by the next pass.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& h : components)
            if (Component* c = h.Get())
                DestroyComponentNow(c);
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        std::vector<GameObject*> roots;
        for (auto& h : objects)
            if (GameObject* o = h.Get())
                roots.push_back(o);
        DestroyNow(roots);
    }
}

// Works in separate passes over the whole set: collect, disable, destroy callbacks, mark dead,
// then free. No object in the set is freed by this call until the callbacks of all of them have
// run, so they can still refer to each other.
void World::DestroyNow(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots) {
        if (!root->IsAlive())
            continue;
        // Pre-order: a parent hears OnDisable/OnDestroy before its children.
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A child may be queued along with its parent; it is collected once, so its callbacks
            // don't run twice.
            if (std::find(doomed.begin(), doomed.end(), o) != doomed.end())
                continue;
            doomed.push_back(o);
            auto& kids = o->Transform().Children();
            // Pushed in reverse, so the first child is popped first.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back((*it)->GameObject());
        }
    }
    if (doomed.empty())
        return;
    for (GameObject* o : doomed) {
        o->destroying_ = true;
        bool active = o->ActiveInHierarchy();
        // By index, since a callback may add components and reallocate the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->components_[i]->IsBehaviour())
                continue;
            auto* b = static_cast<Behaviour*>(o->components_[i].get());
            if (active && b->enabledCalled_) {
                // Cleared before the call, so OnDisable isn't repeated if the callback leads back
                // here.
                b->enabledCalled_ = false;
                b->OnDisable();
            }
        }
    }
    for (GameObject* o : doomed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->components_[i]->IsBehaviour())
                continue;
            auto* b = static_cast<Behaviour*>(o->components_[i].get());
            b->StopAllRoutines();
            if (b->awoken_)
                b->OnDestroy();
            b->StopAllRoutines();  // OnDestroy may have started one
        }
    }
    // Only the top of a doomed subtree has a surviving parent. It is detached so that parent
    // doesn't keep a child that is about to be freed.
    for (GameObject* o : doomed) {
        if (o->Transform().Parent() &&
            std::find(doomed.begin(), doomed.end(), o->Transform().Parent()->GameObject()) ==
                doomed.end())
            o->Transform().SetParent(nullptr, false);
        o->MarkDead();
        for (auto& c : o->components_)
            c->MarkDeadFromOwner();
    }
    RemoveDead();
}

void World::DestroyComponentNow(Component* c) {
    GameObject* o = c->GameObject();
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        b->StopAllRoutines();
        if (b->awoken_)
            b->OnDestroy();
        b->StopAllRoutines();
        for (Registered& r : behaviours_)
            if (r.b == b)
                r.b = nullptr;
    }
    std::erase_if(o->components_,
                  [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (!walkingBehaviours_)
        std::erase_if(behaviours_, [](const Registered& r) { return !r.b; });
}

void World::RemoveDead() {
    if (walkingBehaviours_) {
        for (Registered& r : behaviours_)
            if (r.b && !r.b->GameObject()->IsAlive())
                r.b = nullptr;
    } else {
        std::erase_if(behaviours_,
                      [](const Registered& r) { return !r.b || !r.b->GameObject()->IsAlive(); });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

void World::DestroyAllObjects() {
    // Queued work goes first, then only parentless objects are gathered, because DestroyNow
    // reaches their descendants itself.
    FlushDestroyed();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->Transform().Parent())
            roots.push_back(o.get());
    DestroyNow(roots);
    pendingStart_.clear();
}

}  // namespace engine
