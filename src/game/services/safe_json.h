#pragma once
// JSON from outside the game (remote documents, caches) read through the engine's one JSON
// reader, so a library exception never escapes and the reason is one printable line; names
// quoted so what a document says can never break a log line in two.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace QuillfenSDK {

class SafeJson {
  public:
    static std::optional<nlohmann::json> Parse(const std::string& text, std::string* problem);
    static std::string Quote(const std::string& text);
};

}  // namespace QuillfenSDK
