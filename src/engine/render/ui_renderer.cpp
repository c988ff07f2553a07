/*
 * Turns an interface draw list into batches of GL quads, drawn straight to the bound framebuffer
 * or by way of a kept screen-sized picture in which just the changed rectangles are drawn again.
 * Prepare uploads texts, composes pictures and compares the frame with the last one; Composite
 * then weighs the pixel costs and picks the way. Draw does the whole job straight in one call.
 * Each way fills the same vertex and batch lists through BuildQuads and sends them with Submit.
 * Textures hold premultiplied colour and the blending counts on it. The GL context must be current
 * throughout.
 */
#include "engine/render/ui_renderer.h"

#include "engine/core/log.h"
#include "engine/render/ui_occlusion.h"
#include "engine/render/ui_shader_sources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

namespace src = ui_shader_sources;

// A whole texture over a quad's corners BL, TL, TR, BR (images keep their top row at v = 0).
constexpr std::array<glm::vec2, 4> kWholeTextureUv = {glm::vec2(0, 1), glm::vec2(0, 0),
                                                      glm::vec2(1, 0), glm::vec2(1, 1)};

// Multiplies the colours by alpha before the upload, so linear filtering does not pull in the
// colour of transparent texels and the GL_ONE blending of Submit fits. The caller owns the texture
// returned.
unsigned MakeTexture(int width, int height, const uint8_t* straightRgba) {
    std::vector<uint8_t> premultiplied(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned a = straightRgba[i + 3];
        // Adding 127 rounds to the nearest value: 150 at alpha 200 gives 30127 / 255 = 118, where
        // 30000 / 255 would be cut to 117.
        for (int c = 0; c < 3; ++c)
            premultiplied[i + c] = static_cast<uint8_t>((straightRgba[i + c] * a + 127) / 255);
        premultiplied[i + 3] = static_cast<uint8_t>(a);
    }
    GLint bound = 0, align = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    // The rows are tightly packed. Under an alignment of 8 left by other code, a row of 3 pixels
    // (12 bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.data());
    // There is one mip level. The default minifying filter wants mipmaps, and without them the
    // texture would be incomplete and not sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    return tex;
}

// Above this many pixels of quads made to run shader parts they do not need, a new batch
// (one more draw, a few microseconds) is the cheaper choice: about a 128-pixel square.
constexpr float kMergeSlackPixels = 128.0f * 128.0f;

// The feature sets built; a set with a part fill has all of them (filled images are few), so
// five programs cover every batch. Each program is a shader variant the software driver keeps
// (a few hundred KB each), so there are no more of them than pay.
bool BuiltSet(unsigned features) {
    // ProgramFor must map every set to one accepted here, or Submit would use a program that Init
    // did not compile.
    return features < src::kFeatureFill || features == src::kFeatureSets - 1;
}

// The shader parts a quad needs, as bits. Batches are merged and programs picked by them, so a
// part left out here is not run for the quad unless its batch has it for another's sake.
unsigned FeaturesOf(const ui::UiDrawItem& item, float mode) {
    unsigned features = 0;
    if (item.cornerRadiusPx > 0.0f || item.softnessPx > 0.0f)
        features |= src::kFeatureShape;
    if (mode == src::kModeSprite || mode == src::kModeText)
        features |= src::kFeatureTextured;
    // A fill at amount 1 shows the whole quad, so it needs no fill part.
    if (item.fill != ui::UiFill::None && item.fillAmount < 1.0f)
        features |= src::kFeatureFill;
    return features;
}

bool SameClip(const ui::UiClip& a, const ui::UiClip& b) {
    if (a.enabled != b.enabled)
        return false;
    // The bounds of two disabled clips are not compared: nothing reads them.
    return !a.enabled || (a.min == b.min && a.max == b.max);
}

// The GL state the interface pass changes, put back as it was found.
struct SavedState {
    // Read on construction and put back on destruction, so one must be made before the first state
    // change of a pass. Framebuffer bindings are not held here; the code that switches them puts
    // them back itself.
    GLboolean depth, cull, blend, scissor, depthMask;
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha;
    GLint viewport[4], scissorBox[4];
    GLint program, vao, arrayBuffer, activeTexture, tex0, tex1;
    GLfloat clearColor[4];

