/*
 * Keeps one shared pointer state that the platform-side calls write and the queries read.
 * BeginFrame has to run before a frame's events are fed, because it clears both edges but leaves
 * held alone. A tap pressed and released within one frame reads as down and up, but not held.
 */
#include "engine/platform/input.h"

namespace engine {

namespace {
struct PointerState {
    bool down = false, up = false, held = false;
    glm::vec2 position{0.0f};
};
PointerState state;
std::function<bool(glm::vec2)> overUI;
}  // namespace

bool Input::PointerOverUI() { return overUI && overUI(state.position); }
void Input::SetOverUIQuery(std::function<bool(glm::vec2)> query) { overUI = std::move(query); }

bool Input::PointerDown() { return state.down; }
bool Input::PointerUp() { return state.up; }
bool Input::PointerHeld() { return state.held; }
glm::vec2 Input::PointerPosition() { return state.position; }

void Input::BeginFrame() {
    state.down = false;
    state.up = false;
}

void Input::Press(glm::vec2 p) {
    state.position = p;
    state.down = true;
    state.held = true;
}

void Input::Release(glm::vec2 p) {
    state.position = p;
    state.up = true;
    state.held = false;
}

void Input::Move(glm::vec2 p) { state.position = p; }

// The interface query stays attached; only the pointer state returns to its defaults.
void Input::Reset() { state = PointerState{}; }

}  // namespace engine
