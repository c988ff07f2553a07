/*
 * Builds framebuffers from renderbuffers and reads their pixels back. Create() tries a
 * multisampled framebuffer plus a single-sampled one to resolve into, and falls back to one plain
 * framebuffer if either fails. ReadPixels() resolves first when samples_ is above 1, then shares
 * ReadFramebuffer() with callers that read whatever is bound. All of it acts on the current GL
 * context.
 */
#include "engine/render/render_target.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {
// Leaves the new framebuffer bound and its names filled in even when incomplete, so the caller
// must Free() them on failure. A null depth skips the depth buffer, which the resolve copy does
// not need.
bool MakeTarget(int w, int h, int samples, unsigned* fbo, unsigned* color, unsigned* depth) {
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glGenRenderbuffers(1, color);
    glBindRenderbuffer(GL_RENDERBUFFER, *color);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *color);
    if (depth) {
        glGenRenderbuffers(1, depth);
        glBindRenderbuffer(GL_RENDERBUFFER, *depth);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Zeroing the names makes a second call harmless and lets Create() reuse the same fields for its
// retry.
void Free(unsigned* fbo, unsigned* color, unsigned* depth) {
    if (*fbo)
        glDeleteFramebuffers(1, fbo);
    if (*color)
        glDeleteRenderbuffers(1, color);
    if (depth && *depth)
        glDeleteRenderbuffers(1, depth);
    *fbo = *color = 0;
    if (depth)
        *depth = 0;
}
}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, int samples,
                                                   std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "a render target needs a positive size";
        return nullptr;
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than GL_MAX_SAMPLES is a GL error, so a request for 8 on a driver
    // that allows 4 becomes 4.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples > 1 && MakeTarget(width, height, samples, &t->fbo_, &t->color_, &t->depth_) &&
        MakeTarget(width, height, 0, &t->resolveFbo_, &t->resolveColor_, nullptr)) {
        t->samples_ = samples;
    } else {
        // Either half of the pair may have failed, so both are cleared before the plain attempt;
        // names still 0 are skipped.
        Free(&t->fbo_, &t->color_, &t->depth_);
        Free(&t->resolveFbo_, &t->resolveColor_, nullptr);
        if (!MakeTarget(width, height, 0, &t->fbo_, &t->color_, &t->depth_)) {
            Free(&t->fbo_, &t->color_, &t->depth_);
            BindDefault();
            if (error)
                *error = "the driver refused a framebuffer of that size";
            return nullptr;
        }
        t->samples_ = 0;
    }
    t->Bind();
    return t;
}

// The context the target was created in must be current here, as framebuffer names belong to it.
RenderTarget::~RenderTarget() {
    Free(&fbo_, &color_, &depth_);
    Free(&resolveFbo_, &resolveColor_, nullptr);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void RenderTarget::BindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<uint8_t> RenderTarget::ReadPixels() {
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // glReadPixels cannot read a multisampled framebuffer, so this blit averages the samples
        // into the resolve copy. Source and destination rectangles must match for that.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    }
    std::vector<uint8_t> pixels = ReadFramebuffer(width_, height_);
    // Puts both the read and draw bindings on this target, whichever framebuffer was bound before
    // the call.
    Bind();
    return pixels;
}

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Rows must be packed without padding to fit the buffer: at width 3 a row is 12 bytes, which
    // an alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
