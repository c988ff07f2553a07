#pragma once
// The services' command-line views of a data folder: the event log, and every declared remote
// value with the value a read answers and where it comes from.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace QuillfenSDK {

class ServicesCommands {
  public:
    // One event a line, oldest first, tab-separated: time, service, name, parameters (JSON),
    // "sent", "unsent" or "withheld" (kept by a privacy decline), id. since: "YYYY-MM-DD",
    // "YYYY-MM-DDTHH:MM[:SS][Z]" (UTC) or seconds since the epoch. Answers the exit code.
    static int PrintEvents(const std::filesystem::path& dataDir,
                           const std::optional<std::string>& service,
                           const std::optional<std::string>& since, std::ostream& out,
                           std::ostream& err);
    // Name, type, value, source ("remote": the value the last activated fetch gave; "service
    // default": the service's own default for a name no fetch sent; "stored": kept in the
    // saves from before, or a value no fetch gave; "default": the declared default, the saves
    // hold none), tab-separated. The player's saves
    // must be the current preference store.
    static int PrintRemoteConfig(const std::filesystem::path& dataDir, std::ostream& out,
                                 std::ostream& err);
    // Milliseconds since the epoch of a --since text; nothing when it does not parse.
    static std::optional<int64_t> ParseSince(const std::string& text);
};

}  // namespace QuillfenSDK
