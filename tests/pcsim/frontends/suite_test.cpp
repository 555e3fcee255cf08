// climanova test as CI runs it: a line per case, the summary, the exit status, the JUnit
// report read back with a real XML parser, the files a failed step leaves, and shards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/state_dump.h"
#include "pcsim/program_runner.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of scenario files for each test.
class Suite : public ::testing::Test {
protected:
    // Each test gets a folder named after it, emptied first so files left by an earlier run do not
    // become extra cases.
    void SetUp() override {
        dir_ = TempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The parent folder must already exist; tests that write into subfolders create them first.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // The cases of a JUnit report as the XML parser reads them.
    static std::vector<DumpJson> ReportCases(const std::string& report) {
        // The JUNIT_CHECK script, run by python3, parses the report and prints one JSON object per
        // test case per line; a nonzero exit means it could not parse the report.
        const ProgramRun r = RunProgram("/usr/bin/python3", std::string(JUNIT_CHECK) + " " + report);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<DumpJson> cases;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) cases.push_back(DumpJson::parse(line));
        return cases;
    }

    std::string dir_;
};

// Two ticks and then an expect of tick 2, which a fresh device passes.
constexpr const char* kPass = "steps:\n  - ticks: 2\n  - expect: {tick: 2}\n";

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Files named a- to f- so that the report lists the cases in this order, which the outcome check
// below relies on.
TEST_F(Suite, EachCaseIsReportedRightWhileTheOthersPass) {
    Write("a-pass.yaml", kPass);
    Write("b-fail.yaml", "name: heating\nsteps:\n  - ticks: 1\n  - dump:\n  - expect: {tick: 3}\n");
    Write("c-crash.yaml", kPass);  // the test program aborts this one's worker
    Write("d-unreadable.yaml", "steps:\n  - tick: 1\n");
    Write("e-hang.yaml", kPass);  // and never ends this one
    Write("f-pass.yaml", kPass);
    const std::string report = Path("out/report.xml");
    // The time limit leaves the other cases ample time even in a sanitizer build, where
    // writing a failed step's picture takes a second.
    const ProgramRun r =
        RunProgram(SUITE_HOOK_PROGRAM, dir_ + " --jobs 2 --timeout 10 --junit " + report);

    // Exit 2 and not 1: the unreadable scenario decides the status even though an ordinary failure
    // is also present.
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;  // a scenario could not be read
    // Two ticks are shown as 00:00:01 of device time.
    EXPECT_TRUE(Has(r.out, "passed   " + Path("a-pass.yaml") + "  (00:00:01 device, ")) << r.out;
    EXPECT_TRUE(Has(r.out, "passed   " + Path("f-pass.yaml"))) << r.out;
    EXPECT_TRUE(Has(r.out, "FAILED   " + Path("b-fail.yaml"))) << r.out;
    EXPECT_TRUE(Has(r.out, Path("b-fail.yaml") + ": step 3 (line 5) expect failed: tick: expected 3, found 1"));
    EXPECT_TRUE(Has(r.out, "ERROR    " + Path("c-crash.yaml"))) << r.out;
    // Signal 6 is SIGABRT, which std::abort raises.
    EXPECT_TRUE(Has(r.out, "crashed with signal 6")) << r.out;
    EXPECT_TRUE(Has(r.out, "ERROR    " + Path("e-hang.yaml"))) << r.out;
    EXPECT_TRUE(Has(r.out, "did not finish within 10 s")) << r.out;
    EXPECT_TRUE(Has(r.out, Path("d-unreadable.yaml") + ":2:5: unknown step 'tick'")) << r.out;
    // The summary counts the failure, the crash, the timeout and the unreadable file alike as
    // failed: 2 passed, 4 failed.
    EXPECT_TRUE(r.out.size() > 0 && Has(r.out, "\n2 passed, 4 failed\n")) << r.out;

    // The failed step left the device's dump and picture, named in the message.
    const std::string artifacts = fs::weakly_canonical(Path("out/report-artifacts")).string();
    const std::string dump = artifacts + "/" + fs::path(dir_).relative_path().string();
    std::string leftDump;
    // Takes a .json file lying directly in the artifacts folder; the assert below requires that
    // there is one.
    for (const auto& entry : fs::directory_iterator(artifacts))
        if (entry.path().extension() == ".json") leftDump = entry.path().string();
    ASSERT_FALSE(leftDump.empty());
    EXPECT_TRUE(Has(r.out, "left " + leftDump)) << r.out;
    // The left dump holds the device at the failed step, after b-fail's single tick.
    EXPECT_EQ(DumpJson::parse(Slurp(leftDump))["tick"], 1);
    // The picture has the dump's name with ".png" in place of the 5 characters of ".json".
    EXPECT_TRUE(fs::exists(leftDump.substr(0, leftDump.size() - 5) + ".png"));

    const std::vector<DumpJson> cases = ReportCases(report);
    ASSERT_EQ(cases.size(), 6u);
    std::vector<std::string> outcomes;
    for (const DumpJson& c : cases)
        outcomes.push_back(c["outcome"].get<std::string>() + " " + c["type"].get<std::string>());
    // A passed case has an empty type, hence "passed " with its trailing space.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"passed ", "failure expect", "error crash",
                                                  "error unreadable", "error timeout", "passed "}));
    EXPECT_EQ(cases[1]["name"], "heating");
    EXPECT_EQ(cases[1]["line"], "5");
    EXPECT_TRUE(Has(cases[1]["message"], "expected 3, found 1"));
    EXPECT_TRUE(Has(cases[1]["out"], "{\"tick\":1,"));  // what the dump step printed
    EXPECT_TRUE(Has(cases[1]["out"], "[[ATTACHMENT|" + leftDump + "]]"));
    EXPECT_EQ(cases[3]["line"], "2");
}

