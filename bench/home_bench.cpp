// CPU cost a frame of the home screen while the bus drives between two signs and the pages
// slide back and forth: the world's frame (controller, tweens, the drive, the tab icons, the
// page views), the 3D draw list and the interface draw list the renderer is handed. The same
// screen standing still for comparison. "meshes" and "ui_items" count what each frame hands on.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_catalog.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "game/app/board_session.h"
#include "game/core/user_data.h"
#include "game/meta/home_controller.h"
#include "game/meta/home_drive.h"
#include "game/scenes/home_scene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Home {
    std::unique_ptr<BoardSession> session;
    HomeController* home = nullptr;
    HomeDrive* drive = nullptr;
    engine::MeshCatalog catalog;
    engine::DrawListBuilder builder{catalog};
    engine::DrawList list;
    engine::ui::UiDrawListBuilder uiBuilder;
    engine::ui::UiDrawList uiList;
    int frame = 0;

    Home() {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        session = std::make_unique<BoardSession>();
        UserData::SetCurrentLevel(12);
        UserData::SetLastLevel(12);
        session->World().Scenes().LoadScene(HomeScene::BUILD_INDEX);
        // Past the splash and the set-up; every page shown once, so each view is warm.
        session->StepSeconds(1.7);
        home = HomeController::Instance();
        for (int page : {0, 1, 3, 4, 2}) {
            home->OnNavigateView(page);
            session->StepSeconds(0.3);
        }
        drive = home->Environment()->GameObject()->GetComponent<HomeDrive>();
        drive->SetEnabled(true);
    }
    void Frame() {
        session->Step();
        builder.Build(session->World(), list);
        uiBuilder.Build(session->World(), uiList);
    }
    // Keeps the bus driving (sign 0 to 1, again) and a page sliding (2 and 3 in turn, a slide
    // taking 0.25 s of every 0.3 s).
    void KeepBusy() {
        if (!drive->IsPlaying()) {
            home->Bus()->SetLocalPosition(HomeScene::Stops()[0]);
            drive->Play("Drive0");
        }
        if (frame % 18 == 0)
            home->OnNavigateView(home->SceneIndex() == 2 ? 3 : 2);
        ++frame;
    }
};

void BM_HomeFrameWhileTheBusDrivesAndAPageSlides(benchmark::State& state) {
    Home h;
    for (auto _ : state) {
        h.KeepBusy();
        h.Frame();
    }
    state.counters["meshes"] = static_cast<double>(h.list.items.size());
    state.counters["ui_items"] = static_cast<double>(h.uiList.items.size());
}
BENCHMARK(BM_HomeFrameWhileTheBusDrivesAndAPageSlides)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameStill(benchmark::State& state) {
    Home h;
    for (auto _ : state)
        h.Frame();
    state.counters["meshes"] = static_cast<double>(h.list.items.size());
    state.counters["ui_items"] = static_cast<double>(h.uiList.items.size());
}
BENCHMARK(BM_HomeFrameStill)->Unit(benchmark::kMicrosecond);

}  // namespace
