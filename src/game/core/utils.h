#pragma once
// Small static helpers shared across the game.
#include <cstdint>
#include <string>

class Utils {
  public:
    static int BoolToInt(bool input) { return input ? 1 : 0; }
    // Only exactly 1 is true: that is how saved flags are read.
    static bool IntToBool(int input) { return input == 1; }

    // Two-digit style for level and map numbers: 9 gives "09", 10 gives "10". Anything at or
    // below 9 gets a leading 0, so 0 gives "00" and -3 gives "0-3".
    static std::string IntToString(int number);

    // Short counter text: plain up to three digits, then K (one decimal), M (two) or B (three),
    // the last shown decimal rounded half away from zero, trailing zeros and a bare point
    // dropped. 999999 gives "1000K": the K range ends at 999999, whatever it rounds to.
    static std::string FormatNumber(int64_t num);

    // Device and pointer (utils_device.cpp).
    // Vibrates for intensity milliseconds when the vibration setting is on.
    static void Vibrate(int intensity);
    // Whether the pointer is over an interface element right now.
    static bool IsOverUI();
};
