#include "engine/render/ui_shader_sources.h"

namespace engine::ui_shader_sources {

// aPos is in screen pixels with the origin at the bottom left; aUv runs 0..1 over the element
// (u along its width, v up its height); aTexUv is where that corner falls in its texture.
// aShape: the quad's size in pixels, corner radius, edge softness. aFill: fill kind (0 none,
// 1 horizontal, 2 vertical, 3 radial), origin, clockwise, amount.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aTexUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vTexUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
flat out float vMode;
void main() {
    vUv = aUv;
    vTexUv = aTexUv;
    // Premultiplied here, once a vertex, rather than once a pixel.
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vShape = aShape;
    vFill = aFill;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// FillCovers mirrors UiFillCovers (ui_draw_list.cpp): keep the two in step.
//
// Built once for each set of features a batch needs (the UI_* defines put in front of it by
// FragmentFor). A software rasterizer runs every line of a shader for every pixel, the branch
// not taken included: the full shader made a dimming mask over the whole screen cost as much
// as a rounded, filled and textured icon on each of its pixels. Each part is left out of the
// programs that do not need it, so a flat quad costs its colour and its blend only.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec2 vTexUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
flat in float vMode;
// The batch's one texture: its sprite or its text page.
uniform sampler2D uTexture;
out vec4 fragColor;

#ifdef UI_FILL
const float kPi = 3.14159265358979;

bool FillCovers(vec2 uv) {
    float kind = vFill.x;
    float amount = vFill.w;
    if (kind < 0.5 || amount >= 1.0)
        return true;
    if (amount <= 0.0)
        return false;
    int origin = int(vFill.y + 0.5);
    if (kind < 1.5)
        return origin == 1 ? uv.x >= 1.0 - amount : uv.x <= amount;
    if (kind < 2.5)
        return origin == 1 ? uv.y >= 1.0 - amount : uv.y <= amount;
    vec2 p = uv - vec2(0.5);
    if (p.x == 0.0 && p.y == 0.0)
        return true;
    int side = origin - 4 * int(floor(float(origin) / 4.0));
    float start = side == 0 ? -0.5 * kPi : side == 1 ? 0.0 : side == 2 ? 0.5 * kPi : kPi;
    float angle = atan(p.y, p.x) - start;
    if (vFill.z > 0.5)
        angle = -angle;
    angle = mod(angle, 2.0 * kPi);
    return angle <= amount * 2.0 * kPi;
}
#endif

#ifdef UI_SHAPE
// Signed distance from p (relative to the centre) to a box of half size h with corner radius r.
float RoundBox(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}
#endif

void main() {
#ifdef UI_FILL
    if (!FillCovers(vUv))
        discard;
#endif
    vec4 color = vColor;
#ifdef UI_TEXTURED
    if (vMode > 0.5)
        color *= texture(uTexture, vTexUv);
#endif
#ifdef UI_SHAPE
    float radius = vShape.z;
    float softness = vShape.w;
    if (radius > 0.0 || softness > 0.0) {
        vec2 size = vShape.xy;
        // A soft quad (a shadow) is its shape grown by the softness all round: the fade is
        // half done on the shape's edge and ends on the quad's edge, so it is never cut off.
        vec2 box = max(size - vec2(2.0 * softness), vec2(0.0));
        float r = min(max(radius - softness, 0.0), 0.5 * min(box.x, box.y));
        float d = RoundBox(vUv * size - 0.5 * size, 0.5 * box, r);
        // A hard edge is antialiased over one pixel (the quad's units are pixels).
        float cover = softness > 0.0 ? 1.0 - smoothstep(-softness, softness, d)
                                     : clamp(0.5 - d, 0.0, 1.0);
        color *= cover;
    }
#endif
    // A clear pixel needs no discard: premultiplied, it adds nothing to what is under it.
    fragColor = color;
}
)";

const char* const kLayOverVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec2 uScreen;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No filtering and no coordinates to round: the picture is the screen's size.
const char* const kLayOverFragment = R"(
uniform sampler2D uLayer;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

std::string FragmentFor(unsigned features) {
    std::string defines;
    if (features & kFeatureShape)
        defines += "#define UI_SHAPE\n";
    if (features & kFeatureTextured)
        defines += "#define UI_TEXTURED\n";
    if (features & kFeatureFill)
        defines += "#define UI_FILL\n";
    return defines + kUiFragment;
}

}  // namespace engine::ui_shader_sources
