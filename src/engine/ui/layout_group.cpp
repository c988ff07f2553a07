/*
 * Measures and places the children of a row or column, one axis at a time. TotalSizes adds up what
 * the children ask for, and SetChildrenAlongAxis shares out the group's current size among them;
 * both take their children from Children and their figures from ChildSizes, so measuring and
 * placing agree. Each axis is treated either as along the group's direction, where children follow
 * one another, or as across it, where each child is fitted on its own.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine::ui {

void LayoutGroup::Awake() {
    RectTransform::Of(GameObject())->UiParts().layoutGroup = this;
    LayoutRebuilder::DriverAwake(World::Current(), +1);
}

// Balances the +1 from Awake.
void LayoutGroup::OnDestroy() { LayoutRebuilder::DriverAwake(World::Current(), -1); }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (engine::Transform* t : Transform().Children()) {
        engine::GameObject* o = t->GameObject();
        // ActiveSelf looks at the child's own switch, not its parents', so a group can still be
        // measured while something above it is inactive.
        if (!o->ActiveSelf() || o->IsDestroying())
            continue;
        RectTransform* rt = RectTransform::Find(o);
        if (!rt)
            continue;
        LayoutElement* le = rt->UiParts().layoutElement.Get();
        // A disabled LayoutElement does not take its child out of the layout.
        if (le && le->Enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    if (reverseArrangement)
        std::reverse(out.begin(), out.end());
    return out;
}

void LayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                             float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control) {
        LayoutSizes s = LayoutRebuilder::SizesOf(child, axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    } else {
        // A child whose size is not controlled offers its present size as both minimum and
        // preferred, so it is never squeezed.
        min = preferred = child->Rect().Size()[axis];
        flexible = 0.0f;
    }
    // Forced expansion gives every child at least one share of spare space. For a child that is
    // not controlled, the share widens its slot, not the child itself.
    if (expand)
        flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::TotalSizes(int axis, float& min, float& preferred, float& flexible) const {
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // True when the axis asked for is not the one children are lined up on: width in a vertical
    // group, height in a horizontal one.
    bool across = Vertical() != (axis == 1);
    min = preferred = pad;
    flexible = 0.0f;
    auto children = Children();
    for (RectTransform* c : children) {
        float cmin, cpref, cflex;
        ChildSizes(c, axis, cmin, cpref, cflex);
        if (across) {
            min = std::max(min, cmin + pad);
            preferred = std::max(preferred, cpref + pad);
            flexible = std::max(flexible, cflex);
        } else {
            min += cmin + spacing;
            preferred += cpref + spacing;
            flexible += cflex;
        }
    }
    // The loop adds spacing after each child, so the last one is taken off. With padding 20,
    // spacing 10 and children preferring 50 and 70, the total is 20 + 60 + 80 - 10 = 150. An empty
    // group keeps just its padding.
    if (!across && !children.empty()) {
        min -= spacing;
        preferred -= spacing;
    }
    preferred = std::max(preferred, min);
}

float LayoutGroup::Alignment(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Rows of TextAnchor run top to bottom; in the layout's top-down coordinates that is 0..1.
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // In a group 200 wide with 10 padding on both sides, content of 100 leaves 80; centred, it
    // starts at 10 + 40 = 50. When the content is too large the surplus is negative, and alignment
    // decides on which side it sticks out.
    float surplus = RectTransform::Of(GameObject())->Size()[axis] - (requiredWithoutPadding + pad);
    return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

namespace {

// Places a child at an inset from the parent's left (axis 0) or top (axis 1) edge.
void SetChildAlongAxis(RectTransform* child, int axis, float inset, float size) {
    glm::vec2 amin = child->AnchorMin(), amax = child->AnchorMax();
    float anchor = axis == 0 ? 0.0f : 1.0f;
    // With both anchors on the same edge the size delta is the child's actual size. Only this axis
    // is touched, so the other axis keeps its values.
    amin[axis] = amax[axis] = anchor;
    child->SetAnchors(amin, amax);
    glm::vec2 delta = child->SizeDelta();
    delta[axis] = size;
    child->SetSizeDelta(delta);
    glm::vec2 pos = child->AnchoredPosition();
    float pivot = child->Pivot()[axis];
    // Anchored y grows upwards while insets count down from the top, hence the minus signs. For
    // inset 10, size 40 and pivot 0.5 this gives 30 across and -30 down.
    pos[axis] = axis == 0 ? inset + size * pivot : -inset - size * (1.0f - pivot);
    child->SetAnchoredPosition(pos);
}

}  // namespace

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    float size = RectTransform::Of(GameObject())->Size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool across = Vertical() != (axis == 1);
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float inner = size - pad;
    auto children = Children();

    auto place = [&](RectTransform* c, float pos, float childSize) {
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float own = c->Rect().Size()[axis];
            // An uncontrolled child keeps its size and is aligned within its slot: 100 wide in a
            // slot of 160, centred, it moves in by 30.
            SetChildAlongAxis(c, axis, pos + (childSize - own) * Alignment(axis), own);
        }
    };

    if (across) {
        for (RectTransform* c : children) {
            float cmin, cpref, cflex;
            ChildSizes(c, axis, cmin, cpref, cflex);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum even if it then overflows. The inner std::max keeps the upper
            // bound from falling below the lower, which std::clamp requires.
            float space = std::clamp(inner, cmin, std::max(cmin, cflex > 0 ? size : cpref));
            float start = StartOffset(axis, space);
            if (control)
                SetChildAlongAxis(c, axis, start, space);
            else
                place(c, start, space);
        }
        return;
    }

    float tmin, tpref, tflex;
    TotalSizes(axis, tmin, tpref, tflex);
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0.0f;
    float surplus = size - tpref;
    if (surplus > 0.0f) {
        // With nothing flexible, the whole run of children is shifted by the alignment. The
        // padding is taken off tpref because StartOffset adds it again.
        if (tflex == 0.0f)
            pos = StartOffset(axis, tpref - pad);
        else
            perFlexible = surplus / tflex;
    }
    // When space is short, all children shrink by the same fraction between minimum and preferred.
    // With totals 100 and 140 and a size of 120 it is 0.5, so a child of 20 to 40 gets 30. Equal
    // totals are handled apart to avoid dividing by zero.
    float lerp = tmin != tpref ? std::clamp((size - tmin) / (tpref - tmin), 0.0f, 1.0f) : 0.0f;
    for (RectTransform* c : children) {
        float cmin, cpref, cflex;
        ChildSizes(c, axis, cmin, cpref, cflex);
        float childSize = cmin + (cpref - cmin) * lerp + cflex * perFlexible;
        place(c, pos, childSize);
        pos += childSize + spacing;
    }
}

}  // namespace engine::ui
