#pragma once
// Reads PNG files (icons, flags a system package ships) into sprite pixels.
#include "engine/render/sprite_library.h"

#include <filesystem>
#include <optional>

namespace engine {

// RGBA rows top to bottom, straight alpha, whatever the file's own channels. Empty, with one
// error line naming the file and the reason, when it cannot be read or is not a PNG.
std::optional<SpriteImage> ReadPng(const std::filesystem::path& file);

}  // namespace engine
