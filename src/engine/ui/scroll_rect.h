#pragma once
// A scrolling list: a content rectangle moved inside a viewport (the list's own rectangle
// unless one is set) by dragging, coasting on after a flick, and held within the viewport
// (clamped) or pulled back with a spring (elastic).
//
// normalizedPosition is where the view is over the content on each axis, 0..1: horizontally 0
// shows the content's left edge and 1 its right edge; vertically 0 the bottom and 1 the top.
// When the content is not larger than the viewport on an axis there is nothing to scroll and
// the position reads 0 (or 1 when the content sits below the view's start). Setting a position
// beyond 0..1 is kept under Unrestricted and Elastic (an elastic list springs back) and clamped
// under Clamped.
//
// The viewport clips the content: a RectMask is added to it when it has none.
//
// The list updates on unscaled time (it scrolls in a paused game) and raises onValueChanged
// from its LateUpdate when the content moved or either rectangle changed.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  public:
    UiEvent<glm::vec2> onValueChanged;
    // The user's drag of the list starts and ends (a paged view snaps on these).
    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The viewport; the list's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);

    // Content units per second.
    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    // How far the content must move (in viewport units) to be back within bounds after
    // moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    // Content anchored position <-> viewport units.
    glm::vec2 ViewToContentParent(glm::vec2 viewDelta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    bool ScreenToView(glm::vec2 screen, glm::vec2& local) const;
    void EnsureMask();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
};

}  // namespace engine::ui
