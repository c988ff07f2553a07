/*
 * Turns icon names into square white sprites whose alpha holds the glyph's coverage. A sprite
 * request reaches Render through the callback set by InstallSprites; Render looks the name up with
 * Codepoint, gets a font of the right size from Font, and copies the glyph into the square. The
 * font path, the name table and the SDL_ttf start are each prepared on first need and kept, and
 * opened fonts are cached by pixel size.
 */
#include "engine/ui/icon_font.h"

#include "engine/core/log.h"
#include "engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace engine::ui {
namespace {

// The icons the interface draws, so they work even when the package's stylesheet is absent.
struct NamedCodepoint {
    const char* name;
    uint32_t codepoint;
};
constexpr NamedCodepoint kBuiltIn[] = {
    {"settings", 0xe8b8},
    {"home", 0xe88a},
    {"replay", 0xe042},
    {"refresh", 0xe5d5},
    {"music_note", 0xe405},
    {"music_off", 0xe440},
    {"volume_up", 0xe050},
    {"volume_off", 0xe04f},
    {"vibration", 0xe62d},
    {"close", 0xe5cd},
    {"play_arrow", 0xe037},
    {"shopping_cart", 0xe8cc},
    {"store", 0xe8d1},
    {"card_giftcard", 0xe8f6},
    {"redeem", 0xe8b1},
    {"emoji_events", 0xea23},
    {"lock", 0xe897},
    {"shuffle", 0xe043},
    {"sort", 0xe164},
    {"low_priority", 0xe16d},
    {"swap_vert", 0xe8d5},
    {"star", 0xe838},
    {"workspace_premium", 0xe7af},
    {"military_tech", 0xea3f},
    {"language", 0xe894},
    {"check", 0xe5ca},
    {"add", 0xe145},
    {"leaderboard", 0xf20c},
    {"casino", 0xeb40},
    {"lock_open", 0xe898},
    {"campaign", 0xef49},
    {"play_circle_filled", 0xe038},
    {"category", 0xe574},
};
// Plain names for what the interface means, onto the font's names.
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"sound", "volume_up"},     {"sound_off", "volume_off"},
    {"music", "music_note"},    {"play", "play_arrow"},
    {"shop", "shopping_cart"},  {"gift", "card_giftcard"},
    {"trophy", "emoji_events"}, {"vip", "star"},
    {"horn", "campaign"},       {"video", "play_circle_filled"},
};
constexpr const char* kStylesheet =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

}  // namespace

IconFont& IconFont::Shared() {
    static IconFont font;
    return font;
}

IconFont::~IconFont() {
    if (!ttfHeld_)
        return;
    // Fonts are opened only after ttfHeld_ is set, so the early return above leaves none behind. A
    // null entry records a size that failed to open.
    for (auto& [size, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    TTF_Quit();
}

void IconFont::Locate() {
    if (located_)
        return;
    located_ = true;
    // This variable names the font file itself, not a folder as TOLLBERRY_FONT_DIR does. When it
    // is set, the system's folders are not searched, even if the file does not exist.
    if (const char* env = std::getenv("TOLLBERRY_ICON_FONT"); env && *env) {
        path_ = env;
    } else {
        path_ = FontLibrary::FindInDirs(kFontFile, FontLibrary::DefaultSearchDirs());
    }
    if (path_.empty() || !std::filesystem::exists(path_)) {
        Log::Error(
            "Icon font {} not found (install fonts-material-design-icons-iconfont); "
            "icons draw as plain colour",
            kFontFile);
        path_.clear();
    }
}

bool IconFont::Available() {
    Locate();
    // A file that exists may still not be a font, so one is really opened. The 24 px font stays in
    // the cache.
    return !path_.empty() && Font(24) != nullptr;
}

const std::string& IconFont::FontPath() {
    Locate();
    return path_;
}

void IconFont::SetFontPath(std::string path) {
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    // Cached fonts belong to the old file, so they go before the path changes. The new path is not
    // checked here: a bad one shows up when Font tries to open it, and an empty one leaves the
    // icons unavailable.
    fonts_.clear();
    path_ = std::move(path);
    located_ = true;
}

void IconFont::LoadCodepoints() {
    if (codepointsLoaded_)
        return;
    codepointsLoaded_ = true;
    // The order decides who wins. Built-in names go in first and the stylesheet's emplace does not
    // overwrite them; aliases come last, since their targets must already be there, and replace an
    // entry of the same name.
    for (const auto& c : kBuiltIn)
        codepoints_[c.name] = c.codepoint;
    // Every other icon of the font, from the package's table: lines like "\t"home": e88a,".
    std::ifstream in(kStylesheet);
    std::string line;
    // The whole line must match, so other stylesheet lines are skipped. Limiting the value to four
    // or five hex digits also means std::stoul cannot throw on it.
    static const std::regex entry("^\\s*\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]{4,5})\\s*,?\\s*$");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, entry))
            codepoints_.emplace(m[1].str(),
                                static_cast<uint32_t>(std::stoul(m[2].str(), nullptr, 16)));
    for (const auto& [alias, target] : kAliases)
        if (auto it = codepoints_.find(target); it != codepoints_.end())
            codepoints_[alias] = it->second;
}

