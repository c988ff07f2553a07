/*
 * Turns a pointer position into a clamped value and shows that value through the anchors of two
 * rectangles. UpdateDrag finds the fraction along the track, which passes through
 * SetNormalizedValue and SetValue to Set. Set stores the value, moves the rectangles and only then
 * tells listeners, so a listener already sees the new state.
 */
#include "engine/ui/slider.h"

#include "engine/object/game_object.h"
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

bool Slider::IsInteractable() const {
    // Gates pointer input only; the setters work regardless. It is asked again on each press and
    // drag event, so a slider switched off mid-drag stops following.
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(GameObject()).interactable;
}

float Slider::Clamp(float v) const {
    // Ordering the bounds keeps std::clamp valid when the minimum is above the maximum. Rounding
    // afterwards stays in range because SetRange makes the bounds whole in this mode.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    if (wholeNumbers_) {
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetRange(min_, max_);
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    if (next == value_) {
        // The fraction can change while the value does not: 5 is halfway along 0..10 but a quarter
        // of 0..20.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    if (max_ == min_)
        return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

void Slider::SetFillRect(RectTransform* rt) {
    fill_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handle_ = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = Axis();
    float t = NormalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        glm::vec2 amin = fill->AnchorMin(), amax = fill->AnchorMax();
        if (Reversed()) {
            // At a quarter, a reversed fill spans 0.75 to 1; the other axis keeps its anchors.
            amin[a] = 1.0f - t;
            amax[a] = 1.0f;
        } else {
            amin[a] = 0.0f;
            amax[a] = t;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handle_.Get()) {
        glm::vec2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
        amin[a] = amax[a] = Reversed() ? 1.0f - t : t;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(glm::vec2 screen) {
    RectTransform* track = nullptr;
    if (RectTransform* fill = fill_.Get())
        track = fill->ParentRect();
    if (!track)
        if (RectTransform* handle = handle_.Get())
            track = handle->ParentRect();
    if (!track)
        track = RectTransform::Of(GameObject());
    auto local = track->ScreenToLocal(screen);
    if (!local)
        return;
    UiRect r = track->Rect();
    int a = Axis();
    float size = r.Size()[a];
    if (size <= 0.0f)
        return;
    // On a track from -100 to 100, a pointer at 50 gives 0.75, or 0.25 when reversed.
    float t = std::clamp(((*local)[a] - r.min[a]) / size, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable())
        UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable())
        UpdateDrag(e.position);
}

}  // namespace engine::ui
