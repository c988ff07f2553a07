/*
 * Text takes one path here: it is split into lines that fit the wrap width, the lines are
 * measured, and on a cache miss they are drawn with SDL_ttf into coverage masks that are blended
 * into RGBA. Measuring and drawing both start from the same line breaking and use the same step
 * between lines. The bitmap cache is a list in order of use plus an index of iterators into it, so
 * the two must change together. Without a font, sizes are estimated from the character count and
 * no bitmap is made.
 */
#include "engine/ui/text_rasterizer.h"

#include "engine/ui/font_library.h"
#include "engine/ui/utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {

namespace {

// Rough metrics for when no font exists, so layout still has sizes to work with.
constexpr float kFallbackAdvance = 0.55f;
constexpr float kFallbackLineSkip = 1.25f;

// The loop runs one step past the end so that the last paragraph is closed like the others, which
// means the result has at least one entry. Empty paragraphs are kept as blank lines: "a\n\nb"
// gives "a", "" and "b", and "a\n" gives "a" and "". The views point into text, so they last only
// as long as it does.
std::vector<std::string_view> SplitParagraphs(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::string_view p = text.substr(start, i - start);
            // Windows line ends leave a '\r' before the '\n', which would otherwise be measured
            // and drawn as a character.
            if (!p.empty() && p.back() == '\r')
                p.remove_suffix(1);
            out.push_back(p);
            start = i + 1;
        }
    }
    return out;
}

// Letter-plus-accents pieces of a word.
std::vector<std::string_view> Clusters(std::string_view word) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < word.size()) {
        size_t start = i;
        // The first code point is taken whatever it is, so a stray accent at the front still makes
        // a piece. Marks after it are looked at through k, and j moves on only when one belongs:
        // "e", U+0301, "a" gives two pieces.
        utf8::Next(word, i);
        size_t j = i;
        while (j < word.size()) {
            size_t k = j;
            if (!utf8::IsCombiningMark(utf8::Next(word, k)))
                break;
            j = k;
        }
        i = j;
        out.push_back(word.substr(start, i - start));
    }
    return out;
}

// Coverage (alpha) of a rendered glyph run, copied into a mask at (x, y) keeping the maximum.
void BlitCoverage(SDL_Surface* src, std::vector<uint8_t>& mask, int maskW, int maskH, int x,
                  int y) {
    SDL_Surface* s = src;
    // In ARGB8888 the alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on. A converted copy is freed at the end, while src stays the caller's to free.
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
        s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s)
        return;
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        int my = y + row;
        if (my < 0 || my >= maskH)
            continue;
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
        // pixels.
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                           static_cast<size_t>(row) * s->pitch);
        // The columns that land inside the mask, found once per row.
        const int first = std::max(0, -x), last = std::min(s->w, maskW - x);
        // With x = -3, a surface 10 wide and a mask 5 wide, first is 3 and last is 8, so columns 3
        // to 7 land on mask columns 0 to 4. Taking the maximum lets lines that overlap at a tight
        // spacing share pixels without one erasing the other.
        uint8_t* row0 = mask.data() + static_cast<size_t>(my) * maskW;
        for (int col = first; col < last; ++col)
            row0[x + col] = std::max(row0[x + col], static_cast<uint8_t>(px[col] >> 24));
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (s != src)
        SDL_FreeSurface(s);
}

}  // namespace

