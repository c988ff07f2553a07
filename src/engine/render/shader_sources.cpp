#include "engine/render/shader_sources.h"

namespace engine::shader_sources {

// Lighting works on linear colors; the result is encoded to sRGB here, in the shader, because
// OpenGL ES has no sRGB switch for the window's framebuffer.
#define TOLLBERRY_TO_SRGB                                                  \
    "vec3 ToSrgb(vec3 c) {\n"                                              \
    "    c = clamp(c, 0.0, 1.0);\n"                                        \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055,\n" \
    "               step(vec3(0.0031308), c));\n"                          \
    "}\n"

// Lit per vertex: the meshes are low-poly with hard edges, so a face's corners share one
// normal and one color and per-vertex lighting gives the same picture as per-pixel lighting
// at a fraction of the cost. That matters on software rasterizers, which pay for every
// instruction of the fragment shader on every pixel; there the fragment shader only passes
// the color on. The color is encoded to sRGB here too (a face of one color stays one color).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
// Material slot + 1, then multiplier, lighten and glow in 1/255 steps (packed in bytes).
layout(location = 3) in vec4 aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uSlotColor[4];
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uUnlit;
out vec4 vColor;
)" TOLLBERRY_TO_SRGB R"(
void main() {
    vec4 paint = vec4(aPaint.x, aPaint.yzw * (1.0 / 255.0));
    int slot = int(paint.x + 0.5) - 1;
    vec4 base;
    if (slot < 0) {
        // Fixed-color parts still fade with the first material.
        base = vec4(aColor, uSlotColor[0].a);
    } else {
        vec4 m = uSlotColor[min(slot, 3)];
        base = vec4(mix(m.rgb * paint.y, vec3(1.0), paint.z), m.a);
    }
    vec3 n = normalize(uNormalMatrix * aNormal);
    float key = max(dot(n, uLightDir), 0.0);
    // Sky from above, warm bounce from below: the shade side is never black.
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * key);
    // Glowing parts (the portal ring) and unlit materials ignore the light.
    vec3 c = mix(lit, base.rgb, max(paint.w, uUnlit));
    vColor = vec4(ToSrgb(c), base.a);
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Blob shadows and particles: quads placed on the CPU, a soft round spot in each. Colors come
// already in sRGB; `core` whitens the middle (a spark rather than a flat disc).
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCore;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vCore;
void main() {
    vUv = aCorner;
    vColor = aColor;
    vCore = aCore;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vCore;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vUv);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (a <= 0.0)
        discard;
    vec3 c = mix(vColor.rgb, vec3(1.0), vCore * (1.0 - smoothstep(0.0, 0.5, d)));
    fragColor = vec4(c, a);
}
)";

#undef TOLLBERRY_TO_SRGB

// aPos in screen pixels; uViewport is the pass's viewport (x, y, width, height) in pixels.
const char* const kCoverVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec4 uViewport;
void main() {
    gl_Position = vec4((aPos - uViewport.xy) / uViewport.zw * 2.0 - 1.0, -1.0, 1.0);
}
)";

const char* const kCoverFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

}  // namespace engine::shader_sources
