// The interface renderer on a real GL context (SDL's offscreen driver), on desktop OpenGL 3.3
// and on OpenGL ES 3.0. Draw lists are made by hand here so each test says exactly what is
// asked of the renderer; the last tests go through the interface toolkit and the overlay.
// Every test skips, saying why, where that context cannot be made; text tests skip when no
// font is installed.
#include "engine/render/ui_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rasterizer.h"
#include "support/gl_test_context.h"
#include "support/pixel_checks.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kSize = 128;

using test_support::Near;
using test_support::Rgb;

Rgb Bytes(glm::vec4 c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b)};
}

// Straight-alpha colour c over opaque background bg, as 8-bit values.
Rgb Over(glm::vec4 c, glm::vec4 bg) {
    return Bytes(glm::vec4(glm::vec3(c) * c.a + glm::vec3(bg) * (1.0f - c.a), 1.0f));
}

UiDrawItem Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius = 0.0f) {
    UiDrawItem item;
    item.corners = {min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)};
    item.sizePx = max - min;
    item.color = color;
    item.cornerRadiusPx = radius;
    return item;
}

// A text item at its bitmap's pixel size with its bottom-left corner at `at`.
UiDrawItem TextItem(std::shared_ptr<const TextBitmap> bitmap, glm::vec2 at) {
    UiDrawItem item = Quad(at, at + glm::vec2(bitmap->width, bitmap->height), glm::vec4(1.0f));
    item.kind = UiDrawKind::Text;
    item.bitmap = std::move(bitmap);
    return item;
}

TextStyle BoldWhite(int px, int outline = 0) {
    TextStyle s;
    s.sizePx = px;
    s.bold = true;
    s.outlinePx = outline;
    s.outlineColor = {20, 24, 40, 255};
    return s;
}

class UiRendererGlTest : public ::testing::TestWithParam<GlApi> {
  protected:
    void SetUp() override {
        std::string error;
        context = test_support::MakeGlContext(kSize, kSize, &error, GetParam());
        if (!context)
            GTEST_SKIP() << "no OpenGL context under SDL_VIDEODRIVER=offscreen: " << error;
        target = RenderTarget::Create(kSize, kSize, 0, &error);
        ASSERT_TRUE(target) << error;
        MakeDrawer({});
    }
    void TearDown() override {
        drawer.reset();
        target.reset();
        context.reset();
    }
    void MakeDrawer(const UiRenderer::Options& options) {
        std::string error;
        drawer = UiRenderer::Create(options, &error);
        ASSERT_TRUE(drawer) << error;
    }
    // Clears to the background, draws the list at time `now` and reads the picture back.
    void Draw(const UiDrawList& list, double now = 0.0) {
        target->Bind();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer->Draw(list, kSize, kSize, now);
        pixels = target->ReadPixels();
    }
    // The same through the cached picture: whether Prepare found a change.
    bool DrawLayered(const UiDrawList& list, double now = 0.0) {
        target->Bind();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const bool changed = drawer->Prepare(list, kSize, kSize, now);
        drawer->Composite();
        pixels = target->ReadPixels();
        return changed;
    }
    // The largest difference of any channel of any pixel between two pictures.
    static int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (i % 4 != 3)
                most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels in [min, max) that differ from the background.
    int InkIn(glm::ivec2 min, glm::ivec2 max) const {
        const Rgb bg = Bytes(background);
        int n = 0;
        for (int y = std::max(min.y, 0); y < std::min(max.y, kSize); ++y)
            for (int x = std::max(min.x, 0); x < std::min(max.x, kSize); ++x)
                n += Near(At(x, y), bg, 8) ? 0 : 1;
        return n;
    }
    static bool HaveFonts() { return TextRasterizer::Shared().Available(); }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<UiRenderer> drawer;
    std::vector<uint8_t> pixels;
    glm::vec4 background{0.1f, 0.2f, 0.4f, 1.0f};
    const glm::vec4 green{0.24f, 0.71f, 0.29f, 1.0f};
    const glm::vec4 red{0.9f, 0.28f, 0.3f, 1.0f};
};

}  // namespace

TEST_P(UiRendererGlTest, RoundedRectFillsItsMiddleAndCutsItsCorners) {
    UiDrawList list;
    list.items.push_back(Quad({20, 30}, {100, 90}, green, 20.0f));
    Draw(list);
    EXPECT_TRUE(Near(At(60, 60), Bytes(green))) << "centre";
    EXPECT_TRUE(Near(At(60, 30), Bytes(green))) << "bottom edge between the corners";
    EXPECT_TRUE(Near(At(20, 60), Bytes(green))) << "left edge between the corners";
    // Inside the quad but outside the corner's arc: the background shows.
    EXPECT_TRUE(Near(At(21, 31), Bytes(background))) << "bottom-left cut";
    EXPECT_TRUE(Near(At(98, 88), Bytes(background))) << "top-right cut";
    EXPECT_TRUE(Near(At(10, 10), Bytes(background))) << "outside";
    // On the arc the edge is antialiased: a pixel the arc halves is a blend of the two.
    // The bottom-left arc (centre (40, 50), radius 20) passes just inside the centre of pixel
    // (25, 36), 19.8 px from the arc's centre.
    Rgb edge = At(25, 36);
    EXPECT_FALSE(Near(edge, Bytes(green), 10));
    EXPECT_FALSE(Near(edge, Bytes(background), 10));
}

