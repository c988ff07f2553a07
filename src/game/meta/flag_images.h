#pragma once
// The ranking's flags: the system's ISO flag pictures (Debian's iso-flags-png-320x240), read
// at run time into the interface's sprites as "Flags/<name>". The pictures come drawn with
// rounded, shaded corners on a transparent margin; the margin is cropped and the rest kept at
// half size, plenty for a row and a quarter of the memory.
#include "engine/render/sprite_library.h"

#include <filesystem>
#include <string>
#include <vector>

class FlagImages {
  public:
    static inline const char* SPRITE_PREFIX = "Flags/";
    static inline const char* DEFAULT_FOLDER = "/usr/share/iso-flags-png-320x240";

    static std::string SpriteName(const std::string& flag) { return SPRITE_PREFIX + flag; }
    static std::filesystem::path FileOf(const std::string& flag);

    // Where the pictures are read from (tests point it elsewhere).
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();

    // Gives each named flag its sprite, reading only those not yet loaded. Returns how many
    // could not be read (each one logged, naming its file); their rows show no flag.
    static int Load(engine::SpriteLibrary& library, const std::vector<std::string>& flags);

    // Crops the fully transparent margin, then halves the picture (each pixel the mean of a
    // 2 x 2 block, in premultiplied terms so the cut edge does not darken). A cropped picture
    // no wider than kRowSizedWidth is already plenty for a row (84 units wide) and is not
    // halved again.
    static constexpr int kRowSizedWidth = 168;
    static engine::SpriteImage Prepare(const engine::SpriteImage& source);
};
