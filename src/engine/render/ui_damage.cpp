/*
 * Works out which parts of the screen an interface frame must repaint by comparing it with the
 * previous one, tile by tile. Update folds a hash of each drawn item into the tiles that item can
 * touch, then marks the tiles whose value differs from the one kept from the last call. Rects
 * merges marked tiles into pixel rectangles, once for what to redraw and once for what the items
 * cover. The tile values carry over between calls, so a call compares only with the one just
 * before it.
 */
#include "engine/render/ui_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

namespace {

// Start value of a tile. One that no item touches keeps it, so an empty tile compares equal from
// frame to frame and changes once an item arrives or the last one leaves.
constexpr uint64_t kEmptyTile = 0x9e3779b97f4a7c15ULL;

// A 64-bit mix (splitmix's finalizer): each input bit moves about half the output bits.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

struct Hasher {
    uint64_t h = 0x243f6a8885a308d3ULL;
    void Add(uint64_t v) { h = Mix(h ^ v) + 0x632be59bd9b4e019ULL; }
    void Add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(glm::vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(glm::vec4 v) {
        Add(glm::vec2(v.x, v.y));
        Add(glm::vec2(v.z, v.w));
    }
};

}  // namespace

uint64_t UiDamage::Fingerprint(const ui::UiDrawItem& item) {
    Hasher h;
    h.Add(static_cast<uint64_t>(item.kind));
    for (const glm::vec2& c : item.corners)
        h.Add(c);
    h.Add(item.color);
    h.Add(item.sizePx);
    h.Add(static_cast<uint64_t>(item.clip.enabled));
    if (item.clip.enabled) {
        h.Add(item.clip.min);
        h.Add(item.clip.max);
    }
    if (item.kind == ui::UiDrawKind::Text) {
        // The bitmap's id changes whenever its pixels do.
        h.Add(item.bitmap ? item.bitmap->id : 0);
        return h.h;
    }
    // Only the name goes in: new pixels under an unchanged name leave the hash as it was, and it
    // takes `everything` to have them repainted.
    h.Add(static_cast<uint64_t>(std::hash<std::string>{}(item.sprite)));
    h.Add(item.cornerRadiusPx);
    h.Add(item.softnessPx);
    h.Add(static_cast<uint64_t>(item.fill));
    if (item.fill != ui::UiFill::None) {
        h.Add(static_cast<uint64_t>(item.fillOrigin));
        h.Add(static_cast<uint64_t>(item.fillClockwise));
        h.Add(item.fillAmount);
    }
    return h.h;
}

UiPixelRect UiDamage::Reach(const ui::UiDrawItem& item, int width, int height) {
    glm::vec2 lo = item.corners[0], hi = item.corners[0];
    for (const glm::vec2& c : item.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // A pixel round it for the antialiased edge; the renderer rounds a clip to whole pixels.
    float x0 = lo.x - 1.0f, y0 = lo.y - 1.0f, x1 = hi.x + 1.0f, y1 = hi.y + 1.0f;
    if (item.clip.enabled) {
        x0 = std::max(x0, item.clip.min.x - 1.0f);
        y0 = std::max(y0, item.clip.min.y - 1.0f);
        x1 = std::min(x1, item.clip.max.x + 1.0f);
        y1 = std::min(y1, item.clip.max.y + 1.0f);
    }
    // Clamped as floats first: a quad flung far off screen must not overflow an int.
    auto clampTo = [](float v, int top) { return std::clamp(v, 0.0f, static_cast<float>(top)); };
    UiPixelRect r;
    r.x0 = static_cast<int>(std::floor(clampTo(x0, width)));
    r.y0 = static_cast<int>(std::floor(clampTo(y0, height)));
    r.x1 = static_cast<int>(std::ceil(clampTo(x1, width)));
    r.y1 = static_cast<int>(std::ceil(clampTo(y1, height)));
    // The float test is needed because rounding outward can open an empty range: x0 10.6 and x1
    // 10.4 would become 10 to 11. The integer test catches items wholly off screen, whose edges
    // clamp to the same value.
    if (!(x1 > x0 && y1 > y0) || r.x1 <= r.x0 || r.y1 <= r.y0)
        return UiPixelRect{};
    return r;
}

void UiDamage::Update(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn, int width,
                      int height, bool everything) {
    const int columns = (std::max(width, 0) + kTile - 1) / kTile;
    const int rows = (std::max(height, 0) + kTile - 1) / kTile;
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // Tile values kept for another size stand for other places on the screen, so they cannot be
    // compared.
    if (width != width_ || height != height_ || tiles_.size() != count)
        everything = true;
    width_ = width;
    height_ = height;
    columns_ = columns;
    rows_ = rows;
    next_.assign(count, kEmptyTile);
    reached_.assign(count, 0);
    for (size_t i = 0; i < list.items.size() && i < drawn.size(); ++i) {
        if (!drawn[i])
            continue;
        const ui::UiDrawItem& item = list.items[i];
        const UiPixelRect r = Reach(item, width, height);
        if (r.x1 <= r.x0)
            continue;
        const uint64_t print = Fingerprint(item);
        // x1 and y1 are exclusive, hence the - 1: if tiles were 32 pixels wide, an item from 9 to
        // 64 would touch columns 0 and 1, not 2.
        for (int ty = r.y0 / kTile; ty <= (r.y1 - 1) / kTile; ++ty)
            for (int tx = r.x0 / kTile; tx <= (r.x1 - 1) / kTile; ++tx) {
                const size_t t = static_cast<size_t>(ty) * columns + tx;
                // The result depends on the order of folding, so two overlapping items that swap
                // places in the list also mark the tile.
                next_[t] = Mix(next_[t] ^ print);
                reached_[t] = 1;
            }
    }
    dirty_.assign(count, 0);
    for (size_t t = 0; t < count; ++t)
        dirty_[t] = everything || next_[t] != tiles_[t] ? 1 : 0;
    // This frame becomes the baseline here, so a difference is reported once: redraw_ must be
    // acted on before the next Update replaces it.
    tiles_.swap(next_);
    Rects(dirty_, redraw_);
    if (redraw_.size() > kMaxRedrawRects) {
        UiPixelRect box = redraw_.front();
        for (const UiPixelRect& r : redraw_)
            box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1),
                   std::max(box.y1, r.y1)};
        redraw_.assign(1, box);
    }
    Rects(reached_, covered_);
}

