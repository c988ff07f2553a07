// Per-frame cost of the busiest level while passengers board: the world's whole frame (managers,
// vehicles, passengers, routines, tweens, physics) measured only on frames where a boarding chain
// runs. The level is played by its winning order and restarted when it ends. Every passenger on
// the board (in the line, walking to a seat or seated) animates its body each frame;
// "median_frame_us" is the middle one of the frames measured. Nothing is counted outside the
// timed part but the frame's own time: a count of the board's passengers there took twice as
// long as the frame itself.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/board_session.h"
#include "game/app/tap_order_player.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "support/board_harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

struct BusiestLevel {
    int number = 1;
    size_t vehicles = 0;
    std::vector<int> order;
};

const BusiestLevel& Busiest() {
    static const BusiestLevel busiest = [] {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        LevelSolver::Timing timing;
        {
            BoardSession session;
            session.LoadLevel(1);
            timing = LevelSolver::SceneTiming(*session.Game(), *session.Queue());
        }
        BusiestLevel best;
        for (int n = 1; n <= Configs::TOTAL_LEVEL; ++n) {
            auto level = LevelLoader::Load("Levels/Level" + Utils::GetMapId(n));
            if (!level || static_cast<size_t>(level->VehicleCount()) <= best.vehicles)
                continue;
            best.number = n;
            best.vehicles = level->VehicleCount();
            best.order = LevelSolver::Solve(LevelSolver::Analyze(*level), timing).order;
        }
        return best;
    }();
    return busiest;
}

// Plays the order a tap at a time, so frames can be taken one by one.
class Driver {
  public:
    // With symbols, every car and waiting passenger carries its colour symbol (turned to the
    // camera each frame).
    explicit Driver(bool symbols = false) : symbols_(symbols) { Restart(); }
    // Steps untimed until a boarding chain runs.
    void AdvanceToBoarding() {
        while (!session_->Game()->IsBoarding()) {
            if (!session_->IsPlaying() || next_ >= Busiest().order.size()) {
                Restart();
                continue;
            }
            if (TapOrderPlayer::Settled(*session_)) {
                Vehicle* v = actors_[Busiest().order[next_]].Get();
                if (TapOrderPlayer::ReadyForTap(*session_, v)) {
                    session_->TapVehicle(v);
                    ++next_;
                    continue;
                }
            }
            session_->Step();
        }
    }
    void Step() { session_->Step(); }

  private:
    void Restart() {
        session_.reset();
        // Found first: finding it plays a board of its own, which must not run inside this one.
        const int number = Busiest().number;
        session_ = std::make_unique<BoardSession>();
        session_->LoadLevel(number);
        UserData::SetIsColorSymbols(symbols_);
        EventManager::EmitEvent(EVENT_TYPE::COLOR_SYMBOLS_CHANGED);
        actors_.clear();
        for (Vehicle* v : session_->Vehicles())
            actors_.emplace_back(v);
        next_ = 0;
    }
    std::unique_ptr<BoardSession> session_;
    std::vector<engine::Handle<Vehicle>> actors_;
    size_t next_ = 0;
    bool symbols_ = false;
};

