#pragma once
// What the interface looks like this frame, as plain data for the renderer: a flat list of
// items in drawing order (draw them in order, each over the ones before, with alpha blending;
// no depth test). UiDrawListBuilder fills it from the active canvases.
//
// Coordinates are screen pixels with the origin at the BOTTOM LEFT and y up, the same as the
// pointer (engine::Input). A renderer with a top-left origin flips y: yTop = screenHeight - y.
//
// Every item is a quad given by its four corners in the order bottom-left, top-left, top-right,
// bottom-right of the element (after its rotation and scale, so they need not be upright).
// Each corner has the texture coordinate (0,0), (0,1), (1,1), (1,0) in that order: u runs
// along the element's width, v up its height.
//
// Quad items (images):
// - colour: straight (not premultiplied) RGBA, the group alpha already multiplied in. A quad
//   with no sprite is filled with the colour; with a sprite, the sprite's texels times colour.
// - sprite: a name the renderer resolves to a texture (empty for none). Sprites are stretched
//   over the whole quad.
// - cornerRadiusPx > 0 rounds the corners: with p = uv * sizePx (the point in the quad's own
//   pixels) the shape is the rounded box of size sizePx and that radius (clamped to half the
//   shorter side). Antialias its edge over about one pixel.
// - softnessPx > 0 (soft shadows) fades the edge: coverage = 1 - smoothstep(-softnessPx,
//   softnessPx, d), d the signed distance to the rounded box (negative inside).
// - fill: for filled images only part of the quad is drawn; UiFillCovers(item, uv) below is the
//   rule, to be mirrored in the shader (discard where it is false).
//
// Text items: `bitmap` holds the text already rendered (RGBA rows top to bottom, straight
// alpha, the text colour and outline baked in, see TextRasterizer). Draw it over the quad
// tinted by `colour` (white with the element's alpha: multiply the texels by it); uv (0,0) at
// corners[0] is the bitmap's bottom-left pixel, so sample row (1 - v) * height. The bitmap's
// id changes whenever its pixels do: upload once per id and keep the texture while items still
// use it. When no fonts are installed bitmap is null; skip the item. The other text fields say
// what was asked for (tests and tools read them).
//
// clip: when enabled, draw only inside [min, max] (scissor box; it is upright).
//
// picture: the items of an element drawn as one picture (RectTransform::DrawnAsOnePicture) and
// of everything under it carry that element's number and its local units to screen pixels
// (a 2D affine matrix); a renderer may draw such a run of items once into a texture and show
// it as one quad (UiRenderer does), or draw them as they are.
//
// Items that could put no pixel on screen (wholly outside their clip or the screen) are left
// out, so a long scroll list costs only the rows in view.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

enum class UiDrawKind : uint8_t { Quad, Text };
enum class UiFill : uint8_t { None, Horizontal, Vertical, Radial360 };
// Horizontal text alignment (lines inside their block); vertical placement is already in the quad.
enum class UiTextAlign : uint8_t { Left, Center, Right };

struct UiClip {
    bool enabled = false;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// A text block as measured (without its outline border), and rendered.
struct TextMetrics {
    int width = 0;
    int height = 0;
    int lineHeight = 0;  // distance between baselines at line spacing 1
    int lineCount = 0;
};

struct TextBitmap {
    uint64_t id = 0;  // new for every distinct bitmap
    int width = 0;    // metrics.width + 2 * padding
    int height = 0;
    int padding = 0;  // the outline's border around the block
    TextMetrics metrics;
    std::vector<uint8_t> rgba;  // rows top to bottom, straight alpha

    // Pixels with any coverage.
    int InkPixels() const;
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Quad;
    std::array<glm::vec2, 4> corners{};  // BL, TL, TR, BR in screen pixels
    glm::vec4 color{1.0f};
    glm::vec2 sizePx{0.0f};  // lengths of the bottom and left edges
    UiClip clip;
    int canvasSortOrder = 0;

    // --- quads ---
    std::string sprite;
    float cornerRadiusPx = 0.0f;
    float softnessPx = 0.0f;
    UiFill fill = UiFill::None;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: the start of the
    // sweep, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // --- text ---
    std::string text;
    float fontPx = 0.0f;
    bool bold = false;
    glm::vec4 textColor{1.0f};
    glm::vec4 outlineColor{0.0f};
    float outlinePx = 0.0f;
    UiTextAlign align = UiTextAlign::Left;
    float wrapWidthPx = 0.0f;                // 0: no wrapping
    std::array<glm::vec2, 4> rectCorners{};  // the text element's own rectangle
    std::shared_ptr<const TextBitmap> bitmap;

    // --- drawn as one picture ---
    uint64_t picture = 0;  // 0: not part of one
    glm::mat3 pictureToScreen{1.0f};
    // How many times its present size the element is growing to (at least 1; 0 when it has
    // not said): its picture may be drawn at that size once and shown smaller until it is there.
    float pictureGrowsBy = 0.0f;
    // A picture's quad (set by the renderer that made it): a disc (centre and radius, screen
    // pixels) its texture is sure to paint wholly opaque, turned or not; radius 0 for none.
    glm::vec3 opaqueDisc{0.0f};
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    glm::ivec2 screenSize{0};

    void Clear() {
        items.clear();
        screenSize = glm::ivec2(0);
    }
};

// Whether the point at uv of a filled quad is drawn. Radial360 sweeps around the centre from
// the origin side, clockwise or not, over fillAmount of a full turn.
bool UiFillCovers(const UiDrawItem& item, glm::vec2 uv);

// Whether a quad lies wholly outside view (where anything drawn can show: the clip within the
// screen; a disabled view holds everything), so drawing it would change no pixel. It
// keeps a pixel of slack: the renderer rounds the clip to whole pixels for its scissor, so a
// quad just outside the exact box may still reach a pixel that is kept.
bool UiQuadOutside(const std::array<glm::vec2, 4>& corners, const UiClip& view);
// The same rule on one axis: whether [lo, hi] lies wholly outside [viewMin, viewMax].
bool UiSpanOutside(float lo, float hi, float viewMin, float viewMax);

}  // namespace engine::ui
