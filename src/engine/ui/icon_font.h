#pragma once
// Interface icons from the Material Design icon font that Debian ships
// (fonts-material-design-icons-iconfont): an icon is asked for by name ("home", "volume_up")
// and drawn as a white glyph on a transparent square, to be tinted and laid on a coloured
// round button.
//
// Names are the font's own (its codepoint table is read from the package's stylesheet when it
// is installed; the icons the interface uses are built in as well), plus a few plain aliases:
// sound, sound_off, music, play, shop, gift, trophy, vip.
//
// As sprites: once InstallSprites ran, an image naming the sprite "icon/<name>" shows the icon
// (made on first use at the installed pixel size). The font is found through TOLLBERRY_ICON_FONT
// when set, else in the system's font folders; without it icons are refused with one error line
// and their images draw as plain colour.
#include "engine/render/sprite_library.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

class IconFont {
  public:
    static constexpr const char* kSpritePrefix = "icon/";
    static constexpr const char* kFontFile = "MaterialIcons-Regular.ttf";

    static IconFont& Shared();
    IconFont() = default;
    ~IconFont();
    IconFont(const IconFont&) = delete;
    IconFont& operator=(const IconFont&) = delete;

    // The font file was found and opens.
    bool Available();
    const std::string& FontPath();
    void SetFontPath(std::string path);

    // The icon's codepoint, or 0 for an unknown name.
    uint32_t Codepoint(const std::string& name);
    // The icon as white coverage on a transparent sizePx square; an empty image (and one error
    // line) for an unknown name or when the font is missing.
    SpriteImage Render(const std::string& name, int sizePx);

    // Lets `sprites` make "icon/<name>" on demand at sizePx.
    void InstallSprites(SpriteLibrary& sprites, int sizePx = 128);

  private:
    void Locate();
    void LoadCodepoints();
    TTF_Font* Font(int sizePx);

    bool located_ = false;
    bool codepointsLoaded_ = false;
    bool ttfHeld_ = false;
    std::string path_;
    std::unordered_map<std::string, uint32_t> codepoints_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine::ui
