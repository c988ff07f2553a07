#include "engine/platform/system_language.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {
// ISO 639-1 codes (and the old codes some systems still send) of the languages a phone
// commonly reports, named the way the game's tables name them.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bs", "Serbo-Croatian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},         {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},       {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},         {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Serbo-Croatian"},
    {"hu", "Hungarian"},      {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},        {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ko", "Korean"},
    {"lt", "Lithuanian"},     {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"},      {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},       {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbo-Croatian"}, {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},      {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Chinese is told apart by script or region: Taiwan, Hong Kong and Macau write traditional.
std::string ChineseName(const std::string& rest) {
    if (rest.empty())
        return "Chinese";
    if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos)
        return "Chinese (traditional)";
    return "Chinese (simplified)";
}
}  // namespace

std::string LanguageNameFromCode(std::string_view code) {
    // Only the language part names the language: "pt_BR", "pt-PT" and "pt.UTF-8" are all
    // Portuguese. The rest matters only for Chinese.
    std::string lower = Lower(code);
    size_t end = lower.find_first_of("_-.@");
    std::string lang = lower.substr(0, end);
    if (lang == "zh") {
        // Drop an encoding or modifier suffix before looking at region and script.
        std::string rest = end == std::string::npos ? "" : lower.substr(end + 1);
        rest = rest.substr(0, rest.find_first_of(".@"));
        return ChineseName(rest);
    }
    for (const auto& [iso, name] : kLanguages)
        if (iso == lang)
            return std::string(name);
    return "Unknown";
}

}  // namespace engine
