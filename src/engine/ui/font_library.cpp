/*
 * Finds the text font files once, then hands out SDL_ttf fonts by pixel size, weight and outline.
 * Get is the way in: it triggers the search through Available, looks among the open fonts of that
 * weight and outline, and otherwise resizes the least recently used one or calls Open. Open fonts
 * read their glyphs from the mappings in fileBytes_, so a mapping has to outlive the fonts made
 * from it. The use counter and sweep flag kept with each font decide which one is resized and
 * which ones CloseUnused closes.
 */
#include "engine/ui/font_library.h"

#include "engine/core/log.h"

#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>

namespace engine::ui {

namespace fs = std::filesystem;

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

// Fonts must be closed while SDL_ttf is still running, hence CloseAll before TTF_Quit. TTF_Quit is
// called only to balance a TTF_Init that succeeded in Open.
FontLibrary::~FontLibrary() {
    CloseAll();
    if (ttfReady_)
        TTF_Quit();
}

void FontLibrary::CloseAll() {
    for (auto& [key, fonts] : open_)
        for (OpenFont& f : fonts)
            TTF_CloseFont(f.font);
    // The fonts are closed by now, so nothing reads the mappings dropped below. Clearing failed_
    // lets sizes that failed be tried again, which matters when SetFontFiles brings in other
    // files.
    open_.clear();
    failed_.clear();
    fileBytes_.clear();
}

size_t FontLibrary::CloseUnused() {
    size_t closed = 0;
    for (auto it = open_.begin(); it != open_.end();) {
        std::vector<OpenFont>& fonts = it->second;
        // Walks from the back so that an erase shifts only entries already visited. A font used
        // since the last sweep just loses its flag here, so it is closed at the next sweep unless
        // Get returns it in between.
        for (size_t i = fonts.size(); i-- > 0;) {
            if (fonts[i].usedSinceSweep) {
                fonts[i].usedSinceSweep = false;
                continue;
            }
            TTF_CloseFont(fonts[i].font);
            fonts.erase(fonts.begin() + static_cast<std::ptrdiff_t>(i));
            ++closed;
        }
        // Drops faces left with no fonts, including the empty entries Get creates when a font
        // fails to open.
        it = fonts.empty() ? open_.erase(it) : std::next(it);
    }
    return closed;
}

size_t FontLibrary::OpenFonts() const {
    size_t n = 0;
    for (const auto& [key, fonts] : open_)
        n += fonts.size();
    return n;
}

std::vector<std::string> FontLibrary::DefaultSearchDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("TOLLBERRY_FONT_DIR"); env && *env)
        dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/noto");
    dirs.emplace_back("/usr/share/fonts/truetype");
    dirs.emplace_back("/usr/share/fonts");
    dirs.emplace_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home)
        dirs.emplace_back(std::string(home) + "/.local/share/fonts");
    return dirs;
}

std::string FontLibrary::FindInDirs(const std::string& fileName,
                                    const std::vector<std::string>& dirs) {
    std::error_code ec;
    for (const std::string& dir : dirs) {
        // The plain path is tried first, which spares a recursive walk when the file lies directly
        // in the folder. The error_code overloads make a missing or unreadable folder a miss
        // rather than an exception.
        fs::path direct = fs::path(dir) / fileName;
        if (fs::is_regular_file(direct, ec))
            return direct.string();
        if (!fs::is_directory(dir, ec))
            continue;
        for (fs::recursive_directory_iterator
                 it(dir, fs::directory_options::skip_permission_denied, ec),
             end;
             it != end; it.increment(ec)) {
            if (ec)
                break;
            if (it->path().filename() == fileName && it->is_regular_file(ec))
                return it->path().string();
        }
    }
    return {};
}

std::string FontLibrary::FindWithFontconfig(const std::string& pattern) {
    // The format prints the bare path with no newline, so the output can be used as a file name
    // unchanged. fc-match answers with its nearest match, which may be another family; Locate
    // warns about that.
    std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 512> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get()))
        out.append(buf.data(), n);
    std::error_code ec;
    // Output is empty when fc-match is not installed, and a path that names no regular file counts
    // as no answer.
    if (out.empty() || !fs::is_regular_file(out, ec))
        return {};
    return out;
}

void FontLibrary::Locate() {
    if (located_)
        return;
    // Set before searching, so a search that finds nothing is not repeated, nor its error logged
    // again, on later calls.
    located_ = true;
    auto dirs = DefaultSearchDirs();
    regular_ = FindInDirs("NotoSans-Regular.ttf", dirs);
    bold_ = FindInDirs("NotoSans-Bold.ttf", dirs);
    if (regular_.empty())
        regular_ = FindWithFontconfig("Noto Sans:style=Regular");
    if (bold_.empty())
        bold_ = FindWithFontconfig("Noto Sans:style=Bold");
    // With only a bold file found, regular text uses it too. syntheticBold_ stays false then,
    // because bold_ is still set and needs no emboldening.
    if (regular_.empty() && !bold_.empty())
        regular_ = bold_;
    syntheticBold_ = bold_.empty();
    if (regular_.empty()) {
        std::string looked;
        for (const std::string& d : dirs)
            looked += (looked.empty() ? "" : ", ") + d;
        Log::Error(
            "Interface fonts: Noto Sans not found (looked in {} and asked fc-match); install "
            "fonts-noto-core or set TOLLBERRY_FONT_DIR. Text will not be drawn.",
            looked);
        return;
    }
    // rfind from position 0 tests whether the file name starts with "NotoSans"; anything else is a
    // substitute picked by fontconfig.
    if (fs::path(regular_).filename().string().rfind("NotoSans", 0) != 0)
        Log::Warn("Interface fonts: Noto Sans not found, using {} instead", regular_);
}

