/*
 * Turns the polled pointer state of each frame into calls on handler components. Process rebuilds
 * layout, then runs Press, Move and Release in that order, which share the held, pressed and
 * dragged state kept between frames. FindHandler picks the receiving object by walking up from the
 * hit graphic, and Send delivers to the live handlers on that object. Input has a single over-UI
 * query for the whole program, so queryOwner records which instance installed it.
 */
#include "engine/ui/event_system.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>

namespace engine::ui {

namespace {

// The event system whose query Input holds, so only it takes the query away again.
EventSystem* queryOwner = nullptr;

// Plain components need only be alive; behaviours must also be enabled on an active object.
bool Sendable(Component* c) {
    return c->IsAlive() && (!c->IsBehaviour() || static_cast<Behaviour*>(c)->IsActiveAndEnabled());
}

// The first object from `from` up through its parents with a live handler of kind H.
template <class H>
engine::GameObject* FindHandler(engine::GameObject* from) {
    for (engine::Transform* t = from ? &from->Transform() : nullptr; t; t = t->Parent()) {
        engine::GameObject* o = t->GameObject();
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && Sendable(c.get()))
                return o;
    }
    return nullptr;
}

// Calls f on every live handler of kind H on the object.
template <class H, class F>
void Send(engine::GameObject* o, F&& f) {
    if (!o || !o->IsAlive())
        return;
    // Targets are collected as handles before any call, because a handler may add, remove or
    // destroy components. One destroyed by an earlier handler resolves to null and is skipped.
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && Sendable(c.get()))
            targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.Get())
            f(*dynamic_cast<H*>(c));
}

}  // namespace

EventSystem::~EventSystem() {
    // The hook and the query both capture this, so they must be removed before the object goes
    // away. The query is cleared only by its owner; otherwise another world's query would be lost.
    if (world_ && hook_)
        world_->RemoveFrameHook(hook_);
    if (queryOwner == this) {
        Input::SetOverUIQuery(nullptr);
        queryOwner = nullptr;
    }
}

// Binding happens on the first call only, so the frame hook is added once per world.
EventSystem& EventSystem::Of(World& world) {
    EventSystem& es = world.Get<EventSystem>();
    if (!es.world_)
        es.Bind(world);
    return es;
}

void EventSystem::Bind(World& world) {
    world_ = &world;
    hook_ = world.AddFrameHook(FramePhase::BeforeUpdate, [this] { Process(); });
    InstallQuery();
}

void EventSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end())
        return;
    // Keeps the list sorted by serial, so a canvas that is disabled and enabled again returns to
    // its old place instead of the end. Adding one twice has no effect.
    auto at = std::upper_bound(canvases_.begin(), canvases_.end(), canvas,
                               [](Canvas* a, Canvas* b) { return a->Serial() < b->Serial(); });
    canvases_.insert(at, canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void EventSystem::InstallQuery() {
    Input::SetOverUIQuery([this](glm::vec2 p) { return IsPointerOverUI(p); });
    queryOwner = this;
}

void EventSystem::Process() {
    // Another world's event system may have held the query and gone.
    if (!queryOwner)
        InstallQuery();
    // Layout comes first so that hit tests use this frame's rectangles. A press and release
    // reported in the same frame still pass through Press, Move and Release in turn.
    World& world = world_ ? *world_ : World::Current();
    LayoutRebuilder::RebuildAll(world);

    glm::vec2 p = Input::PointerPosition();
    bool down = Input::PointerDown();
    bool up = Input::PointerUp();
    if (down)
        Press(p);
    if (held_)
        Move(p);
    if (held_ && up)
        Release(p);
    else if (held_ && !Input::PointerHeld())
        CancelPress();  // the press vanished without a release (input reset)
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) {
    std::vector<Graphic*> hits;
    World& world = world_ ? *world_ : World::Current();
    UiTree::ForEachGraphic(world, [&](const UiVisit& v) {
        if (!v.graphic->RaycastTarget() || !v.group.blocksRaycasts)
            return;
        // The clip is compared in screen pixels, edges included, while the rectangle is tested in
        // the element's own units, which also handles rotated or scaled elements.
        if (v.clip.enabled && !(screen.x >= v.clip.min.x && screen.x <= v.clip.max.x &&
                                screen.y >= v.clip.min.y && screen.y <= v.clip.max.y))
            return;
        auto local = RectTransform::ScreenToLocal(*v.toScreen, screen);
        if (local && v.rect.Contains(*local))
            hits.push_back(v.graphic);
    });
    // Graphics are visited back to front, so reversing puts the topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

engine::GameObject* EventSystem::Raycast(glm::vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front()->GameObject();
}

bool EventSystem::IsPointerOverUI(glm::vec2 screen) { return !RaycastAll(screen).empty(); }

void EventSystem::SetSelected(engine::GameObject* object) {
    engine::GameObject* old = selected_.Get();
    if (old == object)
        return;
    // Stored before the handlers run, so a handler that asks for Selected() already sees the new
    // object.
    selected_ = object;
    Send<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

PointerEventData EventSystem::EventAt(glm::vec2 p) const {
    PointerEventData e;
    e.position = p;
    e.pressPosition = pressPosition_;
    e.delta = p - lastPosition_;
    e.pressed = pressed_.Get();
    e.dragging = dragging_;
    return e;
}

// A press that arrives while another is held ends the old one first, without a click. Pressing
// where nothing selectable lies clears the selection.
void EventSystem::Press(glm::vec2 p) {
    if (held_)
        CancelPress();
    pressPosition_ = lastPosition_ = p;
    held_ = true;
    dragging_ = false;
    eligibleForClick_ = true;

    engine::GameObject* hit = Raycast(p);
    SetSelected(FindHandler<SelectHandler>(hit));

    PointerEventData e = EventAt(p);
    e.hit = hit;
    engine::GameObject* pressed = FindHandler<PointerDownHandler>(hit);
    if (pressed) {
        // EventAt read pressed_ before it was assigned for this press, so the event is given the
        // new object by hand.
        e.pressed = pressed;
        Send<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    } else {
        pressed = FindHandler<PointerClickHandler>(hit);
    }
    pressed_ = pressed;
    drag_ = FindHandler<DragHandler>(hit);
    e.useDragThreshold = true;
    if (engine::GameObject* drag = drag_.Get())
        Send<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    // The handler may have cleared the flag in the event, so it is read back for Move to use.
    useDragThreshold_ = e.useDragThreshold;
}

void EventSystem::Move(glm::vec2 p) {
    engine::GameObject* drag = drag_.Get();
    if (!drag) {
        lastPosition_ = p;
        return;
    }
    bool began = false;
    if (!dragging_) {
        glm::vec2 d = p - pressPosition_;
        float threshold = useDragThreshold_ ? dragThreshold_ : 0.0f;
        // Squared lengths avoid a root: at a threshold of 10, a move of (6, 7) gives 85, under
        // 100, and waits, while (6, 8) gives 100 and starts the drag. With no threshold the drag
        // starts at the first Move, even in the frame of the press.
        if (threshold > 0.0f && glm::dot(d, d) < threshold * threshold) {
            lastPosition_ = p;
            return;
        }
        dragging_ = true;
        began = true;
        PointerEventData e = EventAt(p);
        Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag of something else takes the press away from the pressed object.
        if (engine::GameObject* pressed = pressed_.Get(); pressed != drag) {
            Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            eligibleForClick_ = false;
            pressed_.Reset();
        }
    }
    // The first drag event goes out even if the pointer did not move this frame; later ones need
    // movement.
    if (began || p != lastPosition_) {
        PointerEventData e = EventAt(p);
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
    }
    lastPosition_ = p;
}

void EventSystem::Release(glm::vec2 p) {
    PointerEventData e = EventAt(p);
    e.hit = Raycast(p);
    if (engine::GameObject* pressed = pressed_.Get()) {
        Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        // The click needs the nearest click handler under the release point to be the pressed
        // object, so sliding off a button before letting go cancels it.
        if (eligibleForClick_ && FindHandler<PointerClickHandler>(e.hit) == pressed)
            Send<PointerClickHandler>(pressed,
                                      [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (engine::GameObject* drag = drag_.Get(); drag && dragging_)
        Send<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared after the handlers have run, so they can still query the press and drag in progress.
    pressed_.Reset();
    drag_.Reset();
    held_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    lastPosition_ = p;
}

// Goes through Release so the pressed object still gets its pointer-up and a drag its end; only
// the click is withheld.
void EventSystem::CancelPress() {
    eligibleForClick_ = false;
    Release(lastPosition_);
}

}  // namespace engine::ui
