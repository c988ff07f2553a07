#include "engine/ui/ui_draw_list.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rasterizer.h"
#include "engine/ui/ui_draw_list_builder.h"
#include "ui_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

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
    // "Gone" lies wholly outside the inner mask: it is left out of the list.
    UiDrawList list = Build();
    ASSERT_EQ(list.items.size(), 3u);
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

TEST(UiQuadOutsideTest, OnlyQuadsThatCanReachNoPixelAreOutside) {
    UiClip view;
    view.enabled = true;
    view.min = {100, 200};
    view.max = {300, 400};
    auto box = [](glm::vec2 lo, glm::vec2 hi) {
        return std::array<glm::vec2, 4>{lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
    };
    struct Case {
        std::array<glm::vec2, 4> corners;
        bool outside;
    } cases[] = {
        {box({150, 250}, {200, 300}), false},  // inside
        {box({50, 250}, {120, 300}), false},   // across the left edge
        {box({0, 0}, {1000, 1000}), false},    // around the whole view
        // Within a pixel of the box the scissor's rounding may still keep a pixel of it.
        {box({40, 250}, {99.5f, 300}), false},
        {box({300.5f, 250}, {350, 300}), false},
        {box({40, 250}, {98, 300}), true},
        {box({302, 250}, {350, 300}), true},
        {box({150, 100}, {200, 198}), true},
        {box({150, 402}, {200, 500}), true},
        // A diamond judged by its bounds: its corner pokes into the box.
        {{glm::vec2(80, 300), glm::vec2(90, 310), glm::vec2(110, 300), glm::vec2(90, 290)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiQuadOutside(c.corners, view), c.outside)
            << c.corners[0].x << "," << c.corners[0].y << " .. " << c.corners[2].x << ","
            << c.corners[2].y;
    view.enabled = false;  // no known view: everything may show
    EXPECT_FALSE(UiQuadOutside(box({5000, 5000}, {6000, 6000}), view));
}

// A 400 x 400 list view at the screen's centre over ten 140-unit rows, each an image and a
// label. At the top rows 0 to 2 show (row 2 in part); at the bottom rows 7 to 9.
class UiDrawListScrollTest : public UiDrawListTest {
  protected:
    void SetUp() override {
        UiDrawListTest::SetUp();
        Image* view = ImageBox("View", Root(), {0, 0}, {400, 400});
        scroll = view->GameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* c = world->CreateObject("Content", &view->Transform());
        RectTransform* content = RectTransform::Of(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1400});
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            GameObject* row = world->CreateObject("Row", &content->Transform());
            RectTransform::Of(row)->Place({0.5f, 1}, {0.5f, 1}, {0, -140.0f * i}, {400, 140});
            row->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.9f, 1});
            GameObject* label = world->CreateObject("Label", &row->Transform());
            RectTransform::Of(label)->Stretch();
            auto* text = label->AddComponent<Text>();
            text->SetText("Row " + std::to_string(i));
            text->SetFontSize(40);
            text->SetOutline({0, 0, 0, 1}, 3);
        }
        TextRasterizer::Shared().ClearCache();
    }
    // The labels drawn, in order, and how many bitmaps were rasterized for them.
    std::vector<std::string> DrawnLabels(const UiDrawList& list) {
        std::vector<std::string> out;
        for (const UiDrawItem& item : list.items)
            if (item.kind == UiDrawKind::Text)
                out.push_back(item.text);
        return out;
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(UiDrawListScrollTest, RowsOutOfViewAreNeitherEmittedNorRasterized) {
    TextRasterizer& raster = TextRasterizer::Shared();
    const uint64_t before = raster.RenderCount();
    UiDrawList list = Build(true);
    EXPECT_EQ(DrawnLabels(list), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));
    EXPECT_EQ(raster.RenderCount() - before, 3u);
    // The view's own image and an image and a label for each row in view.
    EXPECT_EQ(list.items.size(), 1u + 3u * 2u);
    for (const UiDrawItem& item : list.items) {
        if (item.clip.enabled) {  // every row item is cut to the view, and reaches into it
            EXPECT_GT(std::max({item.corners[0].y, item.corners[1].y}), item.clip.min.y);
        }
    }

    // Scrolled to the end, the rows brought in draw in that same build, text and all.
    scroll->SetVerticalNormalizedPosition(0.0f);
    const uint64_t atTop = raster.RenderCount();
    list = Build(true);
    EXPECT_EQ(DrawnLabels(list), (std::vector<std::string>{"Row 7", "Row 8", "Row 9"}));
    EXPECT_EQ(raster.RenderCount() - atTop, 3u);
    EXPECT_EQ(list.items.size(), 1u + 3u * 2u);
    for (const UiDrawItem& item : list.items) {
        if (item.kind != UiDrawKind::Text)
            continue;
        ASSERT_TRUE(item.bitmap != nullptr) << "fonts-noto-core must be installed";
        EXPECT_GT(item.bitmap->InkPixels(), 0);
        EXPECT_NEAR(item.sizePx.x, item.bitmap->width, 1e-3f);
        EXPECT_EQ(item.clip.min, glm::vec2(340, 760));
        EXPECT_EQ(item.clip.max, glm::vec2(740, 1160));
    }

    // Back at the top, the first rows draw again from the bitmaps already made.
    scroll->SetVerticalNormalizedPosition(1.0f);
    const uint64_t atBottom = raster.RenderCount();
    EXPECT_EQ(DrawnLabels(Build(true)), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));
    EXPECT_EQ(raster.RenderCount(), atBottom);
}

