#pragma once
// Text from outside (a file's keys and values, a library's message about a file, a path given
// on the command line) made safe for one log line: a newline or an escape sequence in a file
// must not split one error into two lines or fake a line of its own, and bytes that are not
// UTF-8 must not reach a terminal or a log reader.
#include <string>
#include <string_view>

namespace engine {

// The text with control characters written as \n, \t, \r or \xNN and every byte that is not
// part of a valid UTF-8 sequence as \xNN. Everything else is kept as it is.
std::string Printable(std::string_view text);

// Printable text in double quotes, with " and \ escaped too: what the log shows for a value
// taken from a file, so where it starts and ends is never in doubt.
std::string Quoted(std::string_view text);

}  // namespace engine
