#pragma once
// Draws an interface draw list (engine/ui/ui_draw_list.h) over the bound framebuffer: solid,
// rounded and soft-edged quads (panel shadows), images filled in part, named sprites, and text
// bitmaps, each clipped to its mask's scissor box, in list order with alpha blending.
//
// Sprites come from a SpriteLibrary (the shared one unless told otherwise).
//
// Quads are batched: consecutive items that share their clip box and their texture (a sprite
// or a text page) go out in one draw, so a HUD of plain panels and texts costs a few draws.
// Each batch draws with the program built for just the features its quads use (rounding,
// sprite, text, part fill); a large quad is not merged into a batch that would make it run
// parts it does not need (a software rasterizer pays for them on every pixel). The parts of
// quads a later opaque quad paints over are not drawn (ui_occlusion.h).
// Texts live in a TextAtlas; a bitmap no frame used for `textKeepSeconds` is dropped. A sprite's
// texture goes the same way once no list has named it for `spriteKeepSeconds`: the loading
// screen's logo and a banner's large parts are shown for a few seconds and then not for minutes.
//
// Layered drawing (Prepare, then Composite) keeps the interface in a picture of its own, the
// size of the screen, and draws again only the tiles whose items changed (UiDamage); the
// picture is then laid over the screen where it has pixels, one textured quad a run of tiles.
// Blending into the picture and the picture over the screen, both premultiplied, gives the
// pixels drawing straight onto the screen gives. A frame where nothing moved costs the lay-over
// alone, and Prepare says so, so a caller with nothing else changed may show the last frame.
// Where drawing the list straight would fill fewer pixels than its changed tiles and the
// lay-over (a full-screen fade, a page sliding, a popup's few layers over its dimming mask), it
// is drawn straight onto the screen instead, and the picture is made anew when it pays again.
//
// Colours are taken as they are written (sRGB, the way interface colours are picked) and go
// into the picture unchanged; alpha is blended premultiplied (see ui_shader_sources.h).
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context for its whole life. GL state it
// touches (blending, depth, culling, scissor, viewport, program, textures) is put back after.
#include "engine/render/shader.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text_atlas.h"
#include "engine/render/ui_damage.h"
#include "engine/render/ui_occlusion.h"
#include "engine/render/ui_shader_sources.h"
#include "engine/ui/ui_draw_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct UiFrameStats {
    int items = 0;  // items drawn (skipped ones not counted)
    int drawCalls = 0;
    int textItems = 0;
    uint64_t textUploads = 0;  // bitmaps written to the atlas this frame
    // Layered drawing: pixels of the cached picture drawn again this frame.
    long long redrawnPixels = 0;
    // Pictures of elements drawn as one (ui_draw_list.h) drawn anew this frame, and their texels.
    int picturesDrawn = 0;
    long long pictureTexels = 0;
};

class UiRenderer {
  public:
    struct Options {
        // Small pages: software GL zero-fills (so keeps resident) a whole page as soon as it is
        // made, and a HUD's labels fit one 512 page; more pages are added as text needs them.
        int atlasPageSize = 512;
        double textKeepSeconds = 3.0;
        double spriteKeepSeconds = 3.0;
        // Where sprite names find their pixels; null for SpriteLibrary::Shared().
        SpriteLibrary* sprites = nullptr;
    };