bool FontLibrary::Available() {
    Locate();
    return !regular_.empty();
}

const std::string& FontLibrary::RegularPath() {
    Locate();
    return regular_;
}

const std::string& FontLibrary::BoldPath() {
    Locate();
    return syntheticBold_ ? regular_ : bold_;
}

void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
    CloseAll();
    // Marks the search as done, so that Locate does not replace the files given here. If both
    // paths are empty, Available returns false and Get returns null.
    located_ = true;
    regular_ = std::move(regular);
    bold_ = std::move(bold);
    if (regular_.empty())
        regular_ = bold_;
    syntheticBold_ = bold_.empty();
}

TTF_Font* FontLibrary::Get(int sizePx, bool bold, int outlinePx) {
    if (!Available())
        return nullptr;
    sizePx = sizePx < 1 ? 1 : sizePx;
    outlinePx = outlinePx < 0 ? 0 : outlinePx;
    // Weight and outline are fixed for a face's list because they are set when a font is opened;
    // only the size changes afterwards.
    std::vector<OpenFont>& fonts = open_[{bold, outlinePx}];
    OpenFont* oldest = nullptr;
    for (OpenFont& f : fonts) {
        if (f.sizePx == sizePx) {
            // uses_ is a running count, not a clock: a higher value means a more recent request,
            // and the lowest in the list marks the font to resize.
            f.lastUsed = ++uses_;
            f.usedSinceSweep = true;
            return f.font;
        }
        if (!oldest || f.lastUsed < oldest->lastUsed)
            oldest = &f;
    }
    const auto key = std::make_tuple(sizePx, bold, outlinePx);
    if (failed_.count(key))
        return nullptr;
    // With 10, 12, 14 and 16 px open and 10 used longest ago, a request for 18 turns the 10 px
    // font into the 18 px one. The pointer stays the same, so whoever still holds it for 10 px now
    // draws at 18.
    if (oldest && fonts.size() >= kOpenPerFace) {
        if (TTF_SetFontSize(oldest->font, sizePx) == 0) {
            oldest->sizePx = sizePx;
            oldest->lastUsed = ++uses_;
            oldest->usedSinceSweep = true;
            return oldest->font;
        }
        // Its size is unknown now: closed, and a font opened in its place.
        Log::Error("Interface fonts: cannot set {} px: {}", sizePx, TTF_GetError());
        TTF_CloseFont(oldest->font);
        // The pointer difference gives the index to erase; oldest still points into the vector
        // because nothing has been added or removed since the loop.
        fonts.erase(fonts.begin() + (oldest - fonts.data()));
    }
    TTF_Font* font = Open(sizePx, bold, outlinePx);
    if (!font) {
        failed_.insert(key);
        return nullptr;
    }
    fonts.push_back({font, sizePx, ++uses_, true});
    return font;
}

TTF_Font* FontLibrary::Open(int sizePx, bool bold, int outlinePx) {
    if (!ttfReady_) {
        // Our own reference on SDL_ttf, released with the library.
        if (TTF_Init() != 0) {
            Log::Error("Interface fonts: SDL_ttf failed to start: {}", TTF_GetError());
            // An empty regular path makes Available return false, so later calls to Get stop early
            // instead of starting SDL_ttf and logging again.
            regular_.clear();
            return nullptr;
        }
        ttfReady_ = true;
    }
    const std::string& path = bold && !syntheticBold_ ? bold_ : regular_;
    // Every font opens the same bytes in memory: a font read from its file would seek and read
    // the file for each new glyph, and a change of language draws hundreds of new glyphs at once.
    // Mapped rather than read, the pages of glyphs no text has drawn are never read at all.
    auto bytes = fileBytes_.find(path);
    if (bytes == fileBytes_.end())
        bytes = fileBytes_.emplace(path, MappedFile(path)).first;
    const MappedFile& file = bytes->second;
    // When the mapping is empty, SDL_ttf opens the file by its path. The argument 1 makes the font
    // free the SDL_RWops when it closes, but not the memory behind it, which stays with
    // fileBytes_.
    TTF_Font* font =
        file.Empty()
            ? TTF_OpenFont(path.c_str(), sizePx)
            : TTF_OpenFontRW(SDL_RWFromConstMem(file.Data(), static_cast<int>(file.Size())), 1,
                             sizePx);
    if (!font) {
        // Logged once per size: a broken file would otherwise repeat every frame.
        Log::Error("Interface fonts: cannot open {} at {} px: {}", path, sizePx, TTF_GetError());
        return nullptr;
    }
    if (bold && syntheticBold_)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outlinePx > 0)
        TTF_SetFontOutline(font, outlinePx);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

}  // namespace engine::ui
