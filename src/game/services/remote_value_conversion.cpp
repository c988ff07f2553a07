#include "game/services/remote_value_conversion.h"

#include "game/services/safe_json.h"

#include <fmt/format.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace QuillfenSDK {

namespace {

// The replace handler swaps invalid UTF-8 for a substitute character, where the default handler
// would throw. The cut at 40 bytes keeps a large document from filling the log line.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    return SafeJson::Quote(text);
}

// Answers false whatever happens, so a converter can report and leave in one return statement.
bool Refuse(std::string* problem, const nlohmann::json& value, const char* wanted) {
    if (problem)
        *problem = fmt::format("{} is not {}", Shown(value), wanted);
    return false;
}

std::string Lower(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

}  // namespace

// May write to out even when it refuses, so callers must look at the result before using the
// number.
bool RemoteValueConversion::ToDouble(const nlohmann::json& value, double& out,
                                     std::string* problem) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    if (value.is_number()) {
        out = value.get<double>();
        return std::isfinite(out) || Refuse(problem, value, "a finite number");
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // The text counts only if strtod used all of it: "7.9" passes, "7.9x" stops at the x and
        // is refused. strtod would skip leading blanks and accept "inf", hence the two extra
        // tests.
        out = std::strtod(text.c_str(), &end);
        if (!text.empty() && end && *end == '\0' && std::isfinite(out) &&
            !std::isspace(static_cast<unsigned char>(text[0])))
            return true;
    }
    return Refuse(problem, value, "a number");
}

bool RemoteValueConversion::ToInt(const nlohmann::json& value, int& out, std::string* problem) {
    if (value.is_number_integer()) {
        const bool isUnsigned = value.is_number_unsigned();
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t
        // would come out as -1 and pass the signed range test.
        if (isUnsigned ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                       : (value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX)) {
            out = static_cast<int>(value.get<int64_t>());
            return true;
        }
        return Refuse(problem, value, "a 32-bit whole number");
    }
    double d = 0;
    if (!ToDouble(value, d, problem))
        return false;
    // Truncation comes before the range test, so 2147483647.9 becomes 2147483647 and is accepted,
    // while 2147483648 is refused. Casting an out-of-range double to int would be undefined.
    d = std::trunc(d);
    if (d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX))
        return Refuse(problem, value, "a 32-bit whole number");
    out = static_cast<int>(d);
    return true;
}

bool RemoteValueConversion::ToFloat(const nlohmann::json& value, float& out, std::string* problem) {
    double d = 0;
    if (!ToDouble(value, d, problem))
        return false;
    // Tested before the cast, since a double such as 1e39 has no finite float to become.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        return Refuse(problem, value, "a single-precision number");
    out = static_cast<float>(d);
    return true;
}

bool RemoteValueConversion::ToBool(const nlohmann::json& value, bool& out, std::string* problem) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return true;
    }
    // Only whole JSON numbers qualify here: 1 is true, but 1.0 and 2 fall through to the refusal.
    if (value.is_number_integer() && (value.get<int64_t>() == 0 || value.get<int64_t>() == 1)) {
        out = value.get<int64_t>() == 1;
        return true;
    }
    if (value.is_string()) {
        const std::string text = Lower(value.get<std::string>());
        if (text == "true" || text == "1") {
            out = true;
            return true;
        }
        if (text == "false" || text == "0") {
            out = false;
            return true;
        }
    }
    return Refuse(problem, value, "true or false");
}

// Numbers take their JSON spelling, so 7 becomes "7"; null, arrays and objects are refused.
bool RemoteValueConversion::ToText(const nlohmann::json& value, std::string& out,
                                   std::string* problem) {
    if (value.is_string())
        out = value.get<std::string>();
    else if (value.is_boolean())
        out = value.get<bool>() ? "true" : "false";
    else if (value.is_number())
        out = value.dump();
    else
        return Refuse(problem, value, "text");
    return true;
}

bool RemoteValueConversion::ToDeclared(const RemoteConfigData& entry, const nlohmann::json& value,
                                       nlohmann::json& out, std::string* problem) {
    double number = 0;
    switch (entry.Type) {
        case DATA_TYPE::NUMBER: {
            int i = 0;
            if (!ToInt(value, i, problem))
                return false;
            out = i;
            number = i;
            break;
        }
        case DATA_TYPE::FLOAT: {
            float f = 0;
            if (!ToFloat(value, f, problem))
                return false;
            out = f;
            number = f;
            break;
        }
        case DATA_TYPE::BOOLEAN: {
            bool b = false;
            if (!ToBool(value, b, problem))
                return false;
            out = b;
            return true;
        }
        // Any type without its own case is kept as text. Like booleans, text returns before the
        // bounds, which apply to numbers alone.
        case DATA_TYPE::STRING:
        default: {
            std::string text;
            if (!ToText(value, text, problem))
                return false;
            out = text;
            return true;
        }
    }
    // Both bounds are inclusive and see the converted number: with a Max of 10, "10.9" is first
    // truncated to 10 and passes. By now out is already written, so it means nothing when the
    // answer is false.
    if (entry.Min && number < *entry.Min) {
        if (problem)
            *problem =
                fmt::format("{} is below {}, the least the game can use", Shown(value), *entry.Min);
        return false;
    }
    if (entry.Max && number > *entry.Max) {
        if (problem)
            *problem =
                fmt::format("{} is above {}, the most the game can use", Shown(value), *entry.Max);
        return false;
    }
    return true;
}

}  // namespace QuillfenSDK
