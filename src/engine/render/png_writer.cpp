/*
 * Checks the pixel buffer against the stated size, creates the target's parent folders, flips the
 * rows when they run bottom up, and writes the PNG through stb_image_write.
 */
#include "engine/render/png_writer.h"

#include "engine/core/log.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A buffer larger than needed passes; only the first height rows are used.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<size_t>(height)) {
        Log::Error("Cannot write {}: no picture ({}x{}, {} bytes)", path, width, height,
                   rgba.size());
        return false;
    }
    // With an error code create_directories does not throw; a folder that could not be made shows
    // up as a failed write below.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    int ok = 0;
    if (bottomUp) {
        std::vector<uint8_t> flipped(rgba.size());
        // PNG rows start at the top: with height 3, output row 0 comes from input row 2.
        for (int y = 0; y < height; ++y)
            std::memcpy(&flipped[static_cast<size_t>(y) * row],
                        &rgba[static_cast<size_t>(height - 1 - y) * row], row);
        ok = stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row));
    } else {
        ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), static_cast<int>(row));
    }
    if (!ok) {
        Log::Error("Cannot write {}: the file could not be created or filled", path);
        return false;
    }
    return true;
}

}  // namespace engine
