#pragma once
// The interface's sprites by name, as pixels in memory, shared by every UiRenderer of the
// program (the window's, a screenshot's, a test's): the game gives a name its pixels once and
// any image naming that sprite shows it. A source function can make pixels on demand for
// names not given (icons drawn in code); its answer is kept. Sources can also be given for one
// prefix of names ("icon/" for the icon font), asked before the general one. Pixels a source
// made can be let go once a renderer has them on the GPU (LetGoMadePixels): a later Find makes
// them again. Pixels given with Set are kept.
//
// Each change bumps Revision(), so renderers know to look again at what they uploaded.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// Pixels for a sprite: RGBA rows top to bottom, straight alpha.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Sizes positive and enough bytes for them.
    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * height * 4;
    }
};

class SpriteLibrary {
  public:
    using Source = std::function<bool(const std::string& name, SpriteImage& out)>;

    static SpriteLibrary& Shared();

    // False (and nothing stored) when the image is not valid.
    bool Set(const std::string& name, SpriteImage image);
    void Remove(const std::string& name);
    // The pixels for a name (asking the source once for an unknown one), or null.
    const SpriteImage* Find(const std::string& name);
    void SetSource(Source source);
    // A source for names starting with prefix; replaces an earlier one for the same prefix.
    void SetPrefixSource(const std::string& prefix, Source source);
    bool HasPrefixSource(const std::string& prefix) const;
    // Drops the pixels of `name` if a source made them; the next Find asks the source again.
    void LetGoMadePixels(const std::string& name);
    // Forgets what the sources made or had nothing for under prefix, so the next Find of such
    // a name asks again (its source now has something else to give).
    void ForgetMade(const std::string& prefix);
    void Clear();

    uint64_t Revision() const { return revision_; }

  private:
    std::unordered_map<std::string, SpriteImage> images_;
    std::unordered_map<std::string, bool> asked_;  // names the source had nothing for
    std::unordered_set<std::string> made_;         // names whose pixels a source made
    Source source_;
    std::vector<std::pair<std::string, Source>> prefixSources_;
    uint64_t revision_ = 1;
};

}  // namespace engine