    SavedState() {
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // Read before the two units are visited below, which moves it.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex0);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex1);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glBlendFuncSeparate(blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glUseProgram(static_cast<GLuint>(program));
        // This brings back the element buffer too, which belongs to the vertex array; the array
        // buffer binding does not, so it is set apart.
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex1));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex0));
        // Last, because rebinding the textures of units 1 and 0 moved the active unit.
        glActiveTexture(static_cast<GLenum>(activeTexture));
    }
};

}  // namespace

// The programs and buffers are made in Init, whose failure Create can turn into null.
UiRenderer::UiRenderer(const Options& options)
    : options_(options),
      atlas_(options.atlasPageSize),
      library_(options.sprites ? options.sprites : &SpriteLibrary::Shared()) {}

// Runs on a half-built renderer as well when Init fails, hence the tests for zero names. Buffers
// made together with a vertex array are covered by the test of that array.
UiRenderer::~UiRenderer() {
    DropSprites();
    for (auto& [id, picture] : pictures_)
        FreePicture(picture);
    DropLayer();
    if (layerVao_) {
        glDeleteVertexArrays(1, &layerVao_);
        glDeleteBuffers(1, &layerVbo_);
    }
    if (white_)
        glDeleteTextures(1, &white_);
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
    }
}

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string* error) {
    return Create(Options{}, error);
}

// On failure the reason is logged, copied to `error` when one is given, and the partly built
// renderer is destroyed on return.
std::unique_ptr<UiRenderer> UiRenderer::Create(const Options& options, std::string* error) {
    std::unique_ptr<UiRenderer> r(new UiRenderer(options));
    std::string why;
    if (!r->Init(&why)) {
        Log::Error("Interface renderer: {}", why);
        if (error)
            *error = why;
        return nullptr;
    }
    return r;
}

// Compiles the programs, then makes the white texture and the two vertex layouts. The program in
// use is put back on every way out after a compile, as setting a sampler needs its program in use.
bool UiRenderer::Init(std::string* error) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    for (unsigned features = 0; features < src::kFeatureSets; ++features) {
        if (!BuiltSet(features))
            continue;
        Shader& shader = programs_[features];
        if (!shader.Compile(src::kUiVertex, src::FragmentFor(features).c_str(), error)) {
            glUseProgram(static_cast<GLuint>(program));
            return false;
        }
        // The screen size is set at each submit, so its location is looked up once here. The
        // sampler's unit stays with the program and is set just this once.
        screenLocs_[features] = shader.Location("uScreen");
        shader.Use();
        shader.Set("uTexture", 0);
    }
    if (!layOver_.Compile(src::kLayOverVertex, src::kLayOverFragment, error)) {
        glUseProgram(static_cast<GLuint>(program));
        return false;
    }
    layOverScreen_ = layOver_.Location("uScreen");
    layOver_.Use();
    layOver_.Set("uLayer", 0);
    glUseProgram(static_cast<GLuint>(program));

    // Bound for batches without a texture of their own, so that unit 0 holds a complete texture at
    // every draw.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);

    GLint vao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so Submit reaches the index buffer by binding vao_
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(Vertex);
    // The offset is a byte position in the buffer bound to GL_ARRAY_BUFFER at the time of the
    // call, which is why vbo_ is bound first. GL takes it in the shape of a pointer.
    auto attrib = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 2, offsetof(Vertex, texUv));
    attrib(3, 4, offsetof(Vertex, color));
    attrib(4, 4, offsetof(Vertex, shape));
    attrib(5, 4, offsetof(Vertex, fill));
    attrib(6, 1, offsetof(Vertex, mode));
    // The kept picture is laid over with bare corner positions, two floats each, so it has a
    // layout of its own.
    glGenVertexArrays(1, &layerVao_);
    glGenBuffers(1, &layerVbo_);
    glBindVertexArray(layerVao_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(static_cast<GLuint>(vao));
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error)
            *error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// Warms up to `sets` programs and keeps its place in nextWarm_, so a later call goes on where this
