#pragma once
// GL contexts for tests: SDL's offscreen driver (EGL, no display), and the GL driver kept
// mapped until the process ends. Without the latter the driver is unloaded when the last
// context goes, and the leak checker of sanitizer builds then reports the driver's own
// bookkeeping (reachable only from the unloaded driver) as leaks of ours.
#include "engine/render/offscreen_context.h"

#include <memory>
#include <string>

namespace test_support {

// Nullptr with the reason in *error when this machine cannot make a context; callers skip.
std::unique_ptr<engine::OffscreenContext> MakeGlContext(int width, int height, std::string* error,
                                                        engine::GlApi api = engine::GlApi::Any);
// Chooses the offscreen video driver for anything that starts SDL video after this call.
void UseOffscreenVideo();
// Keeps every library loaded now (the GL driver among them) mapped until exit. Call it while
// a context is alive.
void PinLoadedLibraries();

}  // namespace test_support
