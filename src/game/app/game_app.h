#pragma once
// Runs the game once the options are read and the saves are open: in a window, headless, or
// as a one-picture screenshot run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ScriptedTap {
    int frame = 0;
    // Either a vehicle of the level (its index in the order the level starts with) or a pixel,
    // origin top-left.
    int vehicle = -1;
    float x = 0, y = 0;
};

struct GameOptions {
    bool headless = false;
    std::filesystem::path dataDir;
    uint64_t seed = 0x70118e77ULL;
    int level = 0;  // 0: the player's saved level
    // With a level: the scratch save the run plays on starts as a copy of the saves in dataDir
    // (made current by the caller) rather than empty.
    bool scratchFromSaves = false;
    bool home = false;  // the window opens on the home screen instead of the board
    int frames = 0;     // headless or screenshot frame budget; 0: until the level ends
    int width = 540;
    int height = 960;
    std::string screenshot;  // when set: step `frames`, write this PNG and stop
    std::vector<ScriptedTap> taps;
    bool debug = false;    // --debug: testers' inputs and helpers
    bool offline = false;  // the network reads as unreachable for the whole run
    // Window: each frame's cost (ms from one frame's start to the next's) and whether it was
    // shown, one line a frame, for the window benches.
    std::string frameLog;
};

// Reads "FRAME:X,Y" (a pixel) or "FRAME:vINDEX" (a vehicle); false on anything else, with the
// reason (naming the bound that was passed) in *error.
bool ParseScriptedTap(const std::string& text, ScriptedTap& out, std::string* error = nullptr);

// Returns the process exit code.
int RunGame(const GameOptions& options);
int RunWindowed(const GameOptions& options);
int RunHeadless(const GameOptions& options);
int RunScreenshot(const GameOptions& options);
