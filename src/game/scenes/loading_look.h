#pragma once
// The loading screen as the player sees it, on a canvas of its own above the whole interface:
// the sky, a blurred picture of the game's world (the launch's backdrop), the animated logo,
// the bar with its sliding stripes, and "Loading..." in the player's language.
#include "engine/render/sprite_library.h"

#include <cstdint>

namespace engine {
class Transform;
}
class Loading;

class LoadingLook {
  public:
    // Above the interface (100) and everything opened on it.
    static constexpr int SORT_ORDER = 300;
    static constexpr const char* BACKDROP_SPRITE = "loading/backdrop";
    static constexpr unsigned kSky = 0x8FD3F4;

    // The screen's object under parent, asleep (the caller wakes it once it is placed).
    static Loading* Build(engine::Transform* parent);
    // The blurred backdrop: a small picture of a lot with cars, a queue and the slot row under
    // the sky, blurred; the interface stretches it over the screen.
    static engine::SpriteImage MakeBackdrop(uint64_t seed = 0x10ad1e55ULL);
};