TEST_P(UiRendererGlTest, LargeRoundedPanelsLookJustAsTheirRoundingSaysEverywhere) {
    // Large panels are drawn in parts, their rounding worked out only near the rim: every
    // pixel must still be what the rounding gives, with no seam where the parts meet. A
    // translucent colour shows a pixel drawn twice or missed; one panel is half under an
    // opaque bar, so it is cut into strips first. Panels this large need a larger screen.
    constexpr int kLarge = 320;
    std::string error;
    auto large = RenderTarget::Create(kLarge, kLarge, 0, &error);
    ASSERT_TRUE(large) << error;
    const glm::vec4 glass(0.9f, 0.8f, 0.2f, 0.6f);
    struct Case {
        const char* what;
        glm::vec2 min, max;
        float radius;
        bool underBar;
    };
    const std::vector<Case> cases = {
        {"a panel", {10.3f, 12.0f}, {301.0f, 250.6f}, 18.0f, false},
        {"a pill, its radius half its height", {6.0f, 100.0f}, {314.0f, 220.0f}, 60.0f, false},
        {"a panel with a hairline rounding", {8.0f, 8.0f}, {312.0f, 312.0f}, 0.5f, false},
        {"a panel half under an opaque bar", {10.0f, 10.0f}, {310.0f, 310.0f}, 20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        list.items.push_back(Quad(c.min, c.max, glass, c.radius));
        if (c.underBar)
            list.items.push_back(Quad({0, 150}, {kLarge, 180}, red));
        large->Bind();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawer->Draw(list, kLarge, kLarge, 0.0);
        const std::vector<uint8_t> shown = large->ReadPixels();
        const glm::vec2 half = 0.5f * (c.max - c.min), middle = 0.5f * (c.max + c.min);
        const float r = std::min(c.radius, std::min(half.x, half.y));
        int wrong = 0;
        for (int y = 0; y < kLarge; ++y)
            for (int x = 0; x < kLarge; ++x) {
                if (c.underBar && y >= 150 && y < 180)
                    continue;
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                const glm::vec2 q = glm::abs(p - middle) - half + glm::vec2(r);
                const float d = glm::length(glm::max(q, glm::vec2(0.0f))) +
                                std::min(std::max(q.x, q.y), 0.0f) - r;
                // Pixels outside the quad are not drawn at all.
                const bool inQuad =
                    glm::all(glm::greaterThan(p, c.min)) && glm::all(glm::lessThan(p, c.max));
                const float cover = inQuad ? std::clamp(0.5f - d, 0.0f, 1.0f) : 0.0f;
                const Rgb want = Over(glm::vec4(glm::vec3(glass), glass.a * cover), background);
                const uint8_t* at = &shown[(static_cast<size_t>(y) * kLarge + x) * 4];
                const Rgb got{at[0], at[1], at[2]};
                if (!Near(got, want, 2) && ++wrong <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << got.r << "," << got.g << "," << got.b
                                  << " where the rounding gives " << want.r << "," << want.g << ","
                                  << want.b;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_P(UiRendererGlTest, TranslucentColoursBlendOverWhatIsThere) {
    UiDrawList list;
    list.items.push_back(Quad({0, 0}, {64, 128}, {1.0f, 0.0f, 0.0f, 0.5f}));
    // Two layers: a translucent quad over another translucent quad.
    list.items.push_back(Quad({64, 0}, {128, 128}, {1.0f, 1.0f, 1.0f, 0.5f}));
    list.items.push_back(Quad({64, 0}, {128, 128}, {0.0f, 0.0f, 0.0f, 0.25f}));
    Draw(list);
    EXPECT_TRUE(Near(At(30, 60), Over({1, 0, 0, 0.5f}, background)));
    const Rgb once = Over({1, 1, 1, 0.5f}, background);
    const glm::vec4 onceColour(once.r / 255.0f, once.g / 255.0f, once.b / 255.0f, 1.0f);
    EXPECT_TRUE(Near(At(100, 60), Over({0, 0, 0, 0.25f}, onceColour), 3));
}

TEST_P(UiRendererGlTest, ClipBoxKeepsDrawingInsideIt) {
    UiDrawList list;
    UiDrawItem clipped = Quad({0, 0}, {128, 128}, red);
    clipped.clip = {true, {16, 32}, {64, 96}};
    list.items.push_back(clipped);
    UiDrawItem outside = Quad({0, 0}, {128, 128}, green);
    outside.clip = {true, {100, 100}, {100, 120}};  // empty: draws nothing
    list.items.push_back(outside);
    Draw(list);
    EXPECT_TRUE(Near(At(40, 60), Bytes(red)));
    EXPECT_TRUE(Near(At(16, 32), Bytes(red))) << "the box's first pixel";
    EXPECT_TRUE(Near(At(63, 95), Bytes(red))) << "its last pixel";
    for (glm::ivec2 p : {glm::ivec2(15, 60), glm::ivec2(64, 60), glm::ivec2(40, 31),
                         glm::ivec2(40, 96), glm::ivec2(110, 110)})
        EXPECT_TRUE(Near(At(p.x, p.y), Bytes(background))) << p.x << "," << p.y;
}

TEST_P(UiRendererGlTest, FilledImagesDrawOnlyTheirShare) {
    struct Case {
        const char* name;
        UiFill fill;
        int origin;
        bool clockwise;
        float amount;
        glm::ivec2 in, out;  // a pixel drawn and one left out, in a 128 px square
    } cases[] = {
        {"horizontal from the left", UiFill::Horizontal, 0, true, 0.5f, {40, 64}, {90, 64}},
        {"horizontal from the right", UiFill::Horizontal, 1, true, 0.25f, {110, 64}, {60, 64}},
        {"vertical from the bottom", UiFill::Vertical, 0, true, 0.3f, {64, 20}, {64, 60}},
        {"vertical from the top", UiFill::Vertical, 1, true, 0.5f, {64, 100}, {64, 30}},
        // A quarter turn clockwise from the top covers the upper right quadrant.
        {"radial from the top, clockwise", UiFill::Radial360, 2, true, 0.25f, {90, 90}, {30, 90}},
        {"radial from the top, anticlockwise",
         UiFill::Radial360,
         2,
         false,
         0.25f,
         {30, 90},
         {90, 90}},
        {"radial from the bottom, three quarters",
         UiFill::Radial360,
         0,
         true,
         0.75f,
         {30, 30},
         {90, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        UiDrawItem item = Quad({0, 0}, {128, 128}, green);
        item.fill = c.fill;
        item.fillOrigin = c.origin;
        item.fillClockwise = c.clockwise;
        item.fillAmount = c.amount;
        list.items.push_back(item);
        Draw(list);
        const glm::vec2 uvIn = (glm::vec2(c.in) + 0.5f) / float(kSize);
        const glm::vec2 uvOut = (glm::vec2(c.out) + 0.5f) / float(kSize);
        ASSERT_TRUE(UiFillCovers(item, uvIn)) << "the case agrees with the draw list's rule";
        ASSERT_FALSE(UiFillCovers(item, uvOut));
        EXPECT_TRUE(Near(At(c.in.x, c.in.y), Bytes(green)));
        EXPECT_TRUE(Near(At(c.out.x, c.out.y), Bytes(background)));
    }
}

TEST_P(UiRendererGlTest, SpritesShowTheirPixelsUprightAndUnknownNamesTheColour) {
    SpriteLibrary library;
    UiRenderer::Options options;
    options.sprites = &library;
    MakeDrawer(options);
    // 2 x 2, rows top to bottom: red, green / blue, white (the white half transparent).
    SpriteImage image;
    image.width = image.height = 2;
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(library.Set("icon", image));
    EXPECT_TRUE(drawer->HasSprite("icon"));
    EXPECT_FALSE(drawer->HasSprite("missing"));

    UiDrawList list;
    UiDrawItem sprite = Quad({0, 0}, {64, 64}, glm::vec4(1.0f));
    sprite.sprite = "icon";
    list.items.push_back(sprite);
    UiDrawItem missing = Quad({64, 64}, {128, 128}, red);
    missing.sprite = "missing";
    list.items.push_back(missing);
    Draw(list);
    EXPECT_TRUE(Near(At(5, 58), {255, 0, 0})) << "top left";
    EXPECT_TRUE(Near(At(58, 58), {0, 255, 0})) << "top right";
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255})) << "bottom left";
    EXPECT_TRUE(Near(At(58, 5), Over({1, 1, 1, 128 / 255.0f}, background), 3)) << "bottom right";
    EXPECT_TRUE(Near(At(96, 96), Bytes(red))) << "no sprite: the colour";

    // Pixels given later, or made by the library's source, show from the next frame; the
    // source is asked once for a name.
    int asked = 0;
    library.SetSource([&](const std::string& name, SpriteImage& out) {
        ++asked;
        if (name != "missing")
            return false;
        out.width = out.height = 1;
        out.rgba = {0, 255, 0, 255};
        return true;
    });
    Draw(list);
    Draw(list);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Near(At(96, 96), {0, Bytes(red).g, 0}, 3)) << "texels times the item's colour";

    SpriteImage blue;
    blue.width = blue.height = 1;
    blue.rgba = {0, 0, 255, 255};
    library.Set("icon", blue);
    Draw(list);
    EXPECT_TRUE(Near(At(5, 58), {0, 0, 255})) << "replaced pixels are uploaded again";
}

TEST_P(UiRendererGlTest, SoftShadowFadesFromItsMiddleOutwards) {
    UiDrawList list;
    UiDrawItem shadow = Quad({14, 14}, {114, 114}, {0, 0, 0, 0.6f}, 24.0f);
    shadow.softnessPx = 12.0f;
    list.items.push_back(shadow);
    Draw(list);
    const Rgb full = Over({0, 0, 0, 0.6f}, background);
    EXPECT_TRUE(Near(At(64, 64), full));
    EXPECT_TRUE(Near(At(64, 15), Bytes(background), 3)) << "faded out at the quad's edge";
    // Along the middle row darkness grows steadily from the edge inwards.
    int last = 256;
    for (int x = 14; x <= 40; x += 2) {
        const int level = At(x, 64).b;
        EXPECT_LE(level, last) << "x = " << x;
        last = level;
    }
    EXPECT_TRUE(Near(At(40, 64), full));
}

TEST_P(UiRendererGlTest, TextInkLandsInItsRectInEveryScript) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    for (const char* text : {"Chơi tiếp", "Играть", "Play"}) {
        SCOPED_TRACE(text);
        auto bitmap = TextRasterizer::Shared().Render(text, BoldWhite(22, 2));
        ASSERT_TRUE(bitmap);
        ASSERT_LT(bitmap->width, kSize);
        UiDrawList list;
        const glm::ivec2 at(4, 50);
        list.items.push_back(TextItem(bitmap, at));
        Draw(list);
        const glm::ivec2 end = at + glm::ivec2(bitmap->width, bitmap->height);
        const int inside = InkIn(at, end);
        // The bitmap is drawn texel for texel: every clearly inked texel shows on screen.
        int solid = 0;
        for (size_t i = 3; i < bitmap->rgba.size(); i += 4)
            solid += bitmap->rgba[i] > 64 ? 1 : 0;
        EXPECT_GT(solid, 50);
        EXPECT_GE(inside, solid);
        EXPECT_EQ(InkIn({0, 0}, {kSize, kSize}), inside) << "nothing outside the text's rect";
        // White letters are white where the ink is solid.
        bool sawWhite = false;
        for (int y = at.y; y < end.y && !sawWhite; ++y)
            for (int x = at.x; x < end.x && !sawWhite; ++x)
                sawWhite = Near(At(x, y), {255, 255, 255}, 3);
        EXPECT_TRUE(sawWhite);
    }
}

TEST_P(UiRendererGlTest, VietnameseAccentsAboveAndBelowAreDrawnWhole) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    // Drawn at the same place, letters share a baseline: "ế" (circumflex and acute stacked)
    // reaches well above "e", and "ẹ" (dot below) below it.
    auto inkRows = [&](const char* text) {
        auto b = TextRasterizer::Shared().Render(text, BoldWhite(30));
        EXPECT_TRUE(b);
        UiDrawList list;
        list.items.push_back(TextItem(b, {10, 40}));
        Draw(list);
        glm::ivec2 rows(-1);  // lowest, highest
        for (int y = 0; y < kSize; ++y)
            if (InkIn({0, y}, {kSize, y + 1}) > 0) {
                if (rows.x < 0)
                    rows.x = y;
                rows.y = y;
            }
        return rows;
    };
    const glm::ivec2 e = inkRows("e");
    const glm::ivec2 above = inkRows("ế");
    const glm::ivec2 below = inkRows("ẹ");
    ASSERT_GE(e.x, 0);
    EXPECT_GE(above.y - e.y, 8) << "the stacked accents stand on top of the letter";
    EXPECT_EQ(above.x, e.x);
    EXPECT_GE(e.x - below.x, 4) << "the dot hangs below the baseline";
    EXPECT_EQ(below.y, e.y);
}

TEST_P(UiRendererGlTest, CyrillicLettersAreRealGlyphsNotMissingGlyphBoxes) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    // A private-use character has no glyph: what a font without Cyrillic would draw.
    auto missing = TextRasterizer::Shared().Render("\xee\x80\x80", BoldWhite(30));
    for (const char* letter : {"И", "г", "р", "а", "т", "ь"}) {
        auto glyph = TextRasterizer::Shared().Render(letter, BoldWhite(30));
        ASSERT_TRUE(glyph);
        EXPECT_GT(glyph->InkPixels(), 20) << letter;
        if (missing) {
            EXPECT_TRUE(glyph->width != missing->width || glyph->rgba != missing->rgba) << letter;
        }
    }
}

TEST_P(UiRendererGlTest, PanelsAndTextsOfAHudShareOneDraw) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    UiDrawList list;
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8) * 16.0f, y = static_cast<float>(i / 8) * 16.0f;
        list.items.push_back(Quad({x, y}, {x + 14, y + 14}, green, 4.0f));
        if (i % 4 == 0)
            list.items.push_back(TextItem(
                TextRasterizer::Shared().Render(std::to_string(i), BoldWhite(10)), {x, y}));
    }
    Draw(list);
    EXPECT_EQ(drawer->LastFrame().items, 50);
    EXPECT_EQ(drawer->LastFrame().drawCalls, 1);

    // A clip box starts a new draw, and so does going back to no clip.
    UiDrawItem masked = Quad({0, 100}, {20, 120}, red);
    masked.clip = {true, {0, 100}, {10, 120}};
    list.items.push_back(masked);
    list.items.push_back(Quad({30, 100}, {40, 120}, red));
    Draw(list);
    EXPECT_EQ(drawer->LastFrame().drawCalls, 3);
}

TEST_P(UiRendererGlTest, AScreenWideFlatQuadDrawsApartFromTheRoundedPanelsAroundIt) {
    // A dimming mask between two rounded panels: merged into their draw, each of its pixels
    // would run the rounding it has no use for, so it goes in a draw of its own. It is larger
    // than the target, as a mask over a phone's screen is larger than a 128-pixel square.
    UiDrawList list;
    list.items.push_back(Quad({4, 4}, {40, 40}, green, 6.0f));
    const glm::vec4 dim(0.0f, 0.0f, 0.0f, 0.5f);
    list.items.push_back(Quad({-100, -100}, {300, 300}, dim));
    list.items.push_back(Quad({60, 60}, {120, 120}, red, 8.0f));
    Draw(list);
    EXPECT_EQ(drawer->LastFrame().drawCalls, 3);
    // Each is still drawn in order, with its own look: the first panel dimmed, the second not.
    EXPECT_TRUE(Near(At(20, 20), Over(dim, glm::vec4(green.r, green.g, green.b, 1.0f)), 3));
    EXPECT_TRUE(Near(At(90, 90), Bytes(red), 3));
    EXPECT_TRUE(Near(At(60, 60), Over(dim, background), 3));  // the red panel's cut corner
    EXPECT_TRUE(Near(At(100, 20), Over(dim, background), 3));
}

