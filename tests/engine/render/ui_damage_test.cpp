// Which tiles of the screen an interface list marks as changed from one frame to the next.
#include "engine/render/ui_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Tiles are 32 pixels a side (256 / 8), and the pixels probed below are picked for that size:
// (210, 160) falls in column 6, row 5. Another tile size would need new probes.
constexpr int kW = 256, kH = 192;  // 8 x 6 tiles

UiDrawItem Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color = glm::vec4(1.0f)) {
    UiDrawItem item;
    // The corners run round the quad from min, so corners[2] is the max corner, the one a later
    // test drags.
    item.corners = {min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)};
    item.sizePx = max - min;
    item.color = color;
    return item;
}

UiDrawList List(std::vector<UiDrawItem> items) {
    UiDrawList list;
    list.items = std::move(items);
    list.screenSize = {kW, kH};
    return list;
}

// One flag for each item, in list order; 1 means the item is drawn and 0 that it is skipped.
std::vector<uint8_t> AllDrawn(const UiDrawList& list) {
    return std::vector<uint8_t>(list.items.size(), 1);
}

// Whether the pixel's tile is in one of the rectangles.
bool Marks(const std::vector<UiPixelRect>& rects, int x, int y) {
    // Rectangles are half-open: x0 and y0 belong to them, x1 and y1 do not.
    for (const UiPixelRect& r : rects)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return true;
    return false;
}

// Overlapping rectangles would be counted twice, so a sum equal to the screen's area also speaks
// for rectangles that do not overlap.
long long Pixels(const std::vector<UiPixelRect>& rects) {
    long long sum = 0;
    for (const UiPixelRect& r : rects)
        sum += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    return sum;
}

const UiDrawItem kBackdrop = Quad({0, 0}, {kW, kH}, {0.1f, 0.1f, 0.2f, 0.5f});
const UiDrawItem kPanel = Quad({40, 40}, {120, 100}, {1, 1, 1, 1});
const UiDrawItem kBadge = Quad({200, 150}, {220, 170}, {1, 0, 0, 1});

}  // namespace

TEST(UiDamageTest, TheFirstFrameAndASizeChangeMarkEverythingAStillFrameNothing) {
    UiDamage damage;
    const UiDrawList list = List({kPanel});
    damage.Update(list, AllDrawn(list), kW, kH, false);
    EXPECT_EQ(Pixels(damage.Redraw()), kW * kH) << "nothing is known of the frame before";
    damage.Update(list, AllDrawn(list), kW, kH, false);
    EXPECT_FALSE(damage.Changed());
    // 266 is not a whole number of tiles, so the expected area shows rectangles cut off at the
    // screen's edge rather than running on to 288.
    damage.Update(list, AllDrawn(list), kW + 10, kH, false);
    EXPECT_EQ(Pixels(damage.Redraw()), (kW + 10) * kH);
    damage.Update(list, AllDrawn(list), kW + 10, kH, true);
    EXPECT_EQ(Pixels(damage.Redraw()), (kW + 10) * kH) << "asked for everything";
    damage.Reset();
    damage.Update(list, AllDrawn(list), kW + 10, kH, false);
    EXPECT_EQ(Pixels(damage.Redraw()), (kW + 10) * kH) << "after a reset";
}

