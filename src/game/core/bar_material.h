#pragma once
// The loading bar's look: a row of light slanted stripes over the filled part of the bar that
// slides along as the float "_Repeating" grows (one stripe period per whole unit), clipped to
// the filled part. Each bar has its own, so animating one bar's stripes moves no other.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <string>

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class BarMaterial : public engine::Behaviour {
  public:
    static constexpr const char* REPEATING = "_Repeating";
    // The stripes' spacing, in canvas units.
    static constexpr float kPeriod = 48.0f;

    // fill: the filled image the stripes follow; clip: the masked area over it (its right edge
    // follows the fill); stripes: the row that slides inside it.
    void Wire(engine::ui::Image* fill, engine::ui::RectTransform* clip,
              engine::ui::RectTransform* stripes);

    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // Where the stripes stand now, in canvas units left of their rest place (0 to kPeriod).
    float StripeOffset() const;

  protected:
    void LateUpdate() override;

  private:
    float _repeating = 0.0f;
    engine::Handle<engine::ui::Image> _fill;
    engine::Handle<engine::ui::RectTransform> _clip;
    engine::Handle<engine::ui::RectTransform> _stripes;
};
