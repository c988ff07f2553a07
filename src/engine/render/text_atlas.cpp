/*
 * Packs text bitmaps onto GL textures in horizontal shelves and remembers, by bitmap id, where
 * each one sits. A frame calls BeginFrame to let go of stale bitmaps, then Ensure for its texts,
 * then Find for their places. Ensure takes free shelf space first, then packs pages with holes
 * again, and opens a new page last. Entries name their page by index, so a deleted page leaves a
 * blank slot in pages_ for NewPage to fill.
 */
#include "engine/render/text_atlas.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {
int MaxTextureSize() {
    GLint n = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
    return n > 0 ? n : 2048;
}
}  // namespace

TextAtlas::TextAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 16, MaxTextureSize())) {}

TextAtlas::~TextAtlas() {
    for (Page& p : pages_)
        if (p.texture)
            glDeleteTextures(1, &p.texture);
}

size_t TextAtlas::Pages() const {
    return std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture; });
}

// Looking does not count as use; lastUsed moves in Ensure alone. The pointer goes into the map's
// entry: it outlives later insertions but not the BeginFrame that drops the entry.
const AtlasSlot* TextAtlas::Find(uint64_t id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.slot;
}

void TextAtlas::BeginFrame(double now, double keepSeconds) {
    now_ = now;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry used exactly at the limit stays: with now 10 and keepSeconds 3, one last used
        // at 7.0 is kept and one at 6.9 goes.
        if (it->second.lastUsed < now - keepSeconds) {
            Page& p = pages_[it->second.page];
            --p.live;
            p.holes = true;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // An empty page is either freed (its own big bitmap is gone, or another empty page is
    // kept already) or emptied for reuse.
    bool keptOne = false;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        Page& p = pages_[i];
        if (!p.texture || p.live > 0)
            continue;
        if (p.dedicated || keptOne) {
            DeletePage(i);
        } else {
            keptOne = true;
            p.shelves.clear();
            p.nextY = 0;
            p.holes = false;
        }
    }
}

bool TextAtlas::Ensure(const std::shared_ptr<const ui::TextBitmap>& bitmap) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return false;
    if (auto it = entries_.find(bitmap->id); it != entries_.end()) {
        it->second.lastUsed = now_;
        return true;
    }
    Entry entry;
    // The entry shares ownership of the bitmap because Repack reads the pixels again, after this
    // call has ended.
    entry.bitmap = bitmap;
    entry.lastUsed = now_;
    const glm::ivec2 size = Footprint(*bitmap);
    // The border counts: on a 512 page a bitmap 510 wide still fits, one 511 wide gets a page of
    // its own.
    if (size.x > pageSize_ || size.y > pageSize_) {
        static bool warned = false;
        if (size.x > MaxTextureSize() || size.y > MaxTextureSize()) {
            if (!warned)
                Log::Warn("Interface text of {}x{} pixels is larger than a texture; not drawn",
                          bitmap->width, bitmap->height);
            warned = true;
            return false;
        }
        int page = NewPage(size.x, size.y, true);
        Upload(entry, page, glm::ivec2(0));
    } else if (!PlaceWithoutPacking(entry)) {
        // Reclaim dropped bitmaps' space, fullest holes first, before growing.
        bool placed = false;
        // The size is read anew each turn because Repack may add a page. The new entry is not in
        // entries_ yet, so Repack leaves it alone.
        for (int i = 0; i < static_cast<int>(pages_.size()) && !placed; ++i) {
            if (!pages_[i].texture || pages_[i].dedicated || !pages_[i].holes)
                continue;
            Repack(i);
            glm::ivec2 at;
            if (Allocate(pages_[i], size, at)) {
                Upload(entry, i, at);
                placed = true;
            }
        }
        if (!placed) {
            int page = NewPage(pageSize_, pageSize_, false);
            glm::ivec2 at;
            // Cannot fail: the page is empty and size was found above to be at most pageSize_ both
            // ways.
            Allocate(pages_[page], size, at);
            Upload(entry, page, at);
        }
    }
    entries_.emplace(bitmap->id, std::move(entry));
    return true;
}

bool TextAtlas::Allocate(Page& page, glm::ivec2 size, glm::ivec2& at) {
    // The shelf wasting the least height; a new shelf when every fitting one is much taller.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves)
        if (size.y <= s.height && s.x + size.x <= page.width && (!best || s.height < best->height))
            best = &s;
    const bool roomBelow = page.nextY + size.y <= page.height && size.x <= page.width;
    // A shelf up to one and a half times the item's height will do: for height 20, a shelf of 30
    // is taken (60 <= 60) and one of 31 is passed over while a new shelf still fits below.
    if (best && (best->height * 2 <= size.y * 3 || !roomBelow)) {
        at = {best->x, best->y};
        best->x += size.x;
        return true;
    }
    if (!roomBelow)
        return false;
    page.shelves.push_back({page.nextY, size.y, size.x});
    at = {0, page.nextY};
    page.nextY += size.y;
    return true;
}

