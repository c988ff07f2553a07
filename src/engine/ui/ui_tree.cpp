#include "engine/ui/ui_tree.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

#include <algorithm>

namespace engine::ui {

namespace {

void Walk(engine::GameObject* o, Canvas* canvas, GroupState group, UiClip clip,
          const std::function<void(const UiVisit&)>& visit) {
    if (!o->ActiveSelf() || o->IsDestroying())
        return;
    bool masks = false;
    for (const auto& c : o->Components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
            group.Apply(g->Alpha(), g->Interactable(), g->BlocksRaycasts(),
                        g->IgnoreParentGroups());
        else if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->Enabled())
            masks = true;
    }
    for (const auto& c : o->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->Enabled() && g->IsAlive())
            visit(UiVisit{g, canvas, group, clip});
    }
    if (masks) {
        if (auto* rt = o->GetComponent<RectTransform>()) {
            UiRect r = rt->ScreenRect();
            clip = UiTree::Intersect(clip, r.min, r.max);
        }
    }
    // A copy: a visit may add children (a drop-down opening its list).
    std::vector<engine::Transform*> children = o->Transform().Children();
    for (engine::Transform* child : children)
        Walk(child->GameObject(), canvas, group, clip, visit);
}

}  // namespace

UiClip UiTree::Intersect(const UiClip& clip, glm::vec2 min, glm::vec2 max) {
    UiClip out;
    out.enabled = true;
    out.min = clip.enabled ? glm::max(clip.min, min) : min;
    out.max = clip.enabled ? glm::min(clip.max, max) : max;
    out.max = glm::max(out.max, out.min);  // an empty overlap stays empty, never inverted
    return out;
}

std::vector<Canvas*> UiTree::RootCanvases(World& world) {
    std::vector<Canvas*> out;
    EventSystem* events = world.Find<EventSystem>();
    if (!events)
        return out;
    for (Canvas* c : events->Canvases())
        if (c->IsRoot() && !c->GameObject()->IsDestroying())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

void UiTree::ForEachGraphic(Canvas& canvas, const std::function<void(const UiVisit&)>& visit) {
    canvas.Refresh();
    Walk(canvas.GameObject(), &canvas, GroupState{}, UiClip{}, visit);
}

void UiTree::ForEachGraphic(World& world, const std::function<void(const UiVisit&)>& visit) {
    for (Canvas* c : RootCanvases(world))
        ForEachGraphic(*c, visit);
}

}  // namespace engine::ui
