#include "engine/ui/ui_draw_list.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "ui_fixture.h"

using namespace ui_test;

class UiDrawListTest : public UiFixture {
  protected:
    UiDrawList Build(bool renderText = false) {
        UiDrawList list;
        UiDrawListBuilder(renderText).Build(*world, list);
        return list;
    }
};

TEST_F(UiDrawListTest, ItemsComeInDrawingOrderInScreenPixels) {
    Canvas* top = MakeCanvas("Top", 5);
    Image* a = ImageBox("A", Root(), {0, 0}, {200, 100});
    a->SetColor({1, 0, 0, 1});
    a->SetCornerRadius(20);
    ImageBox("B", top->Rect(), {0, 0}, {10, 10})->SetSprite("coin");
    ImageBox("A child", a->Rect(), {0, 0}, {50, 50});
    world->SetScreenSize(540, 960);

    UiDrawList list = Build();
    EXPECT_EQ(list.screenSize, glm::ivec2(540, 960));
    ASSERT_EQ(list.items.size(), 3u);
    const UiDrawItem& first = list.items[0];
    // At half scale, the 200 x 100 box at the centre: 220..320 by 455..505.
    EXPECT_EQ(first.corners[0], glm::vec2(220, 455));
    EXPECT_EQ(first.corners[1], glm::vec2(220, 505));
    EXPECT_EQ(first.corners[2], glm::vec2(320, 505));
    EXPECT_EQ(first.corners[3], glm::vec2(320, 455));
    EXPECT_EQ(first.sizePx, glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(first.cornerRadiusPx, 10.0f);
    EXPECT_EQ(first.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.items[1].sizePx, glm::vec2(25, 25));  // the child, over its parent
    EXPECT_EQ(list.items[2].sprite, "coin");             // the higher canvas, last
    EXPECT_EQ(list.items[2].canvasSortOrder, 5);
}

TEST_F(UiDrawListTest, FilledImageCarriesItsFill) {
    Image* bar = ImageBox("Bar", Root(), {0, 0}, {300, 40});
    bar->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        UiFill fill;
    } cases[] = {
        {FillMethod::Horizontal, kOriginLeft, true, 0.25f, UiFill::Horizontal},
        {FillMethod::Vertical, kOriginTop, true, 0.6f, UiFill::Vertical},
        {FillMethod::Radial360, kOrigin360Top, false, 0.9f, UiFill::Radial360},
    };
    for (const Case& c : cases) {
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillClockwise(c.clockwise);
        bar->SetFillAmount(c.amount);
        UiDrawList list = Build();
        ASSERT_EQ(list.items.size(), 1u);
        const UiDrawItem& item = list.items[0];
        EXPECT_EQ(item.fill, c.fill);
        EXPECT_EQ(item.fillOrigin, c.origin);
        EXPECT_EQ(item.fillClockwise, c.clockwise);
        EXPECT_FLOAT_EQ(item.fillAmount, c.amount);
        // The quad is the whole rectangle; the fill says which part shows.
        EXPECT_EQ(item.sizePx, glm::vec2(300, 40));
    }
    bar->SetFillAmount(1.7f);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    bar->SetFillAmount(0.0f);
    EXPECT_TRUE(Build().items.empty());
    bar->SetType(ImageType::Simple);
    EXPECT_EQ(Build().items[0].fill, UiFill::None);
}

