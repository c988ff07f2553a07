/*
 * Awake and Update both go through Follow, which compares the world's screen size with the last
 * one handled and sets the canvas's reference resolution and match only when they differ.
 */
#include "game/core/ui_scaler.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"

#include <algorithm>

float UIScaler::MatchFor(int screenWidth, int screenHeight) {
    const float ratio =
        static_cast<float>(screenHeight) / static_cast<float>(std::max(screenWidth, 1));
    // 720 x 1280 gives about 1.78, so 0; 768 x 1024 gives about 1.33, so 1.
    return ratio <= kTallRatio ? 1.0f : 0.0f;
}

void UIScaler::Apply(engine::ui::Canvas* canvas) {
    if (!canvas)
        return;
    const engine::World& world = engine::World::Current();
    canvas->SetReferenceResolution(glm::vec2(REFERENCE_WIDTH, REFERENCE_HEIGHT));
    canvas->SetMatch(MatchFor(world.ScreenWidth(), world.ScreenHeight()));
}

void UIScaler::Awake() { Follow(); }

// Cheap while the screen keeps its size: one comparison a frame.
void UIScaler::Update() { Follow(); }

void UIScaler::Follow() {
    const engine::World& world = engine::World::Current();
    const glm::ivec2 screen(world.ScreenWidth(), world.ScreenHeight());
    if (screen == appliedFor_)
        return;
    // Stored before the canvas is looked up, so an object without one waits for the next size
    // change.
    appliedFor_ = screen;
    Apply(GameObject()->GetComponent<engine::ui::Canvas>());
}
