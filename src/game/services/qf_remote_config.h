#pragma once
// The declared remote values: name, type and default text of every value the makers may change
// without a new build. Authored in content/data/remote_config.json; the order of the entries is
// the order of lookup and of the copy after a fetch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillfenSDK {

enum class DATA_TYPE : int32_t { NUMBER = 0, BOOLEAN = 1, STRING = 2, FLOAT = 3 };

// "NUMBER" for DATA_TYPE::NUMBER, and back; false for a name that is not a type.
const char* DataTypeName(DATA_TYPE type);
bool ParseDataType(const std::string& name, DATA_TYPE& out);

struct RemoteConfigData {
    // The remote key, and the preference key the value is stored under.
    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::STRING;
    // Parsed by each read according to the getter used.
    std::string DefaultValue;
    // What the game can use of a NUMBER or FLOAT; a fetched value outside is refused.
    std::optional<double> Min{}, Max{};
};

class QF_RemoteConfig {
  public:
    static constexpr const char* RESOURCE_PATH = "data/remote_config";

    // Loads the declarations; empty (with the reason logged) when the file is missing or not
    // a declaration list. A bad entry is named in one line and left out; the rest load.
    static std::unique_ptr<QF_RemoteConfig> Load(const std::string& path = RESOURCE_PATH);
    static std::unique_ptr<QF_RemoteConfig> FromEntries(std::vector<RemoteConfigData> entries);

    const std::vector<RemoteConfigData>& Data() const { return _data; }

  private:
    std::vector<RemoteConfigData> _data;
};

}  // namespace QuillfenSDK
