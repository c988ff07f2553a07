/*
 * Decodes a picture file into a SpriteImage and can store it in a sprite library under a name.
 */
#include "engine/render/image_file.h"

#include "engine/core/log.h"

#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>

namespace engine {

std::optional<SpriteImage> LoadImageFile(const std::string& path, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<SpriteImage> {
        std::string line = "Image " + path + ": " + why;
        Log::Error("{}", line);
        if (error)
            *error = line;
        return std::nullopt;
    };
    std::error_code ec;
    // The error_code overload does not throw; a failed query counts as no file.
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse("no such file");
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds; channels only receives the
    // file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return refuse(std::string("not a readable image (") + (reason ? reason : "unknown") + ")");
    }
    SpriteImage image;
    image.width = w;
    image.height = h;
    // The cast comes first so that the whole product is computed in size_t.
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

bool LoadSpriteFile(SpriteLibrary& sprites, const std::string& name, const std::string& path,
                    std::string* error) {
    auto image = LoadImageFile(path, error);
    // A failed load stops before Set is called; otherwise the result is what Set reports.
    return image && sprites.Set(name, std::move(*image));
}

}  // namespace engine
