/*
 * Checks the shared icon font from name to picture: names and their aliases map to code points, a
 * rendered icon is a square of white pixels shaped by alpha, and installed icons are found in a
 * sprite library by prefixed name.
 */
#include "engine/ui/icon_font.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

TEST(IconFontTest, NamesFindTheirGlyphs) {
    IconFont& font = IconFont::Shared();
    EXPECT_EQ(font.Codepoint("home"), 0xe88au);
    EXPECT_EQ(font.Codepoint("settings"), 0xe8b8u);
    // Plain names the interface uses.
    EXPECT_EQ(font.Codepoint("sound"), font.Codepoint("volume_up"));
    EXPECT_EQ(font.Codepoint("sound_off"), font.Codepoint("volume_off"));
    EXPECT_EQ(font.Codepoint("trophy"), font.Codepoint("emoji_events"));
    EXPECT_EQ(font.Codepoint("no_such_icon"), 0u);
}

TEST(IconFontTest, AnIconRendersAsWhiteCoverageAndAsASprite) {
    IconFont& font = IconFont::Shared();
    ASSERT_TRUE(font.Available()) << "fonts-material-design-icons-iconfont is not installed";
    // The bounds start inverted, so the first inked pixel replaces all four.
    struct Ink {
        int pixels = 0;
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    };
    auto ink = [](const SpriteImage& im) {
        Ink k;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                // Rows are packed with four bytes per pixel: in a 96-wide image, x 3 on row 2
                // starts at (2 * 96 + 3) * 4 = 780.
                const uint8_t* p = &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
                if (p[3] > 128) {
                    ++k.pixels;
                    EXPECT_EQ(p[0], 255);
                    k.minX = std::min(k.minX, x), k.maxX = std::max(k.maxX, x);
                    k.minY = std::min(k.minY, y), k.maxY = std::max(k.maxY, y);
                }
            }
        return k;
    };
    SpriteImage home = font.Render("home", 96);
    ASSERT_TRUE(home.Valid());
    EXPECT_EQ(home.width, 96);
    Ink h = ink(home);
    // At least a sixth of the square, more than 1536 of 9216 pixels, must be inked, which rules
    // out a blank or nearly blank picture.
    EXPECT_GT(h.pixels, 96 * 96 / 6);
    // The glyph sits inside the square, near its middle.
    EXPECT_GT(h.minX, 2);
    EXPECT_LT(h.maxX, 93);
    EXPECT_NEAR((h.minY + h.maxY) * 0.5f, 48.0f, 8.0f);
    EXPECT_NEAR((h.minX + h.maxX) * 0.5f, 48.0f, 8.0f);
    // Different icons, different pictures.
    EXPECT_NE(font.Render("close", 96).rgba, home.rgba);

    SpriteLibrary sprites;
    font.InstallSprites(sprites, 64);
    const SpriteImage* s = sprites.Find("icon/lock");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 64);
    std::vector<std::string> errors;
    // The listener writes into the local errors vector, so it is removed before any assertion that
    // could leave the test early.
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });
    EXPECT_EQ(sprites.Find("icon/not_an_icon"), nullptr);
    EXPECT_EQ(sprites.Find("icon/not_an_icon"), nullptr);  // asked once only
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not_an_icon"), std::string::npos);
}
