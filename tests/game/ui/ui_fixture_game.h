#pragma once
// A world holding only the interface root (no board): the manager, its layers and counters on
// a 540 x 960 screen, time stepped 1/60 s a frame with the pointer fed one edge a frame.
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "game/core/event_manager.h"
#include "game/scenes/game_views.h"
#include "game/ui/interface_root.h"
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui_game_test {

class InterfaceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EventManager::ClearAllForTests();
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        engine::Input::Reset();
        world = std::make_unique<engine::World>();
        world->SetScreenSize(540, 960);
        GameViews::Install();
        ui = InterfaceRoot::Ensure();
    }
    void TearDown() override {
        world->DestroyAllObjects();
        world.reset();
        engine::Input::Reset();
        engine::Input::SetOverUIQuery(nullptr);
        EventManager::ClearAllForTests();
    }
    void Frame() {
        engine::Input::BeginFrame();
        world->Step(kStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    void Tap(glm::vec2 px) {
        engine::Input::BeginFrame();
        engine::Input::Press(px);
        world->Step(kStep);
        engine::Input::BeginFrame();
        engine::Input::Release(px);
        world->Step(kStep);
    }
    bool OverUi(glm::vec2 px) { return engine::ui::EventSystem::Of(*world).IsPointerOverUI(px); }

    static constexpr double kStep = 1.0 / 60.0;
    std::unique_ptr<engine::World> world;
    UIManager* ui = nullptr;
};

}  // namespace ui_game_test
