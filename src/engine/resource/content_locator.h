#pragma once
// Finds the folder of the game's data at run time, so a built, an installed and a moved game all
// run without any folder of the build machine compiled in.
//
// Looked in, in order (the first folder that exists wins):
//   1. $<NAME>_CONTENT, when set (a developer's or a test's override; nothing else is tried then);
//   2. <executable's folder>/content: a build tree, where the build links it to the sources;
//   3. <executable's folder>/../content: a program one folder deeper in a build tree;
//   4. <executable's folder>/../share/<name>: an installed game (bin/ or games/ beside share/);
//   5. <dir>/<name> for each dir of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
// NAME is the application's folder name in upper case ("tollberry" -> TOLLBERRY_CONTENT).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentLocator {
  public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    struct Result {
        std::optional<std::filesystem::path> found;
        // Every folder looked in, in order (what a "no content" line names).
        std::vector<std::filesystem::path> tried;
    };

    // `appName` is the folder name under share/ ("tollberry"); `executable` the running
    // program's path (empty when unknown: then only the environment's places are tried).
    static Result Locate(const std::string& appName, const std::filesystem::path& executable,
                         const Environment& environment);
    // The same for this process: its own executable and environment.
    static Result LocateForThisProcess(const std::string& appName);
    // One line naming every place looked in, for when nothing was found.
    static std::string NotFoundLine(const Result& result);

    // The running program's own path (/proc/self/exe), empty when the system does not say.
    static std::filesystem::path ExecutablePath();
};

}  // namespace engine