TEST_F(Suite, ExitsOneOnAFailureZeroWhenAllPassAndCountsWhatTheFilterLeftOut) {
    Write("pass.yaml", kPass);
    Write("fail.yaml", "steps:\n  - expect: {tick: 1}\n");
    // --artifacts chooses where a failed step's files go.
    const ProgramRun failed = RunClimanova("test " + dir_ + " --artifacts " + Path("left"));
    EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
    EXPECT_TRUE(Has(failed.out, "\n1 passed, 1 failed\n")) << failed.out;

    const ProgramRun filtered = RunClimanova("test " + dir_ + " --filter pass.yaml");
    EXPECT_EQ(filtered.exitCode, 0) << filtered.out << filtered.err;
    // The case the filter left out is counted as skipped and does not change the exit status.
    EXPECT_TRUE(Has(filtered.out, "\n1 passed, 0 failed, 1 skipped\n")) << filtered.out;
}

// The labels of the cases a run printed, in the order printed.
std::vector<std::string> Labels(const std::string& out) {
    std::vector<std::string> labels;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only passed cases are collected; 9 is the length of "passed   ".
        if (line.rfind("passed   ", 0) != 0) continue;
        // The label ends where "  (" begins the device time; without it, find gives npos and
        // substr keeps the rest of the line.
        labels.push_back(line.substr(9, line.find("  (") - 9));
    }
    return labels;
}

// The matrix yields 3 × 2 = 6 cases, which with the three other files make 9.
TEST_F(Suite, ShardsAreDisjointAndTogetherHoldEveryCase) {
    Write("matrix.yaml",
          "matrix:\n"
          "  equipment: {parameter: 35, values: [1, 2, 5]}\n"
          "  scale: {parameter: 36, values: [0, 1]}\n" +
              std::string(kPass));
    for (const char* name : {"one.yaml", "sub/two.yaml", "three.yaml"}) {
        fs::create_directories(fs::path(Path(name)).parent_path());
        Write(name, kPass);
    }
    const ProgramRun whole = RunClimanova("test " + dir_ + " --jobs 1");
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    const std::vector<std::string> all = Labels(whole.out);
    ASSERT_EQ(all.size(), 9u) << whole.out;
    // In byte order "matrix.yaml" precedes "one.yaml", "sub/two.yaml" and "three.yaml" ('s' comes
    // before 't'), and the matrix's first case takes the first value of each parameter.
    EXPECT_EQ(all[0], Path("matrix.yaml") + " [equipment=1, scale=0]");  // files in byte order
    EXPECT_EQ(all[8], Path("three.yaml"));

    // A multiset, so a case run by two shards would be counted twice and break the equality below.
    std::multiset<std::string> together;
    for (int k = 1; k <= 4; ++k) {
        const ProgramRun shard =
            RunClimanova("test " + dir_ + " --jobs 2 --shard " + std::to_string(k) + "/4");
        ASSERT_EQ(shard.exitCode, 0) << shard.out << shard.err;
        const std::vector<std::string> slice = Labels(shard.out);
        // With 9 cases over 4 shards, every shard must get at least one.
        EXPECT_FALSE(slice.empty());
        together.insert(slice.begin(), slice.end());
    }
    EXPECT_EQ(together, std::multiset<std::string>(all.begin(), all.end()));
}