// one stopped. The size must be positive, or the quad would be clipped away and the draw skipped.
void UiRenderer::Prewarm(int width, int height, unsigned sets) {
    // One quad with nothing to show (alpha 0: it adds nothing) for each program, in the state
    // every interface draw uses. A software driver builds its pipeline for that state on the
    // first draw, which takes a tenth of a second on a first launch: here it happens while the
    // game loads instead of in the middle of the first animation that shows a label.
    // Its quads alone: the last frame's are still in the lists.
    vertices_.clear();
    batches_.clear();
    ui::UiDrawItem item;
    item.corners = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    item.color = glm::vec4(0.0f);
    item.sizePx = glm::vec2(1.0f);
    for (; nextWarm_ < src::kFeatureSets && sets > 0; ++nextWarm_) {
        const unsigned features = nextWarm_;
        if (!BuiltSet(features))
            continue;
        // Counted after the skip, so sets that are not built do not use up the allowance.
        --sets;
        // A batch of its own (an empty one takes the quad), drawn with this program.
        Batch own;
        own.firstQuad = static_cast<int>(vertices_.size() / 4);
        batches_.push_back(own);
        // The batch just pushed has no clip, texture or area, so nothing keeps the quad out of it.
        AddQuad(item, UiPiece{}, src::kModeText, kWholeTextureUv, white_, white_);
        // AddQuad marked the batch as textured; this makes Submit pick the program being warmed
        // instead.
        batches_.back().features = features;
    }
    // The last set is a built one, so the loop steps past it in the very call that draws it.
    warmed_ = nextWarm_ >= src::kFeatureSets;
    Submit(width, height);
    vertices_.clear();
    batches_.clear();
}

// Loads the texture when it is not held yet, so the next draw finds it ready. Stale textures go
// first, or the answer could come from the library as it was before.
bool UiRenderer::HasSprite(const std::string& name) {
    if (library_->Revision() != libraryRevision_)
        DropSprites();
    return SpriteTexture(name) != 0;
}

// Forgets the names known to be missing along with the textures, so the library is asked again for
// each name. Recording the revision at the end stops the next check from dropping everything once
// more.
void UiRenderer::DropSprites() {
    for (auto& [name, held] : sprites_)
        if (held.texture)
            glDeleteTextures(1, &held.texture);
    sprites_.clear();
    // Pictures show sprites: they are drawn again with the new pixels.
    for (auto& [id, picture] : pictures_)
        picture.print = 0;
    libraryRevision_ = library_->Revision();
}

// The texture for a name, or 0 when there is none. Marked names are looked up among the composed
// pictures and do not reach the library; others are loaded on first use and held.
unsigned UiRenderer::SpriteTexture(const std::string& name) {
    if (name.empty())
        return 0;
    if (name[0] == kPictureMark) {
        for (const auto& [id, picture] : pictures_)
            if (picture.name == name)
                return picture.texture;
        return 0;
    }
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.texture;
    const SpriteImage* image = library_->Find(name);
    const unsigned tex = image ? MakeTexture(image->width, image->height, image->rgba.data()) : 0u;
    // A missing sprite is held as 0, so the library is not asked again until its revision changes.
    // The stamp starts the keeping time at this frame.
    sprites_[name] = HeldSprite{tex, now_};
    // The texture holds the pixels now; those a source can make again need no second copy.
    if (tex)
        library_->LetGoMadePixels(name);
    return tex;
}

