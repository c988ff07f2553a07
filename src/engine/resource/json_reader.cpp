/*
 * Reads JSON from text or a file and reports failure as an empty result plus one line in error.
 * ReadFile checks the kind, size and completeness of the file before handing its text to Parse,
 * which turns the library's exceptions into messages through Describe.
 */
#include "engine/resource/json_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/resource/log_text.h"

namespace engine {

namespace fs = std::filesystem;

std::string JsonReader::Describe(const nlohmann::json::exception& e) {
    std::string text = e.what();
    // Cuts through the first "] ", so "[json.exception.parse_error.101] parse error" becomes
    // "parse error". A message without the tag is kept whole.
    if (auto end = text.find("] "); text.rfind("[json.exception", 0) == 0 && end != text.npos)
        text.erase(0, end + 2);
    // The library quotes what it last read, which may be any bytes of the file.
    return Printable(text);
}

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string& error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The specific types must be caught before nlohmann::json::exception, their base, which
        // would otherwise take them all.
        error = "not valid JSON: " + Describe(e);
    } catch (const nlohmann::json::out_of_range& e) {
        // "number overflow parsing '1e400'": valid JSON, but not a number a double can hold.
        error = "holds a number too large to read: " + Describe(e);
    } catch (const nlohmann::json::exception& e) {
        error = "cannot be read as JSON: " + Describe(e);
    } catch (const std::bad_alloc&) {
        error = "too large to read into memory";
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonReader::ReadFile(const fs::path& file, std::string& error,
                                                   std::size_t maxBytes) {
    std::error_code ec;
    // On some systems a folder opens as a stream without complaint, so it is ruled out first.
    if (fs::is_directory(file, ec)) {
        error = "cannot be read (it is a folder)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // Measured on the open stream, so a file that grows meanwhile is still bounded.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg answers -1 on failure. This has to come before the unsigned cast below, where -1 would
    // turn into a huge size and give the wrong message. A file of exactly maxBytes is accepted.
    if (size < 0) {
        error = "cannot be read (its size is unknown)";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(size) > maxBytes) {
        error = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file of this kind may be";
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    if (in.gcount() != size) {
        error = "cannot be read (it ended early)";
        return std::nullopt;
    }
    return Parse(text, error);
}

}  // namespace engine
