/*
 * Turns the text of a scripted tap into a frame with a pixel or a vehicle number, and starts the
 * game in the mode its options ask for. Parsing reports bad text through a message and leaves the
 * result untouched; starting does the shared preparation, then hands over to one of three run
 * functions.
 */
#include "game/app/game_app.h"

#include "engine/resource/log_text.h"
#include "engine/ui/interface_art.h"
#include "game/app/option_checks.h"
#include "game/board/level_loader.h"
#include "game/core/debug_options.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

// Reads "120:640,360" as frame 120 at a pixel and "120:v3" as frame 120 on vehicle 3. The caller's
// out is written only on success, and error may be null.
bool ParseScriptedTap(const std::string& text, ScriptedTap& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return fail("expected FRAME:X,Y or FRAME:vN");
    ScriptedTap tap;
    // Each part is read whole and checked against its bound before it is narrowed: sscanf's
    // %d would wrap 99999999999 round to some other frame.
    if (auto bad = OptionChecks::WholeNumber(std::string_view(text).substr(0, colon), 0,
                                             OptionChecks::kMaxFrames, "a whole number");
        !bad.empty())
        return fail("the frame " + bad);
    tap.frame = std::stoi(text.substr(0, colon));
    const std::string rest = text.substr(colon + 1);
    if (!rest.empty() && rest[0] == 'v') {
        // The largest number accepted is kMaxVehicles - 1, as vehicles count from 0. Whether the
        // level has that vehicle is not checked here.
        if (auto bad = OptionChecks::WholeNumber(
                std::string_view(rest).substr(1), 0,
                static_cast<int64_t>(LevelLoader::kMaxVehicles) - 1, "a whole number");
            !bad.empty())
            return fail("the vehicle " + bad);
        tap.vehicle = std::stoi(rest.substr(1));
        out = tap;
        return true;
    }
    const size_t comma = rest.find(',');
    if (comma == std::string::npos)
        return fail("expected FRAME:X,Y or FRAME:vN");
    // Split at the first comma only: in "1,2,3" the second part is "2,3", which strtod does not
    // read to its end, so it is refused.
    const std::string parts[2] = {rest.substr(0, comma), rest.substr(comma + 1)};
    float xy[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const char* begin = parts[i].c_str();
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an old value would spoil the
        // test below.
        errno = 0;
        const double v = std::strtod(begin, &end);
        // nan, inf and 1e400 (which strtod answers with infinity) are no place on a screen.
        if (parts[i].empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) ||
            std::fabs(v) > OptionChecks::kMaxSize)
            return fail(fmt::format("the {} must be a pixel from 0 to {}, got {}", i ? "y" : "x",
                                    OptionChecks::kMaxSize - 1, engine::Quoted(parts[i])));
        xy[i] = static_cast<float>(v);
    }
    tap.x = xy[0];
    tap.y = xy[1];
    out = tap;
    return true;
}

int RunGame(const GameOptions& options) {
    engine::ui::PrepareInterfaceArt();
    DebugOptions::SetEnabled(options.debug);
    // Headless screenshots draw offscreen; a windowed one reads back the real window.
    if (!options.screenshot.empty() && options.headless)
        return RunScreenshot(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}
