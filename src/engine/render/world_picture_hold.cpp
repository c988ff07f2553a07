#include "engine/render/world_picture_hold.h"

#include "engine/core/log.h"
#include "engine/platform/gl_window.h"
#include "engine/render/ui_occlusion.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace engine {

namespace {

// The window's byte order on desktop OpenGL (GL_BGRA, which the OpenGL ES headers lack).
constexpr GLenum kBgra = 0x80E1;

// One triangle that covers the screen, made from the vertex number (no buffer needed).
const char* const kCopyVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each pixel takes its own texel: no filtering, no coordinates to round.
const char* const kCopyFragment = R"(
uniform sampler2D uPicture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

WorldPictureHold::~WorldPictureHold() {
    FreeStorage();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void WorldPictureHold::Release() {
    held_ = false;
    if (!fbo_)
        return;
    // The world often stands still again a frame after it moved (a launch's loading screen
    // closing, a popup opened soon after a move): a new picture then goes in the same
    // storage. Freed at once and allocated again, the old storage and the new were both
    // counted at a software driver's peak (2-5 MiB more with the settings or home up); half a
    // second's keep did not save it, three seconds did.
    const auto now = std::chrono::steady_clock::now();
    if (!letGo_) {
        letGo_ = true;
        letGoAt_ = now;
    } else if (now - letGoAt_ >= keptUnused_) {
        FreeStorage();
    }
}

void WorldPictureHold::FreeStorage() {
    held_ = false;
    letGo_ = false;
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteTextures(1, &color_);
    fbo_ = color_ = 0;
    allocatedWidth_ = allocatedHeight_ = 0;
}

bool WorldPictureHold::CopyProgram() {
    if (copy_.Id() || copyFailed_)
        return !copyFailed_;
    std::string error;
    if (!copy_.Compile(kCopyVertex, kCopyFragment, &error)) {
        Log::Warn(
            "Renderer: cannot build the held picture's copy program ({}); the world is "
            "drawn anew",
            error);
        copyFailed_ = true;
        return false;
    }
    copy_.Use();
    copy_.Set("uPicture", 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void WorldPictureHold::KnowTheRasterizer() {
    if (softwareKnown_)
        return;
    // The page's own context (WebGL) names no software renderer and keeps its blits.
    software_ = epoxy_is_desktop_gl() && IsSoftwareRenderer();
    softwareKnown_ = true;
}

void WorldPictureHold::BuildWithTheOthers() {
    KnowTheRasterizer();
    if (!software_)
        return;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    CopyProgram();
    glUseProgram(static_cast<GLuint>(program));
}

bool WorldPictureHold::Allocate(int width, int height) {
    if (fbo_ && width == allocatedWidth_ && height == allocatedHeight_)
        return true;
    KnowTheRasterizer();
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Warn("Renderer: no framebuffer to hold the world's picture in; it is drawn anew");
        return false;
    }
    allocatedWidth_ = width;
    allocatedHeight_ = height;
    return true;
}

void WorldPictureHold::Capture(unsigned from, int width, int height) {
    held_ = false;
    letGo_ = false;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // Once the copy program has failed, a multisampled world is drawn anew each frame (see
    // Draw); a single-sampled one is still blitted.
    if (width <= 0 || height <= 0 || (copyFailed_ && samples > 0) || !Allocate(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, from);
        return;
    }
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const bool throughMemory = software_ && samples == 0 && CopyProgram();
    glUseProgram(static_cast<GLuint>(program));
    if (throughMemory) {
        CopyThroughMemory(from, width, height);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        // A multisampled source is resolved by the copy; sizes match, as the resolve needs.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    width_ = width;
    height_ = height;
    held_ = glGetError() == GL_NO_ERROR;
}

void WorldPictureHold::CopyThroughMemory(unsigned from, int width, int height) {
    // A strip at a time keeps the bytes in flight to about a quarter of a megabyte.
    constexpr int kStripBytes = 256 * 1024;
    const int rows = std::clamp(kStripBytes / (width * 4), 1, height);
    std::vector<unsigned char> strip(static_cast<size_t>(width) * rows * 4);
    GLint packAlign = 4, unpackAlign = 4, unpackBuffer = 0, packBuffer = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlign);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The window's own byte order: read and written as they lie, with nothing to convert.
    for (int y = 0; y < height; y += rows) {
        const int n = std::min(rows, height - y);
        glReadPixels(0, y, width, n, kBgra, GL_UNSIGNED_BYTE, strip.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, n, kBgra, GL_UNSIGNED_BYTE, strip.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_PACK_ALIGNMENT, packAlign);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlign);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
}

bool WorldPictureHold::Draw(const std::vector<std::array<glm::vec2, 2>>& hidden) {
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it too
    GLint target = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // Only where it shows: under a popup's panel the copy would be painted over at once.
    UncoveredParts(glm::vec2(0.0f), glm::vec2(width_, height_), hidden, shown_);
    if (samples == 0 && (!software_ || copyFailed_)) {
        // A browser clears the page's framebuffer after showing it, but only when the next
        // draw or clear comes, and a blit is neither: the interface's first draw would wipe
        // the picture just copied. Clearing first has that wipe done before the copy.
        if (target == 0) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        for (const auto& [lo, hi] : shown_) {
            const int x0 = static_cast<int>(lo.x), y0 = static_cast<int>(lo.y);
            const int x1 = static_cast<int>(hi.x), y1 = static_cast<int>(hi.y);
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return true;
    }
    if (!CopyProgram()) {
        FreeStorage();
        return false;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, width_, height_);
    copy_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // The same parts as the blits above, each cut out of the screen's triangle by the scissor.
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [lo, hi] : shown_) {
        const int x0 = static_cast<int>(lo.x), y0 = static_cast<int>(lo.y);
        const int x1 = static_cast<int>(hi.x), y1 = static_cast<int>(hi.y);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace engine
