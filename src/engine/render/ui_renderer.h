#pragma once
// Draws an interface draw list (engine/ui/ui_draw_list.h) over the bound framebuffer: solid,
// rounded and soft-edged quads (panel shadows), images filled in part, named sprites, and text
// bitmaps, each clipped to its mask's scissor box, in list order with alpha blending.
//
// Quads are batched: consecutive items that share their clip box, their sprite texture and
// their text page go out in one draw, so a HUD of plain panels and texts costs a draw or two.
// Texts live in a TextAtlas; a bitmap no frame used for `textKeepSeconds` is dropped.
//
// Colours are taken as they are written (sRGB, the way interface colours are picked) and go
// into the picture unchanged; alpha is blended premultiplied (see ui_shader_sources.h).
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context for its whole life. GL state it
// touches (blending, depth, culling, scissor, viewport, program, textures) is put back after.
#include "engine/render/shader.h"
#include "engine/render/text_atlas.h"
#include "engine/ui/ui_draw_list.h"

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
};

// Pixels for a sprite: RGBA rows top to bottom, straight alpha.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class UiRenderer {
  public:
    struct Options {
        int atlasPageSize = 2048;
        double textKeepSeconds = 3.0;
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

    // Gives a sprite name its pixels (replacing any it had). Quads naming an unknown sprite are
    // filled with their colour.
    void SetSprite(const std::string& name, const SpriteImage& image);
    void RemoveSprite(const std::string& name);
    bool HasSprite(const std::string& name);
    // Asked once for each sprite name nothing has given pixels yet (a miss is remembered until
    // the source changes); lets the game make icons on demand.
    void SetSpriteSource(std::function<bool(const std::string& name, SpriteImage& out)> source);

    const UiFrameStats& LastFrame() const { return stats_; }
    const TextAtlas& Atlas() const { return atlas_; }

  private:
    struct Vertex {
        glm::vec2 pos, uv, texUv;
        glm::vec4 color, shape, fill;
        float mode;
    };
    struct Batch {
        unsigned sprite = 0;
        unsigned text = 0;
        ui::UiClip clip;
        int firstQuad = 0;
        int quads = 0;
    };

    explicit UiRenderer(const Options& options);
    bool Init(std::string* error);
    // The sprite's texture, or 0 when it has none.
    unsigned SpriteTexture(const std::string& name);
    void AddQuad(const ui::UiDrawItem& item, float mode, const std::array<glm::vec2, 4>& texUv,
                 unsigned sprite, unsigned text);
    void Submit(int width, int height);

    Options options_;
    TextAtlas atlas_;
    Shader shader_;
    int screenLoc_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
    size_t indexQuads_ = 0;
    std::unordered_map<std::string, unsigned> sprites_;  // 0: known to have no pixels
    std::function<bool(const std::string&, SpriteImage&)> spriteSource_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    UiFrameStats stats_;
};

}  // namespace engine