// Appends four vertices and counts the quad into the last batch, or into a new one when it does
// not fit. Earlier batches are not tried, since joining one would draw the quad beneath those that
// came between.
void UiRenderer::AddQuad(const ui::UiDrawItem& item, const UiPiece& piece, float mode,
                         const std::array<glm::vec2, 4>& texUv, unsigned sprite, unsigned text) {
    static constexpr std::array<glm::vec2, 4> kUv = {glm::vec2(0, 0), glm::vec2(0, 1),
                                                     glm::vec2(1, 1), glm::vec2(1, 0)};
    std::array<glm::vec2, 4> pos = item.corners, uv = kUv, tex = texUv;
    if (!piece.whole) {
        // A strip of an upright quad: the same point of the quad at each of its corners, so
        // it draws those pixels as the whole quad would.
        const glm::vec2 origin = item.corners[0];
        // For a quad from (100, 100) to (300, 200), a strip corner at (150, 100) lies at (0.25,
        // 0), and a whole texture is read there at (0.25, 1). A mirrored quad has a negative span,
        // and the fractions still come out right. Strips come from quads that passed
        // UprightBounds, so neither side is zero.
        const glm::vec2 span(item.corners[3].x - origin.x, item.corners[1].y - origin.y);
        pos = {piece.min, glm::vec2(piece.min.x, piece.max.y), piece.max,
               glm::vec2(piece.max.x, piece.min.y)};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 f = (pos[i] - origin) / span;
            uv[i] = f;
            tex[i] =
                glm::mix(glm::mix(texUv[0], texUv[3], f.x), glm::mix(texUv[1], texUv[2], f.x), f.y);
        }
    }
    // A plain piece lies where the rounding paints in full, so it can do without that part. In a
    // batch that has the part anyway it looks the same.
    unsigned features = FeaturesOf(item, mode);
    if (piece.plain)
        features &= ~src::kFeatureShape;
    // A whole quad may be turned, so its area comes from its own size and not from its corners'
    // box.
    const float area = piece.whole ? item.sizePx.x * item.sizePx.y
                                   : (piece.max.x - piece.min.x) * (piece.max.y - piece.min.y);
    Batch* batch = batches_.empty() ? nullptr : &batches_.back();
    // One texture a batch: a sprite or a text page, read once a pixel.
    const unsigned texture = sprite ? sprite : text;
    // Zero stands for no texture: a quad without one joins any batch, and a batch without one
    // takes the first that comes.
    auto fits = [](unsigned have, unsigned want) { return !want || !have || have == want; };
    // Pixels that would run parts they have no use for if this quad joined the batch.
    auto slack = [&] {
        // A textured label of 1,000 pixels after a solid batch of 40,000 would put the texture
        // part on the batch: 40,000 is over 16,384, so a new batch starts. A solid quad of 1,000
        // pixels after a textured batch costs just its own 1,000 and joins.
        const unsigned merged = ProgramFor(batch->features | features);
        return (merged != ProgramFor(batch->features) ? batch->area : 0.0f) +
               (merged != ProgramFor(features) ? area : 0.0f);
    };
    // The null test stays first, as the other tests and `slack` read the batch.
    if (!batch || !SameClip(batch->clip, item.clip) || !fits(batch->texture, texture) ||
        slack() > kMergeSlackPixels) {
        Batch next;
        next.clip = item.clip;
        next.firstQuad = static_cast<int>(vertices_.size() / 4);
        batches_.push_back(next);
        batch = &batches_.back();
    }
    if (texture)
        batch->texture = texture;
    // The features add up, so the batch's program has every part that one of its quads needs.
    batch->features |= features;
    batch->area += area;
    ++batch->quads;

    const float fillKind = static_cast<float>(item.fill);
    const glm::vec4 shape(item.sizePx, item.cornerRadiusPx, item.softnessPx);
    const glm::vec4 fill(fillKind, static_cast<float>(item.fillOrigin),
                         item.fillClockwise ? 1.0f : 0.0f, item.fillAmount);
    // In the order BL, TL, TR, BR, which the index pattern in Submit relies on.
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({pos[i], uv[i], tex[i], item.color, shape, fill, mode});
}

// Any set with the fill bit goes to the full program; the others have one of their own.
unsigned UiRenderer::ProgramFor(unsigned features) {
    return features & src::kFeatureFill ? src::kFeatureSets - 1 : features;
}

// Names held as missing have no texture and are not counted.
size_t UiRenderer::SpriteTextures() const {
    size_t held = 0;
    for (const auto& [name, sprite] : sprites_)
        held += sprite.texture ? 1 : 0;
    return held;
}

