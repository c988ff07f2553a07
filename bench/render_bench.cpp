// What one frame of drawing costs: building the draw list for a board-sized scene (about 200
// renderers, CPU only), and whole frames at 540x960 on the offscreen GL context (llvmpipe on
// a machine without a GPU), with and without multisampling.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

// Vehicles and passengers both index this palette with i % 10, so the 40 vehicles use each colour
// four times and the 60 passengers use each six times.
const unsigned kColors[10] = {0xE5484D, 0x3E7BFA, 0x3DB54A, 0xF7CE2A, 0xF7862A,
                              0x8E4EC6, 0xF76FB2, 0x1FC8D6, 0x9A6B3F, 0xF4F4F0};

// Places a child at an offset local to its parent. A null material skips SetMaterial, leaving the
// renderer with whatever it starts with; the arrows and slot icons are added that way.
MeshRenderer* AddMesh(const std::string& mesh, Transform* parent, glm::vec3 at, int layer,
                      const MaterialPtr& material) {
    GameObject* o = GameObject::Create(mesh, parent);
    o->Transform().SetLocalPosition(at);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh, {});
    if (material)
        r->SetMaterial(material);
    return r;
}

// A board like the game's: the ground, 40 vehicles of body + roof + arrow under a root,
// six slots with their icons, 60 passengers in the queue, a main and a highlight camera and
// a few trails. 199 renderers.
struct BoardScene {
    explicit BoardScene(World& world) {
        world.SetScreenSize(540, 960);
        GameObject* camObject = GameObject::Create("Main Camera");
        // The rotation has to be set before the position, which is derived from Forward():
        // stepping back 30 units along the view keeps (0, 0, 2) in the centre of the picture.
        camObject->Transform().SetEulerAngles({55, 0, 0});
        camObject->Transform().SetPosition(glm::vec3(0, 0, 2) -
                                           camObject->Transform().Forward() * 30.0f);
        auto* main = camObject->AddComponent<Camera>();
        main->SetOrthographicSize(9.5f);
        main->SetCullingMask(Layers::kAll & ~Layers::Bit(7));
        GameObject* hlObject = GameObject::Create("Highlight Camera", &camObject->Transform());
        auto* highlight = hlObject->AddComponent<Camera>();
        highlight->SetOrthographicSize(9.5f);
        highlight->SetDepth(1);
        highlight->SetClearFlags(CameraClear::DepthOnly);
        // The two masks split the layers: the main camera leaves out layer 7 and this one takes
        // nothing else. The meshes added through AddMesh sit on layers 0 and 9, so they fall to
        // the main camera.
        highlight->SetCullingMask(Layers::Bit(7));

        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>()->SetMesh("ground:0",
                                                      Bounds{{0, 0, -1}, {4.8f, 0, 6.0f}});
        for (int i = 0; i < 40; ++i) {
            MaterialPtr m = Material::Make("vehicle", ColorFromHex(kColors[i % 10]));
            // Cycles through 4, 6, 8 and 10 seats, which picks the body and roof meshes; i = 6
            // gives 4 + 2 * 2 = 8, so "vehicle:8" and "roof:8".
            const int seats = 4 + 2 * (i % 4);
            GameObject* root = GameObject::Create("Vehicle");
            // Eight columns by five rows: i = 39 is column 7, row 4, at x = 4.2, z = 4.4.
            root->Transform().SetPosition({-4.2f + (i % 8) * 1.2f, 0, -6.0f + (i / 8) * 2.6f});
            GameObject* model = GameObject::Create("_model", &root->Transform());
            model->SetLayer(9);
            const std::string n = std::to_string(seats);
            AddMesh("vehicle:" + n, &model->Transform(), {}, 9, m);
            AddMesh("roof:" + n, &model->Transform(), {}, 9, m);
            AddMesh("arrow", &model->Transform(), {0, 0.96f, 0}, 9, nullptr);
            if (i < 4) {
                GameObject* trail = GameObject::Create("_trail", &root->Transform());
                auto* ps = trail->AddComponent<ParticleSystem>();
                // Looping keeps the trails emitting however long the benchmark runs. At 30 a
                // second living 0.4 s, a trail settles at about 12 particles.
                ps->settings.loop = true;
                ps->settings.burstCount = 0;
                ps->settings.ratePerSecond = 30;
                ps->settings.lifetime = 0.4f;
                ps->Play();
            }
        }
        MaterialPtr bay = Material::Make("bay", ColorFromHex(0x6C7A90));
        for (int i = 0; i < 6; ++i) {
            GameObject* slot = GameObject::Create("Slot");
            slot->Transform().SetPosition({-4.25f + i * 1.7f, 0, 7.5f});
            AddMesh("slot", &slot->Transform(), {}, 0, bay);
            // The icon is raised by 0.02 so that it doesn't lie in the same plane as the slot
            // beneath it.
            AddMesh(i < 4 ? "park" : "lock", &slot->Transform(), {0, 0.02f, 0}, 0, nullptr);
        }
        for (int i = 0; i < 60; ++i) {
            MaterialPtr m = Material::Make("clothes", ColorFromHex(kColors[i % 10]));
            GameObject* p = GameObject::Create("Passenger");
            p->Transform().SetPosition({-5.0f + (i % 20) * 0.5f, 0, 10.0f + (i / 20) * 0.6f});
            AddMesh("passenger", &p->Transform(), {}, 0, m);
        }
        world.RunFrames(2);
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    World world;
    BoardScene scene(world);
    MeshCatalog catalog;
    DrawListBuilder builder(catalog);
    DrawList list;
    // An untimed build first, so the loop measures rebuilding into a list that has already been
    // filled. The world isn't stepped in between, so the scene stays the same from one iteration
    // to the next.
    builder.Build(world, list);
    for (auto _ : state) {
        builder.Build(world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["renderers"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Arg: multisample count of the 540x960 framebuffer.
void BM_RenderFrame540x960(benchmark::State& state) {
    // The final 0 keeps a driver already chosen in the environment. This must come before the
    // context is created, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    // The context's own size doesn't matter to the result: the frames go to the 540x960 target
    // bound below.
    auto context = OffscreenContext::Create(64, 64, &error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        // The inner scope makes the renderer, target and world go before the context, on the early
        // return too, because GL objects must be released while their context still exists.
        World world;
        BoardScene scene(world);
        // Same size as the screen BoardScene sets; change the two together.
        auto target = RenderTarget::Create(540, 960, static_cast<int>(state.range(0)), &error);
        auto renderer = Renderer::Create(&error);
        if (!target || !renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        target->Bind();
        renderer->SetHoldStillWorld(false);  // the world's own drawing is what is measured
        renderer->Render(world);             // builds and uploads the meshes
        glFinish();
        for (auto _ : state) {
            // The step is timed along with the drawing, and it keeps the trails moving.
            world.Step(1.0 / 60.0);
            renderer->Render(world);
            glFinish();  // count the drawing, not just handing it to the driver
        }
        // A rate counter is divided by the elapsed time, so 200 iterations in 2 s report 100 fps.
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["draws"] = renderer->LastFrame().drawCalls;
        state.counters["tris"] = static_cast<double>(renderer->LastFrame().triangles);
        state.SetLabel(context->Description());
    }
}
// Wall-clock time is needed because the drawing may run on a GPU or on the software rasterizer's
// own threads, which this thread's CPU time would miss.
BENCHMARK(BM_RenderFrame540x960)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
