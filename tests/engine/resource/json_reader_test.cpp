/*
 * Feeds JsonReader text, files and callables that fail in different ways, and checks that each
 * failure comes back as an empty optional plus a short message in the caller's error string. Parse
 * takes text, ReadFile takes a path with an optional size bound, and Guard runs code that may
 * throw while reading values out of parsed JSON. The last test covers Printable and Quoted, which
 * make arbitrary bytes fit to print.
 */
#include "engine/resource/json_reader.h"
#include "engine/resource/log_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(JsonReaderTest, NumbersTheLibraryCannotHoldAreOneErrorLineNotAnException) {
    // A double ends near 1.8e308, so 400 digits are too many even when a whole number falls back
    // to floating point.
    const std::string digits400(400, '7');
    const std::string texts[] = {
        R"({"heading": 1e400})",
        R"({"heading": -1e999999})",
        "{\"color\": " + digits400 + "}",
        "[" + digits400 + ".5]",
    };
    for (const std::string& text : texts) {
        std::string error;
        std::optional<nlohmann::json> json;
        EXPECT_NO_THROW(json = JsonReader::Parse(text, error)) << text.substr(0, 40);
        EXPECT_FALSE(json) << text.substr(0, 40);
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The library's own prefix must be gone from the message, not merely followed by a
        // friendlier text.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(JsonReaderTest, BrokenTextSaysWhereAndKeepsBytesOutOfTheLine) {
    std::string error;
    EXPECT_FALSE(JsonReader::Parse("{\"a\": [1,\n\x1b[2J\xff", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The input holds 0x1b and 0xff, so a message that quoted the offending text raw would fail
    // here. 0xff fails whether char is signed (it is negative) or unsigned (it is above 0x7e).
    for (char c : error)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << error;
}

TEST(JsonReaderTest, GuardTurnsALibraryExceptionIntoAnError) {
    const nlohmann::json j = nlohmann::json::parse(R"({"n": "text"})");
    std::string error;
    // The key exists but holds a string, so get<int>() throws inside the callable, and Guard must
    // catch it.
    std::optional<int> n =
        JsonReader::Guard([&] { return std::optional<int>(j.at("n").get<int>()); }, error);
    EXPECT_FALSE(n);
    EXPECT_NE(error.find("must be number"), std::string::npos) << error;
}

TEST(JsonReaderTest, FilesAreReadUpToTheirBound) {
    const fs::path dir = fs::temp_directory_path() / ("tollberry-json-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary streams close at the end of each statement, so the files are complete before
    // they are read.
    std::ofstream(dir / "small.json") << R"({"a": 1})";
    std::ofstream(dir / "big.json") << "[" << std::string(2000, ' ') << "]";
    std::string error;
    auto small = JsonReader::ReadFile(dir / "small.json", error, 100);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ((*small)["a"], 1);
    EXPECT_FALSE(JsonReader::ReadFile(dir / "big.json", error, 100));
    // Two brackets and 2000 spaces make 2002 bytes.
    EXPECT_EQ(error, "is 2002 bytes, more than the 100 a file of this kind may be");
    EXPECT_FALSE(JsonReader::ReadFile(dir / "missing.json", error));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("cannot be read", 0), 0u) << error;
    EXPECT_FALSE(JsonReader::ReadFile(dir, error));
    EXPECT_EQ(error.rfind("cannot be read", 0), 0u) << error;
    fs::remove_all(dir);
}

TEST(LogTextTest, ControlCharactersAndBrokenUtf8AreEscapedValidUtf8IsKept) {
    // Quotes and backslashes are escaped only by Quoted, where they would be confused with the
    // delimiters. The explicit length 4 in the last case keeps the NUL, at which a plain literal
    // would end.
    const struct {
        std::string in, printable, quoted;
    } cases[] = {
        {"plain", "plain", "\"plain\""},
        {"two\nlines", "two\\nlines", "\"two\\nlines\""},
        {"\x1b[31mred\r\t", "\\x1B[31mred\\r\\t", "\"\\x1B[31mred\\r\\t\""},
        {"say \"hi\" \\", "say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        {"Ngọc Ánh €", "Ngọc Ánh €", "\"Ngọc Ánh €\""},
        {"\xff\xfe", "\\xFF\\xFE", "\"\\xFF\\xFE\""},
        {"\xc3", "\\xC3", "\"\\xC3\""},                              // cut short
        {"\xc0\xaf", "\\xC0\\xAF", "\"\\xC0\\xAF\""},                // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\"\\xED\\xA0\\x80\""},  // a surrogate
        {std::string("nul\0", 4), "nul\\x00", "\"nul\\x00\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printable(c.in), c.printable) << c.in;
        EXPECT_EQ(Quoted(c.in), c.quoted) << c.in;
    }
}

}  // namespace
}  // namespace engine