TEST_F(UiDrawListTest, APictureHalfOffScreenKeepsAllItsPartsAndSaysWhatSizeItGrowsTo) {
    // A wheel drawn as one picture, sliding in from the left: its parts off screen are kept, so
    // its picture is whole and need not be drawn again as more of it comes into view. One on a
    // page two screens away is left out whole, as any element there.
    world->SetScreenSize(540, 960);
    Image* wheel = ImageBox("Wheel", Root(), {-560, 0}, {400, 400});
    wheel->Rect()->SetDrawnAsOnePicture(true);
    ImageBox("Left slice", wheel->Rect(), {-100, 0}, {100, 100});
    ImageBox("Right slice", wheel->Rect(), {100, 0}, {100, 100});
    Image* far = ImageBox("Far wheel", Root(), {-2160, 0}, {400, 400});
    far->Rect()->SetDrawnAsOnePicture(true);
    ImageBox("Far slice", far->Rect(), {100, 0}, {100, 100});
    UiDrawList list = Build();
    ASSERT_EQ(list.items.size(), 3u);
    for (const UiDrawItem& item : list.items) {
        EXPECT_NE(item.picture, 0u);
        EXPECT_EQ(item.pictureGrowsBy, 0.0f);
    }
    // Growing from 1 to 1.15, at 1.1 on the way.
    wheel->Rect()->SetPictureGrowsTo(1.15f);
    wheel->Rect()->Transform().SetLocalScale(glm::vec3(1.1f));
    list = Build();
    ASSERT_FALSE(list.items.empty());
    EXPECT_NEAR(list.items[0].pictureGrowsBy, 1.15f / 1.1f, 1e-5f);
}

TEST_F(UiDrawListTest, ElementsOffScreenAreLeftOutButTextSpillingOntoItStays) {
    TextRasterizer& raster = TextRasterizer::Shared();
    raster.ClearCache();
    ImageBox("Parked", Root(), {2000, 0}, {200, 200});  // off the right edge
    auto label = [&](const std::string& name, glm::vec2 pos, const std::string& s) {
        auto* t = Box(name, Root(), pos, {40, 60})->GameObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(40);
        t->SetWrap(false);
        t->SetAlignment(TextAnchor::MiddleLeft);
        return t;
    };
    // Both rectangles lie wholly left of the screen; only the first one's text reaches it.
    label("Spills", {-600, 0}, "A long label that runs on");
    label("Hidden", {-600, 300}, "Hi");
    // Below the bottom edge, lines stacked up from the rectangle's foot climb onto the screen;
    // the same lines hung from its top stay below it.
    label("Climbs", {0, -1010}, "One\nTwo\nThree")->SetAlignment(TextAnchor::LowerLeft);
    label("Hangs", {200, -1010}, "One\nTwo\nThree")->SetAlignment(TextAnchor::UpperLeft);
    const uint64_t before = raster.RenderCount();
    UiDrawList list = Build(true);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].text, "A long label that runs on");
    EXPECT_LT(list.items[0].rectCorners[2].x, 0.0f);
    EXPECT_GT(list.items[0].corners[2].x, 0.0f);
    EXPECT_EQ(list.items[1].text, "One\nTwo\nThree");
    EXPECT_LT(list.items[1].rectCorners[1].y, 0.0f);
    EXPECT_GT(list.items[1].corners[1].y, 0.0f);
    EXPECT_EQ(raster.RenderCount() - before, 2u);
}
