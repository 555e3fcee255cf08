// Text from the user in messages: control bytes and what is not UTF-8 escaped, the rest kept.
#include "core/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, EscapesWhatWouldBreakAMessageAndKeepsTheRest) {
    const struct {
        std::string in, out;
        bool utf8;
    } cases[] = {
        {"Hold Until 10:00", "Hold Until 10:00", true},
        {std::string("a\0b", 3), "a\\x00b", true},
        {"line\nbreak\ttab", "line\\x0abreak\\x09tab", true},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared", true},
        {"del\x7f", "del\\x7f", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa5", true},
        {"\xc2\x9b" "31m", "\\u009b31m", true},  // a C1 control in UTF-8
        {"\xff", "\\xff", false},
        {"\xc0\xaf", "\\xc0\\xaf", false},          // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", false},  // a surrogate
        {"cut \xe2\x82", "cut \\xe2\\x82", false},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printable(c.in), c.out) << c.out;
        EXPECT_EQ(IsUtf8(c.in), c.utf8) << c.out;
    }
}

}  // namespace
