#pragma once
// Turns interface text into pixels on the CPU (the renderer uploads them) and measures it for
// layout, with the same line breaking in both, so what layout measured is what gets drawn.
//
// Bitmaps are cached by everything that decides their pixels (text, size, weight, outline,
// colours, wrap width, alignment, line spacing): an unchanged text costs one lookup a frame.
// The cache drops the least recently used bitmaps past a byte budget (a counting coin display
// makes a new string every frame). The budget is four times what every page of the home screen
// or a level's views and popups keep in it (1 to 2 MB): what a screen shows stays cached, and a
// long session's counted coins do not pile up. Measurements have their own small cache.
//
// Sizes are whole pixels. Lines break at spaces to fit the wrap width; a word longer than the
// width breaks between letters (never between a letter and its accents); '\n' always breaks.
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {

struct TextStyle {
    int sizePx = 24;
    bool bold = false;
    int outlinePx = 0;
    glm::u8vec4 color{255, 255, 255, 255};
    glm::u8vec4 outlineColor{0, 0, 0, 255};
    int wrapWidthPx = 0;  // 0: one line per '\n'
    UiTextAlign align = UiTextAlign::Left;
    float lineSpacing = 1.0f;

    static glm::u8vec4 ToBytes(const glm::vec4& c);
};

class TextRasterizer {
  public:
    static TextRasterizer& Shared();

    // Fonts were found (otherwise measures are estimates and Render returns null).
    bool Available() const;

    TextMetrics Measure(std::string_view text, const TextStyle& style);
    std::vector<std::string> BreakLines(std::string_view text, const TextStyle& style);
    // The height Measure gives the text when it is not wrapped, from the font's line metrics
    // alone: no glyph is shaped, so it is cheap enough to ask before deciding to lay a text out.
    int UnwrappedHeight(std::string_view text, const TextStyle& style);
    // Null for empty text or when no font is available.
    std::shared_ptr<const TextBitmap> Render(std::string_view text, const TextStyle& style);

    void SetCacheBudget(size_t bytes);
    size_t CacheBytes() const { return cacheBytes_; }
    size_t CacheEntries() const { return lru_.size(); }
    // Bitmaps made so far (a cache hit makes none).
    uint64_t RenderCount() const { return renders_; }
    void ClearCache();

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const TextBitmap> bitmap;
    };
    static std::string Key(std::string_view text, const TextStyle& style, bool forRender);
    int LineWidth(std::string_view line, const TextStyle& style);
    // A block of that many lines: its height and line height (no width).
    static TextMetrics LinesBlock(int lineCount, const TextStyle& style);
    std::shared_ptr<const TextBitmap> Rasterize(std::string_view text, const TextStyle& style);

    std::list<Entry> lru_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, TextMetrics> measures_;
    size_t cacheBytes_ = 0;
    size_t budget_ = 8u << 20;
    uint64_t renders_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace engine::ui
