#include "engine/render/ui_occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Covers narrower than this many pixels or smaller than this many are not worth the extra
// quads they would cost.
constexpr float kMinCover = 32.0f * 32.0f;
constexpr float kMinSaving = 24.0f * 24.0f;
// How many strips one quad may be cut into; past that it is drawn as it stands.
constexpr size_t kMaxStrips = 16;
// How far inside a quad's edge its pixels are sure to be wholly painted: its antialiased edge
// is one pixel wide.
constexpr float kEdgeInset = 1.0f;

struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    bool Contains(const Box& o) const {
        return o.min.x >= min.x && o.min.y >= min.y && o.max.x <= max.x && o.max.y <= max.y;
    }
};

Box Intersect(const Box& a, const Box& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// Keeps the covers largest first, so a quad under many meets the ones that hide most of it
// before it is cut into too many strips; a cover inside another adds nothing.
void AddCover(const Box& cover, std::vector<Box>& covers) {
    for (const Box& c : covers)
        if (c.Contains(cover))
            return;
    covers.erase(std::remove_if(covers.begin(), covers.end(),
                                [&](const Box& c) { return cover.Contains(c); }),
                 covers.end());
    const float area = cover.Area();
    auto at =
        std::find_if(covers.begin(), covers.end(), [&](const Box& c) { return c.Area() < area; });
    covers.insert(at, cover);
}

// Where an opaque quad is sure to paint every pixel: none (empty boxes) unless it is an
// upright solid quad at full alpha with a hard edge, drawn whole.
void AddCovers(const ui::UiDrawItem& item, std::vector<Box>& covers) {
    if (item.opaqueDisc.z > 0.0f && item.color.a >= 1.0f) {
        // A disc, turned or not, covers the cross of two upright boxes inside it: each spans
        // the disc's width at 30 degrees up and down (about four fifths of the disc between
        // them, where the square inside it holds two thirds).
        const glm::vec2 c(item.opaqueDisc);
        const float r = item.opaqueDisc.z;
        const glm::vec2 wide(r * 0.8660254f, r * 0.5f);
        Box view{glm::vec2(-1e9f), glm::vec2(1e9f)};
        if (item.clip.enabled)
            view = {item.clip.min + glm::vec2(kEdgeInset), item.clip.max - glm::vec2(kEdgeInset)};
        for (const glm::vec2& half : {wide, glm::vec2(wide.y, wide.x)}) {
            const Box cover = Intersect(Box{c - half, c + half}, view);
            if (!cover.Empty() && cover.Area() >= kMinCover)
                AddCover(cover, covers);
        }
        return;
    }
    if (item.kind != ui::UiDrawKind::Quad || !item.sprite.empty() || item.color.a < 1.0f ||
        item.softnessPx > 0.0f || (item.fill != ui::UiFill::None && item.fillAmount < 1.0f))
        return;
    Box bounds;
    if (!UprightBounds(item.corners, bounds.min, bounds.max))
        return;
    Box view{glm::vec2(-1e9f), glm::vec2(1e9f)};
    if (item.clip.enabled)
        view = {item.clip.min + glm::vec2(kEdgeInset), item.clip.max - glm::vec2(kEdgeInset)};
    // The rounded box holds the two bands that leave out its corners.
    const float r = std::min(std::max(item.cornerRadiusPx, 0.0f),
                             0.5f * std::min(item.sizePx.x, item.sizePx.y));
    const glm::vec2 in(kEdgeInset);
    const Box wide{bounds.min + glm::vec2(0.0f, r) + in, bounds.max - glm::vec2(0.0f, r) - in};
    const Box tall{bounds.min + glm::vec2(r, 0.0f) + in, bounds.max - glm::vec2(r, 0.0f) - in};
    for (const Box& band : {wide, tall}) {
        const Box cover = Intersect(band, view);
        if (!cover.Empty() && cover.Area() >= kMinCover)
            AddCover(cover, covers);
        if (r <= 0.0f)
            break;  // the two bands are the same
    }
}

enum class Cut { None, Some, TooMany };

// Cuts `cover` out of every strip it overlaps by enough to pay. With TooMany (the strips
// would grow past the cap) they are left as they were.
Cut CutOut(std::vector<Box>& strips, const Box& cover, std::vector<Box>& scratch) {
    scratch.clear();
    bool any = false;
    for (const Box& s : strips) {
        const Box hit = Intersect(s, cover);
        if (hit.Empty() || hit.Area() < kMinSaving) {
            scratch.push_back(s);
            continue;
        }
        any = true;
        // Below and above the cover across the strip's width, then left and right of it
        // (none when the cover holds the whole strip).
        const Box parts[4] = {{s.min, {s.max.x, hit.min.y}},
                              {{s.min.x, hit.max.y}, s.max},
                              {{s.min.x, hit.min.y}, {hit.min.x, hit.max.y}},
                              {{hit.max.x, hit.min.y}, {s.max.x, hit.max.y}}};
        for (const Box& p : parts)
            if (!p.Empty())
                scratch.push_back(p);
    }
    if (!any)
        return Cut::None;
    if (scratch.size() > kMaxStrips)
        return Cut::TooMany;
    strips.swap(scratch);
    return Cut::Some;
}

}  // namespace

bool CutPlainInterior(const ui::UiDrawItem& item, const UiPiece& piece,
                      std::vector<UiPiece>& parts) {
    // Smaller quads are not worth the extra draws their parts would cost.
    constexpr float kMinSide = 48.0f;
    constexpr float kMinArea = 64.0f * 64.0f;
    parts.clear();
    if (item.kind != ui::UiDrawKind::Quad || !item.sprite.empty() || item.softnessPx > 0.0f ||
        item.cornerRadiusPx <= 0.0f || (item.fill != ui::UiFill::None && item.fillAmount < 1.0f))
        return false;
    Box bounds;
    if (!UprightBounds(item.corners, bounds.min, bounds.max))
        return false;
    const glm::vec2 size = bounds.max - bounds.min;
    if (std::min(size.x, size.y) < kMinSide || size.x * size.y < kMinArea)
        return false;
    const Box drawn = piece.whole ? bounds : Box{piece.min, piece.max};
    // A pixel whose middle lies a pixel inside the straight edges is painted in full (the
    // antialiased edge is half a pixel either side of it), and so is one that far inside the
    // corners' radius on the straight runs between them.
    const float r = std::max(std::min(item.cornerRadiusPx, 0.5f * std::min(size.x, size.y)), 1.0f);
    const glm::vec2 a = bounds.min, b = bounds.max;
    const float e = kEdgeInset;
    const Box plain[3] = {{{a.x + e, a.y + r}, {b.x - e, b.y - r}},
                          {{a.x + r, b.y - r}, {b.x - r, b.y - e}},
                          {{a.x + r, a.y + e}, {b.x - r, a.y + r}}};
    const Box rim[8] = {{{a.x, a.y}, {b.x, a.y + e}},
                        {{a.x, b.y - e}, {b.x, b.y}},
                        {{a.x, a.y + e}, {a.x + e, b.y - e}},
                        {{b.x - e, a.y + e}, {b.x, b.y - e}},
                        {{a.x + e, a.y + e}, {a.x + r, a.y + r}},
                        {{b.x - r, a.y + e}, {b.x - e, a.y + r}},
                        {{a.x + e, b.y - r}, {a.x + r, b.y - e}},
                        {{b.x - r, b.y - r}, {b.x - e, b.y - e}}};
    auto add = [&](const Box& part, bool isPlain) {
        const Box kept = Intersect(part, drawn);
        if (!kept.Empty())
            parts.push_back({piece.item, false, kept.min, kept.max, isPlain});
    };
    for (const Box& p : plain)
        add(p, true);
    for (const Box& p : rim)
        add(p, false);
    return true;
}

void UncoveredParts(glm::vec2 min, glm::vec2 max,
                    const std::vector<std::array<glm::vec2, 2>>& covers,
                    std::vector<std::array<glm::vec2, 2>>& parts) {
    std::vector<Box> strips = {Box{min, max}}, scratch;
    for (const auto& [lo, hi] : covers) {
        // Only the pixels wholly inside a cover are left out.
        const Box cover{glm::ceil(lo), glm::floor(hi)};
        if (cover.Empty() || CutOut(strips, cover, scratch) == Cut::TooMany)
            continue;
    }
    parts.clear();
    for (const Box& s : strips)
        parts.push_back({s.min, s.max});
}

bool UprightBounds(const std::array<glm::vec2, 4>& c, glm::vec2& min, glm::vec2& max) {
    // BL, TL, TR, BR: the left edge and the right edge vertical, bottom and top level (a
    // mirrored quad is upright too).
    constexpr float kEps = 1e-3f;
    auto same = [](float a, float b) { return std::abs(a - b) <= kEps; };
    if (!same(c[0].x, c[1].x) || !same(c[2].x, c[3].x) || !same(c[0].y, c[3].y) ||
        !same(c[1].y, c[2].y))
        return false;
    min = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    max = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return max.x > min.x && max.y > min.y;
}

void OpaqueCovers(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn,
                  std::vector<std::array<glm::vec2, 2>>& covers) {
    std::vector<Box> boxes;
    for (size_t i = 0; i < list.items.size() && i < drawn.size(); ++i)
        if (drawn[i])
            AddCovers(list.items[i], boxes);
    covers.clear();
    for (const Box& b : boxes)
        covers.push_back({b.min, b.max});
}

void CutHiddenParts(const ui::UiDrawList& list, const std::vector<uint8_t>& drawn,
                    std::vector<UiPiece>& pieces) {
    pieces.clear();
    std::vector<Box> covers, strips, scratch;
    // From the top of the pile down: each quad meets the covers of those drawn after it.
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (!drawn[static_cast<size_t>(i)])
            continue;
        const ui::UiDrawItem& item = list.items[static_cast<size_t>(i)];
        Box bounds;
        if (covers.empty()) {
            pieces.push_back({i, true, {}, {}});
        } else if (!UprightBounds(item.corners, bounds.min, bounds.max)) {
            // A turned quad: its box around it wholly under one cover, or drawn whole.
            glm::vec2 lo = item.corners[0], hi = item.corners[0];
            for (const glm::vec2& c : item.corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            const Box around{lo, hi};
            const bool hidden = std::any_of(covers.begin(), covers.end(),
                                            [&](const Box& c) { return c.Contains(around); });
            if (!hidden)
                pieces.push_back({i, true, {}, {}});
        } else {
            strips.assign(1, bounds);
            bool cut = false;
            for (const Box& cover : covers) {
                const Cut result = CutOut(strips, cover, scratch);
                if (result == Cut::TooMany)
                    break;
                cut = cut || result == Cut::Some;
                if (strips.empty())
                    break;
            }
            if (!cut)
                pieces.push_back({i, true, {}, {}});
            else
                for (const Box& s : strips)
                    pieces.push_back({i, false, s.min, s.max});
        }
        AddCovers(item, covers);
    }
    std::reverse(pieces.begin(), pieces.end());
}

}  // namespace engine