uint32_t IconFont::Codepoint(const std::string& name) {
    LoadCodepoints();
    auto it = codepoints_.find(name);
    return it == codepoints_.end() ? 0 : it->second;
}

TTF_Font* IconFont::Font(int sizePx) {
    Locate();
    if (path_.empty())
        return nullptr;
    // A cached null is returned as well, so a size that failed is neither opened nor logged again.
    // A failed TTF_Init is not cached and is tried again at the next call.
    if (auto it = fonts_.find(sizePx); it != fonts_.end())
        return it->second;
    // A start of SDL_ttf of our own (it counts them): the text fonts may be torn down first at
    // exit, and our fonts must still be closed then.
    if (!ttfHeld_) {
        if (TTF_Init() != 0) {
            Log::Error("Icon font: SDL_ttf did not start: {}", TTF_GetError());
            return nullptr;
        }
        ttfHeld_ = true;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), sizePx);
    if (!font)
        Log::Error("Icon font {}: {}", path_, TTF_GetError());
    fonts_[sizePx] = font;
    return font;
}

SpriteImage IconFont::Render(const std::string& name, int sizePx) {
    uint32_t cp = Codepoint(name);
    if (cp == 0) {
        Log::Error("Icon \"{}\": no such icon in {}", name, kFontFile);
        return {};
    }
    // The font is never opened below 4 px, but the output square keeps the size asked for.
    TTF_Font* font = Font(std::max(4, sizePx));
    if (!font)
        return {};
    // The 32-bit call is needed because the stylesheet may give five-digit codepoints, which do
    // not fit in 16 bits.
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!glyph) {
        Log::Error("Icon \"{}\": {}", name, TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(glyph);
    if (!rgba)
        return {};
    // The glyph's em square is the icon's box: its advance across and its ascent down from the
    // top, so icons keep the font's own optical centring.
    SpriteImage out;
    out.width = out.height = sizePx;
    out.rgba.assign(static_cast<size_t>(sizePx) * sizePx * 4, 0);
    // Transparent pixels are white too, so filtering between neighbouring pixels does not pull
    // dark colour into the icon's edges.
    for (size_t i = 0; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    int ascent = TTF_FontAscent(font);
    // Centres the bitmap across: a glyph 100 wide in a 128 square starts at column 14. Down, the
    // font's ascent decides: with an ascent of 140 oy is -12, so bitmap row 12 lands on row 0;
    // with 120 the bitmap moves down 8 rows.
    int ox = (sizePx - rgba->w) / 2;
    int oy = -(ascent - sizePx);  // rows above the em square's top are dropped
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        int ty = y + oy;
        if (ty < 0 || ty >= sizePx)
            continue;
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int tx = x + ox;
            if (tx < 0 || tx >= sizePx)
                continue;
            // Only alpha is copied; the colour stays the white filled in above, ready for tinting.
            out.rgba[(static_cast<size_t>(ty) * sizePx + tx) * 4 + 3] = row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

void IconFont::InstallSprites(SpriteLibrary& sprites, int sizePx) {
    std::string prefix = kSpritePrefix;
    // The callback keeps a pointer to this IconFont, which must therefore live as long as the
    // library may call it. It cuts the prefix off, so "icon/home" is rendered as "home", and
    // reports through Valid() whether an image was made.
    sprites.SetPrefixSource(prefix,
                            [this, prefix, sizePx](const std::string& name, SpriteImage& out) {
                                out = Render(name.substr(prefix.size()), sizePx);
                                return out.Valid();
                            });
}

}  // namespace engine::ui
