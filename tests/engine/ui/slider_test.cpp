/*
 * Drives a slider by pointer and by direct calls, and checks that its value, its fill and its
 * change events agree. The pointer's place along the track becomes a fraction, then a value in the
 * range, and the slider shows it by moving the fill's anchors. Each raised value lands in one
 * list, whose length shows which calls notified.
 */
#include "engine/ui/slider.h"

#include "ui_fixture.h"

using namespace ui_test;

class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 500 x 60 track from canvas x -250 to 250, with a fill inside it.
        track = ImageBox("Slider", Root(), {0, 0}, {500, 60});
        slider = track->GameObject()->AddComponent<Slider>();
        GameObject* f = world->CreateObject("Fill", &track->Transform());
        fill = RectTransform::Of(f);
        fill->Stretch();
        f->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Image* track = nullptr;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndTheFill) {
    // The press is 125 units into the 500-unit track: 125 / 500 = 0.25.
    Press(Px({-125, 0}));
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->ScreenRect().max.x, Px({-125, 0}).x, 1e-3f);
    MoveTo(Px({125, 10}));
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    MoveTo(Px({900, 0}));  // beyond the end
    EXPECT_EQ(slider->Value(), 1.0f);
    Release(Px({900, 0}));
    EXPECT_EQ(fill->AnchorMax().x, 1.0f);
    // Press and two moves; the release at the same spot adds nothing.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
}

TEST_F(SliderTest, RangeWholeNumbersAndDirection) {
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3.0f);
    slider->SetValue(42);
    EXPECT_EQ(slider->Value(), 10.0f);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values.size(), 2u);  // 3 and 10 were raised, 5 was not

    slider->SetDirection(SliderDirection::RightToLeft);
    Press(Px({150, 0}));  // 80% of the way from the left: 20% from the right end
    Release(Px({150, 0}));
    EXPECT_EQ(slider->Value(), 2.0f);
    EXPECT_NEAR(fill->AnchorMin().x, 0.8f, 1e-5f);
    EXPECT_EQ(fill->AnchorMax().x, 1.0f);

    slider->SetInteractable(false);
    // With the direction reversed this end stands for 10, so an unchanged 2 shows the press was
    // ignored.
    Press(Px({-250, 0}));
    Release(Px({-250, 0}));
    EXPECT_EQ(slider->Value(), 2.0f);
}
