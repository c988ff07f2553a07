/*
 * Builds a window and GL context by trying a list of configurations in order until one works.
 * CreateGlWindow turns the request and the platform's software rendering hint into that list, then
 * for each entry sets the attributes, creates window and context, and either hands them over or
 * tears them down and goes on. Failure texts add up and reach the caller only if the whole list
 * fails.
 */
#include "engine/platform/gl_window.h"

#include "engine/platform/software_gl_hint.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace engine {

namespace {
struct Attempt {
    bool gles;
    int samples;
    // A plain context only to learn whether the renderer is a software one.
    bool probe;
};

// SDL reads these when it creates the window and context, so they must be set before both; the
// reset keeps one attempt's values out of the next.
void SetAttributes(const Attempt& a) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples > 1 ? a.samples : 0);
}
}  // namespace

bool IsSoftwareRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    if (!name)
        return false;
    // Searched as a substring, because drivers put details such as a version after the name.
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos)
            return true;
    return false;
}

bool CreateGlWindow(const GlWindowRequest& request, GlWindow* out, std::string* error) {
    // A software rasterizer is found out on a plain context in a hidden window first, so it
    // never allocates multisampled buffers at all; on a GPU that probe is dropped and the
    // multisampled context made as asked. A platform that knows beforehand (a page, whose one
    // canvas a probe context would leave without multisampling for good) is not probed.
    const SoftwareGlHint hint = SoftwareGlBeforeWindow();
    const bool softwareSingleSample =
        hint == SoftwareGlHint::Software && !request.multisampleInSoftware;
    const int samples = softwareSingleSample ? 0 : request.samples;
    // Probing pays only when its answer could change the sample count: 4 samples without a hint
    // are probed, 0 or 1 are not.
    const bool probe =
        hint == SoftwareGlHint::Unknown && samples > 1 && !request.multisampleInSoftware;
    std::vector<Attempt> attempts;
    // With Any, 4 samples and a probe this gives six entries: desktop probe, 4x, 0x, then the same
    // for GLES. With 0 or 1 samples each API gets one.
    for (bool gles : {false, true}) {
        if ((gles && request.api == GlApi::Desktop) || (!gles && request.api == GlApi::Gles))
            continue;
        if (probe)
            attempts.push_back({gles, 0, true});
        if (samples > 1)
            attempts.push_back({gles, samples, false});
        attempts.push_back({gles, 0, false});
    }
    std::string reasons;
    for (const Attempt& a : attempts) {
        SetAttributes(a);
        unsigned flags = SDL_WINDOW_OPENGL | request.extraFlags;
        if (a.probe)
            flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
        SDL_Window* window =
            SDL_CreateWindow(request.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             request.width, request.height, flags);
        const char* api = a.gles ? "GLES 3.0" : "GL 3.3";
        if (!window) {
            reasons += fmt::format("[{} {}x: window: {}] ", api, a.samples, SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            reasons += fmt::format("[{} {}x: context: {}] ", api, a.samples, SDL_GetError());
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        // On software the probe itself becomes the final window, already without multisampling; on
        // hardware the next entry is the multisampled one for the same API.
        if (a.probe) {
            if (!IsSoftwareRenderer()) {
                SDL_GL_MakeCurrent(nullptr, nullptr);
                SDL_GL_DeleteContext(context);
                SDL_DestroyWindow(window);
                continue;
            }
            if (!(request.extraFlags & SDL_WINDOW_HIDDEN))
                SDL_ShowWindow(window);
        }
        out->window = window;
        out->context = context;
        // Read from the live context, which must be current here, not from what the attempt asked
        // for.
        out->gles = !epoxy_is_desktop_gl();
        int buffers = 0, samples = 0;
        // The driver may grant another sample count than requested, so the granted one is
        // reported.
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
        out->samples = buffers > 0 ? samples : 0;
        return true;
    }
    if (error)
        *error = "no OpenGL context: " + reasons;
    return false;
}

void DestroyGlWindow(GlWindow* w) {
    // The context goes before its window, unbound first if current. Clearing the fields at the end
    // makes a second call harmless.
    if (w->context) {
        if (SDL_GL_GetCurrentContext() == w->context)
            SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(w->context);
    }
    if (w->window)
        SDL_DestroyWindow(w->window);
    *w = GlWindow{};
}

}  // namespace engine
