#pragma once
// One offer of the tool view: a booster, a slot unlock or the continue offer of a stuck player.
// Authored on the booster buttons, on each locked slot and on the game controller.
#include <string>

struct DataTool {
    // 0..2: the booster of that TYPE_TOOL value. 3: an offer taken by video only (no coin price
    // shown). 4: the continue offer of a stuck player (closing it leads to the lose view).
    int IdTool = 0;
    // Short title used to build analytics event names ("Coin_" / "Reward_" + title).
    std::string TitleTool;
    // Authored note; the texts shown come from localization.
    std::string Description;
    // Picture shown for offers whose IdTool is above 2 (a sprite name).
    std::string Preview;
    // Price in coins.
    int Prices = 0;
    int IdLanguageTitle = 0;
    int IdLanguageDescription = 0;
};
