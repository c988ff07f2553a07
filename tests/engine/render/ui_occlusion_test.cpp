// Hidden-part removal: what an opaque quad paints over is left out of the quads under it, and
// only that.
#include "engine/render/ui_occlusion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

UiDrawItem Quad(glm::vec2 min, glm::vec2 max, float alpha = 1.0f, float radius = 0.0f) {
    UiDrawItem item;
    item.corners = {min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)};
    item.sizePx = max - min;
    item.color = glm::vec4(0.2f, 0.4f, 0.6f, alpha);
    item.cornerRadiusPx = radius;
    return item;
}

std::vector<UiPiece> Cut(const UiDrawList& list) {
    std::vector<UiPiece> pieces;
    CutHiddenParts(list, std::vector<uint8_t>(list.items.size(), 1), pieces);
    return pieces;
}

float AreaOf(const std::vector<UiPiece>& pieces, int item) {
    float area = 0.0f;
    for (const UiPiece& p : pieces)
        if (p.item == item && !p.whole)
            area += (p.max.x - p.min.x) * (p.max.y - p.min.y);
    return area;
}

}  // namespace

TEST(UiOcclusionTest, AMaskUnderAnOpaquePanelLosesWhatThePanelPaintsAndKeepsTheRest) {
    UiDrawList list;
    list.items.push_back(Quad({0, 0}, {540, 960}, 0.7f));           // the dimming mask
    list.items.push_back(Quad({40, 100}, {500, 800}, 1.0f, 0.0f));  // an opaque square panel
    const std::vector<UiPiece> pieces = Cut(list);
    // The panel draws whole; the mask is the frame around the panel's inside (one pixel of
    // the panel's edge kept under it, for its antialiasing).
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(pieces.back().whole);
    EXPECT_EQ(pieces.back().item, 1);
    const float hidden = (460.0f - 2.0f) * (700.0f - 2.0f);
    EXPECT_NEAR(AreaOf(pieces, 0), 540.0f * 960.0f - hidden, 1.0f);
    // The strips lie inside the mask, and none overlaps the panel's inside or another strip.
    std::vector<UiPiece> strips;
    for (const UiPiece& p : pieces)
        if (p.item == 0)
            strips.push_back(p);
    for (size_t i = 0; i < strips.size(); ++i) {
        const UiPiece& a = strips[i];
        EXPECT_GE(a.min.x, 0.0f);
        EXPECT_LE(a.max.y, 960.0f);
        const bool inside = a.min.x >= 41 && a.max.x <= 499 && a.min.y >= 101 && a.max.y <= 799;
        EXPECT_FALSE(inside);
        for (size_t j = i + 1; j < strips.size(); ++j) {
            const UiPiece& b = strips[j];
            const bool overlap =
                a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
            EXPECT_FALSE(overlap);
        }
    }
}

TEST(UiOcclusionTest, OnlyAnOpaqueHardEdgedSolidQuadHidesWhatIsUnderIt) {
    struct Case {
        const char* what;
        UiDrawItem top;
    };
    std::vector<Case> cases;
    cases.push_back({"translucent", Quad({40, 100}, {500, 800}, 0.99f)});
    UiDrawItem soft = Quad({40, 100}, {500, 800});
    soft.softnessPx = 6.0f;
    cases.push_back({"soft edge", soft});
    UiDrawItem sprite = Quad({40, 100}, {500, 800});
    sprite.sprite = "icon";
    cases.push_back({"sprite", sprite});
    UiDrawItem filled = Quad({40, 100}, {500, 800});
    filled.fill = UiFill::Horizontal;
    filled.fillAmount = 0.5f;
    cases.push_back({"part fill", filled});
    UiDrawItem text = Quad({40, 100}, {500, 800});
    text.kind = UiDrawKind::Text;
    cases.push_back({"text", text});
    for (const Case& c : cases) {
        UiDrawList list;
        list.items.push_back(Quad({0, 0}, {540, 960}, 0.7f));
        list.items.push_back(c.top);
        const std::vector<UiPiece> pieces = Cut(list);
        ASSERT_EQ(pieces.size(), 2u) << c.what;
        EXPECT_TRUE(pieces[0].whole) << c.what;
    }
}

TEST(UiOcclusionTest, RoundedCornersClipsAndTurnedQuadsAreKeptWhereTheyMayShow) {
    // Under a rounded panel: what its corners leave open stays (the whole mask is not cut
    // to the panel's bounds).
    UiDrawList rounded;
    rounded.items.push_back(Quad({0, 0}, {540, 960}, 0.7f));
    rounded.items.push_back(Quad({40, 100}, {500, 800}, 1.0f, 30.0f));
    const float roundedKept = AreaOf(Cut(rounded), 0);
    EXPECT_GT(roundedKept, 540.0f * 960.0f - 458.0f * 698.0f);

    // A clip box limits what the panel hides to the part of it that is drawn.
    UiDrawList clipped;
    clipped.items.push_back(Quad({0, 0}, {540, 960}, 0.7f));
    UiDrawItem panel = Quad({40, 100}, {500, 800});
    panel.clip = {true, {40, 100}, {500, 300}};
    clipped.items.push_back(panel);
    EXPECT_NEAR(AreaOf(Cut(clipped), 0), 540.0f * 960.0f - 458.0f * 198.0f, 1.0f);

    // A turned quad is dropped when wholly under the panel and drawn whole otherwise.
    UiDrawItem turned = Quad({100, 200}, {200, 300});
    turned.corners = {glm::vec2(150, 200), glm::vec2(100, 250), glm::vec2(150, 300),
                      glm::vec2(200, 250)};
    UiDrawList under;
    under.items.push_back(turned);
    under.items.push_back(Quad({40, 100}, {500, 800}));
    std::vector<UiPiece> pieces = Cut(under);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].item, 1);
    UiDrawList across;
    across.items.push_back(turned);
    across.items.push_back(Quad({40, 100}, {170, 800}));
    pieces = Cut(across);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0].whole);
}

TEST(UiOcclusionTest, APictureOfAnOpaqueDiscHidesTheCrossInsideItTurnedOrNot) {
    // A turned quad (a wheel's picture) whose texture is sure to be opaque on a disc of radius
    // 100 round (200, 300), over an upright quad (its rim) that it mostly hides.
    UiDrawList list;
    list.items.push_back(Quad({80, 180}, {320, 420}, 0.8f));
    UiDrawItem wheel = Quad({60, 160}, {340, 440});
    const float a = glm::radians(20.0f);
    for (glm::vec2& c : wheel.corners) {
        const glm::vec2 d = c - glm::vec2(200, 300);
        c = glm::vec2(200, 300) +
            glm::vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
    }
    wheel.sprite = "picture";
    wheel.color = glm::vec4(1.0f);
    wheel.opaqueDisc = glm::vec3(200, 300, 100);
    list.items.push_back(wheel);
    const std::vector<UiPiece> pieces = Cut(list);
    // Two boxes 173 x 100 and 100 x 173 crossing at the disc's middle.
    const float cross = 2.0f * (173.2f * 100.0f) - 100.0f * 100.0f;
    EXPECT_NEAR(AreaOf(pieces, 0), 240.0f * 240.0f - cross, 240.0f * 240.0f * 0.02f);
    for (const UiPiece& p : pieces) {
        if (p.item != 0)
            continue;
        EXPECT_FALSE(p.min.x > 110 && p.max.x < 290 && p.min.y > 250 && p.max.y < 350)
            << "a strip in the middle of the disc";
    }
    // A translucent one hides nothing.
    list.items[1].color.a = 0.9f;
    EXPECT_TRUE(Cut(list).front().whole);
}
