/*
 * Fits a root canvas's rectangle and transform to the screen, and enters enabled canvases in the
 * world's event system. The setters store their value and call Refresh, which sizes and scales the
 * rectangle by ScaleFactor. A canvas with a parent rectangle skips that fitting.
 */
#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A zero-sized window (minimised) keeps a usable factor rather than 0 or infinity.
    screen = glm::max(screen, glm::vec2(1.0f));
    reference = glm::max(reference, glm::vec2(1.0f));
    // For a 2160 x 1920 screen, a 1080 x 1920 reference and match 0.5, the logs are 1 and 0, the
    // blend is 0.5 and the factor about 1.41.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::SetReferenceResolution(glm::vec2 r) {
    reference_ = r;
    Refresh();
}

void Canvas::SetMatch(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    Refresh();
}

glm::vec2 Canvas::ScreenSize() const {
    World& w = World::Current();
    return glm::vec2(static_cast<float>(w.ScreenWidth()), static_cast<float>(w.ScreenHeight()));
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = ScreenSize();
    ScaleMemo& m = scaleMemo_;
    // The memo's match starts at -1, outside the clamped range, so the first call always computes.
    if (screen != m.screen || reference_ != m.reference || match_ != m.match)
        m = ScaleMemo{screen, reference_, match_, ScaleFactorFor(screen, reference_, match_)};
    return m.factor;
}

RectTransform* Canvas::Rect() const {
    if (!rect_)
        rect_ = RectTransform::Of(GameObject());
    return rect_.Get();
}

bool Canvas::IsRoot() const { return Rect()->ParentRect() == nullptr; }

void Canvas::Awake() {
    static uint64_t made = 0;
    // Counted up before use, so serials start at 1 and 0 means Awake has not run.
    serial_ = ++made;
    Rect()->UiParts().canvas = this;
    Refresh();
    EventSystem::Of(World::Current());
}

void Canvas::OnEnable() { EventSystem::Of(World::Current()).AddCanvas(this); }

void Canvas::OnDisable() {
    // Find may give null, and then there is no list to leave; Of would set a system up just for
    // this.
    if (auto* es = World::Current().Find<EventSystem>())
        es->RemoveCanvas(this);
}

void Canvas::Refresh() {
    RectTransform* rt = Rect();
    if (rt->ParentRect())
        return;
    glm::vec2 screen = ScreenSize();
    float s = ScaleFactor();
    // With no parent rectangle the anchors mean nothing and the anchored position is the local
    // position itself: the screen's centre in pixels.
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetPivot(glm::vec2(0.5f));
    // A 2160 x 3840 screen at factor 2 gives a 1080 x 1920 rectangle, centred at (1080, 1920) and
    // scaled by 2.
    rt->SetSizeDelta(screen / s);
    if (rt->AnchoredPosition() != screen * 0.5f)
        rt->SetAnchoredPosition(screen * 0.5f);
    glm::vec3 scale(s);
    if (Transform().LocalScale() != scale)
        Transform().SetLocalScale(scale);
    if (Transform().LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace engine::ui
