/*
 * Writes the WAV header and then the samples through two helpers that emit the low byte first, as
 * the format requires, whatever the byte order of the machine. Single writes are not checked; the
 * stream's error flag and the result of closing decide success at the end.
 */
#include "engine/audio/wav_writer.h"

#include <cstdio>
#include <system_error>

namespace engine {

namespace {
void Put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
              int sampleRate) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows this field: 36 more header bytes plus the data.
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 2);
    Put32(f, static_cast<uint32_t>(sampleRate));
    // Bytes per second, at 4 per stereo frame: 44100 Hz gives 176400.
    Put32(f, static_cast<uint32_t>(sampleRate) * 4);
    Put16(f, 4);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (int16_t s : samples)
        Put16(f, static_cast<uint16_t>(s));
    // Read before closing, since the stream cannot be queried afterwards. fclose can fail too,
    // when it flushes the last buffered bytes.
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing.
        std::filesystem::remove(file, ec);
        return false;
    }
    return true;
}

}  // namespace engine
