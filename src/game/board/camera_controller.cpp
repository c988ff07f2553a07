#include "game/board/camera_controller.h"

#include "engine/render/camera.h"

namespace {
// The sizes the board asks for frame the lot, the slots and the queue's turn on a 9:16 phone.
constexpr float kFramedAspect = 9.0f / 16.0f;
}  // namespace

float CameraController::SizeForScreen(float size, float aspect) {
    // An orthographic size fixes the height in sight; a screen narrower than 9:16 (a tall
    // phone) would then cut the queue's turn and the lot's sides, so it keeps the width instead.
    if (aspect > 0.0f && aspect < kFramedAspect)
        return size * kFramedAspect / aspect;
    return size;
}

void CameraController::SetSizeCam(float size) {
    if (engine::Camera* main = _main.Get())
        size = SizeForScreen(size, main->Aspect());
    if (_main)
        _main->SetOrthographicSize(size);
    if (_cameraHightlight)
        _cameraHightlight->SetOrthographicSize(size);
}

void CameraController::SetCameras(engine::Camera* main, engine::Camera* highlight) {
    _main = main;
    _cameraHightlight = highlight;
}