TEST(UiDamageTest, AChangeMarksTheTilesItReachesBeforeAndAfterAndNoOthers) {
    struct Case {
        const char* what;
        std::function<void(std::vector<UiDrawItem>&)> change;
        std::vector<glm::ivec2> marked;    // pixels whose tile must be drawn again
        std::vector<glm::ivec2> unmarked;  // pixels whose tile must not
    };
    const std::vector<Case> cases = {
        {"the badge's colour",
         [](auto& items) {
             items[2].color = {0, 1, 0, 1};
         },
         {{210, 160}},
         {{80, 70}, {10, 10}}},
        {"the badge moved",
         [](auto& items) {
             // The badge leaves column 6 for column 0. Both places must be marked: the old one to
             // wipe the badge, the new one to show it.
             items[2] = Quad({10, 150}, {30, 170}, {1, 0, 0, 1});
         },
         {{210, 160}, {20, 160}},
         {{80, 70}, {120, 10}}},
        {"the panel faded",
         [](auto& items) { items[1].color.a = 0.5f; },
         {{80, 70}, {41, 41}, {119, 99}},
         {{210, 160}, {200, 10}}},
        {"the badge went", [](auto& items) { items.pop_back(); }, {{210, 160}}, {{80, 70}}},
        {"the badge and panel swapped order",
         [](auto& items) {
             // Builds the same two quads as the list before and then swaps them, so order is the
             // only difference. It shows where they overlap, around (70, 70).
             items[1] = Quad({40, 40}, {120, 100}, {1, 0, 0, 1});
             items[2] = Quad({60, 60}, {80, 80}, {1, 1, 1, 1});
             std::swap(items[1], items[2]);
         },
         {{70, 70}},
         {{210, 160}}},
        {"a sprite named anew",
         [](auto& items) { items[2].sprite = "star"; },
         {{210, 160}},
         {{80, 70}}},
        {"a rounder corner",
         [](auto& items) { items[1].cornerRadiusPx = 8.0f; },
         {{80, 70}},
         {{210, 160}}},
        {"a clip that cuts the panel",
         [](auto& items) {
             // The pixel at (50, 50) is inside the new clip and looks as it did, yet its tile is
             // expected to be marked: a changed item counts over its whole reach.
             items[1].clip = {true, glm::vec2(0.0f), glm::vec2(80.0f)};
         },
         {{50, 50}},
         {{210, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UiDrawItem> before = {kBackdrop, kPanel, kBadge};
        // This case needs its own starting list, as its change replaces both quads. It is picked
        // by its text, which must stay the same here and in the table.
        if (std::string(c.what) == "the badge and panel swapped order") {
            before[1] = Quad({40, 40}, {120, 100}, {1, 0, 0, 1});
            before[2] = Quad({60, 60}, {80, 80}, {1, 1, 1, 1});
        }
        std::vector<UiDrawItem> after = before;
        c.change(after);
        UiDamage damage;
        const UiDrawList first = List(before), second = List(after);
        // The first update marks the whole screen, having nothing to compare with; the second
        // one's rectangles are those under test.
        damage.Update(first, AllDrawn(first), kW, kH, false);
        damage.Update(second, AllDrawn(second), kW, kH, false);
        ASSERT_TRUE(damage.Changed());
        for (glm::ivec2 p : c.marked)
            EXPECT_TRUE(Marks(damage.Redraw(), p.x, p.y)) << p.x << "," << p.y;
        for (glm::ivec2 p : c.unmarked)
            EXPECT_FALSE(Marks(damage.Redraw(), p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(UiDamageTest, ItemsThatDrawNothingChangeNothingAndCoverNothing) {
    UiDamage damage;
    UiDrawList list = List({kPanel, kBadge});
    std::vector<uint8_t> drawn = {1, 0};
    damage.Update(list, drawn, kW, kH, false);
    list.items[1].corners[2].x += 30.0f;  // the hidden badge moves
    damage.Update(list, drawn, kW, kH, false);
    EXPECT_FALSE(damage.Changed());
    EXPECT_TRUE(Marks(damage.Covered(), 80, 70));
    EXPECT_FALSE(Marks(damage.Covered(), 210, 160));
    // The panel spans 40 to 120 across and 40 to 100 up, which touches columns 1 to 3 and rows 1
    // to 3: 9 tiles of 1024 pixels, 9216 in all.
    EXPECT_EQ(Pixels(damage.Covered()), 3 * 3 * UiDamage::kTile * UiDamage::kTile)
        << "the panel's 3 x 3 tiles, as one rectangle";
    EXPECT_EQ(damage.Covered().size(), 1u);
}

TEST(UiDamageTest, ManyScatteredChangesAreDrawnAsTheOneBoxAroundThem) {
    std::vector<UiDrawItem> dots;
    // One dot in every other tile of every other row: twelve rectangles apart.
    for (int i = 0; i < 12; ++i) {
        // Dots start at 5, 69, 133 and 197 across and at 5, 69 and 133 up. Each stays inside one
        // tile even with a pixel added round it, and no two marked tiles touch.
        const glm::vec2 at((i % 4) * 64.0f + 5.0f, (i / 4) * 64.0f + 5.0f);
        dots.push_back(Quad(at, at + glm::vec2(4.0f)));
    }
    UiDamage damage;
    UiDrawList list = List(dots);
    damage.Update(list, AllDrawn(list), kW, kH, false);
    for (UiDrawItem& dot : list.items)
        dot.color.g = 0.5f;
    damage.Update(list, AllDrawn(list), kW, kH, false);
    ASSERT_EQ(damage.Redraw().size(), 1u);
    // The last dot lies in column 6, row 4, so the box ends at tile edges 7 and 5, which is 224 x
    // 160 pixels and not the whole screen.
    EXPECT_EQ(damage.Redraw().front(),
              (UiPixelRect{0, 0, 7 * UiDamage::kTile, 5 * UiDamage::kTile}));
}

TEST(UiDamageTest, ReachKeepsToTheClipAndTheScreenEvenFarOffIt) {
    struct Case {
        const char* what;
        UiDrawItem item;
        UiPixelRect reach;
    };
    UiDrawItem clipped = Quad({10, 10}, {100, 100});
    clipped.clip = {true, glm::vec2(20.0f), glm::vec2(50.0f, 60.0f)};
    UiDrawItem outside = Quad({10, 10}, {100, 100});
    outside.clip = {true, glm::vec2(200.0f), glm::vec2(220.0f)};
    // In the first case 10.5 rounds down to 10 and 40.2 up to 41, and a pixel more on each side
    // gives 9 and 42. The clipped case gets that pixel beyond its clip too: 20 to 50 becomes 19 to
    // 51. Where nothing can show, the result must equal a default rectangle, not one with its
    // sides crossed.
    const std::vector<Case> cases = {
        {"a pixel round it for its edge", Quad({10.5f, 20}, {30, 40.2f}), {9, 19, 31, 42}},
        {"within its clip", clipped, {19, 19, 51, 61}},
        {"a clip elsewhere", outside, {}},
        {"flung far off the screen", Quad({-1e9f, -1e9f}, {1e9f, 1e9f}), {0, 0, kW, kH}},
        {"wholly off the screen", Quad({-50, -50}, {-10, -10}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UiDamage::Reach(c.item, kW, kH), c.reach);
    }
}