TEST(UiFillCoversTest, WhichPartOfTheQuadShows) {
    auto item = [](UiFill fill, int origin, bool cw, float amount) {
        UiDrawItem i;
        i.fill = fill;
        i.fillOrigin = origin;
        i.fillClockwise = cw;
        i.fillAmount = amount;
        return i;
    };
    struct Case {
        UiDrawItem item;
        glm::vec2 uv;
        bool covered;
    } cases[] = {
        {item(UiFill::Horizontal, 0, true, 0.3f), {0.2f, 0.5f}, true},
        {item(UiFill::Horizontal, 0, true, 0.3f), {0.4f, 0.5f}, false},
        {item(UiFill::Horizontal, 1, true, 0.3f), {0.8f, 0.5f}, true},
        {item(UiFill::Horizontal, 1, true, 0.3f), {0.5f, 0.5f}, false},
        {item(UiFill::Vertical, 0, true, 0.5f), {0.5f, 0.4f}, true},
        {item(UiFill::Vertical, 1, true, 0.5f), {0.5f, 0.4f}, false},
        // A quarter turn clockwise from the top covers the top-right quadrant only.
        {item(UiFill::Radial360, 2, true, 0.25f), {0.8f, 0.8f}, true},
        {item(UiFill::Radial360, 2, true, 0.25f), {0.2f, 0.8f}, false},
        {item(UiFill::Radial360, 2, false, 0.25f), {0.2f, 0.8f}, true},
        {item(UiFill::Radial360, 0, true, 0.5f), {0.2f, 0.5f}, true},  // bottom, via left
        {item(UiFill::Radial360, 0, true, 0.5f), {0.8f, 0.5f}, false},
        {item(UiFill::Radial360, 1, true, 0.0f), {0.9f, 0.5f}, false},
        {item(UiFill::Radial360, 1, true, 1.0f), {0.1f, 0.5f}, true},
        {item(UiFill::None, 0, true, 0.0f), {0.9f, 0.9f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiFillCovers(c.item, c.uv), c.covered)
            << static_cast<int>(c.item.fill) << " origin " << c.item.fillOrigin << " at " << c.uv.x
            << "," << c.uv.y;
}

TEST_F(UiDrawListTest, GroupAlphaMultipliesAndHiddenGroupsDrawNothing) {
    GameObject* panel = world->CreateObject("Panel", &Root()->Transform());
    RectTransform::Of(panel)->Stretch();
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Image* img = ImageBox("Img", RectTransform::Of(panel), {0, 0}, {10, 10});
    img->SetColor({1, 1, 1, 0.8f});
    img->GameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UiDrawList list = Build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.8f * 0.5f * 0.5f);

    outer->SetAlpha(0.0f);
    EXPECT_TRUE(Build().items.empty());
    outer->SetAlpha(1.0f);
    outer->SetEnabled(false);  // a disabled group does nothing
    EXPECT_FLOAT_EQ(Build().items[0].color.a, 0.8f * 0.5f);
}

TEST_F(UiDrawListTest, MasksClipTheirSubtree) {
    Image* view = ImageBox("View", Root(), {0, 0}, {200, 200});
    view->GameObject()->AddComponent<RectMask>();
    Image* inner = ImageBox("Inner", view->Rect(), {50, 0}, {200, 100});
    inner->GameObject()->AddComponent<RectMask>();
    ImageBox("Row", inner->Rect(), {0, 0}, {50, 50});
    ImageBox("Gone", view->Rect(), {500, 0}, {50, 50})
        ->Rect()
        ->Transform()
        .SetParent(&inner->Transform(), true);
    UiDrawList list = Build();
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_FALSE(list.items[0].clip.enabled);  // the mask's own image is not clipped
    EXPECT_TRUE(list.items[1].clip.enabled);
    EXPECT_EQ(list.items[1].clip.min, glm::vec2(440, 860));
    EXPECT_EQ(list.items[1].clip.max, glm::vec2(640, 1060));
    // Nested masks clip to the overlap: 490..640 across, 910..1010 up.
    EXPECT_EQ(list.items[2].clip.min, glm::vec2(490, 910));
    EXPECT_EQ(list.items[2].clip.max, glm::vec2(640, 1010));
}

TEST_F(UiDrawListTest, ShadowDrawsUnderItsImage) {
    Image* panel = ImageBox("Panel", Root(), {0, 0}, {100, 100});
    panel->SetCornerRadius(10);
    panel->SetShadow({0, 0, 0, 0.4f}, {0, -8}, 12);
    UiDrawList list = Build();
    ASSERT_EQ(list.items.size(), 2u);
    const UiDrawItem& shadow = list.items[0];
    EXPECT_FLOAT_EQ(shadow.softnessPx, 12.0f);
    EXPECT_FLOAT_EQ(shadow.cornerRadiusPx, 22.0f);
    EXPECT_EQ(shadow.corners[0], glm::vec2(540 - 50 - 12, 960 - 50 - 8 - 12));
    EXPECT_FLOAT_EQ(shadow.color.a, 0.4f);
    EXPECT_EQ(list.items[1].softnessPx, 0.0f);
}

TEST_F(UiDrawListTest, TextItemsSayWhatToDrawAndWhere) {
    GameObject* o = world->CreateObject("Label", &Root()->Transform());
    RectTransform::Of(o)->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 200});
    auto* text = o->AddComponent<Text>();
    text->SetText("Chơi tiếp");
    text->SetFontSize(60);
    text->SetBold(true);
    text->SetColor({1, 1, 1, 0.5f});
    text->SetOutline({0.1f, 0.1f, 0.2f, 1}, 4);
    text->SetAlignment(TextAnchor::UpperLeft);
    world->SetScreenSize(540, 960);

    UiDrawList list = Build(true);
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, UiDrawKind::Text);
    EXPECT_EQ(item.text, "Chơi tiếp");
    EXPECT_FLOAT_EQ(item.fontPx, 30.0f);  // canvas at half scale
    EXPECT_FLOAT_EQ(item.outlinePx, 2.0f);
    EXPECT_TRUE(item.bold);
    EXPECT_FLOAT_EQ(item.color.a, 0.5f);
    EXPECT_EQ(item.align, UiTextAlign::Left);
    // The element's rectangle: 600 x 200 units at half scale, centred.
    EXPECT_EQ(item.rectCorners[0], glm::vec2(120, 430));
    EXPECT_EQ(item.rectCorners[2], glm::vec2(420, 530));
    ASSERT_TRUE(item.bitmap != nullptr) << "fonts-noto-core must be installed";
    // The bitmap sits in the top-left corner, its outline border just outside the block.
    EXPECT_NEAR(item.corners[1].x, 120.0f - item.bitmap->padding, 1.0f);
    EXPECT_NEAR(item.corners[1].y, 530.0f + item.bitmap->padding, 1.0f);
    EXPECT_NEAR(item.sizePx.x, item.bitmap->width, 1e-3f);
    EXPECT_NEAR(item.sizePx.y, item.bitmap->height, 1e-3f);

    // The same text next frame is the same bitmap.
    UiDrawList again = Build(true);
    EXPECT_EQ(again.items[0].bitmap.get(), item.bitmap.get());
}
