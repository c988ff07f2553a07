#include "game/core/ui_scaler.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"

#include <algorithm>

float UIScaler::MatchFor(int screenWidth, int screenHeight) {
    const float ratio =
        static_cast<float>(screenHeight) / static_cast<float>(std::max(screenWidth, 1));
    return ratio <= kTallRatio ? 1.0f : 0.0f;
}

void UIScaler::Apply(engine::ui::Canvas* canvas) {
    if (!canvas)
        return;
    const engine::World& world = engine::World::Current();
    canvas->SetReferenceResolution(glm::vec2(REFERENCE_WIDTH, REFERENCE_HEIGHT));
    canvas->SetMatch(MatchFor(world.ScreenWidth(), world.ScreenHeight()));
}

void UIScaler::Awake() { Apply(GameObject()->GetComponent<engine::ui::Canvas>()); }
