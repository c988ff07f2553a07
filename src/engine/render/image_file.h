#pragma once
// Picture files a package ships (flags, badges) read into sprite pixels with stb_image.
// A missing or damaged file is refused with one error line naming it and the reason, and
// nothing is stored.
#include "engine/render/sprite_library.h"

#include <optional>
#include <string>

namespace engine {

// The picture as RGBA rows top to bottom, straight alpha (grey and palette files converted).
std::optional<SpriteImage> LoadImageFile(const std::string& path, std::string* error = nullptr);
// Loads the file and gives its pixels to `sprites` under `name`; false when it would not load.
bool LoadSpriteFile(SpriteLibrary& sprites, const std::string& name, const std::string& path,
                    std::string* error = nullptr);

}  // namespace engine
