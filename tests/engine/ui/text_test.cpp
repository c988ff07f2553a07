/*
 * Checks how a text element picks its font size, places its block, scales, and judges whether it
 * fits. Each label sits centred on the canvas, so its rectangle follows from its size alone. Some
 * tests ask the element directly, others read the item it adds to the draw list, which is built
 * here without rendering bitmaps.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_draw_list_builder.h"
#include "ui_fixture.h"

using namespace ui_test;

class TextTest : public UiFixture {
  protected:
    Text* Label(glm::vec2 size, const std::string& s) {
        GameObject* o = world->CreateObject("Label", &Root()->Transform());
        RectTransform::Of(o)->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, size);
        auto* t = o->AddComponent<Text>();
        t->SetText(s);
        return t;
    }
    // Expects a single item in the whole world, so a test may have just one visible label when it
    // calls this. With an empty list it records the failure and returns a default item instead of
    // reading past the end.
    UiDrawItem Drawn() {
        UiDrawList list;
        UiDrawListBuilder(false).Build(*world, list);
        EXPECT_EQ(list.items.size(), 1u);
        return list.items.empty() ? UiDrawItem{} : list.items[0];
    }
};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = Label({300, 60}, "Hoàn thành nhiệm vụ hằng ngày");
    t->SetWrap(false);
    t->SetBestFit(true, 10, 80);
    int size = t->ResolvedFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 40);
    EXPECT_LE(t->PreferredWidth(), 300.0f + 0.5f);
    // Fixes the size one step up with best fit off, so the width measured next is that of the
    // first size that was rejected.
    t->SetFontSize(size + 1);
    t->SetBestFit(false);
    EXPECT_GT(t->PreferredWidth(), 300.0f);  // one size up no longer fits

    // A short text is held to the upper bound; a box too small for any size gets the lower.
    t->SetBestFit(true, 10, 50);
    t->SetText("OK");
    RectTransform::Of(t->GameObject())->SetSizeDelta({300, 200});
    EXPECT_EQ(t->ResolvedFontSize(), 50);
    RectTransform::Of(t->GameObject())->SetSizeDelta({5, 5});
    // The lower bound is returned even though the text still overflows.
    EXPECT_EQ(t->ResolvedFontSize(), 10);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    Text* t = Label({600, 300}, "Играть");  // 240..840 by 810..1110
    struct Case {
        TextAnchor anchor;
        glm::vec2 rectPoint;  // the rectangle's point the block's matching point sits on
        // A fraction of the block's own size from its lower left corner, so {0, 1} is its top
        // left.
        glm::vec2 blockPoint;
    } cases[] = {
        {TextAnchor::UpperLeft, {240, 1110}, {0, 1}},
        {TextAnchor::MiddleCenter, {540, 960}, {0.5f, 0.5f}},
        {TextAnchor::LowerRight, {840, 810}, {1, 0}},
        {TextAnchor::MiddleRight, {840, 960}, {1, 0.5f}},
    };
    for (const Case& c : cases) {
        t->SetAlignment(c.anchor);
        UiDrawItem item = Drawn();
        glm::vec2 lo = item.corners[0], hi = item.corners[2];
        // Corner 0 is the lower left and corner 2 the upper right. For LowerRight, {1, 0} takes x
        // from hi and y from lo, which should give (840, 810).
        glm::vec2 at = lo + (hi - lo) * c.blockPoint;
        EXPECT_NEAR(at.x, c.rectPoint.x, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(at.y, c.rectPoint.y, 1.0f) << static_cast<int>(c.anchor);
    }
    // Relies on MiddleRight being the last case in the table.
    EXPECT_EQ(Drawn().align, UiTextAlign::Right);
}

TEST_F(TextTest, TextFollowsItsElementsScaleButKeepsItsPixelSize) {
    Text* t = Label({600, 300}, "Chơi tiếp");
    UiDrawItem normal = Drawn();
    t->Transform().SetLocalScale({0.5f, 0.5f, 1});
    UiDrawItem half = Drawn();
    EXPECT_EQ(half.fontPx, normal.fontPx);  // the same bitmap, drawn smaller
    EXPECT_NEAR(half.sizePx.x, normal.sizePx.x * 0.5f, 1e-3f);
    t->SetText("");
    // Built by hand, because Drawn() would fail on an empty list.
    UiDrawList list;
    UiDrawListBuilder(false).Build(*world, list);
    EXPECT_TRUE(list.items.empty());
}

TEST_F(TextTest, CheckFitTellsWhetherTheTextFitsItsBox) {
    // The first two flags set the label up; the rest are the expected answers, and a missing flag
    // means false is expected.
    enum : int { kWrap = 1, kBestFit = 2, kFits = 4, kBelowMin = 8, kWordBroken = 16 };
    struct Case {
        const char* what;
        glm::vec2 box;
        const char* text;
        int flags;
    } cases[] = {
        {"short line", {400, 80}, "Play", kFits},
        {"one line too wide", {200, 80}, "Tiếp tục chơi màn này", 0},
        {"wrapped lines too tall", {300, 60}, "Продолжить игру с этого уровня", kWrap},
        {"wrapped lines in a tall box",
         {400, 400},
         "Продолжить игру с этого уровня",
         kWrap | kFits},
        {"best fit shrinks to fit", {320, 60}, "Tiếp tục chơi màn này", kBestFit | kFits},
        {"best fit below its minimum", {60, 20}, "Tiếp tục chơi màn này", kBestFit | kBelowMin},
        {"a word wider than a wrapped box",
         {150, 400},
         "Supercalifragilistic",
         kWrap | kWordBroken},
        {"empty", {10, 10}, "", kFits},
    };
    for (const Case& c : cases) {
        Text* t = Label(c.box, c.text);
        t->SetFontSize(40);
        t->SetWrap(c.flags & kWrap);
        if (c.flags & kBestFit)
            t->SetBestFit(true, 20, 40);
        TextFit fit = t->CheckFit();
        EXPECT_EQ(fit.fits, (c.flags & kFits) != 0) << c.what;
        EXPECT_EQ(fit.belowMinimum, (c.flags & kBelowMin) != 0) << c.what;
        EXPECT_EQ(fit.wordBroken, (c.flags & kWordBroken) != 0) << c.what;
        EXPECT_EQ(fit.box, c.box) << c.what;
        if ((c.flags & kBestFit) && fit.fits) {
            // At 40 the text would be too wide, so a fitting size must lie below the upper bound.
            EXPECT_LT(fit.fontSize, 40) << c.what;
            EXPECT_GE(fit.fontSize, 20) << c.what;
        }
        if (!fit.fits) {
            // Text that does not fit must need over half a unit more than the box on at least one
            // axis, also when a word was broken.
            EXPECT_TRUE(fit.needed.x > c.box.x + 0.5f || fit.needed.y > c.box.y + 0.5f) << c.what;
        }
        // Labels pile up in the same world, so each is switched off once checked.
        t->GameObject()->SetActive(false);
    }
}
