#include "game/app/game_app.h"

#include "engine/ui/interface_art.h"

#include <cstdio>

bool ParseScriptedTap(const std::string& text, ScriptedTap& out) {
    int frame = 0, vehicle = 0, used = 0;
    float x = 0, y = 0;
    ScriptedTap tap;
    if (std::sscanf(text.c_str(), "%d:v%d%n", &frame, &vehicle, &used) == 2 &&
        used == static_cast<int>(text.size()) && frame >= 0 && vehicle >= 0) {
        tap.frame = frame;
        tap.vehicle = vehicle;
    } else if (std::sscanf(text.c_str(), "%d:%f,%f%n", &frame, &x, &y, &used) == 3 &&
               used == static_cast<int>(text.size()) && frame >= 0) {
        tap.frame = frame;
        tap.x = x;
        tap.y = y;
    } else {
        return false;
    }
    out = tap;
    return true;
}

int RunGame(const GameOptions& options) {
    engine::ui::PrepareInterfaceArt();
    // Headless screenshots draw offscreen; a windowed one reads back the real window.
    if (!options.screenshot.empty() && options.headless)
        return RunScreenshot(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}