void UiDamage::Rects(const std::vector<uint8_t>& marked, std::vector<UiPixelRect>& out) const {
    out.clear();
    // Rectangles still open at the row below this one, to be grown by a run of the same span.
    std::vector<size_t> open, nextOpen;
    for (int ty = 0; ty < rows_; ++ty) {
        nextOpen.clear();
        int tx = 0;
        while (tx < columns_) {
            if (!marked[static_cast<size_t>(ty) * columns_ + tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < columns_ && marked[static_cast<size_t>(ty) * columns_ + tx])
                ++tx;
            const int x0 = start * kTile, x1 = std::min(tx * kTile, width_);
            const int y0 = ty * kTile, y1 = std::min((ty + 1) * kTile, height_);
            // A run grows a rectangle only if it has the same span and starts where that one ends.
            // Runs over columns 1 to 2 in two rows merge; a third row over columns 1 to 3 opens a
            // new one.
            auto same = std::find_if(open.begin(), open.end(), [&](size_t k) {
                return out[k].x0 == x0 && out[k].x1 == x1 && out[k].y1 == y0;
            });
            if (same != open.end()) {
                out[*same].y1 = y1;
                nextOpen.push_back(*same);
            } else {
                nextOpen.push_back(out.size());
                out.push_back({x0, y0, x1, y1});
            }
        }
        open.swap(nextOpen);
    }
}

}  // namespace engine
