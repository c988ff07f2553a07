/*
 * Reads JSON records strictly and reports the first thing wrong together with the path of the
 * field. A RecordReader wraps one object, refuses unknown fields on construction, and its typed
 * getters throw a RecordError on a missing or unfit value. RecordFile::Check runs a parse function
 * and turns that exception into a line of text, which Load logs with the file's name. Parse code
 * can thus read field after field without checking each result.
 */
#include "game/core/record_reader.h"

#include "engine/core/log.h"
#include "engine/resource/resources.h"

#include <limits>

using nlohmann::json;

RecordReader::RecordReader(const json& value, std::string path, std::set<std::string> known)
    : value_(value), path_(std::move(path)) {
    // Must come before the loop, which relies on having an object's keys. The root has an empty
    // path, so it is reported as "(file)".
    if (!value_.is_object())
        throw RecordError{path_.empty() ? "(file)" : path_, "must be an object"};
    // A misspelled optional field is caught here, where otherwise it would silently be ignored.
    for (auto it = value_.begin(); it != value_.end(); ++it)
        if (!known.count(it.key()))
            throw RecordError{Path(it.key()), "unknown field"};
}

// Joins the place of this record and a key: "levels[2]" and "coins" give "levels[2].coins".
std::string RecordReader::Path(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

std::string RecordReader::Index(const std::string& parent, size_t i) {
    return parent + "[" + std::to_string(i) + "]";
}

const json& RecordReader::Get(const std::string& key) const {
    // A field set to null is present, so it passes here and is refused by the type check of the
    // getter.
    if (!value_.contains(key))
        throw RecordError{Path(key), "missing"};
    return value_.at(key);
}

namespace {
int IntegerOf(const json& v, const std::string& path) {
    // The test is on the stored type, so 3.0 is refused although its value is whole.
    if (!v.is_number_integer())
        throw RecordError{path, "must be a whole number"};
    // Read as signed, a number above the signed range would wrap round to a small one.
    if (v.is_number_unsigned() &&
        v.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        throw RecordError{path, "is out of range"};
    long long i = v.get<long long>();
    // Catches what the unsigned check cannot, such as negative numbers below the range of int.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw RecordError{path, "is out of range"};
    return static_cast<int>(i);
}
}  // namespace

int RecordReader::Integer(const std::string& key) const { return IntegerOf(Get(key), Path(key)); }

// Both bounds are allowed: with 0 to 2, a 2 passes and a 3 gives "must be 0 to 2, got 3".
int RecordReader::Integer(const std::string& key, int min, int max) const {
    int v = Integer(key);
    if (v < min || v > max)
        throw RecordError{Path(key), "must be " + std::to_string(min) + " to " +
                                         std::to_string(max) + ", got " + std::to_string(v)};
    return v;
}

double RecordReader::Number(const std::string& key) const {
    const json& v = Get(key);
    // Whole numbers are accepted too and come back as double.
    if (!v.is_number())
        throw RecordError{Path(key), "must be a number"};
    return v.get<double>();
}

std::string RecordReader::Text(const std::string& key) const {
    const json& v = Get(key);
    if (!v.is_string())
        throw RecordError{Path(key), "must be text"};
    return v.get<std::string>();
}

const json& RecordReader::Array(const std::string& key) const {
    const json& v = Get(key);
    // An empty array is an error here, whereas Texts returns an empty list for one.
    if (!v.is_array() || v.empty())
        throw RecordError{Path(key), "must be a non-empty array"};
    return v;
}

std::vector<int> RecordReader::Integers(const std::string& key, size_t count) const {
    const json& v = Get(key);
    // The length must match exactly, which also keeps the loop below within the array.
    if (!v.is_array() || v.size() != count)
        throw RecordError{Path(key),
                          "must be an array of " + std::to_string(count) + " whole numbers"};
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(IntegerOf(v[i], Index(Path(key), i)));
    return out;
}

std::vector<std::string> RecordReader::Texts(const std::string& key) const {
    const json& v = Get(key);
    if (!v.is_array())
        throw RecordError{Path(key), "must be an array of texts"};
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            throw RecordError{Index(Path(key), i), "must be text"};
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

// Returns an empty string on success. Only RecordError is caught, so other exceptions reach the
// caller, and whatever parse had stored before it threw is not rolled back.
std::string RecordFile::Check(const json& root, const std::function<void(const json&)>& parse) {
    try {
        parse(root);
        return {};
    } catch (const RecordError& e) {
        return e.field + ": " + e.problem;
    }
}

// Takes the resource path without its extension. False means the file could not be loaded or a
// record was refused; either way the reason is already in the log.
bool RecordFile::Load(const std::string& resourcePath,
                      const std::function<void(const json&)>& parse) {
    std::optional<json> root = engine::Resources::LoadJson(resourcePath);
    if (!root)
        return false;  // the resource loader has said why, naming the file
    std::string error = Check(*root, parse);
    if (!error.empty()) {
        auto file = engine::Resources::ContentRoot() / (resourcePath + ".json");
        engine::Log::Error("Data file {}: {}", file.string(), error);
        return false;
    }
    return true;
}
