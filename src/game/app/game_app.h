#pragma once
// Runs the game once the options are read and the saves are open.
#include <cstdint>
#include <filesystem>

struct GameOptions {
    bool headless = false;
    std::filesystem::path dataDir;
    uint64_t seed = 0x70118e77ULL;
    int level = 0;   // 0: the player's saved level
    int frames = 0;  // headless frame budget; 0 runs until the level is won or lost
};

// Returns the process exit code.
int RunGame(const GameOptions& options);
