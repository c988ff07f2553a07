#pragma once
// Keeps the main camera and the highlight camera (which draws spotlighted vehicles above the
// tutorial mask) at the same zoom.
#include "engine/object/handle.h"
#include "game/core/singleton.h"

namespace engine {
class Camera;
}

class CameraController : public Singleton<CameraController> {
  public:
    // Orthographic size of both cameras: `size` on a 9:16 screen or a wider one; more on a
    // narrower screen, so the same width stays in sight.
    void SetSizeCam(float size);
    static float SizeForScreen(float size, float aspect);

    engine::Camera* Main() const { return _main.Get(); }
    engine::Camera* CameraHightlight() const { return _cameraHightlight.Get(); }

    // Scene authoring.
    void SetCameras(engine::Camera* main, engine::Camera* highlight);

  private:
    engine::Handle<engine::Camera> _main;
    engine::Handle<engine::Camera> _cameraHightlight;
};
