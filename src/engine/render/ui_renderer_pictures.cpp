// UiRenderer's pictures: the items of an element drawn as one picture, drawn once into a
// texture of their own and shown as one quad placed as the element is.
#include "engine/core/log.h"
#include "engine/render/ui_damage.h"
#include "engine/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Above this many pixels a side, a picture is not kept: its items are drawn as they are.
constexpr int kMaxPictureSide = 2048;
// Drawn at the pixels it shows at, and again once it shows more than a twentieth larger or far
// smaller. An element that says what size it grows to is drawn at that size instead, once.
constexpr float kGrowth = 1.05f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

bool SameClip(const ui::UiClip& a, const ui::UiClip& b) {
    if (a.enabled != b.enabled)
        return false;
    return !a.enabled || (a.min == b.min && a.max == b.max);
}

// A point on a 1/16 pixel grid.
glm::vec2 Snapped(glm::vec2 p) { return glm::round(p * 16.0f) / 16.0f; }

// The disc (centre and radius, screen pixels) an item paints wholly opaque, or radius 0: a solid
// round item at full alpha. Anything a picture draws over it keeps it opaque.
glm::vec3 OpaqueDisc(const ui::UiDrawItem& item) {
    if (item.kind != ui::UiDrawKind::Quad || !item.sprite.empty() || item.color.a < 1.0f ||
        item.softnessPx > 0.0f || (item.fill != ui::UiFill::None && item.fillAmount < 1.0f) ||
        std::abs(item.sizePx.x - item.sizePx.y) > 0.5f ||
        item.cornerRadiusPx < 0.5f * item.sizePx.x - 0.5f)
        return glm::vec3(0.0f);
    const glm::vec2 centre =
        0.25f * (item.corners[0] + item.corners[1] + item.corners[2] + item.corners[3]);
    return glm::vec3(centre, 0.5f * std::min(item.sizePx.x, item.sizePx.y));
}

// Widens [lo, hi] (the element's units) to hold every pixel the item may paint. A rounded
// shape paints only within its radius (and soft edge) of the box its corners' centres make,
// which for a turned disc is far inside its turned quad: a wheel's sectors, each a disc cut to
// a slice and turned to its place, would otherwise make the picture of a wheel half as wide
// again, all of it sampled every frame.
void AddExtent(const ui::UiDrawItem& item, const glm::mat3& toLocal, float unitsPerPixel,
               glm::vec2& lo, glm::vec2& hi) {
    glm::vec2 quadLo(1e30f), quadHi(-1e30f);
    for (const glm::vec2& c : item.corners) {
        const glm::vec2 p = Apply(toLocal, c);
        quadLo = glm::min(quadLo, p);
        quadHi = glm::max(quadHi, p);
    }
    const glm::vec2 across = item.corners[3] - item.corners[0],
                    up = item.corners[1] - item.corners[0];
    const float r = std::min(std::max(item.cornerRadiusPx, 0.0f),
                             0.5f * std::min(item.sizePx.x, item.sizePx.y));
    const float acrossPx = glm::length(across), upPx = glm::length(up);
    // Only a quad whose sides are square to each other and as long as its size, so that its
    // rounding is round on the screen too.
    const bool square = acrossPx > 0.0f && upPx > 0.0f &&
                        std::abs(glm::dot(across, up)) <= 1e-3f * acrossPx * upPx &&
                        std::abs(acrossPx - item.sizePx.x) <= 0.01f * acrossPx + 0.01f &&
                        std::abs(upPx - item.sizePx.y) <= 0.01f * upPx + 0.01f;
    if (item.kind == ui::UiDrawKind::Quad && r > 0.0f && square) {
        const glm::vec2 a = across / acrossPx * r, b = up / upPx * r;
        const std::array<glm::vec2, 4> inner = {item.corners[0] + a + b, item.corners[1] + a - b,
                                                item.corners[2] - a - b, item.corners[3] - a + b};
        glm::vec2 innerLo(1e30f), innerHi(-1e30f);
        for (const glm::vec2& c : inner) {
            const glm::vec2 p = Apply(toLocal, c);
            innerLo = glm::min(innerLo, p);
            innerHi = glm::max(innerHi, p);
        }
        // The radius, the soft edge and a pixel of antialiasing, in the element's units.
        const float reach = (r + std::max(item.softnessPx, 0.0f) + 1.0f) * unitsPerPixel;
        quadLo = glm::max(quadLo, innerLo - glm::vec2(reach));
        quadHi = glm::min(quadHi, innerHi + glm::vec2(reach));
    }
    lo = glm::min(lo, quadLo);
    hi = glm::max(hi, quadHi);
}

}  // namespace

