#include "game/board/fresh_levels.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/core/configs.h"
#include "game/services/qf_config.h"
#include "game/services/qf_data.h"

#include <chrono>

bool FreshLevels::Applies(int level) {
    return level > Configs::TOTAL_LEVEL &&
           QuillfenSDK::QF_Data::GetBoolData(QuillfenSDK::QF_Config::FRESH_LEVELS);
}

std::optional<LevelData> FreshLevels::Make(int level, const LevelSolver::Timing& timing) {
    // A retry loads the same level again: the same seeds would give the same lot.
    static int lastLevel = 0;
    static std::optional<LevelData> last;
    if (level == lastLevel && last)
        return last;
    const auto start = std::chrono::steady_clock::now();
    std::optional<LevelGenerator::Made> made = LevelGenerator::Make(level, timing, CANDIDATES);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!made || !made->solved.won) {
        engine::Log::Warn(
            "Level {}: no winnable fresh layout among {} tried ({:.0f} ms); the "
            "loop's map is played instead",
            level, CANDIDATES, ms);
        return std::nullopt;
    }
    engine::Log::Info("Level {} made afresh and proven in {:.0f} ms: {} vehicles, won in {} taps",
                      level, ms, made->level.VehicleCount(), made->solved.order.size());
    lastLevel = level;
    last = made->level;
    return last;
}

engine::GameObject* FreshLevels::Instantiate(int level, const LevelSolver::Timing& timing) {
    std::optional<LevelData> data = Make(level, timing);
    if (!data)
        return nullptr;
    engine::GameObject* root = LevelLoader::Build(*data);
    root->SetName("Fresh" + std::to_string(level));
    return root;
}
