/*
 * Turns a VectorImage into straight-alpha RGBA bytes, top row first. RasterizeVectorImage walks
 * the shapes in order: Bounds limits the pixels to visit, Distance measures each pixel's centre
 * against the shape, and the result becomes a coverage that Blend paints onto the canvas. Text has
 * no distance function, so PaintText copies a rendered bitmap through the same Blend. Nothing is
 * kept between calls here, and a later shape depends on the pixels that earlier ones left.
 * ParseHexColor stands apart and only reads colour strings.
 */
#include "engine/render/vector_image.h"

#include "engine/ui/text_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // h is where p projects onto the segment, held to its ends, so distances past an end run to
    // the end point and strokes get round caps. From (0,0) to (10,0), p (13,4) gives 1.3, cut to
    // 1, and distance 5. Two equal points would divide by zero, hence h 0.
    float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Signed distance to the shape's outline, negative inside (Line: unsigned, to its middle).
float Distance(const VectorShape& s, glm::vec2 p) {
    switch (s.kind) {
        case VectorShapeKind::Circle: return glm::length(p - s.center) - s.radii.x;
        case VectorShapeKind::Ellipse: {
            // Scaled-circle estimate: exact on the axes, close enough elsewhere for a 1-pixel edge.
            glm::vec2 r = glm::max(s.radii, glm::vec2(1e-4f));
            // Dividing by the radii turns the outline into the unit circle: k is 1 on it and below
            // 1 inside, which gives the result its sign. The floor on the radii keeps a flat
            // ellipse from dividing by zero.
            float k = glm::length((p - s.center) / r);
            return (k - 1.0f) * std::min(r.x, r.y);
        }
        case VectorShapeKind::Rect: {
            glm::vec2 c = (s.min + s.max) * 0.5f;
            glm::vec2 half = (s.max - s.min) * 0.5f;
            // A corner larger than half the shorter side is cut to it: a 40 by 20 box with corner
            // 15 uses 10 and becomes a pill.
            float r = std::clamp(s.corner, 0.0f, std::min(half.x, half.y));
            // The box is shrunk by r and the distance to it reduced by r, which rounds the
            // corners. With half size (20,10) and r 4, an offset of (19,9) gives q (3,3) and 4.24
            // - 4 = 0.24, just outside; the centre gives -6 - 4 = -10.
            glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                   r;
        }
        case VectorShapeKind::Polygon: {
            const auto& v = s.points;
            if (v.size() < 3)
                return 1e9f;
            // d holds the squared distance to the nearest edge, so a single root at the end is
            // enough.
            float d = glm::dot(p - v[0], p - v[0]);
            bool inside = false;
            // j trails i and starts at the last point, so the closing edge is included without
            // repeating the first point in the list.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                glm::vec2 e = v[j] - v[i], w = p - v[i];
                float len2 = glm::dot(e, e);
                glm::vec2 b =
                    w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
                d = std::min(d, glm::dot(b, b));
                // Even-odd crossing test along +x.
                bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = Cross(e, w)> 0.0f;
                // An edge counts when it passes p's height on the tested side. A vertex level with
                // p is treated as at or below it for both of its edges, so a ray through a vertex
                // isn't counted twice. Areas a polygon overlaps twice come out as outside.
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                    inside = !inside;
            }
            return (inside ? -1.0f : 1.0f) * std::sqrt(d);
        }
        case VectorShapeKind::Line: {
            float d = 1e9f;
            for (size_t i = 1; i < s.points.size(); ++i)
                d = std::min(d, SegmentDistance(p, s.points[i - 1], s.points[i]));
            // The loop needs two points; a single one becomes a round dot as wide as the stroke.
            // With no points d stays huge and nothing is painted.
            if (s.points.size() == 1)
                d = glm::length(p - s.points[0]);
            return d;
        }
        case VectorShapeKind::Text: break;
    }
    return 1e9f;
}