void UiRenderer::FreePicture(Picture& picture) {
    if (picture.fbo)
        glDeleteFramebuffers(1, &picture.fbo);
    if (picture.texture)
        glDeleteTextures(1, &picture.texture);
    picture.fbo = picture.texture = 0;
    picture.width = picture.height = 0;
}

const ui::UiDrawList& UiRenderer::ComposePictures(const ui::UiDrawList& list) {
    ++frame_;
    const bool any = std::any_of(list.items.begin(), list.items.end(),
                                 [](const ui::UiDrawItem& item) { return item.picture != 0; });
    const ui::UiDrawList* shown = &list;
    if (any) {
        composed_.items.clear();
        composed_.screenSize = list.screenSize;
        for (size_t i = 0; i < list.items.size();) {
            const uint64_t id = list.items[i].picture;
            size_t end = i + 1;
            while (id && end < list.items.size() && list.items[end].picture == id)
                ++end;
            if (!id || !ComposePicture(list, i, end, composed_))
                composed_.items.insert(composed_.items.end(), list.items.begin() + i,
                                       list.items.begin() + end);
            i = end;
        }
        shown = &composed_;
    }
    // A picture no longer shown lets its texture go.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.seenFrame == frame_) {
            ++it;
            continue;
        }
        FreePicture(it->second);
        it = pictures_.erase(it);
    }
    return *shown;
}

