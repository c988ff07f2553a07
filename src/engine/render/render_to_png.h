#pragma once
// One picture of a world, for the game's --screenshot option and for looking at a scene from
// a tool: renders the world's cameras at width x height into an offscreen framebuffer, draws
// the world's interface over them and writes a PNG. Uses the current GL context (and leaves
// the window's framebuffer bound after), or makes a hidden offscreen one for the call when
// there is none (no display needed).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

// The world must be the current one. False, with the reason logged, when no GL context can be
// made or the file cannot be written.
bool RenderToPng(World& world, const std::string& path, int width, int height);
// The same picture as RGBA bytes, top row first (what a tool measures); empty on failure, with
// the reason logged.
std::vector<uint8_t> RenderToPixels(World& world, int width, int height);

}  // namespace engine
