// The program running scenarios as a tester starts it: exit statuses, messages on the error
// output, dumps on the standard output, a scenario read from standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/png_codec.h"
#include "core/renderer.h"
#include "core/state_dump.h"
#include "pcsim/program_runner.h"

namespace {

// Counts newline characters only, so a last line without a trailing newline is not counted; the
// tests use this to require exactly one whole line of output or of error.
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
    // After two ticks the dump is the only line on standard output, and its "tick" field of 2
    // shows both ticks ran before it.
    const ProgramRun r = RunClimanova("--headless --scenario " + file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // ASSERT rather than EXPECT, because the parse on the next line reads the whole output as a
    // single JSON line.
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
    // Walks the output one newline-ended line at a time; afterwards start sits just past the last
    // newline, which is how the check below sees a partial trailing line.
    for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = r.out.substr(start, end - start);
        EXPECT_TRUE(DumpJson::accept(line)) << line;
        ++dumps;
    }
    // One line per dump step: steps 1 and 4.
    EXPECT_EQ(dumps, 2);
    EXPECT_EQ(start, r.out.size()) << "the output ends with a whole line";
    // The ticks step has brought the tick to 3 before the click, and the click traces as two key
    // lines at that same tick.
    EXPECT_EQ(r.err,
              "tick 0: event 0\n"  // the first repaint, before the first step
              "tick 3, step 3 (line 4): key 1\n"
              "tick 3, step 3 (line 4): key 0\n");
}

TEST(ScenarioProgram, NoTickRunsBeforeTheFirstStep) {
    // The second argument is fed to the program's standard input, which "-" selects; an expect of
    // tick 0 as the first step shows no tick ran at start.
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
    // rfind(prefix, 0) == 0 tests that the message starts with the prefix; column 5 is the 'w' of
    // "  - wait", after two spaces, the dash and a space.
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
    // Standard input is named "<stdin>" in messages; column 12 is the bare 1 in "  - delay: 1",
    // which has no unit and so is refused.
    EXPECT_EQ(bad.err.rfind("<stdin>:2:12: delay wants a duration", 0), 0u) << bad.err;
}

TEST(ScenarioProgram, ScreenshotsFollowTheScale) {
    // With --scale 2 the screenshot holds twice the client size in each direction.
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
    // The first yaml fence in the README; 8 is the length of "```yaml\n", so the example starts
    // just past it.
    const size_t start = readme.find("```yaml\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    std::string example = readme.substr(start + 8, end - start - 8);
    // The example writes its screenshot to a relative path; that path is swapped for a temporary
    // one so the picture does not land in the working directory.
    const std::string shot = "screenshot: override.png";
    const size_t at = example.find(shot);
    ASSERT_NE(at, std::string::npos);
    example.replace(at, shot.size(), "screenshot: " + TempPath("override.png"));
    const ProgramRun r = RunClimanova("--headless --scenario -", example);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out), 1u);  // its dump
}

