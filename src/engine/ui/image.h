#pragma once
// A coloured rectangle: solid, rounded, or showing a named sprite, whole or filled in part
// (progress bars, radial timers). An optional soft shadow is drawn under it (panels).
#include "engine/ui/graphic.h"

#include <string>

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int {
    kOriginLeft = 0,
    kOriginRight = 1,
    kOriginBottom = 0,
    kOriginTop = 1,
    kOrigin360Bottom = 0,
    kOrigin360Right = 1,
    kOrigin360Top = 2,
    kOrigin360Left = 3,
};

class Image : public Graphic {
  public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    // In canvas units; 0 for square corners.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r < 0 ? 0 : r; }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    // 0..1, clamped.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Shadow: none while its colour's alpha is 0. Offset and softness in canvas units.
    glm::vec4 ShadowColor() const { return shadowColor_; }
    void SetShadow(const glm::vec4& color, glm::vec2 offset = glm::vec2(0.0f, -8.0f),
                   float softness = 12.0f);

    void BuildDrawItems(UiDrawContext& ctx) override;

  private:
    std::string sprite_;
    float cornerRadius_ = 0.0f;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    glm::vec4 shadowColor_{0.0f};
    glm::vec2 shadowOffset_{0.0f, -8.0f};
    float shadowSoftness_ = 12.0f;
};

}  // namespace engine::ui
