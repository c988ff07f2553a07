// The window's frame as lots grow: the generator's 80, 160 and 320-vehicle lots drawn whole at
// 540 x 960 on the offscreen GL context (llvmpipe on a machine without a GPU), under one
// camera that fits the lot the way the board's does. "per_vehicle" is the frame's time over
// the vehicle count: flat when the drawing grows linearly with the lot. The board step of the
// same lots is in level_making_bench.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A camera looking down on the lot at the board's angle, its view just holding every vehicle.
void FitCamera(engine::World& world) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (Vehicle* v : world.FindObjectsOfType<Vehicle>()) {
        lo = glm::min(lo, v->Transform().Position());
        hi = glm::max(hi, v->Transform().Position());
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    engine::GameObject* o = engine::GameObject::Create("Main Camera");
    o->Transform().SetEulerAngles({55, 0, 0});
    o->Transform().SetPosition(centre - o->Transform().Forward() * 60.0f);
    auto* camera = o->AddComponent<engine::Camera>();
    const float aspect = 540.0f / 960.0f;
    camera->SetOrthographicSize(std::max((hi.z - lo.z) * 0.5f, (hi.x - lo.x) * 0.5f / aspect) +
                                2.0f);
    camera->SetFarClipPlane(200.0f);
}

void BM_LargeLotWindowFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    std::string error;
    auto context = engine::OffscreenContext::Create(64, 64, &error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    {
        engine::World world;
        world.SetScreenSize(540, 960);
        GameLayers::Register(world.Layers());
        LevelLoader::Build(LevelGenerator::LargeLot(count, 1000003ull * count));
        world.RunFrames(60);  // grown in and settled
        FitCamera(world);
        auto target = engine::RenderTarget::Create(540, 960, 0, &error);
        auto renderer = engine::Renderer::Create(&error);
        if (!target || !renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        target->Bind();
        renderer->SetHoldStillWorld(false);  // the lot's drawing is what is measured
        renderer->Render(world);             // builds and uploads the meshes
        glFinish();
        for (auto _ : state) {
            world.Step(1.0 / 60.0);
            renderer->Render(world);
            glFinish();
        }
        state.counters["per_vehicle"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * count,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["tris"] = static_cast<double>(renderer->LastFrame().triangles);
        state.counters["draws"] = renderer->LastFrame().drawCalls;
        world.DestroyAllObjects();
    }
}
BENCHMARK(BM_LargeLotWindowFrame)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
