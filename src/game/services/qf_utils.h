#pragma once
// Logging and text helpers of the services package. Every line the package writes carries the
// "====> Quillfen SDK: " banner so a maker can filter the services out of the game's log.
#include <string>

namespace QuillfenSDK {

enum class LogType { Error, Assert, Warning, Log, Exception };

class QF_Utils {
  public:
    static constexpr const char* BANNER = "====> Quillfen SDK: ";
    // Warning to the warning channel, Log to information, everything else to errors.
    static void Log(const std::string& message, LogType type = LogType::Log);
    // True exactly when the text, lower-cased, is "true".
    static bool StringToBool(const std::string& text);
};

}  // namespace QuillfenSDK
