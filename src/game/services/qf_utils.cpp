/*
 * Puts the banner before each message and picks the engine log level for its kind, and turns text
 * into a boolean.
 */
#include "game/services/qf_utils.h"

#include "engine/core/log.h"

#include <cctype>

namespace QuillfenSDK {

void QF_Utils::Log(const std::string& message, LogType type) {
    const std::string line = BANNER + message;
    switch (type) {
        case LogType::Warning: engine::Log::Write(engine::LogLevel::Warn, line); break;
        case LogType::Log: engine::Log::Write(engine::LogLevel::Info, line); break;
        default: engine::Log::Write(engine::LogLevel::Error, line); break;
    }
}

bool QF_Utils::StringToBool(const std::string& text) {
    std::string lower;
    lower.reserve(text.size());
    // The unsigned type matters: std::tolower is undefined for the negative values a plain char
    // may hold.
    for (unsigned char c : text)
        lower.push_back(static_cast<char>(std::tolower(c)));
    return lower == "true";
}

}  // namespace QuillfenSDK
