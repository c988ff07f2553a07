/*
 * Makes no probe of its own: the answer is constant.
 */
#include "engine/platform/software_gl_hint.h"

namespace engine {

SoftwareGlHint SoftwareGlBeforeWindow() { return SoftwareGlHint::Unknown; }

}  // namespace engine
