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

// Goes down the tree carrying each parent's rectangle and matrix, so every element is placed
// once per walk rather than by a climb up its chain.
// The element drawn as one picture that a walk is inside of.
struct PictureAbove {
    uint64_t id = 0;
    glm::mat4 toScreen{1.0f};
    float growsBy = 0.0f;
    UiRect rect;
};

// How many times its present size an element drawn as one picture is growing to; 0 when it
// has not said.
float GrowsBy(const RectTransform& rt) {
    const glm::vec3 s = glm::abs(rt.Transform().LocalScale());
    const float now = std::max(s.x, s.y);
    if (rt.PictureGrowsTo() <= 0.0f || now <= 0.0f)
        return 0.0f;
    return std::max(1.0f, rt.PictureGrowsTo() / now);
}

void Walk(RectTransform* rt, const UiRect* parentRect, const glm::mat4& parentToScreen,
          Canvas* canvas, GroupState group, UiClip clip, const PictureAbove& pictureAbove,
          const std::function<void(const UiVisit&)>& visit) {
    engine::GameObject* o = rt->GameObject();
    if (!o->ActiveSelf() || o->IsDestroying())
        return;
    UiRect r = rt->SyncWithParent(parentRect);
    glm::mat4 m = parentToScreen * RectTransform::LocalMatrix(rt->Transform());
    PictureAbove own;
    const PictureAbove* picture = &pictureAbove;
    if (!pictureAbove.id && rt->DrawnAsOnePicture()) {
        own = {reinterpret_cast<uintptr_t>(rt), m, GrowsBy(*rt), r};
        picture = &own;
    }
    auto& parts = rt->UiParts();
    for (auto& h : parts.groups)
        if (CanvasGroup* g = h.Get(); g && g->Enabled())
            group.Apply(g->Alpha(), g->Interactable(), g->BlocksRaycasts(),
                        g->IgnoreParentGroups());
    for (size_t i = 0; i < parts.graphics.size(); ++i)
        if (Graphic* g = parts.graphics[i].Get(); g && g->Enabled())
            visit(UiVisit{g, canvas, group, clip, &m, r, picture->id,
                          picture->id ? &picture->toScreen : nullptr, picture->growsBy,
                          picture->rect});
    if (RectMask* mask = parts.mask.Get(); mask && mask->Enabled()) {
        glm::vec2 a(m * glm::vec4(r.min, 0, 1)), b(m * glm::vec4(r.min.x, r.max.y, 0, 1));
        glm::vec2 c(m * glm::vec4(r.max, 0, 1)), d(m * glm::vec4(r.max.x, r.min.y, 0, 1));
        clip = UiTree::Intersect(clip, glm::min(glm::min(a, b), glm::min(c, d)),
                                 glm::max(glm::max(a, b), glm::max(c, d)));
    }
    // A copy: a visit may add children (a drop-down opening its list).
    std::vector<engine::Transform*> children = o->Transform().Children();
    for (engine::Transform* child : children)
        if (RectTransform* crt = RectTransform::Find(child->GameObject()))
            Walk(crt, &r, m, canvas, group, clip, *picture, visit);
}

}  // namespace

UiClip UiTree::Intersect(const UiClip& clip, glm::vec2 min, glm::vec2 max) {
    UiClip out;
    out.enabled = true;
    out.min = clip.enabled ? glm::max(clip.min, min) : min;
    out.max = clip.enabled ? glm::min(clip.max, max) : max;
    // Clips of 0 to 100 and 150 to 200 would give min 150 and max 100; raising max to 150 leaves a
    // width of zero.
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
    // Ties keep the order they were made in. An insertion sort: a handful of canvases, sorted
    // each frame, and std::stable_sort would take a buffer from the heap every time.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && c->SortOrder() < out[j - 1]->SortOrder(); --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

void UiTree::ForEachGraphic(Canvas& canvas, const std::function<void(const UiVisit&)>& visit) {
    canvas.Refresh();
    engine::Transform* above = canvas.Transform().Parent();
    glm::mat4 toScreen = above ? above->LocalToWorld() : glm::mat4(1.0f);
    Walk(canvas.Rect(), nullptr, toScreen, &canvas, GroupState{}, UiClip{}, PictureAbove{}, visit);
}

void UiTree::ForEachGraphic(World& world, const std::function<void(const UiVisit&)>& visit) {
    for (Canvas* c : RootCanvases(world))
        ForEachGraphic(*c, visit);
}

}  // namespace engine::ui
