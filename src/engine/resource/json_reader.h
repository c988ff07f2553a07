#pragma once
// The one way this program reads JSON text: every loader (levels, replays, remote values, saved
// records) parses through here, so a number the library cannot hold (1e400, a 400-digit
// integer), a truncated file or any other library failure comes back as one printable line
// instead of an exception that would end the process.
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonReader {
  public:
    // Files larger than this are refused before they are parsed: a parsed document takes many
    // times its size in memory, and no file the game reads comes near it.
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    // Parses text. On failure answers empty and sets error to one line ("not valid JSON: ...",
    // "a number too large to hold: ..."), already safe to log.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // Reads and parses a file. On failure error is "cannot be read (<reason>)", "is <n> bytes,
    // more than the <max> a file of this kind may be" or a Parse error; the caller adds the
    // file's name.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file,
                                                  std::string& error,
                                                  std::size_t maxBytes = kDefaultMaxBytes);

    // Runs a reader over a parsed document and turns any library exception it lets escape (a
    // type or range the reader did not expect) into an error line, so a reader's oversight
    // costs one refused file, not the process.
    template <class F>
    static auto Guard(F&& read, std::string& error) -> decltype(read()) {
        try {
            return read();
        } catch (const nlohmann::json::exception& e) {
            error = Describe(e);
        } catch (const std::bad_alloc&) {
            error = "too large to read into memory";
        }
        return {};
    }

    // The library's message without its "[json.exception.x.nnn] " tag, made printable.
    static std::string Describe(const nlohmann::json::exception& e);
};

}  // namespace engine