bool UiRenderer::ComposePicture(const ui::UiDrawList& list, size_t first, size_t last,
                                ui::UiDrawList& out) {
    const ui::UiDrawItem& head = list.items[first];
    const glm::mat3& toScreen = head.pictureToScreen;
    const float det = toScreen[0].x * toScreen[1].y - toScreen[1].x * toScreen[0].y;
    if (std::abs(det) < 1e-6f)
        return false;
    for (size_t i = first; i < last; ++i)
        if (!SameClip(list.items[i].clip, head.clip))
            return false;
    const glm::mat3 toLocal = glm::inverse(toScreen);
    // Screen pixels a unit of the element, now.
    const float scale =
        std::max(glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1])));
    const float unitsPerPixel =
        1.0f / std::min(glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1])));
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (size_t i = first; i < last; ++i)
        if (Draws(list.items[i]))
            AddExtent(list.items[i], toLocal, unitsPerPixel, lo, hi);
    Picture& picture = pictures_[head.picture];
    picture.seenFrame = frame_;
    if (!(hi.x > lo.x && hi.y > lo.y))
        return true;  // nothing in it draws a pixel
    float ppu = picture.pixelsPerUnit;
    const bool growing = head.pictureGrowsBy >= 1.0f;
    if (growing) {
        // Growing to a size it has said: drawn at that size once, shown smaller on the way.
        const float ahead = scale * head.pictureGrowsBy;
        if (!picture.drawnAhead || std::abs(ppu - ahead) > ahead * 1e-3f)
            ppu = ahead;
    } else if (picture.drawnAhead || scale > ppu * kGrowth || scale < ppu / 1.5f) {
        // Done growing, it is drawn again at the size it now stands at.
        ppu = scale;
    }
    picture.drawnAhead = growing;
    // Moving (a page sliding), it is shown a fraction of a pixel off its texels rather than
    // drawn again at each step; it is held to the pixels once it stands.
    const bool standing = toScreen == picture.lastToScreen;
    picture.lastToScreen = toScreen;
    if (!growing && standing && toScreen[0].y == 0.0f && toScreen[1].x == 0.0f && ppu == scale) {
        // Upright, at its own size and standing: the picture's texels fall on the screen's
        // pixels, so it shows just what its parts drawn straight would.
        lo = Apply(toLocal, glm::floor(Apply(toScreen, lo) + glm::vec2(1e-3f)));
        hi = Apply(toLocal, glm::ceil(Apply(toScreen, hi) - glm::vec2(1e-3f)));
        if (toScreen[1].y < 0.0f)
            std::swap(lo.y, hi.y);
        if (toScreen[0].x < 0.0f)
            std::swap(lo.x, hi.x);
    } else {
        // Whole units, with room for the inverse's float noise, so a turn keeps the box.
        lo = glm::floor(lo + glm::vec2(1e-3f));
        hi = glm::ceil(hi - glm::vec2(1e-3f));
    }
    // A pixel of margin all round, so the quad's edge samples clear texels.
    const int width = static_cast<int>(std::ceil((hi.x - lo.x) * ppu - 1e-3f)) + 2;
    const int height = static_cast<int>(std::ceil((hi.y - lo.y) * ppu - 1e-3f)) + 2;
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return false;

    // What is in it, in the element's own units: the same however the element is placed.
    uint64_t print = UiDamage::Fingerprint(ui::UiDrawItem{}) ^ static_cast<uint64_t>(width) << 32 ^
                     static_cast<uint64_t>(height);
    pictureList_.items.clear();
    pictureList_.screenSize = {width, height};
    const float toPixels = ppu / scale;
    glm::vec3 disc(0.0f);
    for (size_t i = first; i < last; ++i) {
        const ui::UiDrawItem& item = list.items[i];
        if (!Draws(item))
            continue;
        if (const glm::vec3 d = OpaqueDisc(item); d.z > disc.z)
            disc = d;
        ui::UiDrawItem local = item;
        local.clip = ui::UiClip{};
        local.picture = 0;
        for (glm::vec2& c : local.corners) {
            const glm::vec2 p = Apply(toLocal, c);
            // Rows from the top, as a sprite's: the quad shows it with the whole-texture
            // coordinates every sprite uses.
            c = glm::vec2((p.x - lo.x) * ppu + 1.0f, (hi.y - p.y) * ppu + 1.0f);
        }
        local.sizePx *= toPixels;
        local.cornerRadiusPx *= toPixels;
        local.softnessPx *= toPixels;
        // Fingerprinted on a grid: turning the element makes float noise in the inverse that
        // must not read as a change of what is in it.
        ui::UiDrawItem snapped = local;
        for (glm::vec2& c : snapped.corners)
            c = Snapped(c);
        snapped.sizePx = Snapped(snapped.sizePx);
        snapped.cornerRadiusPx = std::round(snapped.cornerRadiusPx * 16.0f);
        snapped.softnessPx = std::round(snapped.softnessPx * 16.0f);
        print = print * 0x100000001b3ULL ^ UiDamage::Fingerprint(snapped);
        pictureList_.items.push_back(std::move(local));
    }
    if (print != picture.print || !picture.texture || ppu != picture.pixelsPerUnit) {
        picture.pixelsPerUnit = ppu;
        if (!DrawPicture(picture, width, height)) {
            FreePicture(picture);
            return false;
        }
        picture.print = print;
        picture.name = std::string(1, kPictureMark) + std::to_string(head.picture) + " " +
                       std::to_string(++picture.version);
        ++stats_.picturesDrawn;
        stats_.pictureTexels += static_cast<long long>(width) * height;
    }

    // The quad: the picture's box, margin included, placed as the element is.
    const glm::vec2 a = lo - glm::vec2(1.0f / ppu), b = hi + glm::vec2(1.0f / ppu);
    ui::UiDrawItem quad;
    quad.corners = {Apply(toScreen, a), Apply(toScreen, glm::vec2(a.x, b.y)), Apply(toScreen, b),
                    Apply(toScreen, glm::vec2(b.x, a.y))};
    quad.sizePx = glm::vec2(glm::length(quad.corners[3] - quad.corners[0]),
                            glm::length(quad.corners[1] - quad.corners[0]));
    quad.color = glm::vec4(1.0f);
    quad.clip = head.clip;
    quad.canvasSortOrder = head.canvasSortOrder;
    quad.sprite = picture.name;
    // Its texels are filtered as they are shown: the opaque disc less its antialiased edge and
    // the filter's reach.
    disc.z -= 2.0f + scale / picture.pixelsPerUnit;
    if (disc.z > 0.0f)
        quad.opaqueDisc = disc;
    out.items.push_back(std::move(quad));
    return true;
}

bool UiRenderer::DrawPicture(Picture& picture, int width, int height) {
    GLint drawFbo = 0, readFbo = 0, bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    if (!picture.fbo || picture.width != width || picture.height != height) {
        FreePicture(picture);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGenTextures(1, &picture.texture);
        glBindTexture(GL_TEXTURE_2D, picture.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        glGenFramebuffers(1, &picture.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, picture.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture,
                               0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
        if (!complete) {
            Log::Warn(
                "Interface renderer: no framebuffer for a picture; its parts are drawn "
                "as they are");
            return false;
        }
        picture.width = width;
        picture.height = height;
    }
    // The whole picture drawn again, through the frame's own path (texts, shapes, fills).
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    MarkDrawn(pictureList_);
    BuildQuads(pictureList_, nullptr);
    if (!vertices_.empty())
        Submit(width, height);
    vertices_.clear();
    batches_.clear();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return true;
}

}  // namespace engine
