/*
 * Computes rectangles from anchors, pivot and size delta, and keeps each one in step with its
 * object's Transform. Data flows both ways: a pull turns an outside move of the Transform into an
 * anchored position, and a push writes the resulting local position back. Setters that change
 * geometry pull under the old values, change them, push, then sync the rectangles below. Screen
 * queries first sync from the root down, then use the Transform's world matrix.
 */
#include "engine/ui/rect_transform.h"

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

RectTransform::~RectTransform() {
    engine::GameObject* o = GameObject();
    // A rectangle that is not the registered one can go without touching the object's pointer.
    if (!o || o->rect_ != this)
        return;
    // Removed on its own (its object stays): a second rectangle on the object, if any, is the
    // one GetComponent would now find.
    o->rect_ = nullptr;
    for (const auto& c : o->Components())
        if (c && c.get() != this)
            if (auto* other = dynamic_cast<RectTransform*>(c.get())) {
                o->rect_ = other;
                break;
            }
}

// The first rectangle attached stays registered; a second one does not replace it.
void RectTransform::Attached() {
    if (!GameObject()->rect_)
        GameObject()->rect_ = this;
}

RectTransform* RectTransform::Of(engine::GameObject* object) {
    if (!object)
        return nullptr;
    if (RectTransform* rt = Find(object))
        return rt;
    return object->AddComponent<RectTransform>();
}

// Looks one level up only, so an object without a rectangle cuts the chain and the element below
// it acts as a root.
RectTransform* RectTransform::ParentRect() const {
    engine::Transform* parent = Transform().Parent();
    return parent ? Find(parent->GameObject()) : nullptr;
}

// Climbs to the topmost rectangle and considers a canvas there only, so nested canvases are passed
// over. The component search covers a canvas that has not registered itself in the parts.
Canvas* RectTransform::RootCanvas() const {
    const RectTransform* top = this;
    while (RectTransform* p = top->ParentRect())
        top = p;
    if (Canvas* c = top->parts_.canvas.Get())
        return c;
    return top->GameObject()->GetComponent<Canvas>();
}

// In a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 380; a pivot of 0.5 then
// makes the span -190 to 190.
UiRect RectTransform::RectIn(glm::vec2 parentSize) const {
    glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    UiRect r;
    r.min = -pivot_ * size;
    r.max = r.min + size;
    return r;
}

// Recomputed up to the root on each call, without touching a Transform. A root has a parent size
// of zero, so its size is its size delta.
UiRect RectTransform::Rect() const {
    RectTransform* p = ParentRect();
    return RectIn(p ? p->Rect().Size() : glm::vec2(0.0f));
}

// The pivot picks the point between the anchors: for a parent spanning -200 to 200, anchors 0 and
// 1 and pivot 0.25, the reference is -100.
glm::vec2 RectTransform::AnchorReferenceIn(const UiRect& pr) const {
    return pr.min + pr.Size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect();
    return p ? AnchorReferenceIn(p->Rect()) : glm::vec2(0.0f);
}

// When only the parent changed, the pull finds the Transform as last written and keeps the
// anchored position, so the push moves the element to its new place.
UiRect RectTransform::SyncWithParent(const UiRect* parentRect) const {
    glm::vec2 reference = parentRect ? AnchorReferenceIn(*parentRect) : glm::vec2(0.0f);
    PullWith(reference);
    PushWith(reference);
    return RectIn(parentRect ? parentRect->Size() : glm::vec2(0.0f));
}

glm::mat4 RectTransform::LocalMatrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

void RectTransform::PullWith(glm::vec2 reference) const {
    if (!synced_)
        return;  // a new rectangle: its anchored position (0) wins, Push writes it
    glm::vec3 lp = Transform().LocalPosition();
    glm::vec2 local(lp.x, lp.y);
    // The comparison is exact because the same value was stored on the last push. With reference
    // -100 and anchored position 30, -70 was written; a Transform found at -50 makes the anchored
    // position 50.
    if (local != writtenLocal_) {
        anchoredPosition_ = local - reference;
        writtenLocal_ = local;
    }
}

void RectTransform::PushWith(glm::vec2 reference) const {
    glm::vec2 local = reference + anchoredPosition_;
    glm::vec3 lp = Transform().LocalPosition();
    // Writes only on a difference and carries z over, since the layout owns just x and y.
    if (lp.x != local.x || lp.y != local.y)
        Transform().SetLocalPosition(glm::vec3(local, lp.z));
    writtenLocal_ = local;
    // From here on, pulls trust the Transform's position.
    synced_ = true;
}

void RectTransform::Sync() const {
    Pull();
    Push();
}

void RectTransform::PushChildren() const {
    for (engine::Transform* child : Transform().Children()) {
        if (RectTransform* rt = Find(child->GameObject())) {
            rt->Sync();
            rt->PushChildren();
        }
    }
}

