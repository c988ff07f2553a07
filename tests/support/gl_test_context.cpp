/*
 * Creates offscreen GL contexts and, once one exists, pins the libraries loaded in the process.
 */
#include "support/gl_test_context.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

namespace test_support {

namespace {
int Pin(struct dl_phdr_info* info, size_t, void*) {
    // NOLOAD: only libraries already in the process; NODELETE: never unmapped after this.
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero keeps dl_iterate_phdr going; any other value would end the walk early.
    return 0;
}
}  // namespace

void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

void PinLoadedLibraries() { dl_iterate_phdr(Pin, nullptr); }

std::unique_ptr<engine::OffscreenContext> MakeGlContext(int width, int height, std::string* error,
                                                        engine::GlApi api) {
    // Comes before Create, since SDL reads the variable when its video starts.
    UseOffscreenVideo();
    auto context = engine::OffscreenContext::Create(width, height, error, api);
    if (context)
        PinLoadedLibraries();
    return context;
}

}  // namespace test_support