TEST_P(UiRendererGlTest, WhatAnOpaquePanelHidesIsLeftOutAndTheRestLooksTheSame) {
    // A soft shadow and a dimming mask under an opaque rounded panel are drawn only where
    // they show: the strips left of them must show the same pixels as the whole quads did.
    UiDrawItem shadow = Quad({10, 6}, {118, 114}, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f), 20.0f);
    shadow.softnessPx = 10.0f;
    const UiDrawItem mask = Quad({-50, -50}, {200, 200}, glm::vec4(0.0f, 0.0f, 0.0f, 0.3f));
    const UiDrawItem panel = Quad({24, 20}, {104, 108}, green, 12.0f);
    UiDrawList under;
    under.items = {shadow, mask};
    Draw(under);
    const std::vector<uint8_t> alone = pixels;
    UiDrawList covered;
    covered.items = {shadow, mask, panel};
    Draw(covered);
    int same = 0, inside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
            const bool inPanel = x >= 24 && x < 104 && y >= 20 && y < 108;
            if (inPanel)
                continue;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixels[i + c], alone[i + c], 1) << x << "," << y;
            ++same;
        }
    for (int y = 34; y < 94; ++y)
        for (int x = 38; x < 90; ++x)
            inside += Near(At(x, y), Bytes(green), 1) ? 1 : 0;
    EXPECT_GT(same, 0);
    EXPECT_EQ(inside, 52 * 60);
}

