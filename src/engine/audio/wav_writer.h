#pragma once
// Writes 16-bit stereo PCM as a WAV file, so made sounds can be listened to outside the game.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// samples: interleaved left/right. False (nothing half-written left behind) when the file
// cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
              int sampleRate);

}  // namespace engine
