#pragma once
// Which parts of the screen an interface draw list changes from one frame to the next.
//
// The screen is cut into square tiles; each tile keeps a fingerprint of the items that reach
// it, in drawing order (each item's look: kind, corners, colour, clip, sprite, shape, fill,
// text bitmap). A tile's pixels are made by exactly those items in that order, so a tile whose
// fingerprint is the one it had last frame shows the same pixels and need not be drawn again:
// a counter that ticks marks the few tiles under it, a popup that slides marks its old and new
// place, and a screen that stands still marks none. Items that draw nothing (clear, empty
// fills, texts without a bitmap) are left out by the caller.
//
// The changed tiles are given as a few upright rectangles to draw again; the tiles anything
// reaches, as rectangles too, for the cached picture to be laid over the screen where it has
// pixels and nowhere else. CPU only.
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Whole pixels [x0, x1) x [y0, y1), origin at the bottom left.
struct UiPixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const UiPixelRect&) const = default;
};

class UiDamage {
  public:
    static constexpr int kTile = 32;
    // Above this many rectangles to draw again, they are drawn as the one box around them: each
    // rectangle costs a pass over the list's draws.
    static constexpr size_t kMaxRedrawRects = 8;

    // This frame's list (items marked in `drawn` only) against the last one. A change of
    // screen size, or `everything`, marks the whole screen.
    void Update(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn, int width,
                int height, bool everything);
    // Forgets the last frame: the next Update marks the whole screen.
    void Reset() { tiles_.clear(); }

    bool Changed() const { return !redraw_.empty(); }
    const std::vector<UiPixelRect>& Redraw() const { return redraw_; }
    const std::vector<UiPixelRect>& Covered() const { return covered_; }
    // The pixels an item may reach (its corners' box, a pixel of antialiasing round it, within
    // its clip and the screen); empty (x1 <= x0) when none.
    static UiPixelRect Reach(const ui::UiDrawItem& item, int width, int height);
    // The fingerprint of an item's look.
    static uint64_t Fingerprint(const ui::UiDrawItem& item);
    static bool Overlaps(const UiPixelRect& a, const UiPixelRect& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    }

  private:
    // Rectangles covering the marked tiles: runs along each row, a run joined to the one above
    // it when they span the same columns.
    void Rects(const std::vector<uint8_t>& marked, std::vector<UiPixelRect>& out) const;

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint64_t> tiles_, next_;
    std::vector<uint8_t> dirty_, reached_;
    std::vector<UiPixelRect> redraw_, covered_;
};

}  // namespace engine