    // Nullptr with the reason in *error when the shader does not build on this context.
    static std::unique_ptr<UiRenderer> Create(std::string* error = nullptr);
    static std::unique_ptr<UiRenderer> Create(const Options& options, std::string* error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the list over a framebuffer of width x height pixels; `now` in seconds (any steady
    // clock) decides which text bitmaps have gone unused.
    void Draw(const ui::UiDrawList& list, int width, int height, double now);

    // Layered drawing. Prepare takes this frame's list (kept by reference until Composite) and
    // says whether any pixel of the interface changed since the last one; Composite draws the
    // changed tiles into the cached picture and lays it over the bound framebuffer, or, without
    // `keepPicture`, draws the list straight and lets the picture go.
    bool Prepare(const ui::UiDrawList& list, int width, int height, double now);
    void Composite(bool keepPicture = true);
    // Lets the cached picture go (its storage freed); the next Prepare marks every tile.
    void DropLayer();

    // Whether a sprite name has pixels (quads naming one without are filled with their
    // colour). Textures are made on first use and made again when the library changes.
    bool HasSprite(const std::string& name);

    const UiFrameStats& LastFrame() const { return stats_; }
    const TextAtlas& Atlas() const { return atlas_; }
    // Sprite textures held now.
    size_t SpriteTextures() const;
    const UiDamage& Damage() const { return damage_; }
    // Where the list last prepared or drawn is sure to paint wholly opaque (screen pixels).
    const std::vector<std::array<glm::vec2, 2>>& OpaqueCovers() const { return covers_; }

  private:
    struct Vertex {
        glm::vec2 pos, uv, texUv;
        glm::vec4 color, shape, fill;
        float mode;
    };
    struct Batch {
        unsigned texture = 0;  // its sprite or its text page (0: none yet)
        unsigned features = 0;
        float area = 0.0f;  // pixels its quads cover, about
        ui::UiClip clip;
        int firstQuad = 0;
        int quads = 0;
    };

    // Sprite names of the pictures' quads start with it, which no sprite name does.
    static constexpr char kPictureMark = '\x01';

    explicit UiRenderer(const Options& options);
    bool Init(std::string* error);
    // Warms up to `sets` more of the programs' states (all of them by default).
    void Prewarm(int width, int height, unsigned sets = ~0u);
    // The sprite's texture, or 0 when it has none.
    unsigned SpriteTexture(const std::string& name);
    void DropSprites();
    // Marks the sprites the list names as used at `now` and lets go of those unnamed for the
    // keep time. Named, not drawn: a sprite inside the unchanged cached picture is still shown.
    void LetGoUnnamedSprites(const ui::UiDrawList& list, double now);
    struct Picture {
        unsigned fbo = 0, texture = 0;
        int width = 0, height = 0;
        float pixelsPerUnit = 0.0f;
        uint64_t print = 0;
        uint64_t version = 0;
        std::string name;  // the sprite name its quad draws with
        uint64_t seenFrame = 0;
        // Drawn at the size its element was growing to, not the size it showed.
        bool drawnAhead = false;
        // Where its element was placed last frame: one that moves is not held to the pixels.
        glm::mat3 lastToScreen{0.0f};
    };
    // The list with each run of items of one picture replaced by the picture's quad, drawing
    // the pictures whose items changed; `list` itself when it holds none.
    const ui::UiDrawList& ComposePictures(const ui::UiDrawList& list);
    // Items [first, last) of one picture as its quad onto out; false when they cannot be
    // (different clips, an element seen edge on, too big a texture).
    bool ComposePicture(const ui::UiDrawList& list, size_t first, size_t last, ui::UiDrawList& out);
    bool DrawPicture(Picture& picture, int width, int height);
    static void FreePicture(Picture& picture);
    // Whether an item would put any pixel on screen (its text on the atlas).
    bool Draws(const ui::UiDrawItem& item) const;
    // Puts this frame's texts on the atlas.
    void EnsureTexts(const ui::UiDrawList& list, double now);
    // Marks the items that draw any pixel.
    void MarkDrawn(const ui::UiDrawList& list);
    // Vertices and batches for the pieces of the marked items (only those reaching one of
    // `within` when given).
    void BuildQuads(const ui::UiDrawList& list, const std::vector<UiPixelRect>* within);
    bool EnsureLayer(int width, int height);
    // The item, or the strip of it the piece names.
    void AddQuad(const ui::UiDrawItem& item, const UiPiece& piece, float mode,
                 const std::array<glm::vec2, 4>& texUv, unsigned sprite, unsigned text);
    // The program a batch with these features draws with (one covering them all).
    static unsigned ProgramFor(unsigned features);
    // Draws the batches; with `within`, once into each rectangle, cleared first, each draw's
    // scissor cut to it.
    void Submit(int width, int height, const std::vector<UiPixelRect>* within = nullptr);
    void LayOver(int width, int height);

    Options options_;
    TextAtlas atlas_;
    std::array<Shader, ui_shader_sources::kFeatureSets> programs_;
    std::array<int, ui_shader_sources::kFeatureSets> screenLocs_{};
    Shader layOver_;
    int layOverScreen_ = -1;
    unsigned layerFbo_ = 0, layerTexture_ = 0, layerVao_ = 0, layerVbo_ = 0;
    int layerWidth_ = 0, layerHeight_ = 0;
    // Whether the picture holds every tile as the last Composite drew it.
    bool layerValid_ = false;
    UiDamage damage_;
    const ui::UiDrawList* prepared_ = nullptr;
    int preparedWidth_ = 0, preparedHeight_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
    size_t indexQuads_ = 0;
    bool warmed_ = false;
    // The next feature set Prewarm comes to, and whether a frame has been prepared yet.
    unsigned nextWarm_ = 0;
    bool preparedOnce_ = false;
    SpriteLibrary* library_;
    uint64_t libraryRevision_ = 0;
    struct HeldSprite {
        unsigned texture = 0;  // 0: known to have no pixels
        double lastNamed = 0.0;
    };
    std::unordered_map<std::string, HeldSprite> sprites_;
    double now_ = 0.0;  // of the frame being drawn
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<uint8_t> drawn_;  // of this frame's items, those that draw anything
    std::vector<UiPiece> pieces_, parts_;
    UiFrameStats stats_;
    std::unordered_map<uint64_t, Picture> pictures_;
    ui::UiDrawList composed_, pictureList_;
    uint64_t frame_ = 0;
    std::vector<std::array<glm::vec2, 2>> covers_;
};

}  // namespace engine
