#pragma once
// Sizes its own element to what its content asks for (the text's measured size, or its layout
// group's total), per axis. A toast sized to its message, a scrolling list's content growing
// with its rows.
#include "engine/object/component.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit on one axis (0 horizontal, 1 vertical).
    void Apply(int axis);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
