#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider. The
// fill rectangle is stretched from the start edge to the value (its anchors are driven), and
// the optional handle is pinned at the value. Pointer positions are read against the fill's
// parent rectangle (the track), or the handle's parent, or the slider's own rectangle.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour,
               public PointerDownHandler,
               public InitializePotentialDragHandler,
               public DragHandler {
  public:
    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    float Value() const { return value_; }
    // Clamped (and rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* FillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rt);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  protected:
    void OnEnable() override { UpdateVisuals(); }

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(glm::vec2 screen);
    int Axis() const;
    bool Reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    bool interactable_ = true;
};

}  // namespace engine::ui
