#pragma once
// JSON from outside the game (remote documents, caches, event stores): parsed without letting a
// library exception escape, with the reason as one printable line, and names quoted so what a
// file says can never break a log line in two.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace QuillfenSDK {

class SafeJson {
  public:
    static std::optional<nlohmann::json> Parse(const std::string& text, std::string* problem);
    // "name" with control characters, quotes and bytes outside printable ASCII escaped.
    static std::string Quote(const std::string& text);
};

}  // namespace QuillfenSDK
