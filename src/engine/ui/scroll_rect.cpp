/*
 * Moves a content rectangle behind a viewport by dragging, coasting and springing back. While a
 * drag runs, its events place the content and LateUpdate measures the velocity; once it ends,
 * LateUpdate uses that velocity to coast or pulls the content back to its edge. UpdateBounds
 * expresses both rectangles in the viewport's units and has to run before CalculateOffset, which
 * reads the stored result. Anchored positions and velocity are in the units of the content's
 * parent, so MapVector converts between the two spaces.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// A critically damped spring toward target (the usual smooth-damp), velocity carried between
// calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for a positive step, so long frames do not
    // blow up. From 0 toward 100 at rest, with smoothTime 0.1 and dt 0.016, x is 0.32, e about
    // 0.726 and the result about 4.1.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target) && dt > 0.0f) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// How far past the edge a drag shows for overStretch: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    float sign = overStretch < 0 ? -1.0f : 1.0f;
    // Pulling 100 past the edge of a 500 view shows about 49.5; the result approaches the view
    // size however far the pull goes.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A vector in `from`'s units expressed in `to`'s units (through the screen).
glm::vec2 MapVector(const RectTransform* from, const RectTransform* to, glm::vec2 v) {
    if (from == to || !from || !to || v == glm::vec2(0.0f))
        return v;
    // Mapping two points and subtracting cancels the translation, leaving scale and rotation.
    glm::vec2 s0 = from->LocalToScreen(glm::vec2(0.0f));
    glm::vec2 s1 = from->LocalToScreen(v);
    auto a = to->ScreenToLocal(s0);
    auto b = to->ScreenToLocal(s1);
    return a && b ? *b - *a : v;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get())
        return v;
    return RectTransform::Of(GameObject());
}

void ScrollRect::Awake() { EnsureMask(); }

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    EnsureMask();
}

void ScrollRect::EnsureMask() {
    engine::GameObject* view = Viewport()->GameObject();
    if (!view->GetComponent<RectMask>())
        view->AddComponent<RectMask>();
}

// The first LateUpdate after this records the state without reporting a change.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

bool ScrollRect::ScreenToView(glm::vec2 screen, glm::vec2& local) const {
    auto p = Viewport()->ScreenToLocal(screen);
    if (!p)
        return false;
    local = *p;
    return true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    UiRect vr = view->Rect();
    viewBounds_ = Bounds{vr.min, vr.max};
    RectTransform* content = content_.Get();
    if (!content) {
        contentBounds_ = Bounds{};
        return;
    }
    auto corners = content->ScreenCorners();
    Bounds b;
    bool first = true;
    for (glm::vec2 c : corners) {
        glm::vec2 p = view->ScreenToLocal(c).value_or(glm::vec2(0.0f));
        b.min = first ? p : glm::min(b.min, p);
        b.max = first ? p : glm::max(b.max, p);
        first = false;
    }
    // Content smaller than the view counts as view sized, placed by its pivot, so it rests at
    // its pivot's side (a short list pinned to the top stays at the top).
    glm::vec2 size = b.Size(), center = b.Center();
    // In a view from -250 to 250, a list 200 high with its top at 250 and pivot y 1 has its centre
    // moved from 150 to 0 and its height raised to 500, so it matches the view and needs no
    // correction.
    glm::vec2 excess = viewBounds_.Size() - size;
    glm::vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0.0f) {
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.Size()[a];
        }
    }
    contentBounds_ = Bounds{center - size * 0.5f, center + size * 0.5f};
}

// Returns the shift that brings content moved by delta back over the view. With the view's left
// edge at -250 and the content's moved to -220, the result is -30. Differences within 0.001 count
// as aligned, which keeps rounding from waking the spring.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted)
        return offset;
    glm::vec2 min = contentBounds_.min + delta;
    glm::vec2 max = contentBounds_.max + delta;
    if (horizontal) {
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    float c = contentBounds_.Size()[axis], v = viewBounds_.Size()[axis];
    if (c <= v || std::abs(c - v) < 1e-3f)
        return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (c - v);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    if (movementType == MovementType::Clamped)
        value = std::clamp(value, 0.0f, 1.0f);
    UpdateBounds();
    float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    // A value of 0 puts the content's low edge (left or bottom) on the view's, and 1 does so for
    // the high edges: content 800 in a view of 500 hides 300, so 0.4 places the low edge 120 below
    // the view's.
    float newMin = viewBounds_.min[axis] - value * hidden;
    glm::vec2 d(0.0f);
    d[axis] = newMin - contentBounds_.min[axis];
    if (std::abs(d[axis]) <= 0.01f)
        return;
    glm::vec2 move = MapVector(Viewport(), content->ParentRect(), d);
    content->SetAnchoredPosition(content->AnchoredPosition() + move);
    velocity_[axis] = 0.0f;
    UpdateBounds();
}

glm::vec2 ScrollRect::NormalizedPosition() {
    return glm::vec2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}
void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

glm::vec2 ScrollRect::ViewToContentParent(glm::vec2 viewDelta) const {
    RectTransform* content = content_.Get();
    return content ? MapVector(Viewport(), content->ParentRect(), viewDelta) : viewDelta;
}

// Content must be set; the callers check it. An axis switched off keeps its present place.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    glm::vec2 now = content->AnchoredPosition();
    if (!horizontal)
        position.x = now.x;
    if (!vertical)
        position.y = now.y;
    if (position != now) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    UpdateBounds();
    if (!ScreenToView(e.position, pointerStart_))
        return;
    // Taken together with pointerStart_, so OnDrag can place the content from the whole travel of
    // the pointer instead of summing steps.
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* content = content_.Get();
    glm::vec2 local;
    if (!dragging_ || !content || !ScreenToView(e.position, local))
        return;
    UpdateBounds();
    RectTransform* view = Viewport();
    RectTransform* parent = content->ParentRect();
    glm::vec2 position = contentStart_ + MapVector(view, parent, local - pointerStart_);
    // Where the content would be, in view units, and how far out of bounds that is.
    glm::vec2 move = MapVector(parent, view, position - content->AnchoredPosition());
    glm::vec2 offset = CalculateOffset(move);
    // This lands on the edge. Elastic then gives part of it back: 100 too far is an offset of
    // -100, and subtracting about -49.5 leaves the content that much past the edge.
    glm::vec2 viewPos = move + offset;
    if (movementType == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f)
                viewPos[a] -= RubberDelta(offset[a], viewBounds_.Size()[a]);
    }
    SetContentAnchoredPosition(content->AnchoredPosition() + MapVector(view, parent, viewPos));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    UpdateBounds();
    // Unscaled, so coasting and springing go on while game time is stopped.
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        glm::vec2 offsetA = ViewToContentParent(offset);
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] =
                    SmoothDamp(position[a], position[a] + offsetA[a], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at a rate of 0.1,
                // a tenth of the speed is left after one second. Below 1 unit a second it is set
                // to zero, so the motion ends.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f)
                    velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The candidate position is corrected before it is applied, so clamped content stops
            // at the edge instead of passing it for a frame.
            glm::vec2 move = MapVector(content->ParentRect(), Viewport(),
                                       position - content->AnchoredPosition());
            position += ViewToContentParent(CalculateOffset(move));
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // prevPosition_ still holds the last recorded place, so this has to run before it is
        // updated below. The blend smooths uneven frames: at dt 0.02 the new velocity weighs 0.2,
        // and from 0.1 up it replaces the old.
        glm::vec2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    glm::vec2 position = content->AnchoredPosition();
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        position != prevPosition_) {
        bool report = hasPrev_;
        // Stored before the event goes out, so a listener that moves the content causes a fresh
        // report in the next LateUpdate.
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = position;
        hasPrev_ = true;
        if (report)
            onValueChanged.Invoke(NormalizedPosition());
    }
}

}  // namespace engine::ui