TEST_P(UiRendererGlTest, TheCachedPictureShowsWhatDrawingStraightShowsAsThingsChange) {
    // A translucent backdrop, a rounded panel with a soft shadow, a turned badge, a clipped
    // bar: each frame below changes one thing, and the cached picture drawn again only where
    // it changed must show what the whole list drawn straight onto the screen shows (and the
    // first step of the test below, drawing straight, too).
    UiDrawList list;
    list.items.push_back(Quad({0, 0}, {128, 128}, {0.0f, 0.0f, 0.0f, 0.45f}));
    UiDrawItem shadow = Quad({12, 12}, {92, 84}, {0.0f, 0.0f, 0.0f, 0.3f}, 12.0f);
    shadow.softnessPx = 6.0f;
    list.items.push_back(shadow);
    list.items.push_back(Quad({16, 20}, {88, 80}, {1.0f, 0.97f, 0.9f, 1.0f}, 10.0f));
    UiDrawItem badge = Quad({90, 90}, {118, 118}, red, 6.0f);
    badge.corners = {glm::vec2(104, 86), glm::vec2(86, 104), glm::vec2(104, 122),
                     glm::vec2(122, 104)};
    list.items.push_back(badge);
    UiDrawItem bar = Quad({24, 30}, {80, 40}, green);
    bar.clip = {true, glm::vec2(24, 30), glm::vec2(50, 40)};
    list.items.push_back(bar);
    // A haze of three faint layers over it all, so keeping the picture pays.
    for (int i = 0; i < 3; ++i)
        list.items.push_back(Quad({0, 0}, {128, 128}, {1.0f, 1.0f, 1.0f, 0.1f}));

    // Each step: what changes, whether it is a change, and whether it is drawn through the
    // picture (a change of most of the screen is drawn straight: the picture would not pay).
    struct Step {
        const char* what;
        std::function<void(UiDrawList&)> change;
        bool changes, throughPicture;
    };
    const std::vector<Step> steps = {
        {"the first frame", [](UiDrawList&) {}, true, false},
        {"nothing changed", [](UiDrawList&) {}, false, false},
        {"the badge moved",
         [](UiDrawList& l) {
             for (auto& c : l.items[3].corners)
                 c.x -= 30;
         },
         true, true},
        {"the bar's clip grew", [](UiDrawList& l) { l.items[4].clip.max.x = 70; }, true, true},
        {"the panel faded", [](UiDrawList& l) { l.items[2].color.a = 0.6f; }, true, true},
        {"the backdrop darkened (the whole screen)",
         [](UiDrawList& l) { l.items[0].color.a = 0.6f; }, true, false},
        {"and darker still", [](UiDrawList& l) { l.items[0].color.a = 0.7f; }, true, false},
        {"and then nothing again", [](UiDrawList&) {}, false, false},
        {"the badge went", [](UiDrawList& l) { l.items.erase(l.items.begin() + 3); }, true, true},
    };
    std::unique_ptr<UiRenderer> straight = UiRenderer::Create();
    ASSERT_TRUE(straight);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(list);
        std::swap(drawer, straight);
        Draw(list);
        const std::vector<uint8_t> want = pixels;
        std::swap(drawer, straight);
        EXPECT_EQ(DrawLayered(list), step.changes);
        if (step.throughPicture) {
            EXPECT_GT(drawer->LastFrame().redrawnPixels, 0) << "drawn through the picture";
        } else if (step.changes) {
            EXPECT_EQ(drawer->LastFrame().redrawnPixels, 0) << "drawn straight";
        }
        EXPECT_LE(LargestDifference(pixels, want), 2);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(UiRendererGlTest, ASmallChangeDrawsOnlyTheTilesAroundItWhereThatPays) {
    // Five translucent layers over the whole screen: drawn straight they fill five screens,
    // kept they cost a tile and the lay-over.
    UiDrawList list;
    for (int i = 0; i < 5; ++i)
        list.items.push_back(Quad({0, 0}, {128, 128}, {1.0f, 1.0f, 1.0f, 0.2f}));
    list.items.push_back(Quad({4, 4}, {12, 12}, red));
    DrawLayered(list);
    EXPECT_EQ(drawer->LastFrame().redrawnPixels, 0) << "the first frame, all new, straight";
    list.items.back().color = green;
    DrawLayered(list);
    EXPECT_EQ(drawer->LastFrame().redrawnPixels, kSize * kSize) << "the picture made whole";
    list.items.back().color = red;
    DrawLayered(list);
    EXPECT_EQ(drawer->LastFrame().redrawnPixels, UiDamage::kTile * UiDamage::kTile);
    EXPECT_TRUE(Near(At(8, 8), Bytes(red)));
    list.items.back().color = green;
    DrawLayered(list);
    EXPECT_TRUE(Near(At(8, 8), Bytes(green)));
    DrawLayered(list);
    EXPECT_EQ(drawer->LastFrame().redrawnPixels, 0);
    EXPECT_TRUE(Near(At(8, 8), Bytes(green))) << "laid over from the picture";
    // One layer: the lay-over would cost more than drawing it straight.
    list.items.erase(list.items.begin(), list.items.begin() + 4);
    DrawLayered(list);
    list.items.back().color = red;
    DrawLayered(list);
    EXPECT_EQ(drawer->LastFrame().redrawnPixels, 0) << "drawn straight";
    EXPECT_TRUE(Near(At(8, 8), Bytes(red)));
}

TEST_P(UiRendererGlTest, AnElementDrawnAsOnePictureIsDrawnOnceAndTurnedAsAQuad) {
    // A disc of two filled halves and a dot, all of one element placed at (64, 64).
    auto place = [](float degrees, float scale) {
        const float a = glm::radians(degrees);
        return glm::mat3(glm::vec3(std::cos(a) * scale, std::sin(a) * scale, 0.0f),
                         glm::vec3(-std::sin(a) * scale, std::cos(a) * scale, 0.0f),
                         glm::vec3(64.0f, 64.0f, 1.0f));
    };
    auto wheel = [&](const glm::mat3& toScreen, glm::vec4 dot) {
        UiDrawList list;
        list.items.push_back(Quad({0, 0}, {128, 128}, {0.0f, 0.0f, 0.0f, 0.4f}));
        auto local = [&](glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius) {
            UiDrawItem item = Quad(min, max, colour, radius);
            for (glm::vec2& c : item.corners)
                c = glm::vec2(toScreen * glm::vec3(c, 1.0f));
            const float s = glm::length(glm::vec2(toScreen[0]));
            item.sizePx = (max - min) * s;
            item.cornerRadiusPx = radius * s;
            item.picture = 7;
            item.pictureToScreen = toScreen;
            return item;
        };
        UiDrawItem half = local({-40, -40}, {40, 40}, green, 40.0f);
        half.fill = UiFill::Radial360;
        half.fillAmount = 0.5f;
        list.items.push_back(half);
        list.items.push_back(local({-30, 20}, {-10, 40}, dot, 10.0f));
        return list;
    };
    struct Step {
        const char* what;
        glm::mat3 toScreen;
        glm::vec4 dot;
        int drawn;  // pictures drawn anew
        glm::ivec2 dotAt;
    };
    const std::vector<Step> steps = {
        {"upright: drawn once", place(0, 1), red, 1, {44, 94}},
        {"the same again", place(0, 1), red, 0, {44, 94}},
        {"turned a little: the picture turns", place(10, 1), red, 0, {42, 90}},
        {"turned a quarter: the picture turns", place(90, 1), red, 0, {34, 44}},
        {"grown a little: the same picture", place(90, 1.04f), red, 0, {33, 43}},
        {"grown more: drawn at its new size", place(90, 1.2f), red, 1, {28, 40}},
        {"its dot recoloured: drawn anew", place(90, 1.2f), background, 1, {28, 40}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const UiDrawList list = wheel(step.toScreen, step.dot);
        Draw(list);
        EXPECT_EQ(drawer->LastFrame().picturesDrawn, step.drawn);
        const Rgb dot = At(step.dotAt.x, step.dotAt.y);
        EXPECT_TRUE(Near(dot, Over(glm::vec4(glm::vec3(step.dot), 1.0f), background), 6))
            << dot.r << "," << dot.g << "," << dot.b;
        if (step.toScreen == place(0, 1)) {
            // Upright at its own size, the picture shows what its parts drawn straight show.
            const std::vector<uint8_t> shown = pixels;
            UiDrawList plain = list;
            for (UiDrawItem& item : plain.items)
                item.picture = 0;
            Draw(plain);
            EXPECT_LE(LargestDifference(shown, pixels), 2);
            Draw(list);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(UiRendererGlTest, APictureOfTurnedSlicesIsTheSizeOfTheirDiscNotOfTheirQuads) {
    // A disc of radius 40 made of six slices, each a disc filled a sixth and turned to its
    // place: the turned quads reach 40 * (cos 30 + sin 30) = 55 from the middle, the disc 40.
    const glm::mat3 toScreen(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(64, 64, 1));
    UiDrawList list;
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(30.0f + 60.0f * i);
        const glm::vec2 x(std::cos(a), std::sin(a)), y(-std::sin(a), std::cos(a));
        UiDrawItem slice = Quad({0, 0}, {80, 80}, i % 2 ? red : green, 40.0f);
        slice.corners = {
            glm::vec2(64) - 40.0f * x - 40.0f * y, glm::vec2(64) - 40.0f * x + 40.0f * y,
            glm::vec2(64) + 40.0f * x + 40.0f * y, glm::vec2(64) + 40.0f * x - 40.0f * y};
        slice.fill = UiFill::Radial360;
        slice.fillAmount = 1.0f / 6.0f;
        slice.picture = 9;
        slice.pictureToScreen = toScreen;
        list.items.push_back(slice);
    }
    Draw(list);
    ASSERT_EQ(drawer->LastFrame().picturesDrawn, 1);
    // 80 across, a pixel of antialiasing and a pixel of margin each side, and the whole pixels
    // the picture's box is rounded out to.
    EXPECT_LE(drawer->LastFrame().pictureTexels, 86LL * 86LL);
    const std::vector<uint8_t> shown = pixels;
    for (UiDrawItem& item : list.items)
        item.picture = 0;
    Draw(list);
    EXPECT_LE(LargestDifference(shown, pixels), 2);
}

TEST_P(UiRendererGlTest, ATurnedPictureOfAnOpaqueDiscHidesWhatIsUnderItAndLooksTheSame) {
    // A wheel: an opaque disc with a slice and a dot over it, drawn as one picture and turned,
    // over a translucent ring-like layer it mostly hides. The layer is left out under the
    // disc's middle; what shows must be what it shows when the disc is a shade short of opaque
    // (and so hides nothing).
    auto list = [&](float discAlpha) {
        const float a = glm::radians(25.0f);
        const glm::mat3 toScreen(glm::vec3(std::cos(a), std::sin(a), 0),
                                 glm::vec3(-std::sin(a), std::cos(a), 0), glm::vec3(64, 64, 1));
        UiDrawList out;
        out.items.push_back(Quad({8, 8}, {120, 120}, glm::vec4(0.9f, 0.7f, 0.1f, 0.7f), 56.0f));
        auto local = [&](glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius) {
            UiDrawItem item = Quad(min, max, colour, radius);
            for (glm::vec2& c : item.corners)
                c = glm::vec2(toScreen * glm::vec3(c, 1.0f));
            item.picture = 3;
            item.pictureToScreen = toScreen;
            return item;
        };
        out.items.push_back(
            local({-50, -50}, {50, 50}, glm::vec4(glm::vec3(green), discAlpha), 50.0f));
        UiDrawItem slice = local({-50, -50}, {50, 50}, red, 50.0f);
        slice.fill = UiFill::Radial360;
        slice.fillAmount = 1.0f / 6.0f;
        out.items.push_back(slice);
        out.items.push_back(local({-8, 20}, {8, 36}, background, 8.0f));
        return out;
    };
    Draw(list(0.999f));
    const std::vector<uint8_t> unhidden = pixels;
    EXPECT_TRUE(drawer->OpaqueCovers().empty());
    const UiDrawList wheel = list(1.0f);
    drawer->Prepare(wheel, kSize, kSize, 0.0);
    // The disc's cross is a cover now, inside the disc of radius 50 round (64, 64).
    bool crossed = false;
    for (const auto& [min, max] : drawer->OpaqueCovers()) {
        const glm::vec2 far =
            glm::max(glm::abs(min - glm::vec2(64)), glm::abs(max - glm::vec2(64)));
        EXPECT_LE(glm::length(far), 50.0f);
        crossed = crossed || (max.x - min.x) * (max.y - min.y) > 60.0f * 35.0f;
    }
    EXPECT_TRUE(crossed);
    drawer->Composite(false);
    Draw(wheel);
    EXPECT_LE(LargestDifference(unhidden, pixels), 2);
}

TEST_P(UiRendererGlTest, APictureSlidingByFractionsOfAPixelIsDrawnAgainOnlyOnceItStands) {
    // A page sliding in moves its picture a fraction of a pixel each frame: it is shown off
    // its texels while it moves, and drawn to the pixels again once it stands.
    auto list = [&](float x) {
        const glm::mat3 toScreen(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(x, 64, 1));
        UiDrawList out;
        UiDrawItem disc = Quad({x - 40, 24}, {x + 40, 104}, green, 40.0f);
        disc.picture = 4;
        disc.pictureToScreen = toScreen;
        out.items.push_back(disc);
        return out;
    };
    struct Step {
        const char* what;
        float x;
        int drawn;
    };
    const std::vector<Step> steps = {
        {"shown", 60.0f, 1},       {"standing on whole pixels", 60.0f, 0},
        {"sliding", 60.3f, 0},     {"sliding on", 61.7f, 0},
        {"sliding on", 63.45f, 0}, {"stands between pixels: drawn to them", 63.45f, 1},
        {"and kept", 63.45f, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Draw(list(step.x));
        EXPECT_EQ(drawer->LastFrame().picturesDrawn, step.drawn);
    }
    // Standing, it shows what drawing its parts straight shows.
    const std::vector<uint8_t> shown = pixels;
    UiDrawList plain = list(63.45f);
    plain.items[0].picture = 0;
    Draw(plain);
    EXPECT_LE(LargestDifference(shown, pixels), 2);
}

TEST_P(UiRendererGlTest, APictureGrowingToASizeItSaysIsDrawnOnceForTheWholeGrowth) {
    // A disc with a dot, growing from 1 to 1.15 times its size and back, as a prize wheel does
    // while it spins; `growsTo` is the size it says it grows to (0: none).
    auto list = [&](float scale, float growsTo) {
        const glm::mat3 toScreen(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0),
                                 glm::vec3(64, 64, 1));
        UiDrawList out;
        auto local = [&](glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius) {
            UiDrawItem item = Quad(min * scale + glm::vec2(64), max * scale + glm::vec2(64), colour,
                                   radius * scale);
            item.picture = 5;
            item.pictureToScreen = toScreen;
            item.pictureGrowsBy = growsTo > 0.0f ? std::max(1.0f, growsTo / scale) : 0.0f;
            return item;
        };
        out.items.push_back(local({-40, -40}, {40, 40}, green, 40.0f));
        out.items.push_back(local({-10, 20}, {10, 36}, red, 8.0f));
        return out;
    };
    struct Step {
        const char* what;
        float scale, growsTo;
        int drawn;
    };
    const std::vector<Step> steps = {
        {"at rest", 1.0f, 0.0f, 1},
        {"about to grow: drawn at the size it grows to", 1.0f, 1.15f, 1},
        {"on the way", 1.05f, 1.15f, 0},
        {"further", 1.11f, 1.15f, 0},
        {"there", 1.15f, 1.15f, 0},
        {"shrinking back", 1.07f, 1.15f, 0},
        {"back at rest: drawn at its own size again", 1.0f, 0.0f, 1},
        {"and kept", 1.0f, 0.0f, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const UiDrawList shown = list(step.scale, step.growsTo);
        Draw(shown);
        EXPECT_EQ(drawer->LastFrame().picturesDrawn, step.drawn);
        // Shown smaller than it was drawn, it still looks as its parts drawn straight do: the
        // dot's middle and the disc's, away from the edges that filtering softens.
        const Rgb dot = At(64, 64 + static_cast<int>(28 * step.scale)), disc = At(64, 50);
        EXPECT_TRUE(Near(dot, Bytes(red), 6)) << dot.r << "," << dot.g << "," << dot.b;
        EXPECT_TRUE(Near(disc, Bytes(green), 6)) << disc.r << "," << disc.g << "," << disc.b;
        if (step.growsTo == 0.0f) {
            // At rest, the very pixels of its parts drawn straight.
            const std::vector<uint8_t> picture = pixels;
            UiDrawList plain = shown;
            for (UiDrawItem& item : plain.items)
                item.picture = 0;
            Draw(plain);
            EXPECT_LE(LargestDifference(picture, pixels), 2);
            Draw(shown);
        }
    }
}

TEST_P(UiRendererGlTest, TextTexturesAreKeptWhileUsedAndDroppedAfterTheKeepTime) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    auto a = TextRasterizer::Shared().Render("12", BoldWhite(20));
    auto b = TextRasterizer::Shared().Render("13", BoldWhite(20));
    UiDrawList both;
    both.items = {TextItem(a, {0, 0}), TextItem(b, {60, 0})};
    UiDrawList onlyA;
    onlyA.items = {TextItem(a, {0, 0})};

    Draw(both, 0.0);
    EXPECT_EQ(drawer->LastFrame().textUploads, 2u);
    Draw(both, 1.0);
    EXPECT_EQ(drawer->LastFrame().textUploads, 0u) << "unchanged texts are not uploaded again";
    Draw(onlyA, 3.5);
    EXPECT_EQ(drawer->Atlas().Entries(), 2u) << "b was used 2.5 s ago: still kept";
    Draw(onlyA, 4.5);
    EXPECT_EQ(drawer->Atlas().Entries(), 1u) << "b unused for 3.5 s: dropped";
    Draw(both, 5.0);
    EXPECT_EQ(drawer->LastFrame().textUploads, 1u) << "b comes back";
    EXPECT_GT(InkIn({60, 0}, {60 + b->width, b->height}), b->InkPixels() / 2);
}

TEST_P(UiRendererGlTest, SpriteTexturesAreKeptWhileNamedAndMadeAgainAfterTheKeepTime) {
    // "logo" is made by the library's source (its pixels are let go once uploaded, so it is
    // made again when it comes back); "icon" is set once and stays in the library.
    SpriteLibrary library;
    UiRenderer::Options options;
    options.sprites = &library;
    MakeDrawer(options);
    SpriteImage white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    ASSERT_TRUE(library.Set("icon", white));
    int made = 0;
    library.SetSource([&](const std::string& name, SpriteImage& out) {
        if (name != "logo")
            return false;
        ++made;
        out.width = out.height = 1;
        out.rgba = {0, 255, 0, 255};
        return true;
    });
    UiDrawItem logo = Quad({0, 0}, {64, 64}, glm::vec4(1.0f));
    logo.sprite = "logo";
    UiDrawItem icon = Quad({64, 64}, {128, 128}, glm::vec4(1.0f));
    icon.sprite = "icon";
    UiDrawItem missing = Quad({64, 0}, {128, 64}, red);
    missing.sprite = "missing";
    UiDrawList both, iconOnly;
    both.items = {logo, icon, missing};
    iconOnly.items = {icon};

    struct Step {
        const char* what;
        const UiDrawList* list;
        double now;
        bool layered;
        size_t textures;
        int made;
    };
    const std::vector<Step> steps = {
        {"both shown", &both, 0.0, false, 2, 1},
        {"the logo gone 2.5 s: still kept", &iconOnly, 2.5, false, 2, 1},
        {"the logo gone 3.5 s: let go", &iconOnly, 3.5, false, 1, 1},
        {"the logo back: made again", &both, 4.0, false, 2, 2},
        // Through the cached picture nothing is drawn again while nothing changes, yet what
        // the list names is shown and kept.
        {"the picture made", &both, 5.0, true, 2, 2},
        {"the picture unchanged 10 s on", &both, 15.0, true, 2, 2},
        {"nothing named for 10 s", &iconOnly, 25.0, true, 1, 2},
        {"both back through the picture", &both, 26.0, true, 2, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.layered)
            DrawLayered(*step.list, step.now);
        else
            Draw(*step.list, step.now);
        EXPECT_EQ(drawer->SpriteTextures(), step.textures);
        EXPECT_EQ(made, step.made);
        EXPECT_TRUE(Near(At(96, 96), {255, 255, 255})) << "the icon shows";
        if (step.list == &both) {
            EXPECT_TRUE(Near(At(30, 30), {0, 255, 0})) << "the logo shows";
            EXPECT_TRUE(Near(At(96, 30), Bytes(red))) << "no sprite: the colour";
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(UiRendererGlTest, FullPagesArePackedAgainAndTextStillLandsRight) {
    if (!HaveFonts())
        GTEST_SKIP() << "no interface font installed (fonts-noto-core)";
    // A small page fills after a few rounds of new texts; once the old ones are dropped their
    // space is taken back by packing the page again, which moves the text that stays. What is
    // drawn is still the right text in the right place.
    UiRenderer::Options options;
    options.atlasPageSize = 128;
    options.textKeepSeconds = 1.0;
    MakeDrawer(options);
    auto sticky = TextRasterizer::Shared().Render("OK", BoldWhite(24));
    double now = 0.0;
    // A round every 0.6 s: each keeps the last round's texts and drops the one before.
    for (int round = 0; round < 6; ++round, now += 0.6) {
        SCOPED_TRACE(round);
        UiDrawList list;
        std::vector<std::pair<std::shared_ptr<const TextBitmap>, glm::ivec2>> drawn;
        drawn.push_back({sticky, {4, 70}});
        for (int i = 0; i < 4; ++i)
            drawn.push_back({TextRasterizer::Shared().Render(std::to_string(round * 10 + i + 10),
                                                             BoldWhite(24)),
                             {i * 32, 8}});
        for (auto& [bitmap, at] : drawn)
            list.items.push_back(TextItem(bitmap, glm::vec2(at)));
        Draw(list, now);
        EXPECT_EQ(drawer->Atlas().Pages(), 1u) << "dropped texts' space is reused";
        for (auto& [bitmap, at] : drawn) {
            // Where the bitmap is opaque white, the screen is white.
            int checked = 0, wrong = 0;
            for (int y = 0; y < bitmap->height; ++y)
                for (int x = 0; x < bitmap->width && at.x + x < kSize; ++x) {
                    const uint8_t* t =
                        &bitmap->rgba[(static_cast<size_t>(bitmap->height - 1 - y) * bitmap->width +
                                       x) *
                                      4];
                    if (t[3] < 255 || t[0] < 255)
                        continue;
                    ++checked;
                    wrong += Near(At(at.x + x, at.y + y), {255, 255, 255}, 12) ? 0 : 1;
                }
            EXPECT_GT(checked, 10);
            EXPECT_EQ(wrong, 0);
        }
    }
    EXPECT_GT(drawer->Atlas().Repacks(), 0u);
}

TEST_P(UiRendererGlTest, PutsBackTheGlStateItFound) {
    UiDrawList list;
    UiDrawItem clipped = Quad({0, 0}, {64, 64}, red);
    clipped.clip = {true, {0, 0}, {32, 32}};
    list.items.push_back(clipped);
    target->Bind();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    drawer->Draw(list, kSize, kSize, 0.0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(UiRendererGlTest, OverlayDrawsTheWorldsCanvasesOverTheCameras) {
    // The whole path: a world with a canvas, a rounded panel with a shadow and a label,
    // drawn by the renderer with the interface attached.
    World world;
    world.SetScreenSize(kSize, kSize);
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    UiOverlay* overlay = AttachUi(*renderer, world);
    ASSERT_TRUE(overlay);

    auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({kSize, kSize});
    GameObject* panelObject = world.CreateObject("Panel", &canvas->Transform());
    RectTransform::Of(panelObject)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60});
    auto* panel = panelObject->AddComponent<Image>();
    panel->SetColor(green);
    panel->SetCornerRadius(12);
    panel->SetShadow({0, 0, 0, 0.5f}, {0, -6}, 6);
    GameObject* labelObject = world.CreateObject("Label", &panelObject->Transform());
    RectTransform::Of(labelObject)->Stretch();
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("Играть");
    label->SetFontSize(20);
    label->SetBold(true);
    label->SetAlignment(TextAnchor::UpperCenter);
    world.Step(1.0 / 60.0);

    target->Bind();
    renderer->Render(world);
    pixels = target->ReadPixels();
    const Rgb clear = At(2, kSize - 2);  // no camera: the renderer's background
    EXPECT_TRUE(Near(At(64, 40), Bytes(green))) << "the panel's lower middle";
    EXPECT_FALSE(Near(At(15, 93), Bytes(green), 10)) << "the panel's rounded top-left corner";
    EXPECT_FALSE(Near(At(64, 31), clear, 3)) << "the shadow below the panel";
    EXPECT_TRUE(Near(At(64, 5), clear, 3)) << "well below it";
    if (HaveFonts()) {
        background = glm::vec4(green);  // ink: anything not the panel's colour
        // Clear of the rounded corners (radius 12 from x = 14 and x = 114).
        EXPECT_GT(InkIn({27, 60}, {101, 94}), 40) << "the label's letters at the panel's top";
        EXPECT_EQ(overlay->Drawer().LastFrame().textItems, 1);
    }
    EXPECT_EQ(overlay->LastList().items.size(), 3u) << "shadow, panel, label";
}

INSTANTIATE_TEST_SUITE_P(Apis, UiRendererGlTest, ::testing::Values(GlApi::Desktop, GlApi::Gles),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Gles ? "Gles30" : "Desktop33";
                         });
