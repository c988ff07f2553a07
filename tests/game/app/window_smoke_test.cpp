// The real window: under a display (CI runs this under Xvfb), open the game's SDL window, tap a
// vehicle with a mouse event pushed through SDL's own queue, and check in the read-back frame
// that the vehicle now stands in the first slot. Without a display the test is skipped, unless
// TOLLBERRY_REQUIRE_WINDOW is set, when failing to open the window fails the test.
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/app/board_session.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/vehicle.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/scenes/gameplay_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One image read back from the window, four bytes to a pixel, rows running from the bottom up.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Mean color of a small square around a pixel (origin bottom-left).
    glm::vec3 Around(glm::vec2 at, int radius = 6) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
            for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x) {
                // Pixels off the image are left out of both the sum and the count, so a square at
                // the edge is not darkened by them. A square wholly outside has n at 0 and returns
                // black instead of dividing by zero.
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                // At width 540 the pixel (10, 2) starts at byte (2 x 540 + 10) x 4 = 4360.
                const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                sum += glm::vec3(p[0], p[1], p[2]);
                ++n;
            }
        return n ? sum / float(n) : sum;
    }
};

// Opens the window and the renderer for each test; the test makes the world itself. GoogleTest
// calls TearDown even after SetUp has skipped or failed, so TearDown has to cope with members that
// are still null.
class WindowSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const bool required = std::getenv("TOLLBERRY_REQUIRE_WINDOW") != nullptr;
        // Either variable is enough to go on. When the window is required this skip is passed
        // over, so a missing display turns into a failure below.
        if (!required && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display; CI runs this under Xvfb";
        engine::WindowOptions options;
        // The test draws over 270 frames, which need not wait for the display: the world advances
        // a fixed 1/60 second a frame however fast they are drawn.
        options.vsync = false;
        std::string error;
        platform_ = engine::SdlPlatform::Create(options, &error);
        if (!platform_) {
            if (required)
                FAIL() << "the window did not open: " << error;
            GTEST_SKIP() << "the window did not open: " << error;
        }
        renderer_ = engine::Renderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        // Taken down in the reverse order of making: the objects while their world still stands,
        // then the world, the renderer and last the window.
        if (world_)
            world_->DestroyAllObjects();
        world_.reset();
        renderer_.reset();
        platform_.reset();
        // The event bus and the input state are shared by the whole process, so they are cleared
        // for the next test.
        EventManager::ClearAllForTests();
        engine::Input::Reset();
    }

    // One frame as the game's window loop runs it.
    Frame RunFrame() {
        // Events are pumped before the step, so a mouse event pushed between frames reaches the
        // world in the very next one.
        platform_->PumpEvents();
        world_->Step(1.0 / 60.0);
        renderer_->Render(*world_);
        Frame f;
        const glm::ivec2 size = platform_->DrawableSize();
        f.width = size.x;
        f.height = size.y;
        // Read before the swap, because the back buffer's contents are undefined once the buffers
        // have been swapped.
        f.rgba = engine::ReadFramebuffer(size.x, size.y);
        platform_->SwapBuffers();
        return f;
    }

    // Turns a drawable pixel, counted from the bottom left, into window coordinates, counted from
    // the top left. The two sizes can differ on dense displays: with a 1080x1920 drawable in a
    // 540x960 window, (540, 480) becomes (270, 720).
    glm::vec2 ToWindow(glm::vec2 drawable) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(platform_->Window(), &w, &h);
        const glm::ivec2 size = platform_->DrawableSize();
        return {drawable.x * w / size.x, (size.y - drawable.y) * h / size.y};
    }

    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace

TEST_F(WindowSmokeTest, TappedVehicleDrivesIntoTheFirstSlotOnScreen) {
    // The in-memory save must be current before the level is written to it, and the level must be
    // set before the scene loads.
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
    UserData::SetCurrentLevel(2);
    world_ = std::make_unique<engine::World>();
    const glm::ivec2 size = platform_->DrawableSize();
    // With the screen as large as the drawable, the camera's screen points are also pixel
    // positions in the read-back frame.
    world_->SetScreenSize(size.x, size.y);
    GameLayers::Register(world_->Layers());
    GameplayScene::Register(*world_);
    world_->Scenes().LoadScene(GameplayScene::BUILD_INDEX);
    // Two seconds of game time for the scene to start and come to rest before anything is
    // measured.
    for (int i = 0; i < 120; ++i)
        RunFrame();

    GameController* game = GameController::Instance();
    ASSERT_TRUE(game && game->CurrentLevel());
    Vehicle* vehicle = game->CurrentLevel()->ListVehicle().at(0);
    BoardingSlot* slot = game->BoardingSlots().at(0);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    const glm::vec3 slotScreen = camera->WorldToScreenPoint(slot->Transform().Position());
    const glm::vec2 slotPixel(slotScreen.x, slotScreen.y);
    // The color of the slot while empty, taken before the tap as the base for the comparison at
    // the end.
    const glm::vec3 emptySlot = RunFrame().Around(slotPixel);

    const glm::vec3 aim = BoardSession::TapAimOf(vehicle);
    const glm::vec3 vehicleScreen = camera->WorldToScreenPoint(aim);
    const glm::vec2 at = ToWindow({vehicleScreen.x, vehicleScreen.y});
    engine::SdlPlatform::InjectMouseButton(true, at);
    // A frame between press and release, so the world sees them in separate steps.
    RunFrame();
    engine::SdlPlatform::InjectMouseButton(false, at);
    Frame after;
    // 150 frames are 2.5 seconds of driving; only the last image is kept.
    for (int i = 0; i < 150; ++i)
        after = RunFrame();

    EXPECT_EQ(slot->GetVehicle(), vehicle) << "the game state says the tap sent it";
    const glm::vec3 parked = after.Around(slotPixel);
    // The distance is taken over three channels of 0 to 255. A change of 24 in each gives about
    // 41.6 and passes, 23 in each gives about 39.8 and does not.
    EXPECT_GT(glm::length(parked - emptySlot), 40.0f)
        << "the slot's pixels changed from (" << emptySlot.x << "," << emptySlot.y << ","
        << emptySlot.z << ") to (" << parked.x << "," << parked.y << "," << parked.z << ")";
}
