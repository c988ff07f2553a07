// The windowed platform on SDL's offscreen driver: a real GL context and real SDL events,
// no display needed. Skips when this machine cannot make a context at all.
#include "engine/platform/sdl_platform.h"
#include "engine/ui/input_field.h"

#include "engine/core/world.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/input.h"
#include "support/gl_test_context.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <memory>

using namespace engine;

namespace {
// Gives each test its own platform and feeds it through SDL's real event queue, so an event pushed
// by a helper reaches Input only when the test next calls PumpEvents.
class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before Create because SDL settles on a video driver when its video subsystem
        // starts.
        test_support::UseOffscreenVideo();
        Input::Reset();
        WindowOptions options;
        options.hidden = true;
        options.samples = 0;
        std::string error;
        platform = SdlPlatform::Create(options, &error);
        // The skip returns from SetUp, so the pump below never runs on a null pointer. GoogleTest
        // then leaves out the test body but still calls TearDown, where resetting an empty
        // unique_ptr does nothing.
        if (!platform)
            GTEST_SKIP() << "no window or GL context on this machine: " << error;
        test_support::PinLoadedLibraries();
        // Events from making the window are not part of any test.
        platform->PumpEvents();
    }
    void TearDown() override {
        // A test may end with the pointer still held, as the finger test does with finger 8 down,
        // so Input is cleared again after the platform is gone.
        platform.reset();
        Input::Reset();
    }

    // Takes window coordinates measured from the top-left. A device id of 0 marks a real mouse, as
    // opposed to SDL_TOUCH_MOUSEID, which SDL uses for mouse events it makes from touches.
    // SDL_PushEvent copies the event, so a local is enough.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform->Window());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Unlike PushMouse, x and y are fractions of the window from 0 to 1, with y growing downwards.
    // The touch device is the same for every call, so only the finger id tells contacts apart.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    World world;
    std::unique_ptr<SdlPlatform> platform;
};
}  // namespace

TEST_F(SdlPlatformTest, OpensAPortraitDrawableAndSizesTheWorldScreen) {
    world.SetScreenSize(1, 1);
    platform->PumpEvents();
    EXPECT_EQ(platform->DrawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(world.ScreenWidth(), 540);
    EXPECT_EQ(world.ScreenHeight(), 960);
}

TEST_F(SdlPlatformTest, ResizingTheWindowResizesTheWorldScreen) {
    SDL_SetWindowSize(platform->Window(), 600, 800);
    platform->PumpEvents();
    EXPECT_EQ(world.ScreenWidth(), platform->DrawableSize().x);
    EXPECT_EQ(world.ScreenHeight(), platform->DrawableSize().y);
    // The checks above only tie the world to the drawable and would also hold if both stayed at
    // 540 by 960. This one shows that the drawable itself followed the window.
    EXPECT_EQ(platform->DrawableSize(), glm::ivec2(600, 800));
}

TEST_F(SdlPlatformTest, MouseDrivesThePointerInBottomLeftPixels) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    platform->PumpEvents();
    ASSERT_TRUE(Input::PointerDown());
    // Pixel (10, 20) from the top-left is the pixel centre (10.5, 939.5) from the bottom-left.
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 10.5f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 939.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 20);
    platform->PumpEvents();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerDown());
}

TEST_F(SdlPlatformTest, FirstFingerDrivesThePointerAndOtherFingersAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    platform->PumpEvents();
    ASSERT_TRUE(Input::PointerDown());
    // Fractions scale by the drawable and y is flipped: 0.25 * 540 = 135 and (1 - 0.75) * 960 =
    // 240. No half-pixel offset is added here, unlike for the mouse.
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 135.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 240.0f);

    // A second finger neither presses, moves nor releases the pointer.
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.2f);
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.2f);
    platform->PumpEvents();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 135.0f);

    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    // Move and release arrive in the same pump, and the position must still be the final one: half
    // of 540 by 960 is (270, 480).
    platform->PumpEvents();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 270.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 480.0f);

    // With the first finger up, the next finger down takes over.
    PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.9f);
    platform->PumpEvents();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 54.0f);
}

TEST_F(SdlPlatformTest, TypedTextAndKeysReachTheFocusedField) {
    auto* field = world.CreateObject("Field")->AddComponent<ui::InputField>();
    field->ActivateInputField();
    platform->PumpEvents();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the keyboard is up while a field has focus";
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL keeps the text in a fixed array inside the event, so the copy is bounded by that array's
    // size and always terminated.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Chơi");
    SDL_PushEvent(&text);
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&backspace);
    // Both events are handled in one pump and in queue order: the text goes in first, then
    // backspace removes the final "i".
    platform->PumpEvents();
    EXPECT_EQ(field->GetText(), "Chơ") << "backspace takes a whole character";
    field->DeactivateInputField();
    platform->PumpEvents();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlPlatformTest, QuitEventEndsTheLoop) {
    // Shows that no quit was pending beforehand, so the false result below comes from the pushed
    // event.
    EXPECT_TRUE(platform->PumpEvents());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(platform->PumpEvents());
}

TEST_F(SdlPlatformTest, ClockRunsForward) {
    double a = platform->Now();
    // Two reads in a row could return the same value and fail the strict comparison, so the clock
    // gets two milliseconds to move.
    SDL_Delay(2);
    double b = platform->Now();
    EXPECT_GE(a, 0.0);
    EXPECT_GT(b, a);
}

// Stands outside the fixture because it needs a platform created with a sample count of 4, where
// the fixture passes 0.
TEST(SdlPlatformWindowTest, ASoftwareRendererGetsNoMultisamplingUnlessAskedFor) {
    test_support::UseOffscreenVideo();
    WindowOptions options;
    options.hidden = true;
    options.samples = 4;
    std::string error;
    auto platform = SdlPlatform::Create(options, &error);
    if (!platform)
        GTEST_SKIP() << "no window or GL context on this machine: " << error;
    // The driver's own allocations must not read as leaks once it unloads.
    test_support::PinLoadedLibraries();
    // Asked only after Create has succeeded, since the renderer can be identified only through a
    // live GL context. On a GPU the sample count is not checked at all.
    if (!IsSoftwareRenderer())
        GTEST_SKIP() << "this machine draws on a GPU";
    EXPECT_EQ(platform->Samples(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(platform->Window()) & SDL_WINDOW_SHOWN, 0u)
        << "a hidden window stays hidden";
}
