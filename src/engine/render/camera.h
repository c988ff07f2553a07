#pragma once
// A camera on a scene object. It looks down its object's +Z (forward) with +Y up and +X to the
// right of the picture, in the world's left-handed, Y-up space.
//
// Matrices follow OpenGL: ViewMatrix() maps the world into a right-handed eye space looking
// down -Z (so it flips Z and has determinant -1: front faces wound counter-clockwise in the
// world come out clockwise on screen), and ProjectionMatrix() maps the view volume to clip
// space with depth in [-1, 1].
//
// Screen points are in pixels with the origin at the BOTTOM-LEFT of the screen and y going up;
// a window's top-left mouse position must be flipped (y = height - mouseY) before use.
#include "engine/core/layers.h"
#include "engine/math/ray.h"
#include "engine/object/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// x, y, width, height; normalized to the screen (0..1) for Rect(), pixels for PixelRect().
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

enum class CameraClear {
    SolidColor,  // colour and depth cleared: a camera that draws the scene
    DepthOnly,   // drawn over whatever earlier cameras left (a highlight camera)
    Nothing,
};

struct CameraRegistry;

class Camera : public Behaviour {
  public:
    // The first active camera marked main, else the first active camera, else none.
    static Camera* Main();
    // Active cameras in the order they draw: lower depth first, equal depths in creation order.
    static std::vector<Camera*> AllByDepth();

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the height of the view in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Vertical field of view in degrees, for a perspective camera.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }

    // The part of the screen drawn to, normalized, origin bottom-left.
    ViewportRect Rect() const { return rect_; }
    void SetRect(const ViewportRect& rect) { rect_ = rect; }
    ViewportRect PixelRect() const;
    // Width over height of the viewport on the world's screen.
    float Aspect() const;

    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Draws(int layer) const { return (cullingMask_ & Layers::Bit(layer)) != 0; }
    // Cameras with a higher depth draw later, on top.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    glm::vec4 ClearColor() const { return clearColor_; }
    void SetClearColor(const glm::vec4& rgba) { clearColor_ = rgba; }
    CameraClear ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClear flags) { clearFlags_ = flags; }
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // The ray from the near plane through a screen pixel, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screenPixel) const;
    // Pixel x, y of a world point; z is its distance in front of the camera along forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: the world point at pixel (x, y), z in front of the camera along forward.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    ViewportRect rect_;
    uint32_t cullingMask_ = Layers::kAll;
    float depth_ = 0.0f;
    glm::vec4 clearColor_{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags_ = CameraClear::SolidColor;
    bool main_ = false;
    CameraRegistry* registry_ = nullptr;
};

}  // namespace engine
