// The command line: what each option sets, and a clear refusal of what makes no sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/options.h"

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
        GoodCase{{"--dump-segments", "map.txt"}, With([](Options& o) { o.dumpSegments = "map.txt"; })},
        GoodCase{{"--panel", "--record", "day.csv"},
                 With([](Options& o) { o.panel = true, o.record = "day.csv"; })},
        GoodCase{{"--headless", "--panel", "--screenshot", "p.png"},
                 With([](Options& o) { o.headless = o.panel = true, o.screenshot = "p.png"; })},
        GoodCase{{"--headless", "--panel", "--scenario", "a.yaml"},
                 With([](Options& o) { o.headless = o.panel = true, o.scenario = "a.yaml"; })}));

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
                      BadCase{{"--record="}, "--record needs a file name"},
                      BadCase{{"--panel=yes"}, "--panel takes no value"},
                      BadCase{{"--headless", "--panel"}, "--panel with --headless draws into --screenshot"}));

TEST(Usage, NamesEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--scale", "--speed", "--headless", "--ticks", "--screenshot",
                               "--scenario", "--dump-segments", "--trace", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