// Times one boarding frame an iteration (the driver brings the board to a boarding frame outside
// the timed part) and gives the middle frame in seconds, also as "median_frame_us". The time is
// the mean frame; on a machine busy with other work a frame that loses the processor midway can
// add milliseconds to it. The middle frame is not moved by those.
template <class BoardDriver>
double TimeBoardingFrames(benchmark::State& state, BoardDriver& driver) {
    std::vector<double> frames;
    for (auto _ : state) {
        driver.AdvanceToBoarding();
        const auto start = std::chrono::steady_clock::now();
        driver.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    if (frames.empty())
        return 0.0;
    auto middle = frames.begin() + static_cast<long>(frames.size() / 2);
    std::nth_element(frames.begin(), middle, frames.end());
    state.counters["median_frame_us"] = *middle * 1e6;
    return *middle;
}

void BM_BusiestLevelFrameWhileBoarding(benchmark::State& state) {
    Driver driver(state.range(0) != 0);
    TimeBoardingFrames(state, driver);
    state.counters["level"] = Busiest().number;
    state.counters["vehicles"] = static_cast<double>(Busiest().vehicles);
}
BENCHMARK(BM_BusiestLevelFrameWhileBoarding)
    ->ArgName("symbols")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The body motion alone: a world holding only passengers (half walking, half waiting), stepped
// frame by frame. What the walk and the idle add to a board frame, passenger for passenger.
void BM_PassengerBodyMotion(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Passenger");
        engine::GameObject* body = engine::GameObject::Create("Body", &object->Transform());
        auto* renderer = body->AddComponent<engine::MeshRenderer>();
        auto* passenger = object->AddComponent<Passenger>();
        // Without a body the update returns at once: what is left is the frame's own walk.
        if (state.range(1))
            passenger->SetMeshRenderer(renderer);
        passenger->ToogleAnimation(i % 2 == 0, false);
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state)
        world.Step(1.0 / 60.0);
}
BENCHMARK(BM_PassengerBodyMotion)
    ->ArgNames({"passengers", "animated"})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// How a frame grows with the lot: the generator's large lots (80, 160, 320 vehicles) played on
// the real board, frames timed only while a boarding chain runs. Too large for the search, the
// lots are played by taking a vehicle with nothing ahead of it (the game's own box cast) of the
// head passenger's color. "per_vehicle_ns" is
// the middle frame over the vehicles on the lot at the start: flat when growth is linear.
class LotDriver {
  public:
    explicit LotDriver(int vehicles) : vehicles_(vehicles) { Restart(); }
    void AdvanceToBoarding() {
        while (!harness_->Session().Game()->IsBoarding()) {
            BoardSession& s = harness_->Session();
            if (!s.IsPlaying()) {
                Restart();
                continue;
            }
            if (TapOrderPlayer::Settled(s)) {
                Vehicle* pick = Pick(s);
                if (!pick) {
                    s.Step();
                    continue;
                }
                if (TapOrderPlayer::ReadyForTap(s, pick)) {
                    // What a tap on it does: the lot is larger than the camera frames.
                    pick->OnSelectMove();
                    s.Step();
                    continue;
                }
            }
            s.Step();
        }
    }
    void Step() { harness_->Session().Step(); }

  private:
    static bool Free(Vehicle* v, uint32_t mask) {
        const engine::Transform& t = v->Transform();
        engine::RaycastHit hit;
        return !engine::Physics::BoxCast(t.Position() + Vehicle::BOX_CAST_OFFSET,
                                         v->Collider()->Size() * 0.5f, t.Forward(), hit,
                                         t.Rotation(), 1000.0f, mask, v->Collider());
    }
    // A free vehicle, of the head's color when one is free; otherwise the first free one takes
    // the head's color (the random colors of a large lot rarely leave the head's one free, and
    // what is measured is the board while passengers board, not a player's luck).
    Vehicle* Pick(BoardSession& s) {
        const uint32_t mask = engine::World::Current().Layers().GetMask({Configs::LAYER_VEHICLE});
        Passenger* head = s.Queue()->PeakQueue();
        if (!head)
            return nullptr;
        Vehicle* first = nullptr;
        for (Vehicle* v : s.LotVehicles()) {
            if (!v->Interactable() || v->GetBoardingSlot() || !Free(v, mask))
                continue;
            if (v->ColorId() == head->ColorId())
                return v;
            if (!first)
                first = v;
        }
        if (first)
            first->SetColorId(head->ColorId());
        return first;
    }
    void Restart() {
        harness_.reset();
        harness_ = std::make_unique<BoardHarness>();
        // Level 3: no tutorial, no hard-level announcement.
        harness_->Play(3, LevelGenerator::LargeLot(vehicles_, 1000003ull * vehicles_));
    }
    int vehicles_;
    std::unique_ptr<BoardHarness> harness_;
};

void BM_LargeLotFrameWhileBoarding(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    LotDriver driver(count);
    const double median = TimeBoardingFrames(state, driver);
    state.counters["per_vehicle_ns"] = median * 1e9 / count;
}
BENCHMARK(BM_LargeLotFrameWhileBoarding)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
