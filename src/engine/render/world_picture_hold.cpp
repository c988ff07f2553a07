#include "engine/render/world_picture_hold.h"

#include "engine/core/log.h"
#include "engine/render/ui_occlusion.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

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
    Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void WorldPictureHold::Release() {
    held_ = false;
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

bool WorldPictureHold::Allocate(int width, int height) {
    if (fbo_ && width == allocatedWidth_ && height == allocatedHeight_)
        return true;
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
    // Once the copy program has failed, the world is drawn anew each frame (see Draw).
    if (width <= 0 || height <= 0 || copyFailed_ || !Allocate(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, from);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisampled source is resolved by the copy; sizes match, as the resolve needs.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    width_ = width;
    height_ = height;
    held_ = glGetError() == GL_NO_ERROR;
}

bool WorldPictureHold::Draw(const std::vector<std::array<glm::vec2, 2>>& hidden) {
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it too
    GLint target = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples == 0) {
        // A browser clears the page's framebuffer after showing it, but only when the next
        // draw or clear comes, and a blit is neither: the interface's first draw would wipe
        // the picture just copied. Clearing first has that wipe done before the copy.
        if (target == 0) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        // Only where it shows: under a popup's panel the copy would be painted over at once.
        UncoveredParts(glm::vec2(0.0f), glm::vec2(width_, height_), hidden, shown_);
        for (const auto& [lo, hi] : shown_) {
            const int x0 = static_cast<int>(lo.x), y0 = static_cast<int>(lo.y);
            const int x1 = static_cast<int>(hi.x), y1 = static_cast<int>(hi.y);
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return true;
    }
    if (!CopyProgram()) {
        Release();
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
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace engine
