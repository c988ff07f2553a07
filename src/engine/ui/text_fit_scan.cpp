/*
 * Walks the texts under a root and describes, for each one that does not show whole, the first
 * reason found. The text's own CheckFit is asked first, then its box is compared with the screen
 * and with the nearest mask above it. A later test runs only while no reason is set, so a text
 * yields at most one entry.
 */
#include "engine/ui/text_fit_scan.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

#include <cmath>

namespace engine::ui {
namespace {

std::string ElementPath(const GameObject* object, const GameObject* root) {
    std::string path = object->Name();
    if (object == root)
        return path;
    // Builds the path from the leaf upwards, putting each parent in front; if root is not among
    // the parents, the path runs to the top of the hierarchy.
    for (const Transform* t = object->Transform().Parent(); t; t = t->Parent()) {
        path = t->GameObject()->Name() + "/" + path;
        if (t->GameObject() == root)
            break;
    }
    return path;
}

// The nearest mask above the element, unless it is a scrolling list's viewport.
const GameObject* ClippingMask(const GameObject* object) {
    // Starts at the parent and is not bounded by the scanned root, so a mask above the root counts
    // too.
    for (const Transform* t = object->Transform().Parent(); t; t = t->Parent()) {
        const GameObject* o = t->GameObject();
        if (o->GetComponent<RectMask>())
            return o->GetComponent<ScrollRect>() ? nullptr : o;
    }
    return nullptr;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    const float slack = 0.5f;  // a rounding's worth
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

std::string Size(glm::vec2 v) {
    // Rounds up, so 300.6 needed in a box of 300 reads as 301 against 300.
    return std::to_string(static_cast<int>(std::ceil(v.x))) + "x" +
           std::to_string(static_cast<int>(std::ceil(v.y)));
}

}  // namespace

std::vector<TextFitProblem> ScanTextFit(GameObject* root) {
    std::vector<TextFitProblem> problems;
    if (!root)
        return problems;
    World& world = World::Current();
    UiRect screen{
        {0, 0},
        {static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())}};
    for (Text* text : root->GetComponentsInChildren<Text>()) {
        if (!text->IsActiveAndEnabled() || text->GetText().empty())
            continue;
        std::string why;
        TextFit fit = text->CheckFit();
        // The specific causes come before the general one, because CheckFit also clears fits for
        // both of them.
        if (fit.belowMinimum)
            why = "needs a size below its best-fit minimum (" + Size(fit.needed) + " in a " +
                  Size(fit.box) + " box at " + std::to_string(fit.fontSize) + ")";
        else if (fit.wordBroken)
            why = "has a word wider than its box (" + Size(fit.needed) + " in a " + Size(fit.box) +
                  " box)";
        else if (!fit.fits)
            why = "overflows its box (" + Size(fit.needed) + " in a " + Size(fit.box) +
                  " box at size " + std::to_string(fit.fontSize) + ")";
        UiRect rect = text->Rect()->ScreenRect();
        if (why.empty() && !Inside(rect, screen))
            why = "is cut off by the edge of the screen";
        if (const GameObject* mask = ClippingMask(text->GameObject()); why.empty() && mask) {
            if (!Inside(rect, RectTransform::Find(mask)->ScreenRect()))
                why = "is cut off by the mask of " + ElementPath(mask, root);
        }
        // The entry keeps a plain pointer to the text, so it is valid only as long as that text
        // exists.
        if (!why.empty())
            problems.push_back({text, ElementPath(text->GameObject(), root), std::move(why)});
    }
    return problems;
}

}  // namespace engine::ui
