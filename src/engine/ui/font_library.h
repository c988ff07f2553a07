#pragma once
// The interface's fonts: Noto Sans Regular and Bold (Debian's fonts-noto-core), which cover
// Latin with Vietnamese stacked accents and Cyrillic. Found at run time: the folder named by
// TOLLBERRY_FONT_DIR if set, then the system's font folders, then fontconfig's fc-match. When
// none is found, one clear error line is logged and text measures with a rough stand-in metric
// and draws nothing.
//
// Fonts are opened per pixel size, weight and outline width on first use and kept (a small
// number: the interface uses a handful of sizes).
#include <map>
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

    // Null when no font file is available or it fails to open.
    TTF_Font* Get(int sizePx, bool bold, int outlinePx);

    // The first file named `fileName` under any of dirs (searched recursively), or "".
    static std::string FindInDirs(const std::string& fileName,
                                  const std::vector<std::string>& dirs);
    // fontconfig's answer for a pattern such as "Noto Sans:style=Bold", or "".
    static std::string FindWithFontconfig(const std::string& pattern);
    static std::vector<std::string> DefaultSearchDirs();

  private:
    void Locate();
    void CloseAll();

    bool located_ = false;
    bool ttfReady_ = false;
    std::string regular_;
    std::string bold_;
    bool syntheticBold_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    // The font files' bytes, which the open fonts read from; kept until they are closed.
    std::map<std::string, std::string> fileBytes_;
};

}  // namespace engine::ui
