/*
 * Works out the combined group settings for an object. Resolve climbs from the object collecting
 * enabled groups, then folds them from the outermost inward through GroupState::Apply.
 */
#include "engine/ui/canvas_group.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

void GroupState::Apply(float groupAlpha, bool groupInteractable, bool groupBlocks,
                       bool ignoreParents) {
    // The reset comes before the group's own values: under a 0.5 parent, an ignoring group with
    // alpha 0.8 gives 0.8, not 0.4.
    if (ignoreParents)
        *this = GroupState{};
    alpha *= groupAlpha;
    interactable = interactable && groupInteractable;
    blocksRaycasts = blocksRaycasts && groupBlocks;
}

void CanvasGroup::Awake() { RectTransform::Of(GameObject())->UiParts().groups.emplace_back(this); }

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

GroupState CanvasGroup::Resolve(const engine::GameObject* object) {
    // Collect top down so an ignoring group resets what its ancestors set.
    std::vector<const CanvasGroup*> groups;
    // A null object skips the loop and yields the default state.
    for (const engine::Transform* t = object ? &object->Transform() : nullptr; t; t = t->Parent()) {
        auto found = t->GameObject()->GetComponents<CanvasGroup>();
        bool stop = false;
        // Walked backwards because the final pass reverses the list again, restoring component
        // order within an object.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            if (!(*it)->Enabled())
                continue;
            groups.push_back(*it);
            stop = stop || (*it)->ignoreParentGroups_;
        }
        // Checked after the object's whole list, so its other groups still count.
        if (stop)
            break;
    }
    GroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        state.Apply((*it)->alpha_, (*it)->interactable_, (*it)->blocksRaycasts_,
                    (*it)->ignoreParentGroups_);
    return state;
}

}  // namespace engine::ui
