#pragma once
// Makes an SDL window with a current OpenGL context, trying desktop OpenGL 3.3 core first and
// OpenGL ES 3.0 after it, each with and then without multisampling. Shared by the windowed
// platform and the offscreen context the screenshots and render tests use. SDL's video
// subsystem must already be initialized.
#include <string>

struct SDL_Window;

namespace engine {

struct GlWindowRequest {
    const char* title = "Tollberry";
    int width = 540;
    int height = 960;
    unsigned extraFlags = 0;  // SDL_WINDOW_* besides SDL_WINDOW_OPENGL
    int samples = 4;
};

struct GlWindow {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
};

// False with the reason in *error when every attempt failed.
bool CreateGlWindow(const GlWindowRequest& request, GlWindow* out, std::string* error);
void DestroyGlWindow(GlWindow* window);

}  // namespace engine
