// Cost of the interface's animated rigs: one frame of the mascot cheering (advance, pose, the
// bones' quads in the draw list) on a world with a canvas, the pose alone, and reading and
// rasterizing every rig the game ships (what start-up pays).
#include "engine/anim/rig_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/ui_draw_list_builder.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Steps the world and rebuilds the draw list in each iteration, so animation and quad building are
// timed together. The widgets all sit at the same place and play the same animations; only their
// number differs between the runs.
void BM_RigWidgetFrame(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warn);
    World world;
    world.SetScreenSize(720, 1280);
    auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({720, 1280});
    const int widgets = static_cast<int>(state.range(0));
    for (int i = 0; i < widgets; ++i) {
        GameObject* o = world.CreateObject("Mascot", &canvas->Transform());
        RectTransform::Of(o)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        auto* rig = o->AddComponent<RigGraphic>();
        rig->SetRig("mascot");
        // Two looping animations on separate tracks, so neither runs out and both keep playing
        // however many iterations are timed.
        rig->SetAnimation(0, "idle", true);
        rig->SetAnimation(1, "active", true);
    }
    UiDrawList list;
    UiDrawListBuilder builder(false);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        builder.Build(world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["quads"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_RigWidgetFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Works on an animator directly, with no world, canvas or draw list. The steps depend on each
// other: Update advances the time, Pose fills the bone poses for that time, and WorldTransforms
// turns them into matrices and alphas. The vectors live outside the loop so their storage can be
// reused.
void BM_RigPose(benchmark::State& state) {
    RigAnimator animator;
    // Fetched from the shared library before the loop, so loading the rig is not timed.
    animator.SetRig(RigLibrary::Shared().Get("mascot"));
    animator.SetAnimation(0, "active", true);
    std::vector<BonePose> poses;
    std::vector<glm::mat3> world;
    std::vector<float> alpha;
    for (auto _ : state) {
        animator.Update(1.0f / 60.0f);
        animator.Pose(poses);
        WorldTransforms(*animator.Rig(), poses, world, alpha);
        benchmark::DoNotOptimize(world.data());
    }
}
BENCHMARK(BM_RigPose)->Unit(benchmark::kMicrosecond);

void BM_LoadAndRasterizeEveryRig(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warn);
    for (auto _ : state) {
        // Both libraries are new in each iteration, so no rig or sprite they hold carries over to
        // the next one. The sprites are declared first because the rig library is given a pointer
        // to them and must be destroyed before they are.
        SpriteLibrary sprites;
        RigLibrary library;
        library.SetSprites(&sprites);
        benchmark::DoNotOptimize(library.LoadAll());
    }
}
BENCHMARK(BM_LoadAndRasterizeEveryRig)->Unit(benchmark::kMillisecond);

}  // namespace
