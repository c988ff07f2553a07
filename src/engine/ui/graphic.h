#pragma once
// Base of everything an interface draws (images, texts). A graphic has a colour and can be a
// raycast target: the event system only hits graphics that are raycast targets, so a fully
// transparent image that is a target still catches the pointer (a dimming mask at alpha 0).
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

namespace engine::ui {

// What the draw list builder hands each graphic.
struct UiDrawContext {
    glm::mat4 toScreen{1.0f};  // the element's local units to screen pixels
    UiRect rect;               // the element's rectangle, in its local units
    UiDrawList* list = nullptr;
    float alpha = 1.0f;        // the canvas groups' alpha above the graphic
    UiClip clip;               // the masks above it
    UiClip view;               // the clip within the screen: items wholly outside are dropped
    float scaleFactor = 1.0f;  // the canvas's units to pixels
    int sortOrder = 0;
    bool renderText = true;  // rasterize text bitmaps (off for layout-only tools and tests)
};

class Graphic : public Behaviour {
  public:
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The element's rectangle (added with the graphic if the object had none).
    RectTransform* Rect() const;

    // Appends this graphic's items for the frame.
    virtual void BuildDrawItems(UiDrawContext& ctx) = 0;

  protected:
    // Registers the graphic with its rectangle; a subclass overriding Awake calls this first.
    void Awake() override;
    // Fills corners and sizePx of item for a rectangle in the element's units.
    static void PlaceQuad(UiDrawItem& item, const glm::mat4& toScreen, const UiRect& r);

  private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
    mutable Handle<RectTransform> rect_;
};

}  // namespace engine::ui
