/*
 * Loads a whole file into memory, checks that it is a PNG and has stb_image decode it to
 * four-channel pixels; each failure logs one error and returns an empty optional.
 */
#include "engine/render/png_reader.h"

#include "engine/core/log.h"

#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::optional<SpriteImage> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("PNG file {}: cannot be read", file.string());
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // stb_image also decodes other formats, so the signature is what limits input to PNG. The size
    // test comes first, keeping memcmp inside short or empty files.
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        Log::Error("PNG file {}: not a PNG image", file.string());
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                  &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error("PNG file {}: {}", file.string(), stbi_failure_reason());
        return std::nullopt;
    }
    SpriteImage image;
    image.width = width;
    image.height = height;
    // Copied because stb's buffer must be released with stbi_image_free; a 2x3 image takes 24
    // bytes.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
