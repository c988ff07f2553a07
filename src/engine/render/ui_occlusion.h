#pragma once
// Hidden-part removal for an interface draw list: the parts of quads that a later opaque quad
// paints over are left out before anything is drawn.
//
// A software rasterizer pays for every pixel of every quad, seen or not. A popup stacks a
// dimming mask over the whole screen, a soft shadow, a rim and a face on the same pixels, and
// most of that is covered by the next layer at once. Only upright quads take part: an opaque
// solid quad (full alpha, no sprite, no soft edge, no part fill) hides what lies under the
// rectangle its pixels are sure to paint (its rounded corners and its antialiased edge left
// out), within its clip, and a picture's quad hides the cross inside the disc its texture is
// sure to paint (ui_draw_list.h); an upright quad under it is cut into the strips around that
// rectangle, each strip showing the same part of the quad as before (the same shape position
// and texture coordinates), so the picture does not change. A turned quad is only left out
// when it lies wholly under one such rectangle.
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// A part of item `item` to draw: the whole quad, or the upright rectangle [min, max] of it
// (screen pixels, origin at the bottom left).
struct UiPiece {
    int item = 0;
    bool whole = true;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Lies where the item's rounded shape is sure to paint in full: drawn without the sums of
    // the rounding, which would find every pixel wholly inside.
    bool plain = false;
};

// The pieces to draw, in list order, of the items marked in `drawn` (the others draw nothing
// and hide nothing). `pieces` is cleared first.
void CutHiddenParts(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn,
                    std::vector<UiPiece>& pieces);

// The rectangles (screen pixels, largest first, none inside another) that the marked items are
// sure to paint wholly opaque: whatever is drawn before the interface does not show there.
void OpaqueCovers(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn,
                  std::vector<std::array<glm::vec2, 2>>& covers);

// A large upright rounded quad with a hard edge, solid colour and no part fill, cut into the
// parts that need its rounding worked out (its corners and its one-pixel antialiased rim) and
// the plain parts inside them, which look the same drawn flat: on a software rasterizer a
// panel's rounding costs the sums on each of its pixels, though only the rim uses them. The
// plain parts come first. False (and `parts` left empty) for an item that is not cut.
bool CutPlainInterior(const ui::UiDrawItem& item, const UiPiece& piece,
                      std::vector<UiPiece>& parts);

// The whole pixels of [min, max] that none of `covers` hides, as a few upright boxes; the
// whole box when cutting it would take more than a handful. `parts` is cleared first.
void UncoveredParts(glm::vec2 min, glm::vec2 max,
                    const std::vector<std::array<glm::vec2, 2>>& covers,
                    std::vector<std::array<glm::vec2, 2>>& parts);

// Whether the four corners (BL, TL, TR, BR) make an upright rectangle; its bounds then.
bool UprightBounds(const std::array<glm::vec2, 4>& corners, glm::vec2& min, glm::vec2& max);

}  // namespace engine
