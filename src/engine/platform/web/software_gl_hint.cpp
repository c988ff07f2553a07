#include "engine/platform/software_gl_hint.h"

#include <emscripten.h>

namespace engine {

// WebGL names itself "WebKit WebGL" to a page; the driver's own name (SwiftShader, Chromium's
// CPU rasterizer; llvmpipe under a browser on Mesa) is behind the debug extension, which
// browsers that hide it leave out: then the GPU is assumed.
SoftwareGlHint SoftwareGlBeforeWindow() {
    const int software = MAIN_THREAD_EM_ASM_INT({
        const gl = document.createElement('canvas').getContext('webgl2');
        const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        if (!info)
            return 0;
        const name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
        const lose = gl.getExtension('WEBGL_lose_context');
        if (lose)
            lose.loseContext();
        const lower = name.toLowerCase();
        // One test: a comma outside brackets would split the macro's argument.
        return (lower.indexOf('swiftshader') >= 0 || lower.indexOf('llvmpipe') >= 0 ||
                lower.indexOf('softpipe') >= 0 || lower.indexOf('software rasterizer') >= 0)
                   ? 1
                   : 0;
    });
    return software ? SoftwareGlHint::Software : SoftwareGlHint::Hardware;
}

}  // namespace engine
