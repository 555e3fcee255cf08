// Text from the user (file names, values read from a scenario, options) as messages show it:
// a byte that would break a message over lines or reach the terminal as a command (NUL, a
// line feed, ESC, the C1 controls) is written as an escape, and so is a byte that is not
// UTF-8; everything else, UTF-8 letters included, stays as it is.
#pragma once

#include <string>
#include <string_view>

// "\x1b", "\x00", "\xff" for such bytes; "\u009b" for a C1 control written in UTF-8.
std::string Printable(std::string_view text);

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
