#include "engine/ui/ui_draw_list_builder.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

void UiDrawListBuilder::Build(World& world, UiDrawList& out) {
    out.items.clear();
    out.screenSize = glm::ivec2(world.ScreenWidth(), world.ScreenHeight());
    LayoutRebuilder::RebuildAll(world);
    for (Canvas* canvas : UiTree::RootCanvases(world)) {
        UiDrawContext ctx;
        ctx.list = &out;
        ctx.scaleFactor = canvas->ScaleFactor();
        ctx.sortOrder = canvas->SortOrder();
        ctx.renderText = renderText_;
        UiTree::ForEachGraphic(*canvas, [&](const UiVisit& v) {
            if (v.group.alpha <= 0.0f)
                return;
            if (v.clip.enabled && (v.clip.max.x <= v.clip.min.x || v.clip.max.y <= v.clip.min.y))
                return;  // masked away entirely
            ctx.alpha = v.group.alpha;
            ctx.clip = v.clip;
            ctx.toScreen = *v.toScreen;
            ctx.rect = v.rect;
            v.graphic->BuildDrawItems(ctx);
        });
    }
}

}  // namespace engine::ui
