#pragma once
// GPU pages holding the interface's text bitmaps, so every text of a frame samples one or two
// textures and a HUD batches into a few draws.
//
// Bitmaps are keyed by their id (TextRasterizer hands out the same bitmap, and so the same id,
// for the same text and style; a new id means new pixels). Each sits on a page with a one-texel
// transparent border of its own, so filtering never picks up a neighbour. A bitmap no frame has
// used for the keep time is dropped; its space is reclaimed when a page fills up (the page is
// packed again) or when a page empties. A bitmap larger than a page gets a page of its own.
//
// Texels are premultiplied alpha. Rows are stored top row first: the bitmap's top edge is at
// uvMin.y and its bottom edge at uvMax.y.
//
// Needs a current GL context for its whole life.
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasSlot {
    unsigned texture = 0;
    glm::vec2 uvMin{0.0f};  // the bitmap's top-left corner
    glm::vec2 uvMax{0.0f};  // its bottom-right corner
};

class TextAtlas {
  public:
    explicit TextAtlas(int pageSize = 2048);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Starts a frame at `now` (seconds): drops bitmaps last used before now - keepSeconds.
    void BeginFrame(double now, double keepSeconds);
    // Puts the bitmap on a page if it is not there yet and marks it used. Placing one bitmap
    // may move others (a page packed again): read slots with Find only after every Ensure of
    // the frame. False when the bitmap is larger than the GL can hold.
    bool Ensure(const std::shared_ptr<const ui::TextBitmap>& bitmap);
    // Where a bitmap is, or null.
    const AtlasSlot* Find(uint64_t id) const;

    size_t Entries() const { return entries_.size(); }
    // Pages with a texture now.
    size_t Pages() const;
    // Bitmaps written to a page since the atlas was made (packing again counts its rewrites).
    uint64_t Uploads() const { return uploads_; }
    // Times a full page was packed again to take back dropped bitmaps' space.
    uint64_t Repacks() const { return repacks_; }
    int PageSize() const { return pageSize_; }

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        unsigned texture = 0;
        int width = 0, height = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int live = 0;
        bool holes = false;  // an entry was dropped since the page was last packed
        bool dedicated = false;
    };
    struct Entry {
        std::shared_ptr<const ui::TextBitmap> bitmap;
        int page = -1;
        glm::ivec2 at{0};  // top-left of the bordered rectangle
        double lastUsed = 0.0;
        AtlasSlot slot;
    };

    // Padded size of a bitmap on a page.
    static glm::ivec2 Footprint(const ui::TextBitmap& b) { return {b.width + 2, b.height + 2}; }
    static bool Allocate(Page& page, glm::ivec2 size, glm::ivec2& at);
    int NewPage(int width, int height, bool dedicated);
    void DeletePage(int index);
    void Upload(Entry& entry, int pageIndex, glm::ivec2 at);
    // On any shared page with room, without moving anything; false when none has room.
    bool PlaceWithoutPacking(Entry& entry);
    void Repack(int pageIndex);

    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Entry> entries_;
    double now_ = 0.0;
    uint64_t uploads_ = 0;
    uint64_t repacks_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine
