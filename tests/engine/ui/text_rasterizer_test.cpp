#include "engine/ui/text_rasterizer.h"

#include "engine/ui/font_library.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace engine::ui;

namespace {

TextStyle Style(int px, bool bold = false, int outline = 0) {
    TextStyle s;
    s.sizePx = px;
    s.bold = bold;
    s.outlinePx = outline;
    return s;
}

// Columns of a bitmap with any ink, and the highest and lowest inked rows.
struct Ink {
    // Rows count down from the bitmap's top, so a smaller number is higher; -1 means no ink.
    int top = -1, bottom = -1;
};
// Reads only the alpha byte of each pixel. The first inked row fixes the top, and each later one
// moves the bottom down, so ink in rows 4 to 9 gives 4 and 9.
Ink InkRows(const TextBitmap& b) {
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] > 0) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

}  // namespace

class TextRasterizerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so without fonts each test stops
        // at this message.
        ASSERT_TRUE(FontLibrary::Shared().Available()) << "install fonts-noto-core";
    }
    TextRasterizer& raster = TextRasterizer::Shared();
};

TEST_F(TextRasterizerTest, FindsNotoSansRegularAndBold) {
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::path(FontLibrary::Shared().RegularPath()).filename(), "NotoSans-Regular.ttf");
    EXPECT_EQ(fs::path(FontLibrary::Shared().BoldPath()).filename(), "NotoSans-Bold.ttf");
    EXPECT_TRUE(FontLibrary::FindInDirs("NotoSans-Regular.ttf", {"/nonexistent"}).empty());
}

TEST_F(TextRasterizerTest, VietnameseAndRussianRenderWithInk) {
    for (const char* s : {"Chơi tiếp", "Hoàn thành", "Играть", "Play"}) {
        for (bool bold : {false, true}) {
            auto bmp = raster.Render(s, Style(48, bold, 3));
            ASSERT_TRUE(bmp) << s;
            EXPECT_EQ(bmp->rgba.size(), static_cast<size_t>(bmp->width) * bmp->height * 4);
            // Plenty of ink: a few percent of the box at least.
            EXPECT_GT(bmp->InkPixels(), bmp->width * bmp->height / 20) << s;
            EXPECT_EQ(bmp->padding, 3);
            // The 3-pixel outline needs room on both sides, 2 x 3 = 6; the metrics leave that
            // border out.
            EXPECT_EQ(bmp->width, bmp->metrics.width + 6);
        }
    }
}

TEST_F(TextRasterizerTest, StackedAccentsReachAboveTheCapitals) {
    // "Ế" carries a circumflex and an acute over a capital: its ink starts higher than "E"'s.
    auto plain = raster.Render("E", Style(64));
    auto stacked = raster.Render("Ế", Style(64));
    ASSERT_TRUE(plain && stacked);
    EXPECT_LT(InkRows(*stacked).top, InkRows(*plain).top - 5);
    // Equal bottoms show that both letters stand on the same row, which is what makes their tops
    // comparable.
    EXPECT_EQ(InkRows(*stacked).bottom, InkRows(*plain).bottom);
}

TEST_F(TextRasterizerTest, CacheReturnsTheSameBitmapForTheSameKey) {
    auto a = raster.Render("Hoàn thành", Style(40, true, 2));
    uint64_t renders = raster.RenderCount();
    auto b = raster.Render("Hoàn thành", Style(40, true, 2));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(raster.RenderCount(), renders);

    // Anything that changes the pixels is another bitmap.
    TextStyle red = Style(40, true, 2);
    red.color = {255, 0, 0, 255};
    for (auto other : {raster.Render("Hoàn thành", Style(41, true, 2)),
                       raster.Render("Hoàn thành", Style(40, false, 2)),
                       raster.Render("Hoàn thành", Style(40, true, 0)),
                       raster.Render("Hoàn thành", red), raster.Render("Hoàn thanh", Style(40))}) {
        ASSERT_TRUE(other);
        EXPECT_NE(other.get(), a.get());
        EXPECT_NE(other->id, a->id);
    }
    // One render for each request above: size, weight, outline, colour and text each make a new
    // key.
    EXPECT_EQ(raster.RenderCount(), renders + 5);
}

TEST_F(TextRasterizerTest, CacheForgetsTheLeastRecentlyUsedPastItsBudget) {
    raster.ClearCache();
    auto keep = raster.Render("keep", Style(30));
    raster.SetCacheBudget(keep->rgba.size() * 3);
    for (int i = 0; i < 10; ++i) {
        raster.Render("keep", Style(30));  // used every frame
        raster.Render(std::to_string(1000 + i), Style(30));
    }
    EXPECT_LE(raster.CacheBytes(), keep->rgba.size() * 3);
    EXPECT_EQ(raster.Render("keep", Style(30)).get(), keep.get());
    // A bitmap in use stays valid for its holder after the cache lets it go.
    auto held = raster.Render("held", Style(30));
    for (int i = 0; i < 10; ++i)
        raster.Render(std::to_string(i), Style(30));
    EXPECT_GT(held->InkPixels(), 0);
    raster.SetCacheBudget(8u << 20);
}

