#include "game/services/safe_json.h"

#include <fmt/format.h>

namespace QuillfenSDK {

std::optional<nlohmann::json> SafeJson::Parse(const std::string& text, std::string* problem) {
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        if (problem) {
            // The library's message quotes what it last read; keep it on one printable line.
            std::string what = e.what();
            const size_t cut = what.find("; last read");
            if (cut != std::string::npos)
                what.resize(cut);
            const size_t tag = what.find("] ");
            if (what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
                what = what.substr(tag + 2);
            *problem = Quote(what);
            if (problem->size() >= 2)
                *problem = problem->substr(1, problem->size() - 2);
        }
        return std::nullopt;
    }
}

std::string SafeJson::Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace QuillfenSDK
