/*
 * Tries candidate folders in a fixed order and stops at the first that is a directory. The search
 * takes the executable's path and the environment lookup as arguments, and the process-wide entry
 * feeds it the real ones. The result carries the folders tried as well as the one found, and the
 * failure line is written from that list.
 */
#include "engine/resource/content_locator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> SplitPathList(const std::string& list) {
    std::vector<fs::path> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ':')) {
        // The XDG rule: relative entries are ignored.
        if (!item.empty() && fs::path(item).is_absolute())
            out.emplace_back(item);
    }
    return out;
}

// "my-game2" gives MY_GAME2_CONTENT. The lambda takes unsigned char because isalnum and toupper
// are undefined for the negative values a plain char may hold.
std::string EnvName(const std::string& appName) {
    std::string name = appName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    });
    return name + "_CONTENT";
}

}  // namespace

ContentLocator::Result ContentLocator::Locate(const std::string& appName,
                                              const fs::path& executable,
                                              const Environment& environment) {
    Result result;
    // Once a folder is found, later calls neither check nor record theirs, so the winner is the
    // last entry in tried.
    auto consider = [&](const fs::path& folder) {
        if (result.found)
            return;
        fs::path candidate = folder.lexically_normal();
        result.tried.push_back(candidate);
        std::error_code ec;
        if (fs::is_directory(candidate, ec))
            result.found = candidate;
    };
    if (auto override = environment(EnvName(appName).c_str()); override && !override->empty()) {
        // An explicit folder is the only one tried: quietly using another would hide a typo.
        consider(fs::absolute(*override));
        return result;
    }
    if (!executable.empty()) {
        // /opt/g/bin/game gives /opt/g/bin/content, /opt/g/content and /opt/g/share/<appName>;
        // consider removes the ".." from the text of the path.
        const fs::path dir = executable.parent_path();
        consider(dir / "content");
        consider(dir / ".." / "content");
        consider(dir / ".." / "share" / appName);
    }
    // Unset and empty both take the default. A list holding only relative entries is not empty, so
    // it adds no folder at all.
    std::string dataDirs = environment("XDG_DATA_DIRS").value_or("");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    for (const fs::path& dir : SplitPathList(dataDirs))
        consider(dir / appName);
    return result;
}

ContentLocator::Result ContentLocator::LocateForThisProcess(const std::string& appName) {
    return Locate(appName, ExecutablePath(), [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    });
}

std::string ContentLocator::NotFoundLine(const Result& result) {
    std::string line = "No game content found; looked in ";
    for (size_t i = 0; i < result.tried.size(); ++i)
        line += (i == 0 ? "" : ", ") + result.tried[i].string();
    if (result.tried.empty())
        line += "no place (the program's own path is unknown)";
    return line;
}

fs::path ContentLocator::ExecutablePath() {
    std::error_code ec;
    // A failed read sets ec instead of throwing, and the empty path makes Locate skip the
    // executable's folders.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace engine
