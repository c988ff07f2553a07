/*
 * Sets its element's size, one axis per call, from the sizes LayoutRebuilder reports, and pairs
 * the +1 it gives the rebuilder in Awake with -1 in OnDestroy.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

void ContentSizeFitter::Awake() {
    RectTransform::Of(GameObject())->UiParts().fitter = this;
    LayoutRebuilder::DriverAwake(World::Current(), +1);
}

void ContentSizeFitter::OnDestroy() { LayoutRebuilder::DriverAwake(World::Current(), -1); }

void ContentSizeFitter::Apply(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform* rt = RectTransform::Of(GameObject());
    LayoutSizes s = LayoutRebuilder::SizesOf(rt, axis);
    // With min 80 and preferred 200, MinSize sets 80 and PreferredSize 200.
    rt->SetSizeWithCurrentAnchors(static_cast<Axis2>(axis),
                                  mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace engine::ui
