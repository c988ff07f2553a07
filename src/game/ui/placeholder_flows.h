#pragma once
// What the stand-in views do when the manager opens them: each main button does what the
// real view's main button does (the boosters granted, the shop left...), so the game can be
// played through while the real views are being built.
#include <vector>

namespace engine {
class Transform;
}
class PlaceholderView;

class PlaceholderFlows {
  public:
    static void Rate(PlaceholderView* view);
    // Grants one of each booster and brings the HUD back.
    static void ClaimTool(PlaceholderView* view, std::vector<engine::Transform*> pos);
    static void Internet(PlaceholderView* view);
    static void Shop(PlaceholderView* view);
};