TEST_F(TextRasterizerTest, WrapsAtSpacesAndBreaksOverlongWords) {
    TextStyle s = Style(32);
    int oneWord = raster.Measure("Hoàn", s).width;
    s.wrapWidthPx = oneWord * 2;
    auto lines = raster.BreakLines("Hoàn thành Hoàn thành Hoàn", s);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& l : lines)
        EXPECT_LE(raster.Measure(l, Style(32)).width, s.wrapWidthPx) << l;

    // Explicit breaks always break; an empty line keeps its place.
    TextStyle nowrap = Style(32);
    EXPECT_EQ(raster.BreakLines("a\n\nb", nowrap), (std::vector<std::string>{"a", "", "b"}));
    TextMetrics m = raster.Measure("a\n\nb", nowrap);
    EXPECT_EQ(m.lineCount, 3);
    // Holds only if the empty middle line takes up height too.
    EXPECT_GT(m.height, 2 * m.lineHeight);

    // A word wider than the line is cut between letters, never inside a letter's accents.
    TextStyle narrow = Style(32);
    narrow.wrapWidthPx = raster.Measure("Ww", narrow).width;
    std::string combining = "Xe\xCC\x81\xCC\x82Xe\xCC\x81\xCC\x82Xe\xCC\x81\xCC\x82";  // e + marks
    for (const std::string& l : raster.BreakLines(combining, narrow)) {
        ASSERT_FALSE(l.empty());
        // Both marks begin with the byte 0xCC in UTF-8, so a line starting with it was cut off
        // from its letter. Without the cast a signed char would be negative and never equal 0xCC.
        EXPECT_NE(static_cast<unsigned char>(l[0]), 0xCC) << "a line starts with an accent";
    }
}

TEST_F(TextRasterizerTest, EmptyTextIsNothing) {
    // Callers get a null pointer, not an empty bitmap.
    EXPECT_EQ(raster.Render("", Style(30)), nullptr);
    TextMetrics m = raster.Measure("", Style(30));
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.height, 0);
}

// A font taken back for another size must measure exactly as one opened at that size: after
// its size is set its metrics, its glyph cache and the shaper's scale all follow.
TEST_F(TextRasterizerTest, FontsTakenForANewSizeMeasureAsIfOpenedAtIt) {
    FontLibrary pooled;
    const std::string text = "Xin chào! Привет, Ñandú";
    const std::string regular = FontLibrary::Shared().RegularPath();
    // Up, down and back again: sizes return after their font has served others.
    std::vector<int> sizes;
    for (int px = 12; px <= 48; px += 3)
        sizes.push_back(px);
    for (int px = 48; px >= 12; px -= 5)
        sizes.push_back(px);
    for (int px : sizes) {
        SCOPED_TRACE(px);
        for (int outline : {0, 2}) {
            TTF_Font* font = pooled.Get(px, false, outline);
            ASSERT_NE(font, nullptr);
            TTF_Font* fresh = TTF_OpenFont(regular.c_str(), px);
            ASSERT_NE(fresh, nullptr);
            TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
            TTF_SetFontOutline(fresh, outline);
            int w = 0, h = 0, fw = 0, fh = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
            ASSERT_EQ(TTF_SizeUTF8(fresh, text.c_str(), &fw, &fh), 0);
            EXPECT_EQ(w, fw);
            EXPECT_EQ(h, fh);
            EXPECT_EQ(TTF_FontLineSkip(font), TTF_FontLineSkip(fresh));
            TTF_CloseFont(fresh);
        }
    }
    // Two outline widths, each with at most its few fonts open.
    EXPECT_LE(pooled.OpenFonts(), 2 * FontLibrary::kOpenPerFace);
}

// A sweep closes only the fonts no text asked for since the sweep before it, and a font closed
// comes back, when a text asks for it, measuring as it did.
TEST_F(TextRasterizerTest, FontsNoTextAskedForSinceTheLastSweepAreClosedAndComeBackAlike) {
    FontLibrary pooled;
    const std::string text = "Xin chào! Привет";
    auto width = [&](TTF_Font* font) {
        int w = 0, h = 0;
        return font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : -1;
    };
    const int before = width(pooled.Get(30, true, 3));
    ASSERT_GT(before, 0);
    pooled.Get(20, false, 0);
    pooled.Get(24, false, 0);
    ASSERT_EQ(pooled.OpenFonts(), 3u);
    EXPECT_EQ(pooled.CloseUnused(), 0u) << "each was asked for since the start";
    pooled.Get(24, false, 0);
    EXPECT_EQ(pooled.CloseUnused(), 2u) << "the 30 px outlined and the 20 px plain";
    EXPECT_EQ(pooled.OpenFonts(), 1u);
    EXPECT_EQ(pooled.CloseUnused(), 1u);
    EXPECT_EQ(pooled.OpenFonts(), 0u);
    EXPECT_EQ(pooled.CloseUnused(), 0u) << "nothing left to close";
    EXPECT_EQ(width(pooled.Get(30, true, 3)), before);
    EXPECT_EQ(pooled.OpenFonts(), 1u);
}
