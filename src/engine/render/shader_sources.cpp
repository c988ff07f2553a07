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

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec4 aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uSlotColor[4];
out vec3 vNormal;
out vec4 vColor;
out float vGlow;
void main() {
    int slot = int(aPaint.x + 0.5) - 1;
    if (slot < 0) {
        // Fixed-color parts still fade with the first material.
        vColor = vec4(aColor, uSlotColor[0].a);
    } else {
        vec4 m = uSlotColor[min(slot, 3)];
        vColor = vec4(mix(m.rgb * aPaint.y, vec3(1.0), aPaint.z), m.a);
    }
    vGlow = aPaint.w;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vGlow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uUnlit;
layout(location = 0) out vec4 fragColor;
)" TOLLBERRY_TO_SRGB R"(
void main() {
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uLightDir), 0.0);
    // Sky from above, warm bounce from below: the shade side is never black.
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * key);
    vec3 c = mix(lit, vColor.rgb, max(vGlow, uUnlit));
    fragColor = vec4(ToSrgb(c), vColor.a);
}
)";

const char* const kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = uViewProj * (uModel * vec4(aCorner.x, 0.0, aCorner.y, 1.0));
}
)";

const char* const kBlobFragment = R"(
in vec2 vUv;
uniform vec4 uShadow;
layout(location = 0) out vec4 fragColor;
)" TOLLBERRY_TO_SRGB R"(
void main() {
    float d = length(vUv);
    float a = uShadow.a * (1.0 - smoothstep(0.55, 1.0, d));
    fragColor = vec4(ToSrgb(uShadow.rgb), a);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
)" TOLLBERRY_TO_SRGB R"(
void main() {
    float d = length(vUv);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (a <= 0.0)
        discard;
    // A brighter core reads as a spark rather than a flat disc.
    vec3 c = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.5, d)));
    fragColor = vec4(ToSrgb(c), a);
}
)";

#undef TOLLBERRY_TO_SRGB

}  // namespace engine::shader_sources
