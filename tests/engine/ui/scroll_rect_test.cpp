#include "engine/ui/scroll_rect.h"

#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

using namespace ui_test;

class ScrollRectTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 400 x 400 view over content 400 wide and 1400 tall, pinned to the view's top.
        view = ImageBox("View", Root(), {0, 0}, {400, 400});
        scroll = view->GameObject()->AddComponent<ScrollRect>();
        GameObject* c = world->CreateObject("Content", &view->Transform());
        content = RectTransform::Of(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1400});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](glm::vec2 p) { reported.push_back(p.y); });
    }
    Image* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
    // At the top of the content the view reads 1; 1000 units are hidden below.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);
    for (float v : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), v, 1e-4f) << v;
        EXPECT_NEAR(content->AnchoredPosition().y, (1.0f - v) * 1000.0f, 1e-2f) << v;
    }
    scroll->SetNormalizedPosition({0.5f, 0.3f});
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.3f, 1e-4f);
    // Nothing to scroll across: it reads 0 there and stays put.
    EXPECT_EQ(scroll->NormalizedPosition().x, 0.0f);
    EXPECT_EQ(content->AnchoredPosition().x, 0.0f);
}

TEST_F(ScrollRectTest, ClampedHoldsPositionsToTheEnds) {
    scroll->movementType = MovementType::Clamped;
    scroll->SetVerticalNormalizedPosition(1.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(-2.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);

    // A drag past the end stops at the end.
    scroll->SetVerticalNormalizedPosition(1.0f);
    DragPath(Px({0, 0}), Px({0, -300}), 6);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticOvershootSpringsBack) {
    scroll->SetVerticalNormalizedPosition(1.2f);  // 200 units past the top
    EXPECT_NEAR(content->AnchoredPosition().y, -200.0f, 1e-2f);
    world->RunFrames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);

    // Dragged past the end it gives less than the finger moved.
    Press(Px({0, 0}));
    for (int i = 1; i <= 10; ++i)
        MoveTo(Px({0, -30.0f * i}));
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -300.0f + 10.0f);
    Release(Px({0, -300}));
    world->RunFrames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndAFlickCoasts) {
    scroll->inertia = false;
    // Up by 210 in 10 px steps: the drag begins at the 10 px threshold and follows the finger
    // from there, 200 more.
    DragPath(Px({0, 0}), Px({0, 210}), 21);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-2f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 0.8f, 1e-3f);

    scroll->inertia = true;
    scroll->SetVerticalNormalizedPosition(1.0f);
    DragPath(Px({0, -100}), Px({0, 110}), 3);
    float atRelease = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    world->RunFrames(30);
    float later = content->AnchoredPosition().y;
    EXPECT_GT(later, atRelease);
    world->RunFrames(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    // Coasting never leaves the content beyond its end for good.
    EXPECT_LE(content->AnchoredPosition().y, 1000.0f + 0.5f);
    // A press stops the coast.
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 800});
    Press(Px({0, 0}));
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    Release(Px({0, 0}));
}

TEST_F(ScrollRectTest, TheViewportClipsItsContent) {
    EXPECT_NE(view->GameObject()->GetComponent<RectMask>(), nullptr);
    // A row scrolled out of the view is out of reach too.
    Image* row = ImageBox("Row", content, {0, 0}, {400, 100});
    row->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->Rect()->SetAnchoredPosition({0, -50});  // the content's top row: 1060..1160 on screen
    EXPECT_EQ(EventSystem::Of(*world).Raycast(Px({0, 175})), row->GameObject());
    // 500 units down the list the row is above the view: the pointer reaches the view itself,
    // and above the view, nothing.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(EventSystem::Of(*world).Raycast(Px({0, 175})), view->GameObject());
    EXPECT_EQ(EventSystem::Of(*world).Raycast(Px({0, 650})), nullptr);
}

TEST_F(ScrollRectTest, DragStartAndEndAreAnnounced) {
    int begins = 0, ends = 0;
    scroll->onBeginDrag.AddListener([&] { begins++; });
    scroll->onEndDrag.AddListener([&] { ends++; });
    Tap(Px({0, 0}));  // a tap is no drag
    EXPECT_EQ(begins + ends, 0);
    Press(Px({0, 0}));
    MoveTo(Px({0, 40}));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    Release(Px({0, 40}));
    EXPECT_EQ(ends, 1);
}

TEST_F(ScrollRectTest, ShortContentRestsAtItsPivotSide) {
    content->SetSizeDelta({0, 300});
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    DragPath(Px({0, 0}), Px({0, 150}), 5);
    world->RunFrames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}
