#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/text_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Text::SetOutline(const glm::vec4& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width < 0 ? 0 : width;
}

void Text::SetBestFit(bool on, int minSize, int maxSize) {
    bestFit_ = on;
    bestMin_ = std::max(1, minSize);
    bestMax_ = std::max(bestMin_, maxSize);
    fitSize_ = 0;
}

float Text::CanvasScale() const {
    Canvas* canvas = Rect()->RootCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

TextStyle Text::StyleFor(int size, float scale, float wrapWidthUnits) const {
    TextStyle s;
    s.sizePx = std::max(1, static_cast<int>(std::lround(size * scale)));
    s.bold = bold_;
    s.outlinePx =
        outlineWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale))) : 0;
    s.color = TextStyle::ToBytes(glm::vec4(glm::vec3(Color()), 1.0f));
    s.outlineColor = TextStyle::ToBytes(outlineColor_);
    s.wrapWidthPx = wrap_ ? std::max(1, static_cast<int>(std::floor(wrapWidthUnits * scale))) : 0;
    int column = static_cast<int>(alignment_) % 3;
    s.align = column == 0   ? UiTextAlign::Left
              : column == 1 ? UiTextAlign::Center
                            : UiTextAlign::Right;
    s.lineSpacing = lineSpacing_;
    return s;
}

bool Text::FitsAt(int size, float scale, glm::vec2 box) const {
    TextMetrics m = TextRasterizer::Shared().Measure(text_, StyleFor(size, scale, box.x));
    glm::vec2 px = box * scale;
    return m.height <= px.y + 0.5f && (wrap_ || m.width <= px.x + 0.5f);
}

void Text::Awake() {
    Graphic::Awake();
    Rect()->UiParts().text = this;
}

int Text::ResolvedFontSize() {
    if (!bestFit_ || text_.empty())
        return fontSize_;
    return ResolvedFontSizeFor(Rect()->Rect().Size(), CanvasScale());
}

