#pragma once
// Makes an SDL window with a current OpenGL context, trying desktop OpenGL 3.3 core first and
// OpenGL ES 3.0 after it, each with and then without multisampling. Shared by the windowed
// platform and the offscreen context the screenshots and render tests use. SDL's video
// subsystem must already be initialized.
//
// A software rasterizer (Mesa's llvmpipe or softpipe, on a machine without a GPU) gets no
// multisampling unless asked for: it shades and blends every sample on the CPU, which costs
// it more than half its frame rate.
#include <string>

struct SDL_Window;

namespace engine {

enum class GlApi {
    Any,      // desktop OpenGL 3.3 core, else OpenGL ES 3.0
    Desktop,  // only desktop OpenGL 3.3 core
    Gles,     // only OpenGL ES 3.0 (checks the shaders phones and the web will run)
};

struct GlWindowRequest {
    const char* title = "Tollberry";
    int width = 540;
    int height = 960;
    unsigned extraFlags = 0;  // SDL_WINDOW_* besides SDL_WINDOW_OPENGL
    int samples = 4;
    GlApi api = GlApi::Any;
    bool multisampleInSoftware = false;
};

struct GlWindow {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
    int samples = 0;  // what the window's framebuffer got
};

// True when the current context draws on the CPU (GL_RENDERER names a software rasterizer).
bool IsSoftwareRenderer();

// False with the reason in *error when every attempt failed.
bool CreateGlWindow(const GlWindowRequest& request, GlWindow* out, std::string* error);
void DestroyGlWindow(GlWindow* window);

}  // namespace engine
