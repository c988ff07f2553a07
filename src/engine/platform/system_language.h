#pragma once
// Turns a locale's language code into the language name the game compares against.
#include <string>
#include <string_view>

namespace engine {

// "en", "en_US", "pt-BR", "vi" ... to "English", "Portuguese", "Vietnamese"; "Unknown" for an
// empty or unlisted code. Case does not matter.
std::string LanguageNameFromCode(std::string_view code);

}  // namespace engine