// Stamps the sprites this list names, then deletes the textures not named for longer than the
// keeping time. As the stamping comes first, a sprite of this frame stays even with a keeping time
// of zero.
void UiRenderer::LetGoUnnamedSprites(const ui::UiDrawList& list, double now) {
    // Set before the early return, because SpriteTexture stamps the sprites it loads later in the
    // frame with it.
    now_ = now;
    if (sprites_.empty())
        return;
    // Pictures are kept in pictures_ and not among the sprites, so their names are passed over.
    for (const ui::UiDrawItem& item : list.items)
        if (!item.sprite.empty() && item.sprite[0] != kPictureMark)
            if (auto it = sprites_.find(item.sprite); it != sprites_.end())
                it->second.lastNamed = now;
    // A name known to have no pixels costs nothing to remember, and asking again would not
    // find any.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        HeldSprite& held = it->second;
        if (!held.texture || now - held.lastNamed <= options_.spriteKeepSeconds) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &held.texture);
        it = sprites_.erase(it);
    }
}

// Readies the textures a list needs, and must run before Draws or BuildQuads looks a text up.
// Stale sprites go before the stamping, so no time is spent on textures about to be dropped.
void UiRenderer::EnsureTexts(const ui::UiDrawList& list, double now) {
    if (library_->Revision() != libraryRevision_)
        DropSprites();
    LetGoUnnamedSprites(list, now);
    // Every text goes on the atlas before any quad reads where it is: placing one may move
    // the others.
    const uint64_t uploadsBefore = atlas_.Uploads();
    atlas_.BeginFrame(now, options_.textKeepSeconds);
    for (const ui::UiDrawItem& item : list.items)
        if (item.kind == ui::UiDrawKind::Text && item.bitmap)
            atlas_.Ensure(item.bitmap);
    // The atlas counts uploads over its whole life; the difference is this frame's share.
    stats_.textUploads = atlas_.Uploads() - uploadsBefore;
}

// Must follow EnsureTexts, as a text counts only once its bitmap is on the atlas. Clip bounds
// matter only while the clip is enabled.
bool UiRenderer::Draws(const ui::UiDrawItem& item) const {
    // A part fill of nothing draws no pixel.
    return !(
        item.color.a <= 0.0f || (item.fill != ui::UiFill::None && item.fillAmount <= 0.0f) ||
        (item.clip.enabled &&
         (item.clip.max.x <= item.clip.min.x || item.clip.max.y <= item.clip.min.y)) ||
        (item.kind == ui::UiDrawKind::Text && (!item.bitmap || !atlas_.Find(item.bitmap->id))));
}

// One mark for each item, at its place in the list, since CutHiddenParts reads the marks by list
// position without checking the length.
void UiRenderer::MarkDrawn(const ui::UiDrawList& list) {
    drawn_.assign(list.items.size(), 0);
    for (size_t i = 0; i < list.items.size(); ++i)
        drawn_[i] = Draws(list.items[i]) ? 1 : 0;
}

