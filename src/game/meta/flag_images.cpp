/*
 * Loads flag pictures from a folder into the sprite library, trimming and shrinking each one
 * first. Load skips flags that already have a sprite, reads the others through FileOf and stores
 * what Prepare returns. The folder is shared state, so SetFolder affects only the reads that come
 * after it.
 */
#include "game/meta/flag_images.h"

#include "engine/render/png_reader.h"

#include <algorithm>

namespace {
// The static local is created on first use, so the default is in place whichever caller comes
// first.
std::filesystem::path& FolderPath() {
    static std::filesystem::path folder = FlagImages::DEFAULT_FOLDER;
    return folder;
}
}  // namespace

void FlagImages::SetFolder(const std::filesystem::path& folder) { FolderPath() = folder; }
const std::filesystem::path& FlagImages::Folder() { return FolderPath(); }

std::filesystem::path FlagImages::FileOf(const std::string& flag) {
    return Folder() / (flag + ".png");
}

// A flag listed twice is read once if it loads. A failed one gets no sprite, so each later mention
// tries the file again and counts again.
int FlagImages::Load(engine::SpriteLibrary& library, const std::vector<std::string>& flags) {
    int failed = 0;
    for (const std::string& flag : flags) {
        if (flag.empty())
            continue;  // a row without a flag (no country table): nothing to read
        const std::string name = SpriteName(flag);
        if (library.Find(name))
            continue;
        auto image = engine::ReadPng(FileOf(flag));
        if (!image || !library.Set(name, Prepare(*image)))
            ++failed;
    }
    return failed;
}

engine::SpriteImage FlagImages::Prepare(const engine::SpriteImage& source) {
    auto at = [&](int x, int y) {
        return &source.rgba[(static_cast<size_t>(y) * source.width + x) * 4];
    };
    // The box starts inside out, so the first drawn pixel sets all four edges. The edges are
    // inclusive, and right stays -1 only when no pixel has any alpha.
    int left = source.width, right = -1, top = source.height, bottom = -1;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (at(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return source;  // nothing drawn: keep it as it is
    const int w = right - left + 1, h = bottom - top + 1;
    // A picture already about the row's size (a web build packs them so) is only cropped.
    if (w <= kRowSizedWidth) {
        engine::SpriteImage out;
        out.width = w;
        out.height = h;
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::copy_n(at(left, top + y), static_cast<size_t>(w) * 4,
                        &out.rgba[static_cast<size_t>(y) * w * 4]);
        return out;
    }
    // Halving rounds down, so an odd last column is left out: 241 wide gives 120, read from
    // columns 0 to 239.
    engine::SpriteImage out;
    out.width = std::max(1, w / 2);
    out.height = std::max(1, h / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int color[3] = {0, 0, 0}, alpha = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters for a picture one pixel high, where the block's second row
                    // would lie below the box.
                    const uint8_t* p =
                        at(std::min(right, left + x * 2 + dx), std::min(bottom, top + y * 2 + dy));
                    for (int c = 0; c < 3; ++c)
                        color[c] += p[c] * p[3];
                    alpha += p[3];
                }
            // Colours are weighted by alpha: one opaque pixel of red 200 beside three clear ones
            // gives (51000 + 127) / 255 = 200, not 50, with alpha (255 + 2) / 4 = 64.
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(alpha ? (color[c] + alpha / 2) / alpha : 0);
            o[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    }
    return out;
}