// The shape's bounding box in image units, its stroke included.
void Bounds(const VectorShape& s, glm::vec2& lo, glm::vec2& hi) {
    switch (s.kind) {
        case VectorShapeKind::Circle:
            lo = s.center - glm::vec2(s.radii.x);
            hi = s.center + glm::vec2(s.radii.x);
            break;
        case VectorShapeKind::Ellipse:
            lo = s.center - s.radii;
            hi = s.center + s.radii;
            break;
        case VectorShapeKind::Rect:
            lo = s.min;
            hi = s.max;
            break;
        default:
            // The box starts inside out so that the first point sets both corners.
            lo = glm::vec2(1e9f);
            hi = glm::vec2(-1e9f);
            for (glm::vec2 q : s.points) {
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            break;
    }
    // A stroke is centred on the outline, so only half of its width reaches outside.
    float grow = s.strokeWidth * 0.5f;
    lo -= glm::vec2(grow);
    hi += glm::vec2(grow);
}

// Paints colour at coverage over the straight-alpha pixel.
void Blend(uint8_t* px, glm::vec4 c, float coverage) {
    // Leaving at zero also keeps outA above 0 for the division below. Colours are not multiplied
    // by alpha: opaque red at coverage 0.5 over an empty pixel stores full red with alpha 128.
    float a = c.a * coverage;
    if (a <= 0.0f)
        return;
    float da = px[3] / 255.0f;
    float outA = a + da * (1.0f - a);
    for (int k = 0; k < 3; ++k) {
        float dc = px[k] / 255.0f;
        float oc = (c[k] * a + dc * da * (1.0f - a)) / outA;
        px[k] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
    }
    px[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
}

void PaintText(const VectorShape& s, float ppu, SpriteImage& out) {
    if (s.text.empty() || s.textSize <= 0.0f)
        return;
    ui::TextStyle style;
    // Sizes are converted to output pixels before rendering, so the glyphs are never rescaled
    // afterwards. Rounding may not drop below one pixel; the same holds for the outline whenever
    // the stroke has alpha.
    style.sizePx = std::max(1, static_cast<int>(std::lround(s.textSize * ppu)));
    style.bold = s.bold;
    style.color = ui::TextStyle::ToBytes(s.fill.a > 0 ? s.fill : glm::vec4(1.0f));
    style.outlinePx =
        s.stroke.a > 0 ? std::max(1, static_cast<int>(std::lround(s.strokeWidth * ppu))) : 0;
    style.outlineColor = ui::TextStyle::ToBytes(s.stroke);
    style.align = ui::UiTextAlign::Center;
    auto bitmap = ui::TextRasterizer::Shared().Render(s.text, style);
    if (!bitmap)
        return;
    // Centre of the bitmap on the shape's centre (image y up, rows down).
    int x0 =
        static_cast<int>(std::lround(out.width * 0.5f + s.center.x * ppu - bitmap->width * 0.5f));
    // May be negative: height 100, centre 20 units up at 2 pixels per unit and a 30-pixel bitmap
    // give 50 - 40 - 15 = -5, and the loop skips the first five rows.
    int y0 =
        static_cast<int>(std::lround(out.height * 0.5f - s.center.y * ppu - bitmap->height * 0.5f));
    for (int y = 0; y < bitmap->height; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= out.height)
            continue;
        for (int x = 0; x < bitmap->width; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= out.width)
                continue;
            const uint8_t* src = &bitmap->rgba[(static_cast<size_t>(y) * bitmap->width + x) * 4];
            if (src[3] == 0)
                continue;
            glm::vec4 c(src[0] / 255.0f, src[1] / 255.0f, src[2] / 255.0f, src[3] / 255.0f);
            Blend(&out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4], c, 1.0f);
        }
    }
}

}  // namespace

SpriteImage RasterizeVectorImage(const VectorImage& image, float pixelsPerUnit) {
    SpriteImage out;
    // A scale of zero or less counts as 1.
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    out.width = static_cast<int>(std::ceil(image.size.x * ppu));
    out.height = static_cast<int>(std::ceil(image.size.y * ppu));
    if (out.width <= 0 || out.height <= 0)
        return SpriteImage{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Fill white at alpha 0, so edges blended over the empty canvas don't darken.
    for (size_t i = 0; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;

    for (const VectorShape& s : image.shapes) {
        if (s.kind == VectorShapeKind::Text) {
            PaintText(s, ppu, out);
            continue;
        }
        glm::vec2 lo, hi;
        Bounds(s, lo, hi);
        // Image units to pixel columns and rows (rows run down from the top).
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x + image.size.x * 0.5f) * ppu)) - 1);
        int x1 = std::min(out.width - 1,
                          static_cast<int>(std::ceil((hi.x + image.size.x * 0.5f) * ppu)) + 1);
        // The top edge hi.y gives the first row: in a 100-unit image at scale 2, a top at 30 lands
        // on row 40, less one pixel of margin for the soft edge. Clamping to the canvas keeps the
        // pixel index in range, and a shape wholly above it gets no rows.
        int y0 = std::max(0, static_cast<int>(std::floor((image.size.y * 0.5f - hi.y) * ppu)) - 1);
        int y1 = std::min(out.height - 1,
                          static_cast<int>(std::ceil((image.size.y * 0.5f - lo.y) * ppu)) + 1);
        // The fade spans the box from Bounds, stroke included: with lo.y -12 and hi.y 12, a pixel
        // at 6 takes 0.75 of fill. A box without height would divide by zero.
        bool gradient = s.fillBottom.a > 0.0f && hi.y > lo.y;
        bool filled = s.fill.a > 0.0f && s.kind != VectorShapeKind::Line;
        bool stroked = s.stroke.a > 0.0f && s.strokeWidth > 0.0f;
        // A line with no stroke colour is drawn in its fill colour.
        glm::vec4 strokeColor = stroked ? s.stroke : s.fill;
        if (s.kind == VectorShapeKind::Line)
            stroked = strokeColor.a > 0.0f && s.strokeWidth > 0.0f;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p((x + 0.5f) / ppu - image.size.x * 0.5f,
                            image.size.y * 0.5f - (y + 0.5f) / ppu);
                float d = Distance(s, p);
                uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
                if (filled) {
                    // Scaling by ppu makes the edge one output pixel wide at any scale: at ppu 2,
                    // d -0.1 gives coverage 0.7.
                    float coverage = std::clamp(0.5f - d * ppu, 0.0f, 1.0f);
                    if (coverage > 0.0f) {
                        glm::vec4 c = s.fill;
                        if (gradient)
                            c = glm::mix(s.fillBottom, s.fill, (p.y - lo.y) / (hi.y - lo.y));
                        Blend(px, c, coverage);
                    }
                }
                // Painted after the fill, so the inner half of the stroke covers the fill's edge.
                if (stroked) {
                    float edge =
                        (s.kind == VectorShapeKind::Line ? d : std::abs(d)) - s.strokeWidth * 0.5f;
                    float coverage = std::clamp(0.5f - edge * ppu, 0.0f, 1.0f);
                    Blend(px, strokeColor, coverage);
                }
            }
        }
    }
    return out;
}

bool ParseHexColor(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    float v[4] = {0, 0, 0, 1};
    // Each step reads the digit pair at i + 1 and i + 2, which the length check keeps in range.
    // "#FF8000" gives 1, 0.502, 0 and leaves alpha at 1. out is written only once every pair has
    // parsed.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        v[i / 2] = (hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