// Fills the vertex and batch lists from the items marked in drawn_, so MarkDrawn must have run on
// this same list. With `within`, items that reach none of those rectangles are left out; the
// screen size used for that test is the one Prepare stored.
void UiRenderer::BuildQuads(const ui::UiDrawList& list, const std::vector<UiPixelRect>* within) {
    vertices_.clear();
    batches_.clear();
    // What a later opaque quad paints over is not drawn at all.
    CutHiddenParts(list, drawn_, pieces_);
    // The pieces of one item follow each other, so remembering the last item seen is enough to
    // count and test each item once. No item has index -1.
    int counted = -1;
    int tested = -1;
    bool reaches = true;
    for (const UiPiece& piece : pieces_) {
        const ui::UiDrawItem& item = list.items[static_cast<size_t>(piece.item)];
        if (within && piece.item != tested) {
            // Only what reaches a rectangle drawn again goes out.
            tested = piece.item;
            const UiPixelRect reach = UiDamage::Reach(item, preparedWidth_, preparedHeight_);
            reaches = std::any_of(within->begin(), within->end(), [&](const UiPixelRect& r) {
                return UiDamage::Overlaps(reach, r);
            });
        }
        if (!reaches)
            continue;
        const bool text = item.kind == ui::UiDrawKind::Text;
        if (piece.item != counted) {
            counted = piece.item;
            ++stats_.items;
            stats_.textItems += text ? 1 : 0;
        }
        if (text) {
            // Items whose bitmap is not on the atlas were left unmarked by Draws, so the slot is
            // read without a null test.
            const AtlasSlot* slot = atlas_.Find(item.bitmap->id);
            // corners BL, TL, TR, BR; the page keeps the bitmap's top row at uvMin.y.
            const std::array<glm::vec2, 4> tex = {
                glm::vec2(slot->uvMin.x, slot->uvMax.y), slot->uvMin,
                glm::vec2(slot->uvMax.x, slot->uvMin.y), slot->uvMax};
            AddQuad(item, piece, src::kModeText, tex, 0, slot->texture);
        } else if (CutPlainInterior(item, piece, parts_)) {
            // Items with a sprite or a soft edge are refused by the cut, so the parts are plain
            // colour and need no texture.
            for (const UiPiece& part : parts_)
                AddQuad(item, part, src::kModeSolid, kWholeTextureUv, 0, 0);
        } else {
            // A name without a texture gives 0, and the quad is then drawn solid in its own
            // colour.
            const unsigned sprite = SpriteTexture(item.sprite);
            AddQuad(item, piece, sprite ? src::kModeSprite : src::kModeSolid, kWholeTextureUv,
                    sprite, 0);
        }
    }
}

// Draws the list straight, with no part in the tile comparison or the kept picture. Texts come
// before marking and marking before the quads, as each step reads what the one before it left.
void UiRenderer::Draw(const ui::UiDrawList& list, int width, int height, double now) {
    if (!warmed_ && width > 0 && height > 0)
        Prewarm(width, height);
    // Cleared after the warming draws, so those do not count as this frame's.
    stats_ = UiFrameStats{};
    vertices_.clear();
    batches_.clear();
    if (width <= 0 || height <= 0)
        return;
    EnsureTexts(list, now);
    const ui::UiDrawList& shown = ComposePictures(list);
    MarkDrawn(shown);
    BuildQuads(shown, nullptr);
    if (!vertices_.empty())
        Submit(width, height);
}

// Works the frame out for Composite and tells whether the screen would look different. The first
// call warms nothing; later ones warm one program each until all are done, which spreads that cost
// over frames.
bool UiRenderer::Prepare(const ui::UiDrawList& list, int width, int height, double now) {
    if (!warmed_ && width > 0 && height > 0 && preparedOnce_)
        Prewarm(width, height, 1);
    preparedOnce_ = true;
    stats_ = UiFrameStats{};
    // A negative size becomes 0, on which Composite draws nothing.
    preparedWidth_ = std::max(width, 0);
    preparedHeight_ = std::max(height, 0);
    // EnsureTexts moves libraryRevision_ on when the library has changed, so the old value is
    // needed to notice it afterwards.
    const uint64_t revision = libraryRevision_;
    EnsureTexts(list, now);
    const ui::UiDrawList& shown = ComposePictures(list);
    // Just the address is kept: the list must stay alive and unchanged until Composite has read
    // it.
    prepared_ = &shown;
    MarkDrawn(shown);
    engine::OpaqueCovers(shown, drawn_, covers_);
    // New sprite pixels: what the picture holds is stale.
    if (revision != libraryRevision_)
        layerValid_ = false;
    damage_.Update(shown, drawn_, preparedWidth_, preparedHeight_, false);
    return damage_.Changed() || revision != libraryRevision_;
}

