#pragma once
// Writes RGBA pixels to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba holds width * height * 4 bytes; bottomUp says the first row is the bottom one (what
// glReadPixels gives). False with the reason logged when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp = true);

}  // namespace engine
