#pragma once
// Loads the game's data assets by path, the way the game names them ("Levels/Level01"),
// from the content folder.
//
// A path is relative to the content root and has no extension. Each file name is tried as
// written and with its first folder in lower case, so "Levels/Level01" finds
// content/levels/Level01.json. Paths that are absolute or climb out with ".." are refused.
// Every failure is one error line naming the path or file, and an empty result.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
  public:
    // Defaults to the folder ContentLocator finds for this program (next to an installed game,
    // linked into a build tree, or named by the environment).
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();
    // Empty when there is a content folder; otherwise one line naming every place looked in.
    static std::string ContentProblem();

    // "<path>.json" (or "<path>" when it already names a file), parsed.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    // "<path>" exactly, else "<path>.txt", else "<path>.json", as raw text.
    static std::optional<std::string> LoadText(const std::string& path);

  private:
    // The first candidate file that exists for `path` under the root, or empty (and logged).
    static std::optional<std::filesystem::path> Find(const std::string& path,
                                                     std::initializer_list<const char*> suffixes);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
