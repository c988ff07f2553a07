#pragma once
// Fits an interface canvas to the screen's shape when its object is made, and again whenever
// the screen changes shape (a phone turned, a window or browser page resized): the 720 x 1280
// design frame keeps its width across tall phones and its height on squarer screens (tablets),
// so nothing is pushed off either edge.
#include "engine/object/component.h"

#include <glm/glm.hpp>

namespace engine::ui {
class Canvas;
}

class UIScaler : public engine::Behaviour {
  public:
    static constexpr float REFERENCE_WIDTH = 720.0f;
    static constexpr float REFERENCE_HEIGHT = 1280.0f;
    // Height over width above which the canvas matches width.
    static constexpr float kTallRatio = 1.7f;

    // The canvas scaler's width-or-height match for a screen: 1 (height) up to kTallRatio,
    // 0 (width) beyond.
    static float MatchFor(int screenWidth, int screenHeight);
    // The design frame and the match for the current world's screen.
    static void Apply(engine::ui::Canvas* canvas);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Follow();
    // The screen the match was last chosen for.
    glm::ivec2 appliedFor_{-1};
};
