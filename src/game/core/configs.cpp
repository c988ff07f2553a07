#include "game/core/configs.h"

// Keyed by exactly the language names the platform layer reports for the device language
// (engine::LanguageNameFromCode), "Serbo-Croatian" and "Chinese (simplified)" included, so every
// name it can report finds its code. Some codes are not the language's home-country code; the
// ranking shows them as they are.
// clang-format off
const std::map<std::string, std::string> Configs::COUTRY_CODES = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},     {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},  {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "CZ"},
    {"Danish", "DK"},     {"Dutch", "BE"},      {"English", "US"},    {"Estonian", "EE"},
    {"Faroese", "FU"},    {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "JR"},      {"Hebrew", "IL"},     {"Icelandic", "IS"},  {"Indonesian", "ID"},
    {"Italian", "IT"},    {"Hindi", "IN"},      {"Japanese", "JP"},   {"Korean", "KR"},
    {"Latvian", "LV"},    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
    {"Portuguese", "BZ"}, {"Romanian", "RO"},   {"Russian", "RU"},    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},     {"Slovenian", "SI"},  {"Spanish", "MX"},    {"Swedish", "SE"},
    {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"}, {"Hungarian", "HU"},
    {"Unknown", "NONE"}};
// clang-format on

std::string Configs::CountryCodeOf(const std::string& systemLanguage) {
    auto it = COUTRY_CODES.find(systemLanguage);
    return it == COUTRY_CODES.end() ? "NONE" : it->second;
}
