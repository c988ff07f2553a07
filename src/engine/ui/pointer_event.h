#pragma once
// What the event system tells interface components about the pointer, and the handler
// interfaces a component implements to hear it. A component takes part by deriving from the
// handlers it needs next to Behaviour:
//
//   class Button : public Behaviour, public PointerDownHandler, public PointerClickHandler {...};
//
// The event system looks for a handler from the object under the pointer up through its
// parents and sends the event to the first object that has an active, enabled component
// implementing it (to every such component on that object).
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    glm::vec2 position{0.0f};               // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};          // where the press began
    glm::vec2 delta{0.0f};                  // movement since the last event of this press
    engine::GameObject* pressed = nullptr;  // the object that took the press, if any
    engine::GameObject* hit = nullptr;      // the topmost raycast target under the pointer now
    bool dragging = false;
    // An InitializePotentialDragHandler may clear it so the drag starts at once (a slider).
    bool useDragThreshold = true;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is when it lifts.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Press and release over the same object, with no drag of another object in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// At the press, to the object that would be dragged (a scrolling list stops coasting here).
class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

// A drag handler receives begin, every move, and end. Only objects implementing DragHandler
// are dragged; begin and end are optional extras.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The selected object is the last one pressed that can be selected (an input field takes
// its focus this way); pressing elsewhere deselects it.
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
  public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
