#include "engine/ui/canvas.h"

#include "ui_fixture.h"

#include <cmath>

using namespace ui_test;

TEST(CanvasScaleTest, MatchBlendsWidthAndHeightRatiosInLogSpace) {
    const glm::vec2 ref(1080.0f, 1920.0f);
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    } cases[] = {
        // A 540 x 960 phone is the reference halved both ways: every match agrees.
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 0.5f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        // A 768 x 1024 tablet: width ratio 0.7111, height ratio 0.5333.
        {{768, 1024}, 0.0f, 768.0f / 1080.0f},
        {{768, 1024}, 0.5f, std::sqrt((768.0f / 1080.0f) * (1024.0f / 1920.0f))},
        {{768, 1024}, 1.0f, 1024.0f / 1920.0f},
        // Out of range matches are held to the ends.
        {{768, 1024}, -1.0f, 768.0f / 1080.0f},
        {{768, 1024}, 2.0f, 1024.0f / 1920.0f},
        {{1080, 1920}, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, ref, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaleTest, ZeroSizedScreenKeepsAFiniteFactor) {
    float s = Canvas::ScaleFactorFor({0, 0}, {1080, 1920}, 0.5f);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_GT(s, 0.0f);
}

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, RootFollowsTheScreenAndPlacesElementsInPixels) {
    world->SetScreenSize(768, 1024);
    canvas->SetMatch(1.0f);
    canvas->Refresh();
    float s = 1024.0f / 1920.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-6f);
    EXPECT_NEAR(canvas->Size().x, 768.0f / s, 1e-3f);
    EXPECT_NEAR(canvas->Size().y, 1920.0f, 1e-3f);
    glm::vec3 root = canvas->Transform().Position();
    EXPECT_NEAR(root.x, 384.0f, 1e-4f);
    EXPECT_NEAR(root.y, 512.0f, 1e-4f);

    // A box in the top right corner, 100 units in from both edges.
    GameObject* o = world->CreateObject("Corner", &Root()->Transform());
    RectTransform* rt = RectTransform::Of(o);
    rt->Place({1, 1}, {1, 1}, {-100, -100}, {200, 50});
    UiRect px = rt->ScreenRect();
    EXPECT_NEAR(px.max.x, 768.0f - 100.0f * s, 1e-3f);
    EXPECT_NEAR(px.max.y, 1024.0f - 100.0f * s, 1e-3f);
    EXPECT_NEAR(px.Width(), 200.0f * s, 1e-3f);
    // The Transform's world position is the pivot's pixel.
    EXPECT_NEAR(o->Transform().Position().x, px.max.x, 1e-3f);
    EXPECT_NEAR(o->Transform().Position().y, px.max.y, 1e-3f);
}

TEST_F(CanvasTest, ScreenResizeKeepsCornerAnchoredElementsInTheirCorners) {
    GameObject* o = world->CreateObject("Corner", &Root()->Transform());
    RectTransform* rt = RectTransform::Of(o);
    rt->Place({0, 0}, {0, 0}, {10, 20}, {100, 100});
    EXPECT_EQ(rt->ScreenRect().min, glm::vec2(10, 20));

    world->SetScreenSize(540, 960);
    Frame();
    EXPECT_NEAR(rt->ScreenRect().min.x, 5.0f, 1e-4f);
    EXPECT_NEAR(rt->ScreenRect().min.y, 10.0f, 1e-4f);
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(10, 20));
    // The transform followed too, without any read of the rectangle.
    world->SetScreenSize(1080, 1920);
    Frame();
    EXPECT_NEAR(o->Transform().Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(o->Transform().Position().y, 20.0f, 1e-4f);
}
