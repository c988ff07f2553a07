/*
 * Checks how anchors, pivot, offsets and the Transform together decide where an element lies on
 * screen. Most tests hang a child under one 400 x 200 parent, change it through the rectangle or
 * through its Transform, and compare the resulting pixels with values worked out by hand. Both
 * routes act on the same placement, so a change made through one has to show in the other. Unless
 * a test resizes the screen, one canvas unit is one pixel and y grows upward.
 */
#include "engine/ui/rect_transform.h"

#include "ui_fixture.h"

using namespace ui_test;

namespace {

// Compares the edges one by one, so a failure names the edge that is off as well as the case.
void ExpectRectNear(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

}  // namespace

class RectTransformTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, since the parent is made under the canvas root it provides.
        UiFixture::SetUp();
        // A 400 x 200 parent in the middle of the screen: pixels 340..740 by 860..1060.
        parent = Box("Parent", Root(), {0, 0}, {400, 200});
    }
    RectTransform* parent = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // A size is the parent's size times the anchor span, plus sizeDelta: "stretched" gives 400 -
    // 20 = 380 by 200 - 20 = 180. The pivot lies at anchoredPosition from the anchor point: for
    // "top strip" that is 1060 - 5 = 1055, and with the pivot on the top edge the 40 of height
    // hang below it, down to 1015.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        UiRect screen;
        glm::vec2 size;
    } cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {{490, 935}, {590, 985}},
         {100, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {50, 50},
         {{350, 870}, {400, 920}},
         {50, 50}},
        {"stretched with a 10 inset",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {{350, 870}, {730, 1050}},
         {380, 180}},
        {"top strip",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, -5},
         {0, 40},
         {{340, 1015}, {740, 1055}},
         {400, 40}},
        {"right edge",
         {1, .5f},
         {1, .5f},
         {1, .5f},
         {-10, 0},
         {60, 20},
         {{670, 950}, {730, 970}},
         {60, 20}},
        {"pivot at its top left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {{540, 910}, {640, 960}},
         {100, 50}},
        {"left half",
         {0, 0},
         {.5f, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {{340, 860}, {540, 1060}},
         {200, 200}},
    };
    for (const Case& c : cases) {
        GameObject* o = world->CreateObject(c.what, &parent->Transform());
        RectTransform* rt = RectTransform::Of(o);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRectNear(rt->ScreenRect(), c.screen, c.what);
        EXPECT_NEAR(rt->Size().x, c.size.x, 1e-4f) << c.what;
        EXPECT_NEAR(rt->Size().y, c.size.y, 1e-4f) << c.what;
        // The pivot's pixel is the Transform's world position.
        glm::vec2 pivotPx = c.screen.min + c.screen.Size() * c.pivot;
        // For "pivot at its top left" this is (540 + 0, 910 + 50) = (540, 960), the parent's
        // centre, where both anchors are.
        EXPECT_NEAR(o->Transform().Position().x, pivotPx.x, 1e-3f) << c.what;
        EXPECT_NEAR(o->Transform().Position().y, pivotPx.y, 1e-3f) << c.what;
    }
}

// OffsetMin runs from the lower anchor to the bottom-left corner and OffsetMax from the upper
// anchor to the top-right one, so a negative OffsetMax is an inset. Here x runs from 340 + 10 =
// 350 to 740 - 30 = 710.
TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    RectTransform* rt = RectTransform::Of(world->CreateObject("Child", &parent->Transform()));
    rt->Stretch({10, 20}, {-30, -40});
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
    ExpectRectNear(rt->ScreenRect(), {{350, 880}, {710, 1020}}, "stretched");

    // Only the bottom-left corner may move. The width has to grow from 360 to 370 and the height
    // from 140 to 160 to hold the other corner still.
    rt->SetOffsetMin({0, 0});
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
    ExpectRectNear(rt->ScreenRect(), {{340, 860}, {710, 1020}}, "min moved");

    // Offsets 0 fill the parent whatever the pivot (a popup's reset).
    rt->SetPivot({0.2f, 0.9f});
    // A new pivot with the same anchored position slides the rectangle, so both offsets are
    // written again to pin both corners.
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    ExpectRectNear(rt->ScreenRect(), {{340, 860}, {740, 1060}}, "filled");
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndStretches) {
    RectTransform* corner = RectTransform::Of(world->CreateObject("Corner", &parent->Transform()));
    // Anchor and pivot are both the top-right corner, so the element keeps its distance of 5 from
    // that corner and its size, whatever the parent's size.
    corner->Place({1, 1}, {1, 1}, {-5, -5}, {20, 20});
    RectTransform* fill = RectTransform::Of(world->CreateObject("Fill", &parent->Transform()));
    fill->Stretch();

    parent->SetSizeDelta({600, 300});  // now 240..840 by 810..1110
    EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-5, -5));
    // The parent's corner is now (840, 1110); 5 in from it gives 835 and 1105, and the size of 20
    // gives 815 and 1085.
    ExpectRectNear(corner->ScreenRect(), {{815, 1085}, {835, 1105}}, "corner");
    ExpectRectNear(fill->ScreenRect(), {{240, 810}, {840, 1110}}, "fill");
    // The Transform was placed by the resize itself.
    EXPECT_NEAR(corner->Transform().Position().x, 835.0f, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElement) {
    RectTransform* rt = Box("Child", parent, {0, 0}, {100, 100});
    // A tween or game code moving the Transform is the element moving.
    rt->Transform().SetLocalPosition({30, -40, 0});
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(30, -40));
    // The pivot goes from (540, 960) to (570, 920), with 50 units on every side of it.
    ExpectRectNear(rt->ScreenRect(), {{520, 870}, {620, 970}}, "moved");

    // SetParent keeping the world place keeps the screen rectangle.
    rt->Transform().SetParent(&Root()->Transform(), true);
    ExpectRectNear(rt->ScreenRect(), {{520, 870}, {620, 970}}, "reparented");
    // The anchored position stays the same only because the parent and the canvas root share a
    // centre; under a parent elsewhere it would have to change to keep the pixels.
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(30, -40));

    // World position in pixels puts the pivot there.
    rt->Transform().SetPosition({100, 200, 0});
    ExpectRectNear(rt->ScreenRect(), {{50, 150}, {150, 250}}, "placed by world position");
}

