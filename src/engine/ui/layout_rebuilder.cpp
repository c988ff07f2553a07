/*
 * Walks the rectangles under a root twice, once per axis, letting the fitter and layout group on
 * each element act before its children are visited. Both ways of starting a rebuild pass the same
 * gate, the world's count of awake drivers: at zero only the root is synced. Size queries take a
 * separate path, combining a group's totals or a text's measure with the element's overrides.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>

namespace engine::ui {

namespace {

template <class T>
T* EnabledPart(const Handle<T>& h) {
    T* c = h.Get();
    return c && c->Enabled() ? c : nullptr;
}

// An inactive or dying element ends the walk for its whole subtree, and so does a child without a
// rectangle.
void ApplyAxis(RectTransform* rt, int axis) {
    engine::GameObject* o = rt->GameObject();
    if (!o->ActiveSelf() || o->IsDestroying())
        return;
    // The element's own size first, then its children's, then theirs.
    auto& parts = rt->UiParts();
    if (auto* fitter = EnabledPart(parts.fitter))
        fitter->Apply(axis);
    // The group places children within its current rectangle, so the fitter must have resized that
    // rectangle already.
    if (auto* group = EnabledPart(parts.layoutGroup))
        group->SetChildrenAlongAxis(axis);
    for (engine::Transform* t : o->Transform().Children())
        if (RectTransform* child = RectTransform::Find(t->GameObject()))
            ApplyAxis(child, axis);
}

}  // namespace

LayoutSizes LayoutRebuilder::SizesOf(RectTransform* rt, int axis) {
    LayoutSizes s;
    auto& parts = rt->UiParts();
    if (auto* group = EnabledPart(parts.layoutGroup)) {
        group->TotalSizes(axis, s.min, s.preferred, s.flexible);
    } else if (auto* text = EnabledPart(parts.text)) {
        s.preferred = axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
    }
    // Zero counts as an override; a negative value leaves the figure gathered above in place.
    if (auto* le = EnabledPart(parts.layoutElement)) {
        float min = axis == 0 ? le->minWidth : le->minHeight;
        float pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float flex = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (min >= 0)
            s.min = min;
        if (pref >= 0)
            s.preferred = pref;
        if (flex >= 0)
            s.flexible = flex;
    }
    // A text measuring 30 with an override min of 50 ends with preferred 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

namespace {

// No counter in the world reads as no drivers.
bool HasDrivers(World& world) {
    const LayoutDriverCount* drivers = world.Find<LayoutDriverCount>();
    return drivers && drivers->awake > 0;
}

void Rebuild(RectTransform* root, bool walk) {
    root->Sync();
    if (!walk)
        return;
    ApplyAxis(root, 0);
    ApplyAxis(root, 1);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root)
        Rebuild(root, HasDrivers(World::Current()));
}

void LayoutRebuilder::RebuildAll(World& world) {
    const bool walk = HasDrivers(world);
    for (Canvas* canvas : UiTree::RootCanvases(world)) {
        canvas->Refresh();
        Rebuild(canvas->Rect(), walk);
    }
}

void LayoutRebuilder::DriverAwake(World& world, int change) {
    world.Get<LayoutDriverCount>().awake += change;
}

}  // namespace engine::ui
