#pragma once
// An authored object the board spawns at run time (emoji, effects, passengers): a builder that
// makes a fresh copy under a parent (nullptr: a root of the active scene).
#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

using ObjectTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;
