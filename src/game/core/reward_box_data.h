#pragma once
// One reward box of the level-complete progress bar: the window of levels it covers, what it
// holds, and which tool it grants.
#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

struct RewardBoxData {
    glm::ivec2 _levelRange{3, 7};  // first and last level of the window, both inclusive
    glm::ivec2 _currency{200, 0};  // x coins, y tickets
    int _toolShuffle = 0;
    int _toolSort = 0;
    int _toolVipSlot = 0;

    glm::ivec2 LevelRange() const { return _levelRange; }
    glm::ivec2 Currency() const { return _currency; }
    int ToolShuffle() const { return _toolShuffle; }
    int ToolSort() const { return _toolSort; }
    int ToolVipSlot() const { return _toolVipSlot; }

    // The default box: 200 coins, the five levels after the one that completed the last box.
    // Held at the top of the int range, so a saved level near it cannot wrap the window round.
    void SetDefaultData(int lastLevelReceiveReward) {
        const long long last = lastLevelReceiveReward;
        const long long top = std::numeric_limits<int>::max();
        _currency = {200, 0};
        _levelRange = {static_cast<int>(std::min(last + 1, top)),
                       static_cast<int>(std::min(last + 5, top))};
        _toolShuffle = _toolSort = _toolVipSlot = 0;
    }
    // The tool the box grants: the first mark that is exactly 1, shuffle when none is.
    int GrantedTool() const {
        if (_toolShuffle == 1)
            return 0;
        if (_toolSort == 1)
            return 1;
        if (_toolVipSlot == 1)
            return 2;
        return 0;
    }
};