// The backticked names in the README's row of the dump's units that starts with `row`.
std::vector<std::string> ReadmePaths(const std::string& readme, const std::string& row) {
    // Searching with the newline in front only matches the row at the start of a line.
    const size_t start = readme.find("\n" + row);
    if (start == std::string::npos) return {};
    // The line runs from just after that newline up to the next one.
    const std::string line = readme.substr(start + 1, readme.find('\n', start + 1) - start - 1);
    // Searching back from size() - 2 passes over a '|' closing the row, so paths is the row's last
    // cell, starting at its opening '|'.
    const std::string paths = line.substr(line.rfind('|', line.size() - 2));
    std::vector<std::string> names;
    // Each pair of backticks yields one name and the search resumes past the closing one; a cell
    // "| `a.b` `c` |" gives {"a.b", "c"}.
    for (size_t open = paths.find('`'); open != std::string::npos; open = paths.find('`', open)) {
        const size_t close = paths.find('`', open + 1);
        names.push_back(paths.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return names;
}

// The README says which dump values are temperatures and which are time words from the
// same table the scenarios compare them with.
TEST(ScenarioProgram, TheReadmeNamesTheDumpsTemperaturesAndTimeWords) {
    const std::string readme = Slurp(README_PATH);
    // Vector equality, so the README must list the paths in the order DumpPathsIn returns them.
    EXPECT_EQ(ReadmePaths(readme, "| temperatures"), DumpPathsIn(DumpUnit::Temperature));
    EXPECT_EQ(ReadmePaths(readme, "| times of day"), DumpPathsIn(DumpUnit::TimeWord));
}

// So is the header's example, a matrix of four cases.
TEST(ScenarioProgram, TheReadmeHeaderExamplePassesAsASuite) {
    const std::string readme = Slurp(README_PATH);
    // This search finds the fence that opens with this particular name line, not the first yaml
    // block.
    const size_t start = readme.find("```yaml\nname: Heating on every heat pump");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```", start + 8);
    const std::string file = WriteTempFile("readme_header.yaml", readme.substr(start + 8, end - start - 8));
    // The "test" command runs the file as a suite, and its matrix must yield four cases, all
    // passing.
    const ProgramRun r = RunClimanova("test " + file);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\n4 passed, 0 failed\n"), std::string::npos) << r.out;
}

// Inputs that once broke the reader or got through it: each is refused when it loads (exit
// 2, one line naming the place, nothing run), whatever bytes it holds.
struct BadInput {
    // Also the test's name, through the last lambda of the instantiation below.
    const char* name;
    std::string scenario;  // on standard input
    const char* says;      // the whole message starts with "<stdin>:" and holds this
};

class ScenarioBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ScenarioBadInput, IsRefusedWithExitTwoAndOneLine) {
    const ProgramRun r = RunClimanova("--headless --scenario -", GetParam().scenario);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("<stdin>:", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    // Escape bytes from the input must appear written out, as '\x1b' does in the expected
    // messages, never raw.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no escape sequence reaches the terminal";
    // The first step of each scenario is a dump, so any step that ran would have printed a line
    // here.
    EXPECT_EQ(r.out, "") << "nothing ran";
}

std::string Steps(const std::string& step) { return "steps:\n  - dump:\n  - " + step + "\n"; }

// In set-date's "3:15" the 15 is the column of the value's opening quote; nul_byte builds its step
// with length 10 so the NUL byte stays in the string; too_large's 5 << 20 '#' bytes make 5 MiB,
// over the 4 MiB limit.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScenarioBadInput,
    ::testing::Values(
        BadInput{"date_of_dashes", Steps("set-date: \"2008-----5\""),
                 "3:15: set-date wants \"YYYY-MM-DD\", not '2008-----5'"},
        BadInput{"date_all_dashes", Steps("set-date: \"----------\""), "not '----------'"},
        BadInput{"date_short_month", Steps("set-date: \"2008-1--15\""), "not '2008-1--15'"},
        BadInput{"date_short_day", Steps("set-date: \"2008-06-1-\""), "not '2008-06-1-'"},
        BadInput{"date_negative_year", Steps("set-date: \"-208-06-15\""), "not '-208-06-15'"},
        BadInput{"date_month_13", Steps("set-date: \"2008-13-01\""), "set-date '2008-13-01' is no date"},
        BadInput{"text_not_utf8", Steps("expect: {lcd.text.main: \"\xff\"}"),
                 "3:29: lcd.text.main wants a text; '\\xff' is not UTF-8"},
        BadInput{"second_document", "steps: []\n---\nsteps:\n  - dump:\n",
                 "2:1: not a readable YAML file: a second YAML document starts here"},
        BadInput{"delay_overflow", Steps("delay: 999999999999d"),
                 "delay '999999999999d' is too long: at most 1000000000 ticks"},
        BadInput{"room_two_signs", Steps("set-room: +-5"), "not '+-5'"},
        BadInput{"hexadecimal_index", Steps("expect: {lcd.text.words.0x1: Locked}"),
                 "the dump has no 'lcd.text.words.0x1'"},
        BadInput{"nul_byte", Steps(std::string("cl\0ick: up", 10)), "<stdin>:3:"},
        BadInput{"nul_in_a_value", Steps("press: \"up\\0down\""), "not 'up\\x00down'"},
        BadInput{"escape_sequence", Steps("\x1b[2Jclick: up"), "unknown step '\\x1b[2Jclick'"},
        BadInput{"escape_in_a_value", Steps("press: \"\\e[31mred\""), "not '\\x1b[31mred'"},
        BadInput{"too_many_steps", "steps: [" + [] {
                     std::string many;
                     // i runs from 0 to 100000, giving 100001 entries, one over the limit; the
                     // error's column 8 is the '[' that opens the sequence.
                     for (int i = 0; i <= 100000; ++i) many += "dump: ,";
                     return many;
                 }() + "]\n",
                 "1:8: a scenario has at most 100000 steps, this one 100001"},
        BadInput{"too_large", "steps:\n" + std::string(5 << 20, '#'),
                 "<stdin>: is larger than 4 MiB, more than a scenario may be"}),
    [](const auto& info) { return std::string(info.param.name); });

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

// The one case without --headless expects exit 1 and "no display", while the argument errors all
// expect exit 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioCommandLine,
    ::testing::Values(
        CommandCase{"missing_file", "--headless --scenario /nonexistent/s.yaml", 2,
                    "/nonexistent/s.yaml: cannot read the scenario"},
        CommandCase{"plays_in_a_window", "--scenario -", 1, "no display"},
        CommandCase{"played_is_not_recorded", "--scenario - --record-scenario s.yaml", 2,
                    "--record-scenario records what you do"},
        CommandCase{"not_with_ticks", "--headless --scenario - --ticks 4", 2,
                    "--ticks does not go with --scenario"},
        CommandCase{"needs_a_file", "--headless --scenario", 2, "--scenario needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
