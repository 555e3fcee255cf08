// The program running scenarios as a tester starts it: exit statuses, messages on the error
// output, dumps on the standard output, a scenario read from standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/png_codec.h"
#include "core/renderer.h"
#include "core/state_dump.h"
#include "pcsim/program_runner.h"

namespace {

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ScenarioProgram, PassesWithExitZeroAndDumpsOnStandardOutput) {
    const std::string file = WriteTempFile("pass.yaml",
                                           "name: two ticks\n"
                                           "steps:\n"
                                           "  - ticks: 2\n"
                                           "  - expect: {tick: 2, clock.set: 0}\n"
                                           "  - dump:\n");
    const ProgramRun r = RunClimanova("--headless --scenario " + file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(Lines(r.out), 1u) << r.out;
    EXPECT_EQ(DumpJson::parse(r.out)["tick"], 2);
}

// The trace goes to standard error, each line with its tick, step and line, so the dumps
// on standard output stay JSON lines a script can read.
TEST(ScenarioProgram, TraceLeavesStandardOutputToTheDumps) {
    const std::string file = WriteTempFile("trace.yaml",
                                           "steps:\n"
                                           "  - dump:\n"
                                           "  - ticks: 3\n"
                                           "  - click: up\n"
                                           "  - dump:\n");
    const ProgramRun r = RunClimanova("--headless --trace --scenario " + file);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t start = 0;
    int dumps = 0;
    for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = r.out.substr(start, end - start);
        EXPECT_TRUE(DumpJson::accept(line)) << line;
        ++dumps;
    }
    EXPECT_EQ(dumps, 2);
    EXPECT_EQ(start, r.out.size()) << "the output ends with a whole line";
    EXPECT_EQ(r.err,
              "tick 0: event 0\n"  // the first repaint, before the first step
              "tick 3, step 3 (line 4): key 1\n"
              "tick 3, step 3 (line 4): key 0\n");
}

TEST(ScenarioProgram, NoTickRunsBeforeTheFirstStep) {
    const ProgramRun r = RunClimanova("--headless --scenario -", "steps:\n  - expect: {tick: 0}\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScenarioProgram, AFailedExpectationExitsWithOne) {
    const std::string file = WriteTempFile("fail.yaml",
                                           "steps:\n"
                                           "  - ticks: 1\n"
                                           "  - expect: {tick: 3}\n"
                                           "  - dump:\n");
    const ProgramRun r = RunClimanova("--headless --scenario " + file);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, file + ": step 2 (line 3) expect failed: tick: expected 3, found 1\n");
    EXPECT_EQ(r.out, "");
}

TEST(ScenarioProgram, AnUnreadableScenarioExitsWithTwoBeforeAnythingRuns) {
    const std::string file = WriteTempFile("unreadable.yaml",
                                           "steps:\n"
                                           "  - dump:\n"
                                           "  - click: up\n"
                                           "  - wait: 5s\n");
    const ProgramRun r = RunClimanova("--headless --scenario " + file);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind(file + ":4:5: unknown step 'wait'", 0), 0u) << r.err;
    EXPECT_EQ(Lines(r.err), 1u);
    EXPECT_EQ(r.out, "");  // the dump of step 1 never ran
}

TEST(ScenarioProgram, ReadsStandardInputForADash) {
    const ProgramRun r =
        RunClimanova("--headless --scenario -", "steps:\n  - delay: 1s\n  - dump:\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(DumpJson::parse(r.out)["tick"], 2);

    const ProgramRun bad = RunClimanova("--headless --scenario -", "steps:\n  - delay: 1\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err.rfind("<stdin>:2:12: delay wants a duration", 0), 0u) << bad.err;
}

TEST(ScenarioProgram, ScreenshotsFollowTheScale) {
    const std::string shot = TempPath("scaled.png");
    const ProgramRun r =
        RunClimanova("--headless --scale 2 --scenario -", "steps:\n  - screenshot: " + shot + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, picture, error)) << error;
    EXPECT_EQ(picture.width(), 2 * kClientWidth);
    EXPECT_EQ(picture.height(), 2 * kClientHeight);
}

// The example in the README is a scenario a reader will copy: it must run and pass.
TEST(ScenarioProgram, TheReadmeExamplePasses) {
    const std::string readme = Slurp(README_PATH);
    const size_t start = readme.find("```yaml\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    std::string example = readme.substr(start + 8, end - start - 8);
    const std::string shot = "screenshot: override.png";
    const size_t at = example.find(shot);
    ASSERT_NE(at, std::string::npos);
    example.replace(at, shot.size(), "screenshot: " + TempPath("override.png"));
    const ProgramRun r = RunClimanova("--headless --scenario -", example);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out), 1u);  // its dump
}

struct CommandCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* says;
};

class ScenarioCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ScenarioCommandLine, IsChecked) {
    const CommandCase& c = GetParam();
    const ProgramRun r = RunClimanova(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioCommandLine,
    ::testing::Values(
        CommandCase{"missing_file", "--headless --scenario /nonexistent/s.yaml", 2,
                    "/nonexistent/s.yaml: cannot read the scenario"},
        CommandCase{"needs_headless", "--scenario -", 2, "--scenario works only with --headless"},
        CommandCase{"not_with_ticks", "--headless --scenario - --ticks 4", 2,
                    "--ticks does not go with --scenario"},
        CommandCase{"needs_a_file", "--headless --scenario", 2, "--scenario needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
