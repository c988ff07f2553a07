#pragma once
// Reads the meta game's authored records (calendar days, wheel gifts, countries) from JSON,
// refusing a bad file with one error line that names the file, the field and the problem
// ("Data file content/data/daily_rewards.json: days[3].CountCoins: must not be negative").
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A problem found while reading: where it is and what is wrong.
struct RecordError {
    std::string field;
    std::string problem;
};

// One JSON object whose fields are all known: a misspelt field is an error, never a silent
// default. Every accessor throws RecordError.
class RecordReader {
  public:
    RecordReader(const nlohmann::json& value, std::string path, std::set<std::string> known);

    bool Has(const std::string& key) const { return value_.contains(key); }
    std::string Path(const std::string& key) const;

    int Integer(const std::string& key) const;
    // An integer that must lie in [min, max].
    int Integer(const std::string& key, int min, int max) const;
    double Number(const std::string& key) const;
    std::string Text(const std::string& key) const;
    // A non-empty array.
    const nlohmann::json& Array(const std::string& key) const;
    // An array of exactly `count` integers.
    std::vector<int> Integers(const std::string& key, size_t count) const;
    // An array of texts (may be empty).
    std::vector<std::string> Texts(const std::string& key) const;

    static std::string Index(const std::string& parent, size_t i);

  private:
    const nlohmann::json& Get(const std::string& key) const;

    const nlohmann::json& value_;
    std::string path_;
};

class RecordFile {
  public:
    // Loads "Data/<name>" from the content folder and hands it to parse, which throws
    // RecordError. False (and one error line) when the file is missing, is not JSON or parse
    // refuses it.
    static bool Load(const std::string& resourcePath,
                     const std::function<void(const nlohmann::json&)>& parse);
    // Load with a parse that returns the records: the records, or empty (and the error line).
    template <class Records>
    static std::optional<Records> LoadRecords(const std::string& resourcePath,
                                              Records (*parse)(const nlohmann::json&)) {
        Records records{};
        if (!Load(resourcePath, [&](const nlohmann::json& root) { records = parse(root); }))
            return std::nullopt;
        return records;
    }
    // The same check on an already parsed document: empty when sound, else
    // "<field>: <problem>".
    static std::string Check(const nlohmann::json& root,
                             const std::function<void(const nlohmann::json&)>& parse);
};