TEST_F(RectTransformTest, ScaleAndRotationActAboutThePivot) {
    RectTransform* rt = Box("Child", parent, {0, 0}, {100, 50});
    rt->SetPivot({0, 0});  // pivot at the parent's centre pixel (540, 960)
    rt->Transform().SetLocalScale({2, 2, 1});
    // The pivot is the bottom-left corner, so that corner stays at (540, 960) and doubling pushes
    // only the other edges out.
    ExpectRectNear(rt->ScreenRect(), {{540, 960}, {740, 1060}}, "scaled");

    // The scale goes back to 1 first, so the corners below show the rotation alone.
    rt->Transform().SetLocalScale({1, 1, 1});
    rt->Transform().SetLocalEulerAngles({0, 0, 90});
    auto c = rt->ScreenCorners();
    // Turned a quarter counter-clockwise: the bottom-right corner (100, 0) goes up to (0, 100).
    EXPECT_NEAR(c[3].x, 540.0f, 1e-3f);
    EXPECT_NEAR(c[3].y, 1060.0f, 1e-3f);
    // Turned, the rectangle covers x 490..540 and y 960..1060. The first point lies only in the
    // turned shape and the second only in the unturned one, so a test that ignored the rotation
    // would get both wrong.
    EXPECT_TRUE(rt->ContainsScreenPoint({520, 1000}));
    EXPECT_FALSE(rt->ContainsScreenPoint({580, 1000}));
    auto local = rt->ScreenToLocal({520, 1000});
    ASSERT_TRUE(local.has_value());
    // The point lies (-20, 40) from the pivot in pixels; turning that back by a quarter gives (40,
    // 20) along the element's own axes.
    EXPECT_NEAR(local->x, 40.0f, 1e-3f);
    EXPECT_NEAR(local->y, 20.0f, 1e-3f);

    // Scaled to nothing, it covers no pixel.
    rt->Transform().SetLocalScale({0, 0, 0});
    // The point asked about is the pivot's own pixel, the one place a collapsed rectangle could
    // still seem to touch.
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

TEST_F(RectTransformTest, CanvasRectIsInCanvasUnitsOnAnyScreen) {
    // Half the reference size both ways, so one canvas unit is half a pixel. No frame runs before
    // the reads below, which must show the new scale anyway.
    world->SetScreenSize(540, 960);
    RectTransform* rt = Box("Child", parent, {50, 0}, {100, 100});
    UiRect r = rt->CanvasRect();
    // Canvas units count from the canvas centre, so the child centred at (50, 0) spans 0..100 and
    // -50..50. In pixels its centre is 270 + 25 = 295 and it is 50 wide, giving 270..320.
    ExpectRectNear(r, {{0, -50}, {100, 50}}, "canvas units");
    ExpectRectNear(rt->ScreenRect(), {{270, 455}, {320, 505}}, "pixels at half scale");
}

TEST_F(RectTransformTest, FindFollowsTheRectangleAsItComesAndGoes) {
    GameObject* plain = world->CreateObject("Plain", &parent->Transform());
    // Find only looks and never adds a rectangle, unlike Of on an object that has none.
    EXPECT_EQ(RectTransform::Find(plain), nullptr) << "an object with no rectangle";
    EXPECT_EQ(RectTransform::Find(nullptr), nullptr);

    // Added straight, not through Of: the first one added is the one found.
    auto* first = plain->AddComponent<RectTransform>();
    auto* second = plain->AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Find(plain), first);
    // With a rectangle already there, Of returns that one rather than adding a third.
    EXPECT_EQ(RectTransform::Of(plain), first);
    plain->DestroyComponent(first);
    // A frame passes after each destruction before Find is asked again, so the removal has been
    // carried out by then.
    Frame();
    EXPECT_EQ(RectTransform::Find(plain), second) << "handed on to the one left";
    plain->DestroyComponent(second);
    Frame();
    EXPECT_EQ(RectTransform::Find(plain), nullptr);

    // Objects made after others went (their memory may be reused) start with none.
    parent->GameObject()->Destroy();
    Frame();
    // Several objects are made to raise the chance that one lands in freed memory, where a stale
    // rectangle could otherwise be found.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(RectTransform::Find(world->CreateObject("Fresh")), nullptr);
}
