/*
 * Turns an asset name into a file under one process-wide content root, then reads it as text or
 * JSON. The root is a function-local static, filled from the content search on first use and
 * replaceable afterwards. Both loaders go through the same lookup, which checks the name, tries
 * its spellings and logs a miss, so they return quietly when it comes back empty.
 */
#include "engine/resource/resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/resource/content_locator.h"
#include "engine/resource/json_reader.h"
#include "engine/resource/log_text.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

#ifndef ENGINE_APP_NAME
// This one name picks both the override variable and the folder under share: "game" means
// GAME_CONTENT and share/game.
#define ENGINE_APP_NAME "game"
#endif

// Where the content was looked for, once per process, the first time anything asks.
const ContentLocator::Result& Located() {
    static const ContentLocator::Result result =
        ContentLocator::LocateForThisProcess(ENGINE_APP_NAME);
    return result;
}

fs::path& Root() {
    // Without a content folder the root stays "content" beside the working folder, and every
    // load names what it missed; the program says once where it looked (ContentProblem).
    static fs::path root = Located().found.value_or(fs::path("content"));
    return root;
}

bool& RootWasSet() {
    static bool set = false;
    return set;
}

// Compares whole path components, so "a..b/c" passes while "a/../b" is refused.
bool IsSafe(const fs::path& path) {
    if (path.empty() || path.has_root_path())
        return false;
    return std::none_of(path.begin(), path.end(),
                        [](const fs::path& part) { return part == ".."; });
}

// The path with its first folder lower-cased, or empty when it has no folder or the first
// folder already is lower case.
fs::path LowerFirstFolder(const fs::path& path) {
    // A lone file name such as "Level01" has no second component and gets no lower-case variant.
    auto first = path.begin();
    if (first == path.end() || std::next(first) == path.end())
        return {};
    std::string folder = first->string();
    std::string lower = folder;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == folder)
        return {};
    fs::path out = lower;
    for (auto it = std::next(first); it != path.end(); ++it)
        out /= *it;
    return out;
}

}  // namespace

// The first call to Root() runs the content search even here; the assignment then replaces its
// answer. The flag keeps ContentProblem from reporting that search once a root was chosen by hand.
void Resources::SetContentRoot(const fs::path& root) {
    Root() = root;
    RootWasSet() = true;
}

std::string Resources::ContentProblem() {
    if (RootWasSet() || Located().found)
        return {};
    return ContentLocator::NotFoundLine(Located());
}

// The reference is to the shared root itself, so a later SetContentRoot shows through it.
const fs::path& Resources::ContentRoot() { return Root(); }

std::optional<fs::path> Resources::Find(const std::string& path,
                                        std::initializer_list<const char*> suffixes) {
    const fs::path relative(path);
    if (!IsSafe(relative)) {
        Log::Error(
            "Resource path {} refused: it must be relative to the content folder and "
            "must not contain '..'",
            Quoted(path));
        return std::nullopt;
    }
    std::vector<fs::path> names{relative};
    if (fs::path lower = LowerFirstFolder(relative); !lower.empty())
        names.push_back(lower);

    std::string tried;
    // Suffix is the outer loop, so both spellings are tried with one suffix before the next.
    // LoadJson("Levels/Level01") tries Levels/Level01.json, levels/Level01.json, Levels/Level01,
    // then levels/Level01.
    for (const char* suffix : suffixes) {
        for (const fs::path& name : names) {
            fs::path candidate = name;
            // += appends to the file name without a separator, and keeps dots already in it: "a.b"
            // becomes "a.b.json".
            candidate += suffix;
            std::error_code ec;
            // A folder of the same name does not match, and a file system error counts as a miss
            // instead of throwing.
            if (fs::is_regular_file(Root() / candidate, ec))
                return Root() / candidate;
            tried += (tried.empty() ? "" : ", ") + candidate.string();
        }
    }
    Log::Error("Resource {} not found in {} (tried {})", Quoted(path), Printable(Root().string()),
               Printable(tried));
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in.is_open())
        text << in.rdbuf();
    // Tests bad() on the input only: copying an empty file sets the fail bit on the output stream,
    // and an empty file is a valid result, not an error.
    if (!in.is_open() || in.bad()) {
        Log::Error("Resource file {} could not be read", file.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto file = Find(path, {".json", ""});
    if (!file)
        return std::nullopt;
    std::string error;
    auto json = JsonReader::ReadFile(*file, error);
    if (!json)
        Log::Error("Resource file {}: {}", Printable(file->string()), error);
    return json;
}

// The exact name comes first here, while LoadJson tries ".json" first, so the two can pick
// different files for one path.
std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Find(path, {"", ".txt", ".json"});
    if (!file)
        return std::nullopt;
    return ReadFile(*file);
}

}  // namespace engine
