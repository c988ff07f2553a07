#pragma once
// Routes the pointer to the interface, once a frame before any Update runs (so the board's
// Update already knows whether a press landed on the interface).
//
// Each frame it brings every canvas's layout up to date, then:
// - on a press: hit tests the pointer (topmost raycast target first, see UiTree), selects the
//   selectable object under it, sends the press to the first object up from the hit that takes
//   presses (or clicks), and readies the first one that can be dragged;
// - while held: once the pointer has moved dragThreshold pixels from where it went down, the
//   drag begins; if the dragged object is not the pressed one (a button inside a scrolling
//   list), the press is released and will not click;
// - on release: sends the release to the pressed object, a click when the pointer is still
//   over it, and ends the drag.
//
// IsPointerOverUI answers for any pixel: whether a raycast target of an active canvas is there
// under a chain of canvas groups that all block raycasts. It is installed as Input's over-UI
// query. The event system is a service of its world, hooked into the frame by the first Canvas.
#include "engine/object/handle.h"
#include "engine/ui/pointer_event.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem {
  public:
    EventSystem() = default;
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The world's event system, hooked into its frame and installed as Input's query.
    static EventSystem& Of(World& world);

    // One frame of pointer handling (the frame hook calls it).
    void Process();

    // Raycast targets under a pixel, topmost first.
    std::vector<Graphic*> RaycastAll(glm::vec2 screen);
    // The object of the topmost raycast target under a pixel, or null.
    engine::GameObject* Raycast(glm::vec2 screen);
    bool IsPointerOverUI(glm::vec2 screen);

    engine::GameObject* Selected() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (null for none).
    void SetSelected(engine::GameObject* object);
    // The object that took the current press, and the one being dragged.
    engine::GameObject* Pressed() const { return pressed_.Get(); }
    engine::GameObject* Dragged() const { return dragging_ ? drag_.Get() : nullptr; }
    bool IsPointerHeld() const { return held_; }

    // Enabled canvases on active objects, in the order they were made (Canvas keeps it).
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    // Pixels the pointer must move before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }

  private:
    void Bind(World& world);
    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);
    void CancelPress();
    void InstallQuery();
    PointerEventData EventAt(glm::vec2 p) const;

    World* world_ = nullptr;
    std::vector<Canvas*> canvases_;
    int hook_ = 0;
    Handle<engine::GameObject> selected_;
    Handle<engine::GameObject> pressed_;
    Handle<engine::GameObject> drag_;
    bool held_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool useDragThreshold_ = true;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    float dragThreshold_ = 10.0f;
};

}  // namespace engine::ui