UiRect RectTransform::SyncChain() const {
    // Top first, so a canvas that follows the screen places itself before its children read it;
    // each level hands its rectangle down.
    if (RectTransform* p = ParentRect()) {
        UiRect parentRect = p->SyncChain();
        return SyncWithParent(&parentRect);
    }
    // Reached only at the top of the chain, so the canvas found is this element's own.
    if (Canvas* canvas = RootCanvas())
        canvas->Refresh();
    return SyncWithParent(nullptr);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Pull();
    return anchoredPosition_;
}

// The children need no push: their local places depend on this rectangle's size and pivot, not on
// its position.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Pull();
    anchoredPosition_ = v;
    Push();
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_)
        return;
    // Must come before the anchors change, or an outside move would be measured against the new
    // reference point. The anchored position is kept, so the element itself moves with its
    // anchors.
    Pull();
    anchorMin_ = min;
    anchorMax_ = max;
    Push();
    PushChildren();
}

// The anchored position stays, so the rectangle shifts around it: with equal anchors and a width
// of 100, going from pivot 0.5 to 0 changes the span from -50..50 to 0..100.
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_)
        return;
    Pull();
    pivot_ = v;
    Push();
    PushChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_)
        return;
    Pull();
    sizeDelta_ = v;
    Push();
    PushChildren();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMin();
    glm::vec2 size = sizeDelta_ - offset;
    // Reading OffsetMin above has already pulled, so this field is current. Both results are
    // worked out before a setter changes their inputs.
    glm::vec2 pos = anchoredPosition_ + offset * (glm::vec2(1.0f) - pivot_);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

// The mirror case: from the same start, setting 70 gives size 120 and position 10, with the lower
// offset still -50.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMax();
    glm::vec2 size = sizeDelta_ + offset;
    glm::vec2 pos = anchoredPosition_ + offset * pivot_;
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::Stretch(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition,
                          glm::vec2 size) {
    SetAnchors(anchor, anchor);
    SetPivot(pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis2 axis, float size) {
    int a = static_cast<int>(axis);
    glm::vec2 parentSize(0.0f);
    if (RectTransform* p = ParentRect())
        parentSize = p->Rect().Size();
    glm::vec2 delta = sizeDelta_;
    // Takes off the part the anchors already supply: for size 300 in a parent 400 wide with
    // anchors 0.25 and 0.75, the delta is 100.
    delta[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

glm::mat4 RectTransform::LocalToScreenMatrix() const {
    SyncChain();
    return Transform().LocalToWorld();
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    glm::vec4 p = LocalToScreenMatrix() * glm::vec4(local, 0.0f, 1.0f);
    return glm::vec2(p);
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    UiRect r = SyncChain();
    // Read after the sync, which may have moved this element or its ancestors.
    glm::mat4 m = Transform().LocalToWorld();
    glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

namespace {
UiRect Bounds(const std::array<glm::vec2, 4>& c) {
    // Starts from a real corner; starting from zero would pull the origin into the result.
    UiRect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}
}  // namespace

UiRect RectTransform::ScreenRect() const { return Bounds(ScreenCorners()); }

UiRect RectTransform::CanvasRect() const {
    Canvas* canvas = RootCanvas();
    auto corners = ScreenCorners();
    if (!canvas)
        return Bounds(corners);
    const RectTransform* root = canvas->Rect();
    // Corners are mapped before the bounds are taken, so the result is upright in canvas units. If
    // the canvas cannot be inverted, a corner keeps its screen value.
    for (glm::vec2& c : corners)
        c = root->ScreenToLocal(c).value_or(c);
    return Bounds(corners);
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(const glm::mat4& m, glm::vec2 screen) {
    // Points of the element's plane (local z = 0) reach the screen through the upper 2x2 of the
    // matrix plus its translation: the pointer, looking straight into the screen, hits the one
    // point that maps onto it. A singular map means the element is edge on or scaled to nothing.
    glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    float det = glm::determinant(a);
    // Written as a negation so that a NaN determinant is refused too.
    if (!(std::abs(det) > 1e-9f))
        return std::nullopt;
    // With scale 2 and translation (100, 50), screen point (140, 90) maps to (20, 20).
    glm::vec2 local = glm::inverse(a) * (screen - glm::vec2(m[3]));
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return std::nullopt;
    return local;
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screen) const {
    return ScreenToLocal(LocalToScreenMatrix(), screen);
}

// Tests in the element's own space, so rotation and scale need no special case; points on the edge
// count as inside.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    UiRect r = SyncChain();
    auto local = ScreenToLocal(Transform().LocalToWorld(), screen);
    return local && r.Contains(*local);
}

}  // namespace engine::ui
