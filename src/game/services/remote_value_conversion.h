#pragma once
// Turns a remote value (a JSON number, true/false or text) into the declared type of its key.
// Text is read the way the makers' console writes it ("7", "7.9", "true"); anything that is
// not that type is refused with the reason, so the store keeps its value.
#include "game/services/qf_remote_config.h"

#include <nlohmann/json.hpp>

#include <string>

namespace QuillfenSDK {

class RemoteValueConversion {
  public:
    // A number truncated toward zero into 32 bits: 7.9 gives 7, -7.9 gives -7.
    static bool ToInt(const nlohmann::json& value, int& out, std::string* problem);
    static bool ToFloat(const nlohmann::json& value, float& out, std::string* problem);
    // true/false, 1/0, and the texts "true"/"false"/"1"/"0" in any case.
    static bool ToBool(const nlohmann::json& value, bool& out, std::string* problem);
    static bool ToText(const nlohmann::json& value, std::string& out, std::string* problem);
    static bool ToDouble(const nlohmann::json& value, double& out, std::string* problem);
    // The value as the store keeps it for the entry's declared type (a whole number, true or
    // false, text or a number), refused like a wrong type when outside what the game can use.
    static bool ToDeclared(const RemoteConfigData& entry, const nlohmann::json& value,
                           nlohmann::json& out, std::string* problem);
};

}  // namespace QuillfenSDK
