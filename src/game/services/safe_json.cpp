/*
 * Hands parsing and quoting to the engine; a failed parse answers nothing and gives its reason
 * only when the caller passed a problem pointer.
 */
#include "game/services/safe_json.h"

#include "engine/resource/json_reader.h"
#include "engine/resource/log_text.h"

namespace QuillfenSDK {

std::optional<nlohmann::json> SafeJson::Parse(const std::string& text, std::string* problem) {
    std::string error;
    auto doc = engine::JsonReader::Parse(text, error);
    if (!doc && problem)
        *problem = error;
    return doc;
}

std::string SafeJson::Quote(const std::string& text) { return engine::Quoted(text); }

}  // namespace QuillfenSDK
