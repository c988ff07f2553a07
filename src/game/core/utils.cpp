#include "game/core/utils.h"

#include <fmt/format.h>

namespace {

// |num| / unitScale shown with `decimals` digits after the point (unitScale = 10^(3k)).
// Worked in integers so no binary fraction ever tips a half the wrong way.
// How one interface language writes numbers (by language id, the order of TYPE_COUNTRY).
struct NumberStyle {
    const char* decimal;
    const char* thousands;
    const char* units[3];  // thousand, million, billion
};
// U+00A0 (no-break space) groups Russian digits and keeps a Portuguese unit on its number.
constexpr NumberStyle kStyles[] = {
    {".", ",", {"K", "M", "B"}},                                        // English
    {",", ".", {"K", "Tr", "T"}},                                       // Vietnamese
    {",", "\u00A0", {"\u041A", "\u041C", "\u041C\u043B\u0440\u0434"}},  // Russian: К М Млрд
    {",", ".", {"K", "M", "MM"}},                                       // Spanish
    {",", ".", {"\u00A0mil", "\u00A0mi", "\u00A0bi"}},                  // Portuguese
};
const NumberStyle& StyleOf(int languageId) {
    constexpr int count = static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0]));
    return kStyles[languageId >= 0 && languageId < count ? languageId : 0];
}

std::string Scaled(int64_t num, uint64_t unitScale, int decimals, const std::string& suffix,
                   const std::string& point = ".") {
    uint64_t magnitude = num < 0 ? uint64_t(0) - uint64_t(num) : uint64_t(num);
    uint64_t step = unitScale;  // value of one unit of the last shown decimal
    uint64_t digitsScale = 1;
    for (int i = 0; i < decimals; ++i) {
        step /= 10;
        digitsScale *= 10;
    }
    uint64_t shown = magnitude / step + ((magnitude % step) * 2 >= step ? 1 : 0);
    std::string fraction = std::to_string(shown % digitsScale);
    fraction.insert(0, decimals - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string out = num < 0 ? "-" : "";
    out += std::to_string(shown / digitsScale);
    if (!fraction.empty())
        out += point + fraction;
    out += suffix;
    return out;
}

}  // namespace

std::string Utils::IntToString(int number) {
    if (number > 9)
        return std::to_string(number);
    // Built with fmt: "0" + std::to_string trips a false -Wrestrict in GCC 12.
    return fmt::format("0{}", number);
}

std::string Utils::FormatNumber(int64_t num) { return FormatNumber(num, 0); }

std::string Utils::FormatNumber(int64_t num, int languageId) {
    const NumberStyle& style = StyleOf(languageId);
    if (num < -999999999 || num > 999999999)
        return Scaled(num, 1000000000, 3, style.units[2], style.decimal);
    if (num < -999999 || num > 999999)
        return Scaled(num, 1000000, 2, style.units[1], style.decimal);
    if (num >= -999 && num < 1000)
        return std::to_string(num);
    return Scaled(num, 1000, 1, style.units[0], style.decimal);
}

std::string Utils::GroupDigits(int64_t num, int languageId) {
    const NumberStyle& style = StyleOf(languageId);
    uint64_t magnitude = num < 0 ? uint64_t(0) - uint64_t(num) : uint64_t(num);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += style.thousands;
        out += digits[i];
    }
    return num < 0 ? "-" + out : out;
}