int Text::ResolvedFontSizeFor(glm::vec2 box, float scale) {
    if (!bestFit_ || text_.empty())
        return fontSize_;
    if (fitSize_ > 0 && fitText_ == text_ && fitBox_ == box && fitScale_ == scale)
        return fitSize_;
    // The largest size that fits; the smallest bound when none does.
    int lo = bestMin_, hi = bestMax_, best = bestMin_;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (FitsAt(mid, scale, box)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fitText_ = text_;
    fitBox_ = box;
    fitScale_ = scale;
    fitSize_ = best;
    return best;
}

float Text::PreferredWidth() {
    if (text_.empty())
        return 0.0f;
    float scale = CanvasScale();
    TextStyle s = StyleFor(ResolvedFontSize(), scale, 0.0f);
    s.wrapWidthPx = 0;
    return TextRasterizer::Shared().Measure(text_, s).width / scale;
}

float Text::PreferredHeight() {
    if (text_.empty())
        return 0.0f;
    float scale = CanvasScale();
    TextStyle s = StyleFor(ResolvedFontSize(), scale, Rect()->Rect().Width());
    return TextRasterizer::Shared().Measure(text_, s).height / scale;
}

TextFit Text::CheckFit() {
    TextFit fit;
    fit.box = Rect()->Rect().Size();
    fit.fontSize = ResolvedFontSize();
    if (text_.empty())
        return fit;
    float scale = CanvasScale();
    TextRasterizer& raster = TextRasterizer::Shared();
    TextStyle style = StyleFor(fit.fontSize, scale, fit.box.x);
    TextMetrics m = raster.Measure(text_, style);
    fit.needed = glm::vec2(m.width, m.height) / scale;
    fit.fits = FitsAt(fit.fontSize, scale, fit.box);
    fit.belowMinimum = bestFit_ && !fit.fits;
    if (wrap_) {
        // Lines break at spaces; a word that is wider than the box on its own is split mid-word.
        TextStyle one = style;
        one.wrapWidthPx = 0;
        float limit = fit.box.x * scale + 0.5f;
        size_t start = 0;
        while (start < text_.size()) {
            size_t end = text_.find_first_of(" \n", start);
            if (end == std::string::npos)
                end = text_.size();
            if (end > start) {
                TextMetrics w =
                    raster.Measure(std::string_view(text_).substr(start, end - start), one);
                if (w.width > limit) {
                    fit.wordBroken = true;
                    fit.needed.x = std::max(fit.needed.x, w.width / scale);
                }
            }
            start = end + 1;
        }
        if (fit.wordBroken)
            fit.fits = false;
    }
    return fit;
}

// Whether the text cannot reach the view at whatever size best fit would pick, judged up the
// screen before any glyph is shaped, so a row scrolled far out of a long list costs no layout
// at all. Only for an upright text that is not wrapped: its height is its line count times the
// font's line metrics, which never shrink as the size grows, so the largest size bounds every
// block it can draw, and the alignment keeps each smaller block inside that one.
bool Text::SurelyOutOfView(const UiDrawContext& ctx, float scale) const {
    const glm::mat4& m = ctx.toScreen;
    if (wrap_ || lineSpacing_ < 0.0f || !ctx.view.enabled || m[0].y != 0.0f || m[1].x != 0.0f)
        return false;
    TextStyle style = StyleFor(bestFit_ ? bestMax_ : fontSize_, scale, 0.0f);
    float h = static_cast<float>(TextRasterizer::Shared().UnwrappedHeight(text_, style)) / scale;
    float pad = static_cast<float>(style.outlinePx) / scale;
    const UiRect& r = ctx.rect;
    int row = static_cast<int>(alignment_) / 3;
    float lo = row == 0 ? r.max.y - h : row == 1 ? r.Center().y - h * 0.5f : r.min.y;
    float a = m[1].y * (lo - pad) + m[3].y;
    float b = m[1].y * (lo + h + pad) + m[3].y;
    return UiSpanOutside(std::min(a, b), std::max(a, b), ctx.view.min.y, ctx.view.max.y);
}

void Text::BuildDrawItems(UiDrawContext& ctx) {
    float alpha = Color().a * ctx.alpha;
    if (text_.empty() || alpha <= 0.0f)
        return;
    const UiRect& r = ctx.rect;
    const glm::mat4& m = ctx.toScreen;
    float scale = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1.0f;
    if (SurelyOutOfView(ctx, scale))
        return;
    TextStyle style = StyleFor(ResolvedFontSizeFor(r.Size(), scale), scale, r.Width());
    TextRasterizer& raster = TextRasterizer::Shared();
    TextMetrics metrics = raster.Measure(text_, style);

    // The block sits in the rectangle by the alignment; the bitmap adds the outline around it.
    glm::vec2 block = glm::vec2(metrics.width, metrics.height) / scale;
    int column = static_cast<int>(alignment_) % 3;
    int row = static_cast<int>(alignment_) / 3;
    glm::vec2 origin;
    origin.x = column == 0   ? r.min.x
               : column == 1 ? r.Center().x - block.x * 0.5f
                             : r.max.x - block.x;
    origin.y = row == 0 ? r.max.y - block.y : row == 1 ? r.Center().y - block.y * 0.5f : r.min.y;
    {
        // Out of view, it is not rasterized at all: after a change of language a long list
        // would otherwise render every row anew. The bitmap's border is at most the outline.
        UiDrawItem bounds;
        glm::vec2 outline(static_cast<float>(style.outlinePx) / scale);
        PlaceQuad(bounds, m, UiRect{origin - outline, origin + block + outline});
        if (UiQuadOutside(bounds.corners, ctx.view))
            return;
    }

    UiDrawItem& item = ctx.list->items.emplace_back();
    item.kind = UiDrawKind::Text;
    item.text = text_;
    item.fontPx = static_cast<float>(style.sizePx);
    item.bold = bold_;
    item.textColor = Color() * glm::vec4(1, 1, 1, ctx.alpha);
    item.outlineColor = outlineColor_;
    item.outlinePx = static_cast<float>(style.outlinePx);
    item.align = style.align;
    item.wrapWidthPx = static_cast<float>(style.wrapWidthPx);
    item.color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    item.clip = ctx.clip;
    item.canvasSortOrder = ctx.sortOrder;
    if (ctx.renderText)
        item.bitmap = raster.Render(text_, style);

    float pad = (item.bitmap ? item.bitmap->padding : style.outlinePx) / scale;
    UiRect quad{origin - glm::vec2(pad), origin + block + glm::vec2(pad)};
    PlaceQuad(item, m, quad);
    // Upright at its own pixel size, the bitmap lands on whole pixels so it stays sharp.
    if (item.bitmap && m[0].y == 0.0f && m[1].x == 0.0f &&
        std::abs(item.sizePx.x - item.bitmap->width) < 0.01f &&
        std::abs(item.sizePx.y - item.bitmap->height) < 0.01f) {
        glm::vec2 shift = glm::round(item.corners[0]) - item.corners[0];
        for (glm::vec2& c : item.corners)
            c += shift;
    }
    glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (int i = 0; i < 4; ++i)
        item.rectCorners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

}  // namespace engine::ui
