#pragma once
// The rectangle of an interface element, placed against its parent's rectangle with anchors,
// a pivot, an anchored position and a size delta, the way layout designers think about it:
//
// - anchorMin/anchorMax are fractions of the parent's rectangle. Equal anchors pin the element
//   to one point of the parent (its size is then sizeDelta); apart, they stretch it (its size
//   grows with the parent by anchorMax - anchorMin of the parent's size, plus sizeDelta).
// - pivot is the point of the element's own rectangle (0..1 each way) that sits at the anchor
//   point plus anchoredPosition; it is also the centre of the object's scale and rotation.
// - offsetMin/offsetMax are the distances of the element's corners from its anchor corners,
//   another view of the same numbers.
//
// The component lives beside the object's Transform and keeps it placed: the Transform's local
// position is always the pivot's place in the parent's rectangle, in the parent's units, so the
// Transform's world position of an element is its pivot in screen pixels (a root canvas maps its
// units to pixels, see Canvas). Moving the Transform directly (a tween, SetParent keeping the
// world place) moves the element: the anchored position follows the Transform. Local scale and
// rotation of the Transform act about the pivot, as everywhere else.
//
// Units are canvas units (the reference resolution's pixels) unless a name says Screen.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <vector>

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;
class Text;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const UiRect&) const = default;
};

enum class Axis2 { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
  public:
    // The object's rect transform, added when it has none.
    static RectTransform* Of(engine::GameObject* object);
    // The object's rect transform or null. Layout, drawing and hit tests ask it of every child
    // of every element each frame, so the object keeps a pointer to its rectangle (set when the
    // rectangle is added, handed on or cleared when it goes): one read, for objects without a
    // rectangle too, and no search of the object's components.
    static RectTransform* Find(const engine::GameObject* object) {
        return object ? object->rect_ : nullptr;
    }

    ~RectTransform() override;

    // The interface components of this object, which register here as they wake (so a walk
    // over the interface reads them without searching). Dead handles read as empty.
    struct Parts {
        std::vector<Handle<Graphic>> graphics;
        std::vector<Handle<CanvasGroup>> groups;
        Handle<Canvas> canvas;
        Handle<RectMask> mask;
        Handle<LayoutGroup> layoutGroup;
        Handle<ContentSizeFitter> fitter;
        Handle<LayoutElement> layoutElement;
        Handle<Text> text;
    };
    Parts& UiParts() const { return parts_; }

    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 v);

    // Anchors at the parent's corners with these offsets: fills the parent by default.
    void Stretch(glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f));
    // Pins to one anchor point with a fixed size: the common "place a box" call.
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size);
    // Sets the size along one axis, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis2 axis, float size);

    // The rectangle in the element's own units with the pivot at the origin.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }

    // Screen pixels (origin bottom left), after the whole chain's layout, scale and rotation.
    // Corners in the order bottom-left, top-left, top-right, bottom-right of the element.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The smallest upright rectangle holding the corners.
    UiRect ScreenRect() const;
    // The same in the root canvas's units (its rectangle has its centre at the origin).
    UiRect CanvasRect() const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // The point of the element's plane under a screen pixel, in Rect() space; none when the
    // element is seen edge on.
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Local to screen for this element (the Transform's world matrix, layout brought up to
    // date along the chain first).
    glm::mat4 LocalToScreenMatrix() const;

    RectTransform* ParentRect() const;
    // The canvas at the top of this element's chain, or null when it is under none.
    Canvas* RootCanvas() const;

    // Drawn as one picture: this element and everything under it are drawn once into a
    // texture of their own, and each frame that texture is shown as one quad placed, turned
    // and scaled as the element is. Drawn again only when something in it changes (not when
    // the element itself moves), so a big turning shape of many parts (a prize wheel) costs
    // one textured quad a frame. The parts under it share its clip; an inner element's own
    // mark is not looked at.
    bool DrawnAsOnePicture() const { return drawnAsOnePicture_; }
    void SetDrawnAsOnePicture(bool on) { drawnAsOnePicture_ = on; }
    // The local scale such an element is growing to (a wheel that swells while it spins): its
    // picture is drawn once at that size and shown smaller on the way there, rather than drawn
    // again each time it has grown a little. Back to 0 (none) once it stands at its size, and
    // the picture is drawn again at the size it shows, so at rest it looks just as before.
    float PictureGrowsTo() const { return pictureGrowsTo_; }
    void SetPictureGrowsTo(float scale) { pictureGrowsTo_ = scale; }

    // Brings the Transform and this rectangle into agreement (see the header note). Reads do it
    // themselves; the frame's layout pass does it for every element.
    void Sync() const;

    // For walks that go down the tree knowing each parent's rectangle (null for a root): syncs
    // as Sync does without looking up the chain, and returns this rectangle.
    UiRect SyncWithParent(const UiRect* parentRect) const;
    // The Transform's own translate-rotate-scale, as its world matrix composes it.
    static glm::mat4 LocalMatrix(const engine::Transform& t);
    // The local point under a screen pixel for an element whose local-to-screen matrix is given.
    static std::optional<glm::vec2> ScreenToLocal(const glm::mat4& toScreen, glm::vec2 screen);

  private:
    void Attached() override;
    glm::vec2 AnchorReference() const;
    glm::vec2 AnchorReferenceIn(const UiRect& parentRect) const;
    UiRect RectIn(glm::vec2 parentSize) const;
    void Pull() const { PullWith(AnchorReference()); }
    void Push() const { PushWith(AnchorReference()); }
    void PullWith(glm::vec2 reference) const;
    void PushWith(glm::vec2 reference) const;
    // After this rectangle changed size or pivot: the children's places depend on it.
    void PushChildren() const;
    // Syncs this element and its ancestors; returns this rectangle.
    UiRect SyncChain() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    // The local position last written to the Transform; any other value there means the
    // Transform was moved from outside.
    mutable glm::vec2 writtenLocal_{0.0f};
    mutable bool synced_ = false;
    mutable Parts parts_;
    bool drawnAsOnePicture_ = false;
    float pictureGrowsTo_ = 0.0f;
};

}  // namespace engine::ui