// Draws what Prepare worked out, straight or through the kept picture. The prepared list is used
// up, so a second call without a new Prepare draws nothing.
void UiRenderer::Composite(bool keepPicture) {
    const ui::UiDrawList* list = prepared_;
    prepared_ = nullptr;
    const int width = preparedWidth_, height = preparedHeight_;
    if (!list || width <= 0 || height <= 0)
        return;
    auto pixels = [](const std::vector<UiPixelRect>& rects) {
        long long sum = 0;
        for (const UiPixelRect& r : rects)
            sum += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
        return sum;
    };
    // The picture pays where drawing straight would fill many more pixels than drawing its
    // changed tiles (their share of the list) and laying it over: a lay-over pixel counts
    // twice (a texel read and a blend, and a software rasterizer's switch of framebuffer). A
    // full-screen fade, a page sliding or a few layers of panels over one dimming mask are drawn
    // straight.
    CutHiddenParts(*list, drawn_, pieces_);
    double straightPixels = 0.0;
    for (const UiPiece& piece : pieces_) {
        const ui::UiDrawItem& item = list->items[static_cast<size_t>(piece.item)];
        straightPixels += piece.whole ? static_cast<double>(item.sizePx.x) * item.sizePx.y
                                      : static_cast<double>(piece.max.x - piece.min.x) *
                                            (piece.max.y - piece.min.y);
    }
    // Drawing the changed tiles again fills their share of what the list fills.
    const double covered = static_cast<double>(pixels(damage_.Covered()));
    // The changed area can be larger than the covered one, as it includes tiles that items have
    // just left, so the share is capped at 1. With nothing covered it is 1 and the straight way
    // wins.
    const double share =
        covered > 0.0 ? std::min(1.0, static_cast<double>(pixels(damage_.Redraw())) / covered)
                      : 1.0;
    // Say the list fills 3,000,000 pixels over 1,000,000 covered ones and 100,000 changed: the
    // picture costs 300,000 + 2,000,000 and is worth it. A single layer filling 1,000,000 would
    // cost 2,100,000 that way and is drawn straight.
    const double keptPixels = straightPixels * share + 2.0 * covered;
    const bool straight = keptPixels >= straightPixels;
    if (!keepPicture) {
        // Nothing to keep it for: its storage goes.
        DropLayer();
    }
    // EnsureLayer is asked last, so no storage is made for a frame that is drawn straight anyway.
    if (!keepPicture || straight || !EnsureLayer(width, height)) {
        // This frame's changes do not go into the picture, and the next comparison will not report
        // them again, so the picture must be redrawn in full before its next use.
        layerValid_ = false;
        BuildQuads(*list, nullptr);
        if (!vertices_.empty())
            Submit(width, height);
        return;
    }
    if (damage_.Changed() || !layerValid_) {
        const std::vector<UiPixelRect> whole = {UiPixelRect{0, 0, width, height}};
        // Chosen before the flag is set on the next line; the other way round, a stale picture
        // would get just this frame's changes.
        const std::vector<UiPixelRect>& redraw = layerValid_ ? damage_.Redraw() : whole;
        layerValid_ = true;
        BuildQuads(*list, &redraw);
        stats_.redrawnPixels = pixels(redraw);
        // The target may be a framebuffer other than the default one, and SavedState does not hold
        // it.
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, layerFbo_);
        Submit(width, height, &redraw);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    // Needed on unchanged frames too: the picture is up to date, but the framebuffer has not
    // received it yet.
    LayOver(width, height);
}

// A layer of the right size is kept with its pixels. Otherwise a new one is made with undefined
// contents, and as DropLayer has cleared layerValid_, Composite fills it whole before showing it.
bool UiRenderer::EnsureLayer(int width, int height) {
    if (layerFbo_ && layerWidth_ == width && layerHeight_ == height)
        return true;
    DropLayer();
    GLint bound = 0, drawFbo = 0, readFbo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGenTextures(1, &layerTexture_);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The layer is as large as the screen, one texel to a pixel, so nothing needs blending between
    // texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glGenFramebuffers(1, &layerFbo_);
    // This binds the draw and the read target together, so both were saved and both are put back.
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    if (!complete) {
        Log::Warn(
            "Interface renderer: no framebuffer to keep the interface in; it is drawn "
            "anew each frame");
        DropLayer();
        return false;
    }
    layerWidth_ = width;
    layerHeight_ = height;
    return true;
}

// Does nothing harmful when there is no layer, as both names are tested. Zeroing the names and the
// size makes EnsureLayer build anew.
void UiRenderer::DropLayer() {
    if (layerFbo_)
        glDeleteFramebuffers(1, &layerFbo_);
    if (layerTexture_)
        glDeleteTextures(1, &layerTexture_);
    layerFbo_ = layerTexture_ = 0;
    layerWidth_ = layerHeight_ = 0;
    layerValid_ = false;
}