TEST_F(Suite, TheReportStaysWellFormedWhateverTheScenariosHold) {
    // Markup, quotes and control characters in the scenario's name and in what its failed
    // step expected; bytes that are not UTF-8 in its file's name.
    const std::string file = "hostile-\xff\xfe\xc3\x28.yaml";
    Write(file,
          "name: \"<b>&amp; \\\"q\\\" 'a' ]]> \\x01\\e[31m\"\n"
          "steps:\n"
          "  - dump:\n"
          "  - expect: {lcd.text.main: \"<&>\\\"\\x02\"}\n");
    const std::string report = Path("report.xml");
    const ProgramRun r = RunClimanova("test '" + dir_ + "' --junit " + report);
    // Exit 1 because the expect on the LCD text fails.
    ASSERT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::vector<DumpJson> cases = ReportCases(report);
    ASSERT_EQ(cases.size(), 1u);
    // The control characters in the name (\x01 and \e) each come back as the replacement character
    // U+FFFD, while the markup and quotes come back as they were written.
    EXPECT_EQ(cases[0]["name"], "<b>&amp; \"q\" 'a' ]]> \xEF\xBF\xBD\xEF\xBF\xBD[31m");
    EXPECT_TRUE(Has(cases[0]["message"], "lcd.text.main: expected \"<&>")) << cases[0]["message"];
    // In the file name \xff, \xfe and \xc3 each become U+FFFD, the last because '(' cannot
    // continue it, and '(' itself is kept.
    EXPECT_TRUE(Has(cases[0]["suite"], "hostile-\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD(.yaml"))
        << cases[0]["suite"];
}

struct CommandCase {
    const char* name;
    const char* args;
    const char* says;
};

class SuiteCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SuiteCommandLine, IsRefusedWithExitTwo) {
    const ProgramRun r = RunClimanova(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(Has(r.err, GetParam().says)) << r.err;
    // Exactly one line on the error output.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuiteCommandLine,
    ::testing::Values(
        CommandCase{"missing_path", "test /nonexistent/suite", "/nonexistent/suite: no such file"},
        CommandCase{"bad_shard", "test --shard 3/2", "--shard wants K/N"},
        CommandCase{"jobs_twice", "test --jobs 2 --jobs 3", "--jobs was given twice"},
        CommandCase{"scenario_twice", "--headless --scenario a.yaml --scenario b.yaml",
                    "--scenario was given twice; to run several scenarios use: climanova test "
                    "a.yaml b.yaml"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case starts from one configured device: its memory image or a save state, read
// once and never written.
TEST_F(Suite, CasesStartFromAMemoryImageOrAStateLeftAsTheyWere) {
    const std::string nvram = Path("unit.nv");
    const std::string state = Path("unit.state");
    // Sets parameter 16 to 30 on a device kept in the nvram file, runs two ticks and saves that
    // device's state.
    const ProgramRun made =
        RunClimanova("--headless --nvram " + nvram + " --scenario -",
                     "steps:\n  - set-parameter: {n: 16, value: 30}\n  - ticks: 2\n"
                     "  - save-state: " + state + "\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string image = Slurp(nvram);
    fs::create_directories(Path("cases"));
    Write("cases/a.yaml", "steps:\n  - expect: {params.16: 30}\n");
    Write("cases/b.yaml", "steps:\n  - ticks: 1\n  - expect: {params.16: 30}\n");

    // Both cases expect parameter 16 at 30, which only the image supplies; they run in two workers
    // at once.
    const ProgramRun fromImage = RunClimanova("test " + Path("cases") + " --jobs 2 --nvram " + nvram);
    EXPECT_EQ(fromImage.exitCode, 0) << fromImage.out << fromImage.err;
    EXPECT_TRUE(Has(fromImage.out, "\n2 passed, 0 failed\n")) << fromImage.out;
    // The image is byte for byte what it was before the suite ran.
    EXPECT_EQ(Slurp(nvram), image);
    const ProgramRun fromState = RunClimanova("test " + Path("cases") + " --load-state " + state);
    EXPECT_EQ(fromState.exitCode, 0) << fromState.out << fromState.err;
    const ProgramRun fresh = RunClimanova("test " + Path("cases"));
    EXPECT_EQ(fresh.exitCode, 1) << "a new device has the factory cycle rate";

    // A header's parameters do not go with a state; a missing image is no start.
    Write("cases/c.yaml", "device:\n  parameters: {16: 20}\nsteps:\n  - dump:\n");
    // c.yaml's device header sets parameters, which --load-state refuses; the refusal is printed
    // on standard output.
    const ProgramRun header = RunClimanova("test " + Path("cases") + " --load-state " + state);
    EXPECT_EQ(header.exitCode, 2) << header.out;
    EXPECT_TRUE(Has(header.out, "--load-state brings a whole device")) << header.out;
    const ProgramRun missing = RunClimanova("test " + Path("cases") + " --nvram " + Path("none.nv"));
    EXPECT_EQ(missing.exitCode, 2);
    // A missing image gives exactly this one line on the error output.
    EXPECT_EQ(missing.err, "climanova test: " + Path("none.nv") + ": no such file\n");
}

}  // namespace
