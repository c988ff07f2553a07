#pragma once
// Asks every text under an element whether it shows whole: it fits its box at the size it is
// drawn at (best fit not below its minimum, no word split mid-letters), and its box is not cut
// off by the screen's edge or by a mask above it. Rows of a scrolling list are meant to pass
// under the list's edge, so a scrolling list's viewport does not count as cutting them.
//
// Active texts only, empty ones skipped. A layout check (the gallery of every view in every
// language) reports each answer in one line.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Text;

struct TextFitProblem {
    Text* text = nullptr;
    std::string element;  // "SettingView/Panel/Title": its place under the scanned root
    std::string why;      // "overflows its box (312x58 in a 300x60 box at size 40)"
};

std::vector<TextFitProblem> ScanTextFit(GameObject* root);

}  // namespace engine::ui