// Blends the picture over the bound framebuffer inside the covered rectangles alone. They must not
// overlap: a pixel laid over twice would show its translucent parts too strongly.
void UiRenderer::LayOver(int width, int height) {
    const std::vector<UiPixelRect>& covered = damage_.Covered();
    if (covered.empty() || !layerTexture_)
        return;
    std::vector<glm::vec2> corners;
    corners.reserve(covered.size() * 6);
    for (const UiPixelRect& r : covered) {
        const glm::vec2 a(r.x0, r.y0), b(r.x1, r.y1);
        // Two triangles a rectangle, six corners, which lets all the rectangles go out in one draw
        // call.
        for (const glm::vec2& p : {a, glm::vec2(a.x, b.y), b, a, b, glm::vec2(b.x, a.y)})
            corners.push_back(p);
    }
    SavedState saved;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    layOver_.Use();
    glUniform2f(layOverScreen_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    glBindVertexArray(layerVao_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec2)),
                 corners.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
    ++stats_.drawCalls;
}

// Sends the built quads to the bound draw framebuffer. With `within`, each rectangle is first
// cleared to transparent and every batch is then drawn again, cut to it, so the pixels outside
// stay as they were.
void UiRenderer::Submit(int width, int height, const std::vector<UiPixelRect>* within) {
    SavedState saved;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel is blended like the colours, so a picture laid over looks like straight
    // drawing. Two white layers at alpha 0.5 leave 0.75 colour and 0.75 alpha in a cleared
    // picture; over a background B that gives 0.75 + 0.25 B, the same as blending them one by one.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const size_t quads = vertices_.size() / 4;
    // The indices depend on nothing but the number of quads, so they are written again only when
    // more are needed than ever before. At least doubling keeps that rare: with 100 held, a need
    // of 120 makes room for 200.
    if (quads > indexQuads_) {
        indexQuads_ = std::max<size_t>(quads, indexQuads_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q) {
            const uint32_t b = q * 4;
            // Quad 1 gives 4, 5, 6 and 4, 6, 7: BL, TL, TR and BL, TR, BR.
            for (uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3})
                indices.push_back(i);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }

    // Drawn once over the whole screen, or once into each rectangle given.
    const UiPixelRect screen{0, 0, width, height};
    const size_t passes = within ? within->size() : 1;
    for (size_t p = 0; p < passes; ++p) {
        const UiPixelRect area = within ? (*within)[p] : screen;
        if (within) {
            // A clear ignores the viewport and is held back by the scissor box alone, so without
            // this it would wipe the whole picture.
            glEnable(GL_SCISSOR_TEST);
            glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // No program has this number, so the first batch of the pass sets its program and screen
        // size.
        unsigned used = src::kFeatureSets;
        for (const Batch& b : batches_) {
            int x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
            if (b.clip.enabled) {
                // The mask's box on whole pixels, inside the area.
                x0 = std::clamp(static_cast<int>(std::lround(b.clip.min.x)), x0, x1);
                y0 = std::clamp(static_cast<int>(std::lround(b.clip.min.y)), y0, y1);
                x1 = std::clamp(static_cast<int>(std::lround(b.clip.max.x)), x0, x1);
                y1 = std::clamp(static_cast<int>(std::lround(b.clip.max.y)), y0, y1);
            }
            if (x1 <= x0 || y1 <= y0)
                continue;
            if (b.clip.enabled || within) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, y0, x1 - x0, y1 - y0);
            } else {
                // Turned off by hand, as the batch before or the caller may have left it on.
                glDisable(GL_SCISSOR_TEST);
            }
            if (const unsigned program = ProgramFor(b.features); program != used) {
                used = program;
                programs_[program].Use();
                glUniform2f(screenLocs_[program], static_cast<float>(width),
                            static_cast<float>(height));
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white_);
            // Six indices of four bytes a quad: a batch starting at quad 10 begins at byte 240.
            glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 *
                                                         sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
    }
}

}  // namespace engine
