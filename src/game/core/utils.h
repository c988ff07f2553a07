#pragma once
// Small static helpers shared across the game.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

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
    // The same in a language's own way (by language id): its decimal mark and its units
    // ("1,5K" in Spanish, "1,5 mil" in Portuguese with a no-break space, "2,5М" in Russian).
    static std::string FormatNumber(int64_t num, int languageId);
    // Every digit, grouped by threes with the language's separator ("1,234,567" in English,
    // "1.234.567" in Vietnamese, Spanish and Portuguese, "1 234 567" in Russian).
    static std::string GroupDigits(int64_t num, int languageId);

    // Device and pointer (utils_device.cpp).
    // Vibrates for intensity milliseconds when the vibration setting is on.
    static void Vibrate(int intensity);
    // Vibrates whatever the setting says: the vibration toggle's own feedback.
    static void VibrateDevice(int milliseconds);
    // The device's vibration motor, installed by the windowed platform; it answers false on a
    // device without one. Without a vibrator a vibration is only logged.
    static void SetVibrator(std::function<bool(int)> vibrator);
    // Whether the pointer is over an interface element right now.
    static bool IsOverUI();

    // Board helpers (utils_board.cpp).
    // The layout id of a level number: 1..20 as they are, later levels cycle through 6..20;
    // always two digits ("01", "20", level 21 gives "06").
    static std::string GetMapId(int index);
    // The 20 points of the quadratic Bezier arc through the first three points, at t = 0.05,
    // 0.10 .. 1 (the start point itself is left out).
    static std::vector<glm::vec3> SmoothCorner(const std::vector<glm::vec3>& points);
    // (1 - t)^2 P0 + 2 (1 - t) t P1 + t^2 P2 over the first three points.
    static glm::vec3 GetBezierPoint(const std::vector<glm::vec3>& points, float t);
    // Puts transform's object and all its descendants on layer.
    static void SetLayer(engine::Transform* transform, int layer);
};
