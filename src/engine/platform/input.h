#pragma once
// The primary pointer (mouse or first touch), in screen pixels with the origin at the bottom
// left. The platform feeds it once per frame; tests and replays inject presses directly.
#include <glm/glm.hpp>

#include <functional>

namespace engine {

class Input {
  public:
    // Frame edges: true only in the frame the press or release happened.
    static bool PointerDown();
    static bool PointerUp();
    static bool PointerHeld();
    static glm::vec2 PointerPosition();
    // Whether the pointer is over an interface element, as the UI layer reports it; false
    // when no interface is attached.
    static bool PointerOverUI();
    static void SetOverUIQuery(std::function<bool(glm::vec2)> query);

    // Platform side. BeginFrame clears the edges of the previous frame.
    static void BeginFrame();
    static void Press(glm::vec2 position);
    static void Release(glm::vec2 position);
    static void Move(glm::vec2 position);
    static void Reset();
};

}  // namespace engine
