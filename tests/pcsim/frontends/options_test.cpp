// The command line: what each option sets, and a clear refusal of what makes no sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keymap.h"
#include "frontends/options.h"
#include "pcsim/program_runner.h"

namespace {

// The arguments and the Options they must produce. Fields the case does not set keep their
// defaults.
struct GoodCase {
    std::vector<std::string> args;
    Options want;
};

// Starts from default Options and applies one change, so each case spells out only what differs.
// The lambdas use the comma operator to set several fields in one statement.
Options With(void (*change)(Options&)) {
    Options o;
    change(o);
    return o;
}

class GoodOptions : public ::testing::TestWithParam<GoodCase> {};

// Compares the listed fields one by one; ParseOptions must report ok, else its error is shown.
TEST_P(GoodOptions, AreRead) {
    const ParsedOptions p = ParseOptions(GetParam().args);
    ASSERT_TRUE(p.ok) << p.error;
    const Options& o = p.options;
    const Options& w = GetParam().want;
    EXPECT_EQ(o.help, w.help);
    EXPECT_EQ(o.headless, w.headless);
    EXPECT_EQ(o.scaleQuarters, w.scaleQuarters);
    EXPECT_EQ(o.speed, w.speed);
    EXPECT_EQ(o.ticks, w.ticks);
    EXPECT_EQ(o.screenshot, w.screenshot);
    EXPECT_EQ(o.dumpSegments, w.dumpSegments);
    EXPECT_EQ(o.trace, w.trace);
    EXPECT_EQ(o.nvram, w.nvram);
    EXPECT_EQ(o.loadState, w.loadState);
}

// Both "--opt value" and "--opt=value" forms are read. The scale is given as a factor and stored
// in quarters: "3" is 12, "1.25" is 5, "2.50" is 10, and "1.0" is 4. "-h" is read as --help, and
// an unknown option after it is then not refused. "--ticks 0" must equal the default ticks.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodOptions,
    ::testing::Values(
        GoodCase{{}, Options{}},
        GoodCase{{"--help"}, With([](Options& o) { o.help = true; })},
        GoodCase{{"-h", "--nonsense"}, With([](Options& o) { o.help = true; })},
        GoodCase{{"--scale", "3", "--speed=1000"}, With([](Options& o) { o.scaleQuarters = 12, o.speed = 1000; })},
        GoodCase{{"--scale=4", "--trace"}, With([](Options& o) { o.scaleQuarters = 16, o.trace = true; })},
        GoodCase{{"--scale", "1.25"}, With([](Options& o) { o.scaleQuarters = 5; })},
        GoodCase{{"--scale", "2.50"}, With([](Options& o) { o.scaleQuarters = 10; })},
        GoodCase{{"--scale", "3.75"}, With([](Options& o) { o.scaleQuarters = 15; })},
        GoodCase{{"--scale", "1.0"}, With([](Options& o) { o.scaleQuarters = 4; })},
        GoodCase{{"--headless", "--ticks", "0"}, With([](Options& o) { o.headless = true; })},
        GoodCase{{"--ticks=1000000000", "--headless", "--screenshot", "a.png"},
                 With([](Options& o) { o.headless = true, o.ticks = 1000000000, o.screenshot = "a.png"; })},
        GoodCase{{"--dump-segments", "map.txt"}, With([](Options& o) { o.dumpSegments = "map.txt"; })},
        GoodCase{{"--nvram", "week.nv", "--headless"},
                 With([](Options& o) { o.nvram = "week.nv", o.headless = true; })},
        GoodCase{{"--load-state=monday.state"}, With([](Options& o) { o.loadState = "monday.state"; })},
        GoodCase{{"--panel", "--record", "day.csv"},
                 With([](Options& o) { o.panel = true, o.record = "day.csv"; })},
        GoodCase{{"--headless", "--panel", "--screenshot", "p.png"},
                 With([](Options& o) { o.headless = o.panel = true, o.screenshot = "p.png"; })},
        GoodCase{{"--headless", "--panel", "--scenario", "a.yaml"},
                 With([](Options& o) { o.headless = o.panel = true, o.scenario = "a.yaml"; })}));