glm::u8vec4 TextStyle::ToBytes(const glm::vec4& c) {
    auto b = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return glm::u8vec4(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Built on the first call and then shared, so the callers that go through here use the same caches
// and budget.
TextRasterizer& TextRasterizer::Shared() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

bool TextRasterizer::Available() const { return FontLibrary::Shared().Available(); }

// The settings tail has a fixed length, so two keys are equal only when both the text and the
// settings are. A new style field that changes the size or the pixels must be added here, or stale
// results would be returned for it.
std::string TextRasterizer::Key(std::string_view text, const TextStyle& s, bool forRender) {
    // The text, then the settings as raw bytes: built for every text every frame, so no
    // formatting.
    struct Settings {
        int32_t sizePx, outlinePx, wrapWidthPx;
        float lineSpacing;
        uint8_t bold, align;
        glm::u8vec4 color, outlineColor;
    } settings;
    std::memset(&settings, 0, sizeof settings);  // padding too: the key compares bytes
    settings.sizePx = s.sizePx;
    settings.outlinePx = s.outlinePx;
    settings.wrapWidthPx = s.wrapWidthPx;
    settings.lineSpacing = s.lineSpacing;
    settings.bold = s.bold ? 1 : 0;
    // Alignment and colours do not change a text's size. They stay zero in a measuring key, so
    // texts that differ only in these share one measurement.
    if (forRender) {
        settings.align = static_cast<uint8_t>(s.align);
        settings.color = s.color;
        settings.outlineColor = s.outlineColor;
    }
    std::string key;
    key.reserve(text.size() + 1 + sizeof settings);
    key.append(text);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&settings), sizeof settings);
    return key;
}

