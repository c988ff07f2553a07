#pragma once
// A GL context with no visible window, for screenshots, render tests and benchmarks. When SDL
// video is not running yet it starts it on the "offscreen" driver (EGL, no display needed)
// unless SDL_VIDEODRIVER names another; when a window already runs, it borrows the same driver.
#include "engine/platform/gl_window.h"

#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
  public:
    // Nullptr with the reason in *error when no context can be made on this machine.
    static std::unique_ptr<OffscreenContext> Create(int width = 64, int height = 64,
                                                    std::string* error = nullptr,
                                                    GlApi api = GlApi::Any);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    bool IsGles() const { return gles_; }
    // "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe ...".
    std::string Description() const;

    // The GL driver is loaded with a context and unloaded when it goes, keeping a few hundred
    // bytes of its own bookkeeping that only its then unmapped globals pointed to: a sanitizer
    // build's leak checker reports them as the program's leak and the run exits 1. Create calls
    // this once it has a context: every library loaded by then stays mapped until exit, so that
    // memory stays reachable where it belongs, in every program that draws offscreen.
    static void KeepLoadedLibrariesMapped();

  private:
    OffscreenContext() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
};

}  // namespace engine
