/*
 * Advance is where layouts get generated: it keeps one resumable job between calls, runs it up to
 * a deadline and hands a finished one to Keep, which files the outcome in a small list. The list
 * and the unfinished job are function-local statics, so they outlive any board or scene. Lookups
 * match level number and timing together, because a layout proven for one timing proves nothing
 * for another. A search that found nothing is filed too, so Ready means the search is over, not
 * that a layout exists.
 */
#include "game/board/fresh_levels.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/services/qf_config.h"
#include "game/services/qf_data.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An entry without data still counts as made, which stops MakeAhead and Advance from repeating a
// hopeless search every frame.
struct Kept {
    int level = 0;
    LevelSolver::Timing timing;
    std::optional<LevelData> data;  // none: no winnable layout among the candidates
};

// A job paused between frames. Both counters serve the log lines in Keep and do not steer the
// work.
struct Making {
    LevelGenerator::Job job;
    double workMs = 0;  // time spent in its slices
    int slices = 0;
};

// The levels made, and the one in the making. One thread touches them: the game's.
std::vector<Kept>& KeptLevels() {
    static std::vector<Kept> kept;
    return kept;
}
std::optional<Making>& InTheMaking() {
    static std::optional<Making> making;
    return making;
}

// The pointer goes into the vector, so a later Keep or Forget can leave it dangling: use it at
// once and do not store it.
const Kept* Find(int level, const LevelSolver::Timing& timing) {
    for (const Kept& k : KeptLevels())
        if (k.level == level && k.timing == timing)
            return &k;
    return nullptr;
}

// Keeps the finished level, with the player's current one and the next; older ones go.
void Keep(Making& making) {
    const int level = making.job.Level();
    // A reference into the job, valid here because Advance resets the job after Keep returns.
    const std::optional<LevelGenerator::Made>& made = making.job.Result();
    Kept kept{level, making.job.Timing(), std::nullopt};
    if (!made || !made->solved.won) {
        engine::Log::Warn(
            "Level {}: no winnable fresh layout among {} tried ({:.0f} ms); the loop's map is "
            "played instead",
            level, FreshLevels::CANDIDATES, making.workMs);
    } else {
        engine::Log::Info(
            "Level {} made afresh and proven in {:.0f} ms over {} frames: {} vehicles, won in {} "
            "taps",
            level, making.workMs, making.slices, made->level.VehicleCount(),
            made->solved.order.size());
        kept.data = made->level;
    }
    const int current = UserData::CurrentLevel();
    std::vector<Kept>& all = KeptLevels();
    // With the player on level 30, entries for 30 and 31 stay and others go. An entry with the
    // same level and timing as the new one goes too, so Find has one match at most.
    std::erase_if(all, [&](const Kept& k) {
        return (k.level == level && k.timing == kept.timing) ||
               (k.level != current && k.level != current + 1);
    });
    all.push_back(std::move(kept));
}

}  // namespace

bool FreshLevels::Applies(int level) {
    return level > Configs::TOTAL_LEVEL &&
           QuillfenSDK::QF_Data::GetBoolData(QuillfenSDK::QF_Config::FRESH_LEVELS);
}

bool FreshLevels::Ready(int level, const LevelSolver::Timing& timing) {
    return Find(level, timing) != nullptr;
}

void FreshLevels::MakeAhead(const LevelSolver::Timing& timing, double ms) {
    const int current = UserData::CurrentLevel();
    // The last level a counter can hold has no next one.
    const int next = current < std::numeric_limits<int>::max() ? current + 1 : current;
    // The current level comes first, and the return after Advance ends the call, so one frame does
    // not pay for slices of both levels.
    for (int level : {current, next}) {
        if (!Applies(level) || Ready(level, timing))
            continue;
        Advance(level, timing, ms);
        return;
    }
}

bool FreshLevels::Advance(int level, const LevelSolver::Timing& timing, double ms) {
    if (Ready(level, timing))
        return true;
    std::optional<Making>& making = InTheMaking();
    // Another level (or the same for other slots) in the making gives way to the one asked for.
    if (making && (making->job.Level() != level || !(making->job.Timing() == timing)))
        making.reset();
    if (!making)
        making.emplace(Making{LevelGenerator::Job(level, timing, CANDIDATES)});
    const Clock::time_point start = Clock::now();
    // A budget of 1e9 ms or more becomes no deadline at all, which is how Make gets the job
    // finished in a single call.
    const Clock::time_point until =
        ms >= 1e9 ? Clock::time_point::max()
                  : start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double, std::milli>(ms));
    const bool done = making->job.Step(until);
    making->workMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++making->slices;
    if (!done)
        return false;
    Keep(*making);
    making.reset();
    return true;
}

std::optional<LevelData> FreshLevels::Make(int level, const LevelSolver::Timing& timing) {
    Advance(level, timing, 1e9);
    const Kept* kept = Find(level, timing);
    // The data is copied out, so the kept entry can serve a retry of the same level.
    return kept ? kept->data : std::nullopt;
}

engine::GameObject* FreshLevels::Instantiate(int level, const LevelSolver::Timing& timing) {
    std::optional<LevelData> data = Make(level, timing);
    if (!data)
        return nullptr;
    engine::GameObject* root = LevelLoader::Build(*data);
    root->SetName("Fresh" + std::to_string(level));
    return root;
}

void FreshLevels::Forget() {
    KeptLevels().clear();
    InTheMaking().reset();
}
