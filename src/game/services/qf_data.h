#pragma once
// How game code reads a remote value: from the preference store under the value's own name,
// falling back to its declared default. Only declared names are read; any other name answers
// 0, false or nothing with a warning, whatever the store holds under it.
#include <optional>
#include <string>

namespace QuillfenSDK {

struct RemoteConfigData;

class QF_Data {
  public:
    static int GetIntData(const std::string& key);
    static float GetFloatData(const std::string& key);
    static bool GetBoolData(const std::string& key);
    static std::optional<std::string> GetStringData(const std::string& key);

    // The same reads for an entry already looked up (nullptr: undeclared).
    static int ReadInt(const RemoteConfigData* entry, const std::string& key);
    static float ReadFloat(const RemoteConfigData* entry, const std::string& key);
    static bool ReadBool(const RemoteConfigData* entry, const std::string& key);
    static std::optional<std::string> ReadString(const RemoteConfigData* entry,
                                                 const std::string& key);

    // A declared default text as the getters parse it: a decimal integer, a number, "true".
    static int ParseIntDefault(const std::string& text);
    static float ParseFloatDefault(const std::string& text);
};

}  // namespace QuillfenSDK