// Width of one line in pixels, without any outline, since the font is asked for with outline 0.
// Without a font it is an estimate: 10 code points at size 20 give 10 * 20 * 0.55 = 110.
int TextRasterizer::LineWidth(std::string_view line, const TextStyle& style) {
    if (line.empty())
        return 0;
    TTF_Font* font = FontLibrary::Shared().Get(style.sizePx, style.bold, 0);
    if (!font)
        return static_cast<int>(
            std::lround(utf8::CodepointCount(line) * style.sizePx * kFallbackAdvance));
    // SDL_ttf needs a terminated string, which a view into a longer text is not.
    std::string s(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Greedy filling: each word joins the current line if the result still fits, otherwise the line is
// closed. With 11 px per letter and a wrap of 60, "one two three" gives three lines, because "one
// two" is 77 wide and "two three" is 99. The joined line is measured whole each time rather than
// summed from its words.
std::vector<std::string> TextRasterizer::BreakLines(std::string_view text, const TextStyle& style) {
    std::vector<std::string> lines;
    const int wrap = style.wrapWidthPx;
    for (std::string_view para : SplitParagraphs(text)) {
        if (wrap <= 0) {
            lines.emplace_back(para);
            continue;
        }
        std::string line;
        size_t start = 0;
        // The test is <= so that an empty paragraph still goes round once and gives its blank
        // line, and a trailing space yields a last empty word. Words are joined again with one
        // space each, so runs of spaces inside a line survive, but those at its start are dropped.
        while (start <= para.size()) {
            size_t end = para.find(' ', start);
            if (end == std::string_view::npos)
                end = para.size();
            std::string_view word = para.substr(start, end - start);
            start = end + 1;
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (LineWidth(candidate, style) <= wrap) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (LineWidth(word, style) <= wrap) {
                line = std::string(word);
                continue;
            }
            // A word wider than the line: break it between letters.
            std::string piece;
            // With 11 px per letter and a wrap of 60, "letters" closes "lette" at 55 and leaves
            // "rs" as the open line, which the next word may join. A piece is closed only when it
            // holds something, so a single letter wider than the wrap still gets its own line.
            for (std::string_view c : Clusters(word)) {
                std::string longer = piece + std::string(c);
                if (!piece.empty() && LineWidth(longer, style) > wrap) {
                    lines.push_back(std::move(piece));
                    piece = std::string(c);
                } else {
                    piece = std::move(longer);
                }
            }
            line = std::move(piece);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The width is that of the longest line and the height comes from the line count alone. Empty text
// measures as zero in every field, including the line count.
TextMetrics TextRasterizer::Measure(std::string_view text, const TextStyle& style) {
    std::string key = Key(text, style, false);
    if (auto it = measures_.find(key); it != measures_.end())
        return it->second;
    TextMetrics m;
    if (!text.empty()) {
        auto lines = BreakLines(text, style);
        m = LinesBlock(static_cast<int>(lines.size()), style);
        for (const std::string& l : lines)
            m.width = std::max(m.width, LineWidth(l, style));
    }
    // The whole map is dropped once it has grown past the limit, as there is no order of use to
    // evict by. The result is held in m by value, so clearing does not affect it.
    if (measures_.size() > 8192)
        measures_.clear();
    measures_.emplace(std::move(key), m);
    return m;
}

// The last line takes the full font height and the ones before it a step each. Without a font,
// size 24 gives a line skip of 30, so two lines at spacing 1.5 are 45 + 30 = 75 high.
TextMetrics TextRasterizer::LinesBlock(int lineCount, const TextStyle& style) {
    TextMetrics m;
    TTF_Font* font = FontLibrary::Shared().Get(style.sizePx, style.bold, 0);
    int lineSkip = font ? TTF_FontLineSkip(font)
                        : static_cast<int>(std::lround(style.sizePx * kFallbackLineSkip));
    int fontHeight = font ? TTF_FontHeight(font) : lineSkip;
    int step = static_cast<int>(std::lround(lineSkip * style.lineSpacing));
    m.lineHeight = lineSkip;
    m.lineCount = lineCount;
    m.height = step * (lineCount - 1) + fontHeight;
    return m;
}

// Counting paragraphs is enough, because BreakLines gives exactly one line per paragraph when it
// does not wrap. The wrap width in style is ignored.
int TextRasterizer::UnwrappedHeight(std::string_view text, const TextStyle& style) {
    if (text.empty())
        return 0;
    return LinesBlock(static_cast<int>(SplitParagraphs(text).size()), style).height;
}

std::shared_ptr<const TextBitmap> TextRasterizer::Render(std::string_view text,
                                                         const TextStyle& style) {
    if (text.empty() || !Available())
        return nullptr;
    std::string key = Key(text, style, true);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating iterators, so the one stored
        // in index_ stays good.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->bitmap;
    }
    auto bitmap = Rasterize(text, style);
    if (!bitmap)
        return nullptr;
    cacheBytes_ += bitmap->rgba.size();
    // The key is copied into the entry before it is moved into the index. The entry needs its own
    // copy so that eviction can find its index record.
    lru_.push_front(Entry{key, bitmap});
    index_.emplace(std::move(key), lru_.begin());
    // Keep at least the newest, however large.
    while (cacheBytes_ > budget_ && lru_.size() > 1) {
        cacheBytes_ -= lru_.back().bitmap->rgba.size();
        // The index record goes first, because the key used to find it lives in the entry that
        // pop_back destroys. Callers still holding the bitmap keep it alive through their
        // shared_ptr.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return bitmap;
}

std::shared_ptr<const TextBitmap> TextRasterizer::Rasterize(std::string_view text,
                                                            const TextStyle& style) {
    FontLibrary& fonts = FontLibrary::Shared();
    TTF_Font* fill = fonts.Get(style.sizePx, style.bold, 0);
    if (!fill)
        return nullptr;
    // If the outlined font cannot be had, the text is drawn without an outline and without
    // padding.
    TTF_Font* outline =
        style.outlinePx > 0 ? fonts.Get(style.sizePx, style.bold, style.outlinePx) : nullptr;
    // The measurement cache keeps sizes but not the lines, so they are broken again here. The same
    // text and style give the same lines, so they match m.
    auto lines = BreakLines(text, style);
    TextMetrics m = Measure(text, style);
    // Must stay the same formula as in LinesBlock, or the lines would not fill the height measured
    // there.
    int step = static_cast<int>(std::lround(m.lineHeight * style.lineSpacing));

    auto bmp = std::make_shared<TextBitmap>();
    bmp->id = nextId_++;
    bmp->metrics = m;
    bmp->padding = outline ? style.outlinePx : 0;
    // At least one pixel each way, since a text of only line breaks measures zero wide.
    bmp->width = std::max(1, m.width + 2 * bmp->padding);
    bmp->height = std::max(1, m.height + 2 * bmp->padding);
    const int w = bmp->width, h = bmp->height;
    std::vector<uint8_t> fillMask(static_cast<size_t>(w) * h, 0);
    std::vector<uint8_t> outlineMask(outline ? fillMask.size() : 0, 0);

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        int lw = LineWidth(line, style);
        // Space left beside this line within the block: in a block 100 wide, a line of 60 has
        // slack 40 and starts 20 in when centred, 40 in when right-aligned.
        int slack = m.width - lw;
        int x = bmp->padding + (style.align == UiTextAlign::Center  ? slack / 2
                                : style.align == UiTextAlign::Right ? slack
                                                                    : 0);
        int y = bmp->padding + static_cast<int>(i) * step;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(fill, line.c_str(), white)) {
            BlitCoverage(s, fillMask, w, h, x, y);
            SDL_FreeSurface(s);
        }
        if (outline) {
            // An outlined run is as much bigger on every side as the outline is wide.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outline, line.c_str(), white)) {
                // Moving the larger run back by the outline width puts its letters exactly under
                // the fill's. The padding leaves room for this, so the first line starts at 0.
                BlitCoverage(s, outlineMask, w, h, x - style.outlinePx, y - style.outlinePx);
                SDL_FreeSurface(s);
            }
        }
    }

    // The fill over its outline, in straight alpha.
    bmp->rgba.resize(static_cast<size_t>(w) * h * 4);
    const glm::vec3 fc = glm::vec3(style.color) / 255.0f;
    const glm::vec3 oc = glm::vec3(style.outlineColor) / 255.0f;
    const float oa = style.outlineColor.a / 255.0f;
    // Most pixels are empty, solid fill or bare outline, whose colours are the style's own
    // bytes: they skip the blend (a new language rasterizes every label at once).
    const uint8_t empty[4] = {style.color.r, style.color.g, style.color.b, 0};
    const uint8_t solid[4] = {style.color.r, style.color.g, style.color.b, 255};
    uint8_t bareOutline[256][4];
    for (int m = 0; m < 256; ++m) {
        bareOutline[m][0] = style.outlineColor.r;
        bareOutline[m][1] = style.outlineColor.g;
        bareOutline[m][2] = style.outlineColor.b;
        // Outline coverage scaled by the outline's own alpha: coverage 51 with alpha 102 gives 0.2
        // * 0.4 * 255 = 20.4, stored as 20.
        bareOutline[m][3] = static_cast<uint8_t>(std::lround(m / 255.0f * oa * 255.0f));
    }
    for (size_t i = 0; i < fillMask.size(); ++i) {
        uint8_t* out = &bmp->rgba[i * 4];
        const uint8_t fm = fillMask[i];
        const uint8_t om = outline ? outlineMask[i] : 0;
        // Full fill hides the outline, so the blend below would give the fill colour at alpha 255
        // anyway. Empty pixels keep the fill colour at alpha 0, so filtering at a glyph's edge
        // does not pull in another colour.
        if (fm == 255 || (fm == 0 && om == 0)) {
            std::memcpy(out, fm == 255 ? solid : empty, 4);
            continue;
        }
        if (fm == 0) {
            std::memcpy(out, bareOutline[om], 4);
            continue;
        }
        float f = fm / 255.0f;
        float o = om / 255.0f * oa;
        // The usual "over" rule. With fill 0.2 on a full opaque outline, a = 0.2 + 1 * 0.8 = 1 and
        // the colour is one fifth fill and four fifths outline. Dividing by a turns the weighted
        // sum back into straight alpha.
        float a = f + o * (1.0f - f);
        glm::vec3 rgb = a > 0.0f ? (fc * f + oc * o * (1.0f - f)) / a : fc;
        out[0] = static_cast<uint8_t>(std::lround(rgb.r * 255.0f));
        out[1] = static_cast<uint8_t>(std::lround(rgb.g * 255.0f));
        out[2] = static_cast<uint8_t>(std::lround(rgb.b * 255.0f));
        out[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    ++renders_;
    return bmp;
}

// Applies the new budget at once, by the same rule as Render: the oldest go first and the most
// recently used bitmap stays even if it alone is over.
void TextRasterizer::SetCacheBudget(size_t bytes) {
    budget_ = bytes;
    while (cacheBytes_ > budget_ && lru_.size() > 1) {
        cacheBytes_ -= lru_.back().bitmap->rgba.size();
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

// The index holds iterators into the list, so both are emptied together. nextId_ is not reset, so
// a bitmap made later never reuses the id of one a renderer may still have uploaded.
void TextRasterizer::ClearCache() {
    lru_.clear();
    index_.clear();
    measures_.clear();
    cacheBytes_ = 0;
}

}  // namespace engine::ui
