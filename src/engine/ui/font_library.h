#pragma once
// The interface's fonts: Noto Sans Regular and Bold (Debian's fonts-noto-core), which cover
// Latin with Vietnamese stacked accents and Cyrillic. Found at run time: the folder named by
// TOLLBERRY_FONT_DIR if set, then the system's font folders, then fontconfig's fc-match. When
// none is found, one clear error line is logged and text measures with a rough stand-in metric
// and draws nothing.
//
// Open fonts are kept per weight and outline width, up to four, each at the last pixel size
// it was asked for; a new size takes the one used longest ago and sets its size. Each open font
// costs about 150 KB (FreeType's face and the shaper's copy of the layout tables) and, once it
// has measured and drawn, as much again in its own glyph cache; best-fit texts ask for dozens
// of sizes: one font per size cost more than 6 MB, twelve a weight still 8 MB on level 20.
// Setting a size keeps the face and the shaper's tables, so it is far cheaper than opening the
// font again, and texts are drawn once into the text atlas, so a font's glyph cache seldom
// pays for being kept. For the same reason a font no text has asked for in a while is closed
// (CloseUnused): opening it again costs about a tenth of a millisecond.
#include "engine/platform/mapped_file.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

class FontLibrary {
  public:
    // One per program: fonts are shared by every world.
    static FontLibrary& Shared();

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Looks for the fonts on first call.
    bool Available();
    const std::string& RegularPath();
    const std::string& BoldPath();
    // Uses these files instead of searching (closes fonts opened so far). An empty bold path
    // uses the regular file made bold by the rasterizer.
    void SetFontFiles(std::string regular, std::string bold);

    // The font at that size, weight and outline: null when no font file is available or it
    // fails to open. Valid until Get is asked for another size of the same weight and outline
    // kOpenPerFace times.
    TTF_Font* Get(int sizePx, bool bold, int outlinePx);

    // Open fonts kept per weight and outline width.
    static constexpr size_t kOpenPerFace = 4;
    size_t OpenFonts() const;
    // Closes the fonts no text has asked for since the last call, and says how many. A
    // scene's texts are drawn into the atlas once, and the fonts they needed (the sizes a
    // best-fit text tried among them) would otherwise hold their faces and tables for the
    // rest of the run. Called now and then between frames; a font closed is opened again
    // when a text needs it.
    size_t CloseUnused();

    // The first file named `fileName` under any of dirs (searched recursively), or "".
    static std::string FindInDirs(const std::string& fileName,
                                  const std::vector<std::string>& dirs);
    // fontconfig's answer for a pattern such as "Noto Sans:style=Bold", or "".
    static std::string FindWithFontconfig(const std::string& pattern);
    static std::vector<std::string> DefaultSearchDirs();

  private:
    void Locate();
    void CloseAll();
    TTF_Font* Open(int sizePx, bool bold, int outlinePx);

    bool located_ = false;
    bool ttfReady_ = false;
    std::string regular_;
    std::string bold_;
    bool syntheticBold_ = false;
    struct OpenFont {
        TTF_Font* font = nullptr;
        int sizePx = 0;
        uint64_t lastUsed = 0;
        bool usedSinceSweep = true;
    };
    // Keyed by weight (bold) and outline width.
    std::map<std::pair<bool, int>, std::vector<OpenFont>> open_;
    uint64_t uses_ = 0;
    // Sizes that failed to open, so the error is logged once.
    std::set<std::tuple<int, bool, int>> failed_;
    // The font files' bytes (mapped), which the open fonts read from; kept until they are
    // closed.
    std::map<std::string, MappedFile> fileBytes_;
};

}  // namespace engine::ui
