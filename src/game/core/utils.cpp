#include "game/core/utils.h"

#include <fmt/format.h>

namespace {

// |num| / unitScale shown with `decimals` digits after the point (unitScale = 10^(3k)).
// Worked in integers so no binary fraction ever tips a half the wrong way.
std::string Scaled(int64_t num, uint64_t unitScale, int decimals, char suffix) {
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
        out += "." + fraction;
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

std::string Utils::FormatNumber(int64_t num) {
    if (num < -999999999 || num > 999999999)
        return Scaled(num, 1000000000, 3, 'B');
    if (num < -999999 || num > 999999)
        return Scaled(num, 1000000, 2, 'M');
    if (num >= -999 && num < 1000)
        return std::to_string(num);
    return Scaled(num, 1000, 1, 'K');
}
