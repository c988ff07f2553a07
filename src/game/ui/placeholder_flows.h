#pragma once
// What the stand-in views do when the manager opens them: each main button does what the
// real view's main button does (the rating prompt closed, the shop left...), so the game can be
// played through while the real views are being built.
class PlaceholderView;

class PlaceholderFlows {
  public:
    static void Rate(PlaceholderView* view);
    static void Shop(PlaceholderView* view);
};
