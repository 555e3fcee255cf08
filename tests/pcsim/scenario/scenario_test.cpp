// Scenarios: what a file loads as, what a bad file is told, and what each step does to the
// simulator when it runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "config/parameters.h"
#include "core/png_codec.h"
#include "core/state_dump.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "pcsim/picture_diff.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

// ---- Loading ----

struct StepCase {
    const char* name;
    const char* yaml;  // one step, as written under steps:
    StepAction action;
};

class ScenarioStepLoads : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScenarioStepLoads, AsWritten) {
    const StepCase& c = GetParam();
    const ScenarioLoad load =
        LoadScenario(std::string("steps:\n  - press: up\n  - ") + c.yaml, "case.yaml");
    ASSERT_TRUE(load.ok) << load.error;
    ASSERT_EQ(load.scenario.steps.size(), 2u);
    EXPECT_EQ(load.scenario.steps[1].line, 3);
    EXPECT_TRUE(load.scenario.steps[1].action == c.action);
}

ExpectValues Expecting(std::vector<ExpectedValue> values) {
    return {std::move(values)};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScenarioStepLoads,
    ::testing::Values(
        StepCase{"ticks", "ticks: 0", AdvanceTicks{0}},
        StepCase{"delay_ms", "delay: 500ms", AdvanceTicks{1}},
        StepCase{"delay_s", "delay: 12s", AdvanceTicks{24}},
        StepCase{"delay_m", "delay: 5m", AdvanceTicks{600}},
        StepCase{"delay_h", "delay: 2h", AdvanceTicks{14400}},
        StepCase{"delay_d", "delay: 3d", AdvanceTicks{518400}},
        StepCase{"press", "press: soft2", PressKey{PointerPlace::Soft2}},
        StepCase{"release_at_press", "release:", ReleasePointer{}},
        StepCase{"release_elsewhere", "release: {x: -5, y: 900}",
                 ReleasePointer{ClientPoint{-5, 900}}},
        StepCase{"click_switch", "click: switch-closed", ClickPlace{PointerPlace::SwitchClosed}},
        StepCase{"click_installer", "click: installer", ClickPlace{PointerPlace::Installer}},
        StepCase{"hold", "hold: {key: down, for: 3s}", HoldKey{PointerPlace::Down, 6}},
        StepCase{"touch", "touch: {x: 10, y: 20}", TouchPoint{{10, 20}}},
        StepCase{"set_parameter", "set-parameter: {n: 17, value: 0x4}", SetParameterValue{17, 4}},
        StepCase{"set_time", "set-time: \"7:05\"", SetTimeOfDay{7, 5, 0}},
        StepCase{"set_time_seconds", "set-time: 23:59:58", SetTimeOfDay{23, 59, 58}},
        StepCase{"set_date", "set-date: 2010-01-01", SetDate{2010, 1, 1}},
        StepCase{"set_room", "set-room: 72.5", SetRoom{18560}},
        StepCase{"set_room_no_reading", "set-room: -126.0", SetRoom{-32256}},
        StepCase{"set_room_lowest", "set-room: -128", SetRoom{-32768}},
        StepCase{"set_room_highest", "set-room: 127.99", SetRoom{32765}},
        StepCase{"dump", "dump:", DumpState{}},
        StepCase{"expect", "expect: {hold.type: 1, roomTemp: -0x7E00, lcd.text.main: 72}",
                 Expecting({{"hold.type", 1}, {"roomTemp", -32256}, {"lcd.text.main", "72"}})},
        StepCase{
            "expect_list", "expect: {lcd.text.words: [Locked, Set To], ui.keyEnable.2: 0}",
            Expecting({{"lcd.text.words", DumpJson{"Locked", "Set To"}}, {"ui.keyEnable.2", 0}})},
        StepCase{"expect_lcd",
                 "expect-lcd: {shows: [Locked, 3], hides: [Hold Until], blinks: [0x98],"
                 " main: \"\", small: \"1:00 PM\"}",
                 ExpectLcd{{seg::Locked, 3}, {seg::HoldUntil}, {152}, "", std::nullopt, "1:00 PM"}},
        // A form the glass prints across segments stands for all of them.
        StepCase{"expect_lcd_phrases", "expect-lcd: {shows: [Heat On, Done], hides: [UnOccupied]}",
                 ExpectLcd{{seg::EquipmentHeat, seg::HeatOn, seg::LabelDone},
                           {seg::Un, seg::Occupied},
                           {},
                           std::nullopt,
                           std::nullopt,
                           std::nullopt}},
        StepCase{"screenshot", "screenshot: shots/home.png", Screenshot{"shots/home.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadErrorCase {
    const char* name;
    const char* yaml;
    const char* where;  // "file:line:column"
    const char* says;
};

class ScenarioLoadError : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(ScenarioLoadError, NamesFileLineColumnAndWhatWasExpected) {
    const LoadErrorCase& c = GetParam();
    const ScenarioLoad load = LoadScenario(c.yaml, "bad.yaml");
    ASSERT_FALSE(load.ok);
    EXPECT_EQ(load.error.rfind(std::string(c.where) + ": ", 0), 0u) << load.error;
    EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScenarioLoadError,
    ::testing::Values(
        LoadErrorCase{"not_yaml", "steps: [ {ticks: 1\n", "bad.yaml:2:1", "not a readable YAML"},
        LoadErrorCase{"empty", "", "bad.yaml:1:1", "a scenario is a map with steps"},
        LoadErrorCase{"no_steps", "name: x\n", "bad.yaml:1:1", "needs steps"},
        LoadErrorCase{"unknown_top_key", "name: x\nsteps: []\nspeed: 2\n", "bad.yaml:3:1",
                      "unknown key 'speed'"},
        LoadErrorCase{"unknown_step", "steps:\n  - ticks: 1\n  - clik: up\n", "bad.yaml:3:5",
                      "unknown step 'clik'; a step is one of ticks, delay"},
        LoadErrorCase{"step_not_a_map", "steps:\n  - dump\n", "bad.yaml:2:5",
                      "wants one step name and its value"},
        LoadErrorCase{"two_steps_in_one", "steps:\n  - ticks: 1\n    dump:\n", "bad.yaml:2:5",
                      "not 2 entries"},
        LoadErrorCase{"unknown_key", "steps:\n  - touch: {x: 1, y: 2, z: 3}\n", "bad.yaml:2:25",
                      "unknown key 'z' in touch; touch takes x and y"},
        LoadErrorCase{"key_twice", "steps:\n  - touch: {x: 1, x: 2}\n", "bad.yaml:2:19",
                      "'x' twice"},
        LoadErrorCase{"missing_key", "steps:\n  - hold: {key: up}\n", "bad.yaml:2:11",
                      "hold needs for"},
        LoadErrorCase{"negative_ticks", "steps:\n  - ticks: -1\n", "bad.yaml:2:12",
                      "ticks wants a whole number from 0"},
        LoadErrorCase{"odd_delay", "steps:\n  - delay: 700ms\n", "bad.yaml:2:12",
                      "not a multiple of 500 ms"},
        LoadErrorCase{"delay_unit", "steps:\n  - delay: 5 min\n", "bad.yaml:2:12",
                      "such as 500ms, 12s"},
        LoadErrorCase{"bad_key", "steps:\n  - press: installer\n", "bad.yaml:2:12",
                      "press wants up, down, soft1, soft2 or soft3, not 'installer'"},
        LoadErrorCase{"touch_outside", "steps:\n  - touch: {x: 744, y: 0}\n", "bad.yaml:2:16",
                      "touch x wants a whole number from 0 to 743"},
        LoadErrorCase{"release_first", "steps:\n  - release:\n", "bad.yaml:2:5",
                      "needs a press before it"},
        LoadErrorCase{"parameter_number", "steps:\n  - set-parameter: {n: 44, value: 1}\n",
                      "bad.yaml:2:24", "n wants a whole number from 0 to 43"},
        LoadErrorCase{"time", "steps:\n  - set-time: \"12:60\"\n", "bad.yaml:2:15",
                      "is no time of day"},
        LoadErrorCase{"time_shape", "steps:\n  - set-time: noon\n", "bad.yaml:2:15",
                      "\"HH:MM\" or \"HH:MM:SS\""},
        LoadErrorCase{"date_shape", "steps:\n  - set-date: 1/2/2010\n", "bad.yaml:2:15",
                      "\"YYYY-MM-DD\""},
        LoadErrorCase{"room_range", "steps:\n  - set-room: 128\n", "bad.yaml:2:15",
                      "from -128 to 127.99"},
        LoadErrorCase{"room_text", "steps:\n  - set-room: warm\n", "bad.yaml:2:15", "not 'warm'"},
        LoadErrorCase{"dump_value", "steps:\n  - dump: all\n", "bad.yaml:2:11",
                      "dump takes no value"},
        LoadErrorCase{"expect_path", "steps:\n  - expect: {hold.kind: 1}\n", "bad.yaml:2:14",
                      "the dump has no 'hold.kind'"},
        LoadErrorCase{"expect_index", "steps:\n  - expect: {relays.7: 1}\n", "bad.yaml:2:14",
                      "the dump has no 'relays.7'"},
        LoadErrorCase{"expect_group", "steps:\n  - expect: {clock: 1}\n", "bad.yaml:2:14",
                      "name one of clock.set, clock.dayCount"},
        LoadErrorCase{"expect_number", "steps:\n  - expect: {hold.type: one}\n", "bad.yaml:2:25",
                      "hold.type wants a whole number, not 'one'"},
        LoadErrorCase{"expect_list_length", "steps:\n  - expect: {relays: [0, 1]}\n",
                      "bad.yaml:2:22", "relays has 7 entries"},
        LoadErrorCase{"expect_empty", "steps:\n  - expect: {}\n", "bad.yaml:2:13", "at least one"},
        LoadErrorCase{"lcd_key", "steps:\n  - expect-lcd: {lit: [1]}\n", "bad.yaml:2:18",
                      "unknown key 'lit' in expect-lcd"},
        LoadErrorCase{"lcd_ambiguous", "steps:\n  - expect-lcd: {shows: [Locked, Fan]}\n",
                      "bad.yaml:2:34",
                      "'Fan' names 3 segments: 4 (\"Fan\", soft key 2, bottom line), 13"},
        LoadErrorCase{"lcd_unknown_word", "steps:\n  - expect-lcd: {hides: [Lokced]}\n",
                      "bad.yaml:2:26", "no segment of the LCD shows 'Lokced'"},
        LoadErrorCase{"lcd_segment_range", "steps:\n  - expect-lcd: {blinks: [160]}\n",
                      "bad.yaml:2:27", "from 0 to 159"},
        LoadErrorCase{"lcd_not_a_list", "steps:\n  - expect-lcd: {shows: Locked}\n",
                      "bad.yaml:2:25", "wants a list"},
        LoadErrorCase{"screenshot_path", "steps:\n  - screenshot:\n", "bad.yaml:2:5",
                      "screenshot wants a file path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, StandardInputIsNamedSo) {
    std::istringstream in("steps:\n  - tick: 1\n");
    const ScenarioLoad load = LoadScenarioFile("-", in);
    ASSERT_FALSE(load.ok);
    EXPECT_EQ(load.error.rfind("<stdin>:2:5: unknown step 'tick'", 0), 0u) << load.error;
}

TEST(ScenarioFile, AMissingFileOrAFolderIsUnreadable) {
    std::istringstream in;
    const std::string paths[] = {"/nonexistent/scenario.yaml", ::testing::TempDir()};
    for (const std::string& path : paths) {
        const ScenarioLoad load = LoadScenarioFile(path, in);
        ASSERT_FALSE(load.ok);
        EXPECT_EQ(load.error.rfind(path + ": cannot read the scenario: ", 0), 0u) << load.error;
    }
}

// ---- Running ----

// What reached the firmware's key input, with the tick it arrived at.
std::vector<std::string> keyLog;
void LogKey(Device& dev, uint8_t code) {
    keyLog.push_back(std::to_string(code) + "@" + std::to_string(dev.kernel.ticksRun));
}
void NoEvent(Device&, uint32_t) {}

struct PointerCase {
    const char* name;
    const char* steps;
    uint8_t remoteInput;  // parameter 22, which decides what the switch buttons send
    std::vector<std::string> keys;
};

class ScenarioPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ScenarioPointer, SendsTheKeyCodesOfTheWindow) {
    const PointerCase& c = GetParam();
    keyLog.clear();
    SimulatorCore core({LogKey, NoEvent});
    core.Start();
    core.device().config.parameters[param::RemoteInput] = c.remoteInput;
    const ScenarioLoad load = LoadScenario(std::string("steps:\n") + c.steps, "pointer.yaml");
    ASSERT_TRUE(load.ok) << load.error;
    std::ostringstream out, err;
    EXPECT_EQ(ScenarioRunner(core, out, err).Run(load.scenario), kScenarioPassed) << err.str();
    EXPECT_EQ(keyLog, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ScenarioPointer,
    ::testing::Values(
        PointerCase{"click_each_key",
                    "  - click: up\n  - click: down\n  - click: soft1\n  - click: soft2\n"
                    "  - click: soft3\n",
                    0,
                    {"1@0", "0@0", "2@0", "0@0", "3@0", "0@0", "4@0", "0@0", "5@0", "0@0"}},
        PointerCase{"press_tick_release",
                    "  - press: soft3\n  - ticks: 3\n  - release:\n",
                    0,
                    {"5@0", "0@3"}},
        PointerCase{"hold", "  - hold: {key: up, for: 2s}\n", 0, {"1@0", "0@4"}},
        // Dragged off the key and released in the hidden corner: the corner's code, then
        // the key is let go.
        PointerCase{"release_in_corner",
                    "  - press: soft1\n  - release: {x: 10, y: 10}\n",
                    0,
                    {"3@0", "6@0", "0@0"}},
        PointerCase{"release_off_the_window",
                    "  - press: down\n  - release: {x: -10, y: -10}\n",
                    0,
                    {"2@0", "0@0"}},
        PointerCase{"installer_corner", "  - click: installer\n", 0, {"6@0"}},
        PointerCase{"switch_open", "  - click: switch-open\n", 5, {"8@0"}},
        PointerCase{"switch_closed", "  - click: switch-closed\n", 5, {"7@0"}},
        PointerCase{"switch_swapped", "  - click: switch-open\n", 6, {"7@0"}},
        PointerCase{"switch_unused", "  - click: switch-open\n", 0, {}},
        PointerCase{"touch_a_key", "  - touch: {x: 561, y: 210}\n", 0, {"1@0", "0@0"}},
        PointerCase{"touch_nothing", "  - touch: {x: 300, y: 300}\n", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A started simulator running the real firmware, as the program starts it.
class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        core.Start();
        core.Repaint();
    }
    int Run(const std::string& yaml) {
        const ScenarioLoad load = LoadScenario(yaml, "run.yaml");
        EXPECT_TRUE(load.ok) << load.error;
        if (!load.ok) return -1;
        return ScenarioRunner(core, out, err).Run(load.scenario);
    }
    DumpJson At(const char* path) {
        const DumpJson dump = BuildStateDump(core.device());
        const DumpJson* value = FindDumpValue(dump, path);
        return value != nullptr ? *value : DumpJson();
    }

    SimulatorCore core;
    std::ostringstream out, err;
};

TEST_F(ScenarioRun, TicksAndDelaysRunTheFirmware) {
    EXPECT_EQ(Run("steps:\n  - ticks: 3\n  - delay: 2s\n"), kScenarioPassed);
    EXPECT_EQ(core.device().kernel.ticksRun, 7u);
}

TEST_F(ScenarioRun, DumpPrintsTheStateAsOneLineOfJson) {
    ASSERT_EQ(Run("steps:\n  - ticks: 2\n  - dump:\n  - dump:\n"), kScenarioPassed);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const DumpJson dump = DumpJson::parse(line);
        EXPECT_EQ(DumpLeafPaths(dump), DumpLeafPaths(BuildStateDump(core.device())));
        EXPECT_EQ(dump["tick"], 2);
        ++count;
    }
    EXPECT_EQ(count, 2);
}

TEST_F(ScenarioRun, SetsClockDateParameterAndRoom) {
    ASSERT_EQ(Run("steps:\n"
                  "  - set-date: 2010-01-01\n"
                  "  - set-time: \"06:45:30\"\n"
                  "  - set-parameter: {n: 6, value: 24}\n"
                  "  - set-room: 72.5\n"
                  "  - delay: 30s\n"),
              kScenarioPassed)
        << err.str();
    EXPECT_EQ(At("clock.dayCount"), 3287);  // 1 January 2010, a Friday
    EXPECT_EQ(At("clock.weekday"), 4);
    EXPECT_EQ(At("params.0"), 20);
    EXPECT_EQ(At("params.1"), 10);
    EXPECT_EQ(At("clock.set"), 1);
    EXPECT_EQ(At("clock.hour"), 6);
    EXPECT_EQ(At("clock.minute"), 46);  // 30 s past 06:45:30
    EXPECT_EQ(At("params.6"), 24);
    EXPECT_EQ(At("roomTemp"), 18560);  // measured from the new converter value
}

TEST_F(ScenarioRun, ARefusedValueFailsItsStepAndNamesTheResult) {
    EXPECT_EQ(Run("steps:\n  - set-parameter: {n: 35, value: 12}\n  - dump:\n"), kScenarioFailed);
    EXPECT_EQ(err.str(),
              "run.yaml: step 1 (line 2) set-parameter failed: parameter 35 = 12 was refused "
              "with result 3 (above the maximum)\n");
    EXPECT_EQ(out.str(), "");  // the run stopped at the failed step
}

TEST_F(ScenarioRun, ARefusedDateFailsItsStep) {
    EXPECT_EQ(Run("steps:\n  - set-date: 2009-02-29\n"), kScenarioFailed);
    EXPECT_NE(err.str().find("step 1 (line 2) set-date failed: day 29 (parameter 3) was "
                             "refused with result 3"),
              std::string::npos)
        << err.str();
}

TEST_F(ScenarioRun, AFailedExpectationNamesStepLineExpectedAndFound) {
    EXPECT_EQ(Run("steps:\n"
                  "  - ticks: 1\n"
                  "  - expect: {tick: 1, relays: [0, 0, 0, 0, 0, 0, 0]}\n"
                  "  - expect:\n"
                  "      tick: 5\n"
                  "      clock.set: 0\n"
                  "      lcd.text.words.60: Locked\n"
                  "  - dump:\n"),
              kScenarioFailed);
    EXPECT_EQ(err.str(),
              "run.yaml: step 3 (line 4) expect failed: tick: expected 5, found 1\n"
              "run.yaml: step 3 (line 4) expect failed: lcd.text.words.60: expected \"Locked\", "
              "found nothing\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScenarioRun, ExpectLcdReadsTheSteadyView) {
    Device& dev = core.device();
    ClearSegmentMap(dev);
    ClearBlinkList(dev);
    SetSegment(dev, seg::Locked);
    BlinkSegment(dev, seg::LabelDone, true);  // in its dark half
    SetSegment(dev, seg::ModeHeat);
    BlinkSegment(dev, seg::ModeHeat, true);  // in its lit half
    EXPECT_EQ(Run("steps:\n"
                  "  - expect-lcd: {shows: [Locked, Done, 51], blinks: [Done, 51],"
                  " hides: [Hold Until], main: \"\", small: \"\"}\n"),
              kScenarioPassed)
        << err.str();

    err.str("");
    EXPECT_EQ(Run("steps:\n"
                  "  - expect-lcd:\n"
                  "      shows: [Hold Until]\n"
                  "      hides: [Locked, Done]\n"
                  "      blinks: [Locked, Set To]\n"
                  "      setpoint: \"72\"\n"),
              kScenarioFailed);
    const std::string where = "run.yaml: step 1 (line 2) expect-lcd failed: ";
    EXPECT_EQ(err.str(),
              where + "shows 92 (\"Hold Until\", above the small digits): found dark\n" + where +
                  "hides 32 (\"Locked\", top left, inverse box): found lit\n" + where +
                  "hides 152 (\"Done\", soft key 3, bottom line): found blinking\n" + where +
                  "blinks 32 (\"Locked\", top left, inverse box): found lit steady\n" + where +
                  "blinks 132 (\"Set To\", above the set-point field): found dark\n" + where +
                  "setpoint: expected \"72\", found \"\"\n" + where +
                  "the LCD reads: main \"\", set point \"\", small digits \"\", words [Locked, "
                  "Heat, Done]; blinking 51 152\n");
}

TEST_F(ScenarioRun, ScreenshotWritesTheWindowPicture) {
    const std::string shot =
        ::testing::TempDir() + "scenario_step_shot_" + std::to_string(getpid()) + ".png";
    std::remove(shot.c_str());
    ASSERT_EQ(Run("steps:\n  - ticks: 2\n  - screenshot: " + shot + "\n"), kScenarioPassed)
        << err.str();
    Picture written;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, written, error)) << error;
    EXPECT_EQ(Diff(written, core.frame()).count, 0);
}

TEST_F(ScenarioRun, AScreenshotThatCannotBeWrittenFailsItsStep) {
    EXPECT_EQ(Run("steps:\n  - screenshot: /nonexistent/dir/shot.png\n"), kScenarioFailed);
    EXPECT_EQ(err.str().rfind("run.yaml: step 1 (line 2) screenshot failed: cannot write "
                              "/nonexistent/dir/shot.png",
                              0),
              0u)
        << err.str();
}

}  // namespace
