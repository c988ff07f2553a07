#pragma once
// A text element: a UTF-8 string laid out in the element's rectangle. Sizes are in canvas
// units (the font size is the line's em size at the reference resolution); the text is drawn at
// the canvas's pixel size, so it stays sharp on every screen, and follows the element's scale
// and rotation like any quad. Bold white with a dark outline is the interface's look.
//
// Wrap breaks lines to the rectangle's width; without it each '\n' line is as long as it is.
// Best fit picks the largest size between its bounds at which the text fits the rectangle.
// Text beyond the rectangle still draws (no clipping unless a mask above clips it).
#include "engine/ui/graphic.h"

#include <string>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle;

// Whether a text fits its rectangle: the answer a layout check (a gallery of every view in
// every language) asks of each label. Sizes in canvas units.
struct TextFit {
    bool fits = true;
    int fontSize = 0;           // the size it is drawn at
    bool belowMinimum = false;  // best fit found no size down to its minimum that fits
    bool wordBroken = false;    // a word wider than the box breaks between letters
    glm::vec2 needed{0.0f};     // the block the text takes at that size
    glm::vec2 box{0.0f};        // the rectangle it has
};

class Text : public Graphic {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // The font family the text asks for ("Noto Sans"). The font library draws every family
    // with its Noto Sans files, which cover every script the game ships; the name is kept so a
    // language that needs other files can be given them without touching the labels.
    const std::string& Font() const { return font_; }
    void SetFont(std::string family) { font_ = std::move(family); }
    glm::vec4 OutlineColor() const { return outlineColor_; }
    // Width in canvas units; 0 for none.
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(const glm::vec4& color, float width);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 80);

    // The font size used now: FontSize(), or best fit's choice for the rectangle.
    int ResolvedFontSize();
    // Layout sizes in canvas units: the widest line unwrapped, and the height wrapped to the
    // rectangle's current width (when wrapping).
    float PreferredWidth();
    float PreferredHeight();
    // Does the text fit its rectangle at the size it is drawn at? Under best fit it fits only
    // when some size down to the minimum does; a wrapped word too wide for the box (broken
    // between letters) counts as not fitting.
    TextFit CheckFit();

    void BuildDrawItems(UiDrawContext& ctx) override;

  protected:
    void Awake() override;

  private:
    int ResolvedFontSizeFor(glm::vec2 box, float scale);
    float CanvasScale() const;
    TextStyle StyleFor(int size, float scale, float wrapWidthUnits) const;
    bool FitsAt(int size, float scale, glm::vec2 box) const;
    bool SurelyOutOfView(const UiDrawContext& ctx, float scale) const;

    std::string text_;
    std::string font_ = "Noto Sans";
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bold_ = false;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth_ = 0.0f;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int bestMin_ = 10;
    int bestMax_ = 80;
    // Best fit's last answer and what it was for.
    std::string fitText_;
    glm::vec2 fitBox_{-1.0f};
    float fitScale_ = 0.0f;
    int fitSize_ = 0;
};

}  // namespace engine::ui
