// The counter that counts to a new value (rounding every step up) and the button that squashes
// and pulses with a spam guard.
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/ui/animate_button.h"
#include "game/ui/animate_text.h"
#include "game/ui/ui_style.h"
#include "ui_fixture_game.h"

#include <cmath>
#include <vector>

namespace {

using ui_game_test::InterfaceFixture;

// Puts a label and an AnimateText on one box in the overlay layer, so a test can compare the
// number the counter holds with the text the player sees.
class AnimateTextTest : public InterfaceFixture {
  protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        engine::ui::RectTransform* rect =
            UiStyle::Box("Counter", ui->LayerTransform(UIManager::Layer::Overlay), glm::vec2(0.5f),
                         glm::vec2(0.0f), glm::vec2(200.0f, 60.0f));
        text = UiStyle::Label(rect, "", 40);
        counter = rect->GameObject()->AddComponent<AnimateText>();
    }
    std::string Shown() const { return text->GetText(); }
    // Every value shown, one a frame, until the count ends.
    std::vector<int> CountTo(int value) {
        // The count starts from whatever value the counter holds, so tests set that first with
        // SetText(value, false), which applies it without counting. The loop samples at least one
        // frame, and the 120-frame cap ends it if the count never finishes.
        counter->SetText(value, true);
        std::vector<int> shown;
        for (int i = 0; i < 120 && (counter->IsCounting() || shown.empty()); ++i) {
            Frame();
            shown.push_back(counter->CurrentValue());
        }
        return shown;
    }

    engine::ui::Text* text = nullptr;
    AnimateText* counter = nullptr;
};

TEST_F(AnimateTextTest, CountsUpOverOneSecondRoundingUp) {
    counter->SetText(100, false);
    std::vector<int> shown = CountTo(250);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 250);
    EXPECT_EQ(Shown(), "250");
    // About 60 frames at 60 a second; the first step is already past 100 (102.5 shows 103).
    EXPECT_NEAR(static_cast<double>(shown.size()), 60.0, 2.0);
    // 150 spread over 60 frames is 2.5 a frame: 102.5, 105 and 107.5, shown as 103, 105 and 108.
    const std::vector<int> firstSteps(shown.begin(), shown.begin() + 3);
    EXPECT_EQ(firstSteps, (std::vector<int>{103, 105, 108}));
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i], shown[i - 1]);
}

TEST_F(AnimateTextTest, CountsDownRoundingEveryStepUp) {
    counter->SetText(250, false);
    std::vector<int> shown = CountTo(100);
    EXPECT_EQ(shown.back(), 100);
    // The k-th frame of the count shows ceil(250 - 150 k / 60): 247.5 shows as 248.
    EXPECT_EQ(shown[0], 248);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Index 0 is already one frame into the count, hence i + 1; the min holds the last value
        // at 100. Taking 1e-9 off before the ceil keeps floating-point noise from lifting a whole
        // value such as 245 to 246.
        const double exact = 250.0 - 150.0 * std::min(1.0, static_cast<double>(i + 1) / 60.0);
        EXPECT_EQ(shown[i], static_cast<int>(std::ceil(exact - 1e-9))) << "frame " << i;
    }
}

TEST_F(AnimateTextTest, ZeroShowsAsZeroAndLargeAmountsShortAndAHiddenCounterJumps) {
    UserData::SetLanguageId(0);
    counter->SetText(0, false);
    EXPECT_EQ(Shown(), "0");
    counter->SetText(1500, false);
    EXPECT_EQ(Shown(), "1.5K");
    // Written again the way a new language writes it.
    UserData::SetLanguageId(3);
    // The stored language alone is not what the test relies on: the event makes the counter
    // rewrite its text, here with a decimal comma.
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_LANGUAGE);
    EXPECT_EQ(Shown(), "1,5K");
    UserData::SetLanguageId(0);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_LANGUAGE);
    counter->GameObject()->SetActive(false);
    // With its object inactive the counter takes the new value at once, although a count was asked
    // for.
    counter->SetText(5000, true);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "5K");
    EXPECT_EQ(counter->CurrentValue(), 5000);
}

TEST_F(AnimateTextTest, ASecondCountStartsFromTheValueShownAndAHiddenCountStops) {
    counter->SetText(0, false);
    counter->SetText(600, true);
    Seconds(0.5);
    // Half of a one-second count from 0 to 600 is about 300; the bounds leave 50 either way.
    const int midway = counter->CurrentValue();
    EXPECT_GT(midway, 250);
    EXPECT_LT(midway, 350);
    // Counting from about 300 down to 0 moves some 5 a frame, so two frames take off about 10. A
    // count starting from the old target of 600 would still be above midway, and a jump to 0 would
    // fall below the lower bound.
    counter->SetText(0, true);
    Frame();
    Frame();
    EXPECT_LT(counter->CurrentValue(), midway);
    EXPECT_GT(counter->CurrentValue(), midway - 30);

    // Hidden mid-count, it keeps the last value shown and the next count starts there.
    counter->GameObject()->SetActive(false);
    // Read after hiding, so the ten frames after showing it again prove that the old count does
    // not resume.
    const int kept = counter->CurrentValue();
    counter->GameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(counter->CurrentValue(), kept);
}

