/*
 * Gives two cameras one orthographic size, skipping either one that is unset or already gone.
 */
#include "game/board/camera_controller.h"

#include "engine/render/camera.h"

void CameraController::SetSizeCam(float size) {
    if (_main)
        _main->SetOrthographicSize(size);
    if (_cameraHightlight)
        _cameraHightlight->SetOrthographicSize(size);
}

void CameraController::SetCameras(engine::Camera* main, engine::Camera* highlight) {
    _main = main;
    _cameraHightlight = highlight;
}
