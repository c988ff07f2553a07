/*
 * Opens a hidden SDL window with a GL context, for drawing that goes to framebuffers and not to
 * the screen. Create starts SDL video, makes the window and hands both to the returned object,
 * whose destructor gives them back in reverse order. On failure it returns null and, if the caller
 * passed a string, puts the reason there.
 */
#include "engine/render/offscreen_context.h"

#include "engine/platform/gl_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>

namespace engine {

namespace {

// RTLD_NOLOAD loads nothing new: it only finds a library already in memory, and RTLD_NODELETE then
// marks it never to be unmapped. The main program reports an empty name and is skipped. Returning
// 0 keeps the iteration going.
int KeepMapped(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void OffscreenContext::KeepLoadedLibrariesMapped() { dl_iterate_phdr(KeepMapped, nullptr); }

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string* error, GlApi api) {
    // The offscreen driver is chosen only if video is not yet running and the environment names no
    // driver.
    const bool chooseDriver = !SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER");
    if (chooseDriver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Only this start-up is steered; a window opened later picks its driver as usual.
    if (chooseDriver)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        if (error)
            *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    GlWindowRequest request;
    request.title = "Tollberry offscreen";
    request.width = width;
    request.height = height;
    request.extraFlags = SDL_WINDOW_HIDDEN;
    request.samples = 0;  // drawing goes to framebuffers of its own
    request.api = api;
    GlWindow gl;
    std::string why;
    if (!CreateGlWindow(request, &gl, &why)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
                     " video driver: " + why;
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->window_ = gl.window;
    c->context_ = gl.context;
    c->gles_ = gl.gles;
    // The driver now loaded stays mapped when this context goes (see the header).
    KeepLoadedLibrariesMapped();
    // Must come after the window is made, since only libraries loaded by then are marked.
    return c;
}

OffscreenContext::~OffscreenContext() {
    GlWindow gl{static_cast<SDL_Window*>(window_), context_, gles_};
    DestroyGlWindow(&gl);
    // Balances the SDL_InitSubSystem in Create; SDL counts these, so other users of video keep it
    // running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
}

// Asks GL itself, so the context must be current on the calling thread.
std::string OffscreenContext::Description() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return (gles_ ? "OpenGL ES " : "OpenGL ") + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine
