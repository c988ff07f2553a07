#include "engine/ui/ui_draw_list_builder.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cstddef>

namespace engine::ui {

namespace {

// Whether the rectangle of the element drawn as one picture lies wholly outside the view.
bool PictureOutside(const UiVisit& v, const UiClip& view) {
    const glm::mat4& m = *v.pictureToScreen;
    const UiRect& r = v.pictureRect;
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return UiQuadOutside(
        {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)},
        view);
}

}  // namespace

void UiDrawListBuilder::Build(World& world, UiDrawList& out) {
    out.items.clear();
    out.screenSize = glm::ivec2(world.ScreenWidth(), world.ScreenHeight());
    LayoutRebuilder::RebuildAll(world);
    const glm::vec2 screen(out.screenSize);
    const bool screenKnown = out.screenSize.x > 0 && out.screenSize.y > 0;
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
            ctx.view = screenKnown ? UiTree::Intersect(v.clip, glm::vec2(0.0f), screen) : v.clip;
            if (v.picture && !PictureOutside(v, ctx.view)) {
                // A picture on screen at all is drawn whole, so that it is not drawn again as
                // more of it comes into view (a page sliding in): its parts off screen are kept.
                ctx.view = v.clip;
            }
            ctx.toScreen = *v.toScreen;
            ctx.rect = v.rect;
            const size_t first = out.items.size();
            v.graphic->BuildDrawItems(ctx);
            // A row scrolled out of its list or a panel parked off screen changes no pixel:
            // leave its items out (text skips its rasterizing itself, before this).
            auto kept = std::remove_if(
                out.items.begin() + static_cast<std::ptrdiff_t>(first), out.items.end(),
                [&](const UiDrawItem& item) { return UiQuadOutside(item.corners, ctx.view); });
            out.items.erase(kept, out.items.end());
            if (v.picture) {
                const glm::mat4& m = *v.pictureToScreen;
                const glm::mat3 toScreen(glm::vec3(m[0].x, m[0].y, 0.0f),
                                         glm::vec3(m[1].x, m[1].y, 0.0f),
                                         glm::vec3(m[3].x, m[3].y, 1.0f));
                for (size_t i = first; i < out.items.size(); ++i) {
                    out.items[i].picture = v.picture;
                    out.items[i].pictureToScreen = toScreen;
                    out.items[i].pictureGrowsBy = v.pictureGrowsBy;
                }
            }
        });
    }
}

}  // namespace engine::ui
