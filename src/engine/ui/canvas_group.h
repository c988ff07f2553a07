#pragma once
// Settings for a whole subtree of the interface: its alpha multiplies every alpha below it
// (groups inside groups multiply), and interaction and raycast blocking can be switched off
// for everything below. A group that ignores its parent groups starts the chain afresh.
// A disabled group has no effect.
#include "engine/object/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state below a group with these settings.
    void Apply(float groupAlpha, bool groupInteractable, bool groupBlocks, bool ignoreParents);
};

class CanvasGroup : public Behaviour {
  public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined state of every enabled group on the object and its ancestors.
    static GroupState Resolve(const engine::GameObject* object);

  protected:
    void Awake() override;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