// says is a piece of text the error message must contain, not the whole message.
struct BadCase {
    std::vector<std::string> args;
    const char* says;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

// Besides naming the reason, each refusal must fit on one line.
TEST_P(BadOptions, AreRefusedWithAReason) {
    const ParsedOptions p = ParseOptions(GetParam().args);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
}

// The scale is checked for form, then for range, then for steps. "2x", "2." and ".5" are refused
// by quoting the text. "4.25" is a quarter step but above 4, so the range is named. "1.3" is in
// range but not a quarter, so the steps are named. A speed too long for any integer still reports
// the range. Empty file names, options that need a window or a headless run, conflicting files,
// and any option given twice are each refused with their own sentence.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadCase{{"--bogus"}, "unknown option '--bogus'"},
                      BadCase{{"file.yaml"}, "unexpected argument 'file.yaml'"},
                      BadCase{{"--scale"}, "--scale needs a value"},
                      BadCase{{"--scale", "0"}, "from 1 to 4"},
                      BadCase{{"--scale", "5"}, "from 1 to 4"},
                      BadCase{{"--scale", "2x"}, "not '2x'"},
                      BadCase{{"--scale", "-1"}, "from 1 to 4"},
                      BadCase{{"--scale", "1.3"}, "steps of a quarter"},
                      BadCase{{"--scale", "4.25"}, "from 1 to 4"},
                      BadCase{{"--scale", "0.75"}, "from 1 to 4"},
                      BadCase{{"--scale", "2."}, "not '2.'"},
                      BadCase{{"--scale", ".5"}, "not '.5'"},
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
                      BadCase{{"--headless", "--record-scenario", "s.yaml"},
                              "--record-scenario works only in the window"},
                      BadCase{{"--headless", "--scenario=a.yaml", "--scenario", "b.yaml"},
                              "--scenario was given twice; to run several scenarios use: "
                              "climanova test a.yaml b.yaml"},
                      BadCase{{"--nvram="}, "--nvram needs a file name"},
                      BadCase{{"--load-state", ""}, "--load-state needs a file name"},
                      BadCase{{"--nvram", "a.nv", "--load-state", "b.state"},
                              "--load-state restores the device's memory too; it does not go with --nvram"},
                      BadCase{{"--record-scenario", "s.yaml", "--nvram", "a.nv"},
                              "--record-scenario records from a new device; it does not go with "
                              "--nvram or --load-state"},
                      BadCase{{"--record="}, "--record needs a file name"},
                      BadCase{{"--panel=yes"}, "--panel takes no value"},
                      BadCase{{"--headless", "--panel"}, "--panel with --headless draws into --screenshot"},
                      // A second value would silently win over the first.
                      BadCase{{"--scale=2", "--scale", "2"}, "--scale was given twice"},
                      BadCase{{"--trace", "--trace"}, "--trace was given twice"},
                      BadCase{{"--list-words", "--headless"},
                              "--list-words prints a list and runs nothing; give it without --headless"},
                      BadCase{{"--trace", "--list-parameters"},
                              "give it without --trace"}));

// File paths may sit among the options. "--" ends the options, so "--odd.yaml" after it is a path.
// "--shard=2/5" means shard 2 of 5 shards.
TEST(TestOptions, AreReadWithThePathsAmongThem) {
    const ParsedTestOptions p =
        ParseTestOptions({"a.yaml", "--jobs", "3", "dir", "--shard=2/5", "--filter", "x y",
                          "--junit", "r.xml", "--update-shots", "--", "--odd.yaml"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.paths, (std::vector<std::string>{"a.yaml", "dir", "--odd.yaml"}));
    EXPECT_EQ(p.options.jobs, 3u);
    EXPECT_EQ(p.options.shard, 2u);
    EXPECT_EQ(p.options.shards, 5u);
    EXPECT_EQ(p.options.filter, "x y");
    EXPECT_EQ(p.options.junit, "r.xml");
    EXPECT_TRUE(p.options.updateShots);
    // Refused here: shard 0, a shard without a total, zero jobs, a zero timeout, --junit without a
    // file, and an unknown option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--shard", "0/2"}, {"--shard", "2"}, {"--jobs", "0"},
          {"--timeout", "0"}, {"--junit"}, {"--bogus"}})
        EXPECT_FALSE(ParseTestOptions(bad).ok) << bad.front();
}

// Each listing option parses on its own into the listing field, with no other option needed.
TEST(Options, ListsAreAskedForAlone) {
    const ParsedOptions parameters = ParseOptions({"--list-parameters"});
    ASSERT_TRUE(parameters.ok) << parameters.error;
    EXPECT_EQ(parameters.options.listing, Listing::Parameters);
    const ParsedOptions words = ParseOptions({"--list-words"});
    ASSERT_TRUE(words.ok) << words.error;
    EXPECT_EQ(words.options.listing, Listing::Words);
}

// "climanova test" is checked too, so the usage text also points to the test subcommand.
TEST(Usage, NamesEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--scale", "--speed", "--record-scenario", "--headless", "--ticks",
                               "--screenshot", "--scenario", "--dump-segments", "--nvram",
                               "--load-state", "--panel", "--record", "--trace", "--help",
                               "--list-parameters", "--list-words", "climanova test"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The README and the manual are written by hand; they must not forget an option or a key.
TEST(Usage, TheReadmeAndTheManualNameEveryOptionAndKey) {
    // Both documents are read whole. In the README an option or key label must follow a backtick;
    // in the manual it must appear in bold. Only bindings marked for the window front end are
    // required.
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

// Each window key line must appear as two spaces, the keys, padding to column 22, the description
// and a newline. For example, "F4" is followed by 18 spaces.
TEST(Usage, ListsTheWindowsKeysFromTheKeymap) {
    const std::string usage = UsageText();
    for (const KeyHelpLine& line : KeyHelp(frontend::Window))
        EXPECT_NE(usage.find("  " + line.keys + std::string(22 - 2 - line.keys.size(), ' ') +
                             line.does + "\n"),
                  std::string::npos)
            << line.keys;
}

}  // namespace
