/*
 * Switches the world between scenes made by registered builders, either at once or through a
 * request carried out by a per-frame step. A request only fills the pending slot, which Advance
 * later empties. Both routes end in Switch, which destroys the old objects before the builder
 * makes new ones.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    entries_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

std::string SceneManager::NameOf(int buildIndex) const {
    auto it = entries_.find(buildIndex);
    return it == entries_.end() ? std::string() : it->second.name;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex, SceneSwitch when) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene {} is not registered; staying in the current scene", buildIndex);
        // Failure is also marked done, so a caller polling isDone does not wait for ever.
        load->failed = true;
        load->isDone = true;
        return load;
    }
    // A newer request replaces one still in flight, as the player only ever sees the last.
    pending_ = load;
    pendingFrames_ = 0;
    pendingWhen_ = when;
    return load;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene {} is not registered; staying in the current scene", buildIndex);
        return false;
    }
    return Switch(buildIndex);
}

void SceneManager::Advance() {
    if (!pending_)
        return;
    // First frame after the request reports most of the work done; the next one switches.
    if (pendingFrames_++ == 0 && pendingWhen_ == SceneSwitch::AfterAFrame) {
        pending_->progress = 0.9f;
        return;
    }
    auto load = pending_;
    // Emptied before the switch, so a load requested by the builder or a completed callback stays
    // pending for a later Advance.
    pending_.reset();
    Switch(load->buildIndex);
    load->progress = 1.0f;
    load->isDone = true;
    for (auto& cb : load->completed)
        cb();
}

bool SceneManager::Switch(int buildIndex) {
    const Entry& entry = entries_.at(buildIndex);
    std::vector<GameObject*> doomed;
    for (auto& o : world_.objects_)
        if (o->IsAlive() && !o->Scene()->IsPersistent() && !o->Transform().Parent())
            doomed.push_back(o.get());
    world_.DestroyNow(doomed);
    auto scene = std::make_unique<Scene>(buildIndex, entry.name);
    // The world points at the new scene before the next line frees the old one, and before the
    // builder runs.
    world_.activeScene_ = scene.get();
    active_ = std::move(scene);
    ++loadCount_;
    entry.builder(*active_);
    return true;
}

}  // namespace engine
