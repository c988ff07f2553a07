#pragma once
// Where the player's saves live when no data-dir option is given.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/tollberry when XDG_DATA_HOME is set to an absolute path, otherwise
// ~/.local/share/tollberry. Only computes the path; the directory may not exist yet.
std::filesystem::path DefaultDataDir();

}  // namespace engine