// Fills the first blank slot before growing pages_, so the indices entries hold stay right.
// Growing may move the pages, which invalidates a Page reference held across this call.
int TextAtlas::NewPage(int width, int height, bool dedicated) {
    int index = 0;
    while (index < static_cast<int>(pages_.size()) && pages_[index].texture)
        ++index;
    if (index == static_cast<int>(pages_.size()))
        pages_.emplace_back();
    Page& p = pages_[index];
    p = Page{};
    p.width = width;
    p.height = height;
    p.dedicated = dedicated;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return index;
}

void TextAtlas::DeletePage(int index) {
    Page& p = pages_[index];
    if (p.texture)
        glDeleteTextures(1, &p.texture);
    p = Page{};
}

// The caller must have allocated the rectangle at `at`. Raises the page's live count without
// lowering an old page's, which is why Repack zeroes the count before placing entries again.
void TextAtlas::Upload(Entry& entry, int pageIndex, glm::ivec2 at) {
    const ui::TextBitmap& b = *entry.bitmap;
    const glm::ivec2 size = Footprint(b);
    // The bitmap premultiplied, inside a transparent border written with it (a new page's
    // texels are undefined, and a reused spot holds an old bitmap).
    scratch_.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* src = &b.rgba[static_cast<size_t>(y) * b.width * 4];
        // Skips the border row and column: for a bitmap 10 wide, rows are 12 texels and the first
        // pixel lands at texel 13, byte 52.
        uint8_t* dst = &scratch_[(static_cast<size_t>(y + 1) * size.x + 1) * 4];
        for (int x = 0; x < b.width; ++x, src += 4, dst += 4) {
            const unsigned a = src[3];
            dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
            dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
            dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
            dst[3] = static_cast<uint8_t>(a);
        }
    }
    Page& p = pages_[pageIndex];
    GLint bound = 0, align = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    scratch_.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);

    entry.page = pageIndex;
    entry.at = at;
    entry.slot.texture = p.texture;
    const glm::vec2 page(p.width, p.height);
    // The uvs leave the border out: a 10 x 8 bitmap at (0, 0) on a 512 page spans 1/512 to 11/512
    // across and 1/512 to 9/512 down.
    entry.slot.uvMin = glm::vec2(at + glm::ivec2(1)) / page;
    entry.slot.uvMax = glm::vec2(at + glm::ivec2(1) + glm::ivec2(b.width, b.height)) / page;
    ++p.live;
    ++uploads_;
}

bool TextAtlas::PlaceWithoutPacking(Entry& entry) {
    const glm::ivec2 size = Footprint(*entry.bitmap);
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        Page& p = pages_[i];
        glm::ivec2 at;
        if (p.texture && !p.dedicated && Allocate(p, size, at)) {
            Upload(entry, i, at);
            return true;
        }
    }
    return false;
}

// Lays the page out afresh from the bitmaps kept in memory, so overwriting the old texels loses
// nothing.
void TextAtlas::Repack(int pageIndex) {
    std::vector<Entry*> onPage;
    for (auto& [id, e] : entries_)
        if (e.page == pageIndex)
            onPage.push_back(&e);
    // Tallest first packs shelves tightly; ties by id keep the result the same run to run.
    std::sort(onPage.begin(), onPage.end(), [](const Entry* a, const Entry* b) {
        if (a->bitmap->height != b->bitmap->height)
            return a->bitmap->height > b->bitmap->height;
        return a->bitmap->id < b->bitmap->id;
    });
    ++repacks_;
    Page& p = pages_[pageIndex];
    p.shelves.clear();
    p.nextY = 0;
    p.live = 0;
    p.holes = false;
    std::vector<Entry*> left;
    for (Entry* e : onPage) {
        glm::ivec2 at;
        if (Allocate(pages_[pageIndex], Footprint(*e->bitmap), at))
            Upload(*e, pageIndex, at);
        else
            left.push_back(e);
    }
    // The new order can fit fewer bitmaps than the old one did, so leftovers go to whichever page
    // has room. NewPage may move pages_, so p is not used from here on.
    for (Entry* e : left) {
        e->page = -1;
        if (!PlaceWithoutPacking(*e)) {
            int page = NewPage(pageSize_, pageSize_, false);
            glm::ivec2 at;
            Allocate(pages_[page], Footprint(*e->bitmap), at);
            Upload(*e, page, at);
        }
    }
}

}  // namespace engine
