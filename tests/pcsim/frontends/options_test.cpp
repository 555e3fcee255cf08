// The command line: what each option sets, and a clear refusal of what makes no sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keymap.h"
#include "frontends/options.h"
#include "pcsim/program_runner.h"

namespace {

struct GoodCase {
    std::vector<std::string> args;
    Options want;
};

Options With(void (*change)(Options&)) {
    Options o;
    change(o);
    return o;
}

class GoodOptions : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodOptions, AreRead) {
    const ParsedOptions p = ParseOptions(GetParam().args);
    ASSERT_TRUE(p.ok) << p.error;
    const Options& o = p.options;
    const Options& w = GetParam().want;
    EXPECT_EQ(o.help, w.help);
    EXPECT_EQ(o.headless, w.headless);
    EXPECT_EQ(o.scale, w.scale);
    EXPECT_EQ(o.speed, w.speed);
    EXPECT_EQ(o.ticks, w.ticks);
    EXPECT_EQ(o.screenshot, w.screenshot);
    EXPECT_EQ(o.dumpSegments, w.dumpSegments);
    EXPECT_EQ(o.trace, w.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodOptions,
    ::testing::Values(
        GoodCase{{}, Options{}},
        GoodCase{{"--help"}, With([](Options& o) { o.help = true; })},
        GoodCase{{"-h", "--nonsense"}, With([](Options& o) { o.help = true; })},
        GoodCase{{"--scale", "3", "--speed=1000"}, With([](Options& o) { o.scale = 3, o.speed = 1000; })},
        GoodCase{{"--scale=4", "--trace"}, With([](Options& o) { o.scale = 4, o.trace = true; })},
        GoodCase{{"--headless", "--ticks", "0"}, With([](Options& o) { o.headless = true; })},
        GoodCase{{"--ticks=1000000000", "--headless", "--screenshot", "a.png"},
                 With([](Options& o) { o.headless = true, o.ticks = 1000000000, o.screenshot = "a.png"; })},
        GoodCase{{"--dump-segments", "map.txt"}, With([](Options& o) { o.dumpSegments = "map.txt"; })}));

struct BadCase {
    std::vector<std::string> args;
    const char* says;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithAReason) {
    const ParsedOptions p = ParseOptions(GetParam().args);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadCase{{"--bogus"}, "unknown option '--bogus'"},
                      BadCase{{"file.yaml"}, "unexpected argument 'file.yaml'"},
                      BadCase{{"--scale"}, "--scale needs a value"},
                      BadCase{{"--scale", "0"}, "from 1 to 4"},
                      BadCase{{"--scale", "5"}, "from 1 to 4"},
                      BadCase{{"--scale", "2x"}, "not '2x'"},
                      BadCase{{"--scale", "-1"}, "from 1 to 4"},
                      BadCase{{"--speed", "0"}, "from 1 to 1000"},
                      BadCase{{"--speed", "1001"}, "from 1 to 1000"},
                      BadCase{{"--speed", "99999999999999999999"}, "from 1 to 1000"},
                      BadCase{{"--headless", "--ticks", "1000000001"}, "--ticks"},
                      BadCase{{"--headless", "--ticks", ""}, "--ticks"},
                      BadCase{{"--ticks", "5"}, "--ticks works only with --headless"},
                      BadCase{{"--screenshot", "a.png"}, "--screenshot works only with --headless"},
                      BadCase{{"--headless", "--speed", "5"}, "--speed works only in the window"},
                      BadCase{{"--headless=1"}, "--headless takes no value"},
                      BadCase{{"--colour=red"}, "unknown option '--colour'"},
                      BadCase{{"--screenshot="}, "--screenshot needs a file name"},
                      // A second value would silently win over the first.
                      BadCase{{"--headless", "--scenario", "a.yaml", "--scenario", "b.yaml"},
                              "--scenario is given twice; give it once"},
                      BadCase{{"--scale=2", "--scale", "2"}, "--scale is given twice"},
                      BadCase{{"--trace", "--trace"}, "--trace is given twice"},
                      BadCase{{"--list-words", "--headless"},
                              "--list-words prints a list and runs nothing; give it without --headless"},
                      BadCase{{"--trace", "--list-parameters"},
                              "give it without --trace"}));

TEST(Options, ListsAreAskedForAlone) {
    const ParsedOptions parameters = ParseOptions({"--list-parameters"});
    ASSERT_TRUE(parameters.ok) << parameters.error;
    EXPECT_EQ(parameters.options.listing, Listing::Parameters);
    const ParsedOptions words = ParseOptions({"--list-words"});
    ASSERT_TRUE(words.ok) << words.error;
    EXPECT_EQ(words.options.listing, Listing::Words);
}

TEST(Usage, NamesEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--scale", "--speed", "--headless", "--ticks", "--screenshot",
                               "--scenario", "--dump-segments", "--trace", "--help",
                               "--list-parameters", "--list-words"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The README and the manual are written by hand; they must not forget an option or a key.
TEST(Usage, TheReadmeAndTheManualNameEveryOptionAndKey) {
    const std::string readme = Slurp(README_PATH);
    const std::string manual = Slurp(MANUAL_PATH);
    for (const std::string& option : OptionNames()) {
        EXPECT_NE(readme.find("`" + option), std::string::npos) << option << " in the README";
        EXPECT_NE(manual.find("**" + option + "**"), std::string::npos) << option << " in the manual";
    }
    for (const KeyBinding& b : KeyBindings()) {
        if ((b.frontEnds & frontend::Window) == 0) continue;
        EXPECT_NE(readme.find(std::string("`") + b.label + "`"), std::string::npos)
            << b.label << " in the README";
        EXPECT_NE(manual.find(std::string("**") + b.label + "**"), std::string::npos)
            << b.label << " in the manual";
    }
}

TEST(Usage, ListsTheWindowsKeysFromTheKeymap) {
    const std::string usage = UsageText();
    for (const KeyHelpLine& line : KeyHelp(frontend::Window))
        EXPECT_NE(usage.find("  " + line.keys + std::string(22 - 2 - line.keys.size(), ' ') +
                             line.does + "\n"),
                  std::string::npos)
            << line.keys;
}

}  // namespace
