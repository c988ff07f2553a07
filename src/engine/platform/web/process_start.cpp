#include "engine/platform/device_info.h"

#include <emscripten.h>

namespace engine {

// A page's process starts with its navigation: the page's clock counts from there.
double DeviceInfo::SecondsSinceProcessStart() { return emscripten_get_now() / 1000.0; }

}  // namespace engine