TEST_F(AnimateTextTest, TheCountFollowsGameTimeAndWaitsWhileItIsStopped) {
    counter->SetText(0, false);
    counter->SetText(100, true);
    Frame();
    world->SetTimeScale(0.0);
    const int held = counter->CurrentValue();
    Frames(30);
    EXPECT_EQ(counter->CurrentValue(), held);
    world->SetTimeScale(1.0);
    // One frame of the count has already run, so 1.1 s covers the rest with some margin.
    Seconds(1.1);
    EXPECT_EQ(counter->CurrentValue(), 100);
}

// Builds a button with a 0.5 s spam interval and leaves game time stopped for each test, so
// whatever moves here runs on real time.
class AnimateButtonTest : public InterfaceFixture {
  protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        engine::ui::RectTransform* rect =
            UiStyle::Box("Button", ui->LayerTransform(UIManager::Layer::Overlay), glm::vec2(0.5f),
                         glm::vec2(0.0f), glm::vec2(200.0f, 100.0f));
        // The shape takes raycasts so that the pointer test's press can land on the button.
        UiStyle::Shape(rect, UiStyle::kPrimary, 20.0f)->SetRaycastTarget(true);
        button = rect->GameObject()->AddComponent<engine::ui::Button>();
        animate = AnimateButton::Attach(button, 0.5f);
        // Game time stopped: the button still answers.
        world->SetTimeScale(0.0);
    }
    float Scale() const { return button->Transform().LocalScale().x; }

    engine::ui::Button* button = nullptr;
    AnimateButton* animate = nullptr;
};

TEST_F(AnimateButtonTest, PressSquashesAndReleaseSettlesOnRealTime) {
    animate->OnPress(true);
    // Four frames are enough to reach the pressed scale of 0.9, which then holds until the
    // release.
    Frames(4);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    animate->OnPress(false);
    Frames(5);
    EXPECT_GT(Scale(), 0.9f);
    EXPECT_LT(Scale(), 1.0f);
    Frames(6);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(AnimateButtonTest, PulsesAreIgnoredDuringTheSpamIntervalButPressesAlwaysAnswer) {
    // ScaleIn dips below the resting scale and is back at 1 within 15 frames, about 0.25 s. The
    // guard outlasts the movement, so the ScaleOut that follows is still refused.
    animate->ScaleIn();
    EXPECT_FALSE(animate->IsEnable());
    Frames(3);
    EXPECT_LT(Scale(), 0.9f);
    Frames(12);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);

    // Inside the 0.5 s interval: no second pulse.
    animate->ScaleOut();
    Frames(3);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    // A press still squashes.
    animate->OnPress(true);
    Frames(4);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    animate->OnPress(false);
    Frames(12);

    // The 34 frames since ScaleIn make about 0.57 s, and another 0.3 s puts the wait well past the
    // interval. ScaleOut is then accepted and swells the button above its resting size.
    Seconds(0.3);
    EXPECT_TRUE(animate->IsEnable());
    animate->ScaleOut();
    Frames(3);
    EXPECT_GT(Scale(), 1.1f);
}

TEST_F(AnimateButtonTest, DisablingPutsTheRestingScaleBackAndReleasesTheGuard) {
    animate->ScaleIn();
    Frames(2);
    // Hidden two frames into the pulse, the button must return to scale 1 at once and open the
    // guard without waiting out the 0.5 s. Otherwise it would come back shrunken, and the second
    // ScaleIn would be ignored.
    button->GameObject()->SetActive(false);
    EXPECT_TRUE(animate->IsEnable());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    button->GameObject()->SetActive(true);
    animate->ScaleIn();
    Frames(2);
    EXPECT_LT(Scale(), 1.0f);
}

TEST_F(AnimateButtonTest, ATapOnTheButtonSquashesItThroughThePointer) {
    const glm::vec2 centre =
        engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
    // Press and release each get their own input frame and world step, so the squash can be
    // measured while the pointer is still down.
    engine::Input::BeginFrame();
    engine::Input::Press(centre);
    world->Step(kStep);
    Frames(4);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
    engine::Input::BeginFrame();
    engine::Input::Release(centre);
    world->Step(kStep);
    Frames(12);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

}  // namespace
