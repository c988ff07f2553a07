#pragma once
// The root of an interface tree, drawn over the 3D view in screen space. The canvas is laid out
// at a reference resolution (1080 x 1920 by default, the portrait design frame) and scaled to the
// screen by one factor:
//
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
//
// so match 0 keeps the reference width across the screen, match 1 the reference height, and
// values between blend the two in log space (a 0.5 blend of a 2x and a 0.5x ratio is 1x). The
// canvas's rectangle is the screen divided by the scale, centred on the screen; its Transform
// sits at the screen's centre, scaled by the factor, so every element's world position is in
// screen pixels (origin bottom left).
//
// Canvases draw in ascending sort order, ties in the order they were made; within one canvas,
// parents before children and earlier siblings before later ones, so later siblings are on top.
// A canvas on an object under another canvas's tree is only a plain element there.
//
// Adding a canvas hooks the world's EventSystem into the frame.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine::ui {

class RectTransform;

class Canvas : public Behaviour {
  public:
    static constexpr glm::vec2 kDefaultReference{1080.0f, 1920.0f};

    static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);

    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r);
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float Match() const { return match_; }
    void SetMatch(float match);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // For the current world's screen size.
    float ScaleFactor() const;
    glm::vec2 ScreenSize() const;
    // The canvas's size in canvas units.
    glm::vec2 Size() const { return ScreenSize() / ScaleFactor(); }
    // True when the canvas is at the top of its tree (not inside another canvas's tree).
    bool IsRoot() const;
    RectTransform* Rect() const;

    // Order of making, for ties in sort order.
    uint64_t Serial() const { return serial_; }

    // Places the root to follow the screen. Cheap when nothing changed; the frame's layout
    // pass and every rectangle read call it.
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec2 reference_ = kDefaultReference;
    float match_ = 0.5f;
    int sortOrder_ = 0;
    uint64_t serial_ = 0;
    mutable Handle<RectTransform> rect_;
    // The last factor worked out and what it was worked out from: layout, anchors and drawing
    // ask for it many times a frame, and the screen seldom changes.
    struct ScaleMemo {
        glm::vec2 screen{-1.0f};
        glm::vec2 reference{-1.0f};
        float match = -1.0f;
        float factor = 1.0f;
    };
    mutable ScaleMemo scaleMemo_;
};

}  // namespace engine::ui
