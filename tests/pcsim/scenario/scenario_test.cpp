// Scenarios: what a file loads as, what a bad file is told, and what each step does to the
// simulator when it runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "config/parameters.h"
#include "core/png_codec.h"
#include "core/room/room_chart.h"
#include "core/room/room_recording.h"
#include "core/state_dump.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "pcsim/picture_diff.h"
#include "pcsim/scenario/scenario_fixtures.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

// ---- Loading ----

struct StepCase {
    // Names the generated test, so the case is reported as the name given here.
    const char* name;
    const char* yaml;  // one step, as written under steps:
    // The loaded step is compared with this action by ==, so every field of the action must match,
    // not only which kind of step it is.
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

// Wraps the list into ExpectValues so that a case reads close to the YAML it stands for.
ExpectValues Expecting(std::vector<ExpectedValue> values) {
    return {std::move(values)};
}

// Builds the room step a case expects. A source or temperature left as nullopt stays unset, and
// each named setting is stored at the index HouseSettingIndex returns for its YAML name.
SetUpRoom Room(std::optional<RoomSource> source, std::optional<double> temperature,
               std::vector<std::pair<const char*, double>> settings = {}) {
    SetUpRoom room;
    room.change.source = source;
    room.change.temperature = temperature;
    for (const auto& [name, value] : settings) room.change.settings[HouseSettingIndex(name)] = value;
    return room;
}

// A tick is 500 ms, so 12s is 24 ticks, 5m is 600, 2h is 14400 and 3d is 518400; a 3s hold is 6
// ticks. Room and expected temperatures are degrees times 256: 72.5 gives 18560, -126 gives -32256
// (which equals -0x7E00), -128 gives -32768, 127.99 gives 32765 and +.5 gives 128. The "72"
// written for lcd.text.main stays text. A time such as "22:30" is stored raw as 0x161E, with hour
// 0x16 in the high byte and minute 0x1E in the low byte. Blink 0x98 is segment 152.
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
        StepCase{"set_room_signed_fraction", "set-room: +.5", SetRoom{128}},
        StepCase{"power_cycle", "power-cycle:", CutPower{}},
        StepCase{"save_state", "save-state: monday.state", SaveStateTo{"monday.state"}},
        StepCase{"load_state", "load-state: monday.state", LoadStateFrom{"monday.state"}},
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
        StepCase{"screenshot", "screenshot: shots/home.png",
                 Screenshot{"shots/home.png", "", std::nullopt, 0}},
        StepCase{"screenshot_compared",
                 "screenshot: {compare-with: ref/lcd.png, region: [209, 160, 260, 144], tolerance: 3}",
                 Screenshot{"", "ref/lcd.png", PictureRegion{209, 160, 260, 144}, 3}},
        StepCase{"expect_degrees", "expect: {active.heat: 70F, roomTemp: -21.5C, hold.untilTime: \"22:30\"}",
                 Expecting({{"active.heat", 70.0, WrittenAs::Fahrenheit},
                            {"roomTemp", -21.5, WrittenAs::Celsius},
                            {"hold.untilTime", 0x161E, WrittenAs::Raw}})},
        StepCase{"wait_until_path", "wait-until: {path: hold.type, equals: 1, within: 2h}",
                 WaitUntil{ExpectedValue{"hold.type", 1, WrittenAs::Raw}, std::nullopt, 14400}},
        StepCase{"wait_until_lcd", "wait-until: {lcd: {shows: [Locked]}, within: 12s}",
                 WaitUntil{std::nullopt,
                           ExpectLcd{{seg::Locked}, {}, {}, std::nullopt, std::nullopt, std::nullopt},
                           24}},
        StepCase{"repaint", "repaint:", RepaintWindow{}},
        StepCase{"room_house", "room: {source: house, outdoor: -12.5, air-capacity: 1200}",
                 Room(RoomSource::House, std::nullopt, {{"outdoor", -12.5}, {"air-capacity", 1200}})},
        StepCase{"room_manual", "room: {source: manual, temperature: 68}",
                 Room(RoomSource::Manual, 68)},
        StepCase{"room_setting", "room: {sensor-lag: 0}", Room(std::nullopt, std::nullopt, {{"sensor-lag", 0}})},
        StepCase{"record", "record: out/day.csv", RecordRoom{"out/day.csv"}},
        StepCase{"chart", "chart: day.png", ChartFile{"day.png"}},
        // A form the glass prints across segments stands for all of them.
        StepCase{"expect_lcd_phrases", "expect-lcd: {shows: [Heat On, Done], hides: [UnOccupied]}",
                 ExpectLcd{{seg::EquipmentHeat, seg::HeatOn, seg::LabelDone},
                           {seg::Un, seg::Occupied},
                           {},
                           std::nullopt,
                           std::nullopt,
                           std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every refused file must give the file:line:column of the node at fault, contain the expected
// words, and fit on one line.
TEST_P(ScenarioLoadError, NamesFileLineColumnAndWhatWasExpected) {
    const LoadErrorCase& c = GetParam();
    const ScenarioLoad load = LoadScenario(c.yaml, "bad.yaml");
    ASSERT_FALSE(load.ok);
    // rfind(..., 0) returns 0 only when the message begins with the place followed by ": ".
    EXPECT_EQ(load.error.rfind(std::string(c.where) + ": ", 0), 0u) << load.error;
    EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
}

// Columns start at 1 and point at the node at fault. In "  - touch: {x: 1, y: 2, z: 3}" the key z
// starts at column 25. A missing key is reported at the map that lacks it, so "hold needs for"
// points at column 11, where "{key: up}" opens. An unreadable file points to where input ended,
// here 2:1, and an empty file points to 1:1. A screenshot region at x 700 may be at most 44 wide,
// which is the 744 columns that touch x values span, minus 700.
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
        LoadErrorCase{"room_two_signs", "steps:\n  - set-room: +-5\n", "bad.yaml:2:15",
                      "not '+-5'"},
        LoadErrorCase{"room_exponent", "steps:\n  - set-room: 7e1\n", "bad.yaml:2:15",
                      "not '7e1'"},
        LoadErrorCase{"dump_value", "steps:\n  - dump: all\n", "bad.yaml:2:11",
                      "dump takes no value"},
        LoadErrorCase{"expect_path", "steps:\n  - expect: {hold.kind: 1}\n", "bad.yaml:2:14",
                      "the dump has no 'hold.kind'"},
        LoadErrorCase{"degrees_not_shown", "steps:\n  - expect: {active.heat: 70.5F}\n",
                      "bad.yaml:2:27", "the display shows whole degrees F"},
        LoadErrorCase{"degrees_elsewhere", "steps:\n  - expect: {hold.type: 70F}\n", "bad.yaml:2:25",
                      "hold.type wants a whole number, not '70F'"},
        LoadErrorCase{"time_word", "steps:\n  - expect: {hold.untilTime: \"7pm\"}\n", "bad.yaml:2:30",
                      "time of day such as \"22:00\""},
        LoadErrorCase{"wait_without_time", "steps:\n  - wait-until: {path: tick, equals: 3}\n",
                      "bad.yaml:2:17", "wait-until needs within"},
        LoadErrorCase{"wait_both", "steps:\n  - wait-until: {path: tick, lcd: {shows: [1]}, within: 1s}\n",
                      "bad.yaml:2:17", "either path and equals, or lcd"},
        LoadErrorCase{"region_outside", "steps:\n  - screenshot: {file: a.png, region: [700, 0, 100, 10]}\n",
                      "bad.yaml:2:48", "region width wants a whole number from 1 to 44"},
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
                      "screenshot wants a file path"},
        LoadErrorCase{"power_cycle_value", "steps:\n  - power-cycle: now\n", "bad.yaml:2:18",
                      "power-cycle takes no value"},
        LoadErrorCase{"save_state_path", "steps:\n  - save-state: [a, b]\n", "bad.yaml:2:17",
                      "save-state wants a file path, not a list"},
        LoadErrorCase{"load_state_path", "steps:\n  - load-state: \"\"\n", "bad.yaml:2:17",
                      "load-state wants a file path"},
        LoadErrorCase{"room_unknown_setting", "steps:\n  - room: {source: house, windows: 4}\n",
                      "bad.yaml:2:27", "unknown key 'windows' in room; room takes source, "},
        LoadErrorCase{"room_outdoor_range", "steps:\n  - room: {outdoor: 150}\n", "bad.yaml:2:21",
                      "room outdoor wants degrees F from -40 to 120, not '150'"},
        LoadErrorCase{"room_capacity_range", "steps:\n  - room: {furnace: -5}\n", "bad.yaml:2:21",
                      "room furnace wants BTU/h from 0 to 500000, not '-5'"},
        LoadErrorCase{"room_lag_range", "steps:\n  - room: {sensor-lag: 61}\n", "bad.yaml:2:24",
                      "room sensor-lag wants minutes from 0 to 60, not '61'"},
        LoadErrorCase{"room_not_a_number", "steps:\n  - room: {ua: lots}\n", "bad.yaml:2:16",
                      "room ua wants BTU/h per F from 1 to 100000, not 'lots'"},
        LoadErrorCase{"room_source", "steps:\n  - room: {source: sauna}\n", "bad.yaml:2:20",
                      "room source wants fixed, manual or house, not 'sauna'"},
        LoadErrorCase{"room_fixed_temperature",
                      "steps:\n  - room: {source: fixed, temperature: 70}\n", "bad.yaml:2:11",
                      "room temperature goes with source manual or house"},
        LoadErrorCase{"room_temperature_range", "steps:\n  - room: {temperature: 130}\n",
                      "bad.yaml:2:25", "room temperature wants degrees F from -40 to 127"},
        LoadErrorCase{"room_empty", "steps:\n  - room: {}\n", "bad.yaml:2:11",
                      "room wants at least one of source, temperature, outdoor"},
        LoadErrorCase{"room_not_a_map", "steps:\n  - room: house\n", "bad.yaml:2:11",
                      "room wants a map"},
        LoadErrorCase{"record_path", "steps:\n  - record:\n", "bad.yaml:2:5",
                      "record wants a CSV file path"},
        LoadErrorCase{"chart_path", "steps:\n  - chart: [a, b]\n", "bad.yaml:2:12",
                      "chart wants a PNG file path, not a list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, StandardInputIsNamedSo) {
    std::istringstream in("steps:\n  - tick: 1\n");
    const ScenarioLoad load = LoadScenarioFile("-", in);
    ASSERT_FALSE(load.ok);
    EXPECT_EQ(load.error.rfind("<stdin>:2:5: unknown step 'tick'", 0), 0u) << load.error;
}

// A path that does not exist and a directory (the test temp dir) both fail before any YAML is
// read. The message starts with the path exactly as it was given.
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
// Records each key code the firmware receives as "code@tick", where the tick is the count of ticks
// run so far. In the cases below, 0 follows each key press as the code for letting the key go.
void LogKey(Device& dev, uint8_t code) {
    keyLog.push_back(std::to_string(code) + "@" + std::to_string(dev.kernel.ticksRun));
}
// Does nothing with the second hook's calls, so only key codes reach keyLog.
void NoEvent(Device&, uint32_t) {}

struct PointerCase {
    const char* name;
    const char* steps;
    uint8_t remoteInput;  // parameter 22, which decides what the switch buttons send
    // The key log expected, in arrival order.
    std::vector<std::string> keys;
};

class ScenarioPointer : public ::testing::TestWithParam<PointerCase> {};

// The test builds its own core with LogKey and NoEvent as hooks instead of using the ScenarioRun
// fixture, so it can capture every key code sent.
TEST_P(ScenarioPointer, SendsTheKeyCodesOfTheWindow) {
    const PointerCase& c = GetParam();
    // keyLog is one global shared by all cases, so it must be emptied before each run.
    keyLog.clear();
    SimulatorCore core({LogKey, NoEvent});
    core.Start();
    // The parameter is written straight into the parameter array, with no SetParameter call. That
    // lets values 5 and 6 be in force under any equipment or schedule type.
    core.device().config.parameters[param::RemoteInput] = c.remoteInput;
    const ScenarioLoad load = LoadScenario(std::string("steps:\n") + c.steps, "pointer.yaml");
    ASSERT_TRUE(load.ok) << load.error;
    std::ostringstream out, err;
    EXPECT_EQ(ScenarioRunner(core, out, err).Run(load.scenario), kScenarioPassed) << err.str();
    EXPECT_EQ(keyLog, c.keys);
}

// The codes seen are up 1, down 2, soft1 3, soft2 4, soft3 5, corner 6, switch closed 7, switch
// open 8, and release 0. A click presses and releases within one tick, so both codes land at tick
// 0, while a 2s hold releases at tick 4. With parameter 22 at 5, open sends 8 and closed sends 7;
// at 6 open sends 7; at 0 the switch sends nothing. Releasing in the corner sends 6 before the
// release. The point (561, 210) hits the up key, and (300, 300) hits no key.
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

// 3 ticks plus 2 s at 500 ms per tick gives 3 + 4 = 7 ticks run.
TEST_F(ScenarioRun, TicksAndDelaysRunTheFirmware) {
    EXPECT_EQ(Run("steps:\n  - ticks: 3\n  - delay: 2s\n"), kScenarioPassed);
    EXPECT_EQ(core.device().kernel.ticksRun, 7u);
}

// Each dump must be one complete JSON line. Leaf paths are compared with a fresh dump rather than
// values, because the fresh dump is taken after the run.
TEST_F(ScenarioRun, DumpPrintsTheStateAsOneLineOfJson) {
    ASSERT_EQ(Run("steps:\n  - ticks: 2\n  - dump:\n  - dump:\n"), kScenarioPassed);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const DumpJson dump = DumpJson::parse(line);
        EXPECT_EQ(DumpLeafPaths(dump), DumpLeafPaths(BuildStateDump(core.device(), core.room())));
        EXPECT_EQ(dump["tick"], 2);
        ++count;
    }
    EXPECT_EQ(count, 2);
}

// set-date and set-time come before the delay, so the 30 s that follow move the clock from the
// time that was set.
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
    // The year 2010 is stored as two parameters, 20 in parameter 0 and 10 in parameter 1.
    EXPECT_EQ(At("params.0"), 20);
    EXPECT_EQ(At("params.1"), 10);
    EXPECT_EQ(At("clock.set"), 1);
    EXPECT_EQ(At("clock.hour"), 6);
    EXPECT_EQ(At("clock.minute"), 46);  // 30 s past 06:45:30
    EXPECT_EQ(At("params.6"), 24);
    EXPECT_EQ(At("roomTemp"), 18560);  // measured from the new converter value
    EXPECT_EQ(At("room.source"), "manual");  // set-room sets the room by hand
    EXPECT_EQ(At("room.manual"), 18560);
}

// The process id in the file name keeps parallel runs from writing to the same files.
TEST_F(ScenarioRun, RoomRecordAndChartFollowTheHouseMinuteByMinute) {
    const std::string base = ::testing::TempDir() + "scenario_room_" + std::to_string(getpid());
    const std::string csv = base + ".csv", png = base + ".png";
    // Old output is removed first, so a file left by an earlier run cannot make the checks pass.
    std::remove(csv.c_str());
    std::remove(png.c_str());
    // room.air 15872 is 62 * 256 and outdoor 5120 is 20 * 256, while ua is a plain number, not
    // scaled.
    ASSERT_EQ(Run("steps:\n"
                  "  - set-date: 2010-01-04\n"
                  "  - set-time: \"06:00\"\n"
                  "  - room: {source: house, temperature: 62, outdoor: 20, ua: 650}\n"
                  "  - expect: {room.source: house, room.air: 15872, room.settings.outdoor: 5120,"
                  " room.settings.ua: 650}\n"
                  "  - record: " + csv + "\n"
                  "  - delay: 30m\n"
                  "  - chart: " + png + "\n"),
              kScenarioPassed)
        << err.str();

    // A header, then a row on the minute the recording started and one each minute after.
    std::ifstream in(csv);
    std::string header, line, last;
    ASSERT_TRUE(std::getline(in, header));
    // A row's column count is its number of commas plus one; no field here contains a comma.
    const auto columns = [](const std::string& row) { return std::count(row.begin(), row.end(), ',') + 1; };
    EXPECT_EQ(header.rfind("date,time,outdoor_f,air_f,", 0), 0u) << header;
    EXPECT_NE(header.find(",relay0,relay1,relay2,relay3,relay4,relay5,relay6"), std::string::npos);
    int rows = 0;
    while (std::getline(in, line)) {
        if (rows == 0) {
            // The first row is the minute recording started: 06:00:00, outdoor 20 F, and three
            // readings all still at the starting 62 F.
            EXPECT_EQ(line.rfind("2010-01-04,06:00:00,20.00,62.00,62.00,62.00,", 0), 0u) << line;
        }
        EXPECT_EQ(columns(line), columns(header)) << line;
        last = line;
        ++rows;
    }
    // A row at the start minute plus one for each of the 30 minutes delayed gives 31 rows.
    EXPECT_EQ(rows, 31);
    // The last row must match RecordingRow of the newest history entry, newline included, so the
    // file and the history agree.
    EXPECT_EQ(last + "\n", RecordingRow(core.history()[core.history().size() - 1]));
    EXPECT_EQ(last.rfind("2010-01-04,06:30:00,", 0), 0u) << last;

    // The chart of the time recorded: the panel's chart drawn over those 31 minutes.
    Picture written;
    std::string error;
    ASSERT_TRUE(ReadPngFile(png, written, error)) << error;
    Picture want(kChartFileWidth, kChartFileHeight);
    // The last 31 history entries are the minutes that were recorded, so the chart is drawn from
    // them to compare against the PNG.
    const size_t first = core.history().size() - 31;
    DrawRoomChart(want, core.history(), first, 31);
    EXPECT_EQ(Diff(written, want).count, 0);
}

// The fixture starts with a fixed room, which refuses a temperature. A record path that is a
// directory fails the step rather than failing to load.
TEST_F(ScenarioRun, RoomStepsThatCannotRunFailTheirStep) {
    EXPECT_EQ(Run("steps:\n  - room: {temperature: 70}\n"), kScenarioFailed);
    EXPECT_NE(err.str().find("step 1 (line 2) room failed: the room is fixed"), std::string::npos)
        << err.str();
    err.str("");
    EXPECT_EQ(Run("steps:\n  - record: " + ::testing::TempDir() + "\n"), kScenarioFailed);
    EXPECT_NE(err.str().find("record failed: cannot record to "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("is a folder, not a file"), std::string::npos) << err.str();
}

TEST_F(ScenarioRun, ARefusedValueFailsItsStepAndNamesTheResult) {
    // Parameter 35 = 12 is refused with result 3. The step number counts from 1, while the line is
    // the YAML line.
    EXPECT_EQ(Run("steps:\n  - set-parameter: {n: 35, value: 12}\n  - dump:\n"), kScenarioFailed);
    EXPECT_EQ(err.str(),
              "run.yaml: step 1 (line 2) set-parameter failed: parameter 35 = 12 was refused "
              "with result 3 (above the maximum)\n");
    EXPECT_EQ(out.str(), "");  // the run stopped at the failed step
}

TEST_F(ScenarioRun, ARefusedDateFailsItsStep) {
    // 2009 is not a leap year, so day 29 of February is refused when it is written to parameter 3.
    EXPECT_EQ(Run("steps:\n  - set-date: 2009-02-29\n"), kScenarioFailed);
    EXPECT_NE(err.str().find("step 1 (line 2) set-date failed: day 29 (parameter 3) was "
                             "refused with result 3"),
              std::string::npos)
        << err.str();
}

// The first expect passes. The second has one passing entry, clock.set (the clock is unset at
// start), and two failing ones. A missing list entry is reported as "found nothing".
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
    // Each failing entry gets its own line, in the order written. The run stops after that step,
    // so the dump never prints.
    EXPECT_EQ(err.str(),
              "run.yaml: step 3 (line 4) expect failed: tick: expected 5, found 1\n"
              "run.yaml: step 3 (line 4) expect failed: lcd.text.words.60: expected \"Locked\", "
              "found nothing\n");
    EXPECT_EQ(out.str(), "");
}

// Segments are set directly rather than by running firmware. Locked is steady, Done is blinking in
// its dark half, and ModeHeat (51) is lit and blinking. "shows" counts a blinking segment as shown
// in either half, and "blinks" needs the segment to be on the blink list.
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
    // Every check here fails. Done is hidden but found blinking, and Locked should blink but is
    // found lit steady. After the failures the runner prints the whole LCD reading, where segment
    // 51 shows as the word Heat.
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
    // The written PNG must equal the core's current frame pixel for pixel.
    EXPECT_EQ(Diff(written, core.frame()).count, 0);
}

// A power cut keeps what the device has stored (the hold, a parameter it saved) and loses
// what it held in RAM only (a parameter not yet saved, the time of day, the screen).
TEST_F(ScenarioRun, APowerCycleKeepsTheStoreAndLosesTheRest) {
    // The up key puts a heat hold of 0x4700 (71 * 256) in place. Parameter 13 gets a tick after it
    // is set and survives the cut. Parameter 17 and the last soft3 click come with no tick before
    // the cut, so the parameter returns as 0 and the screen as state 1. The room set to 75 is not
    // part of the device, and after 30 s of measuring it reads 0x4B00, which is 75 * 256.
    ASSERT_EQ(Run("steps:\n"
                  "  - set-time: \"09:00\"\n"
                  "  - click: soft3\n"
                  "  - ticks: 1\n"
                  "  - click: soft3\n"
                  "  - delay: 1m\n"
                  "  - click: up\n"
                  "  - delay: 13s\n"
                  "  - expect: {hold.type: 1, hold.heat: 0x4700}\n"
                  "  - set-parameter: {n: 13, value: 5}\n"
                  "  - ticks: 1\n"
                  "  - set-parameter: {n: 17, value: 2}\n"
                  "  - set-room: 75\n"
                  "  - click: soft3\n"
                  "  - power-cycle:\n"
                  "  - expect: {tick: 0, hold.type: 1, hold.heat: 0x4700, params.13: 5, params.17: 0,\n"
                  "             clock.hour: 0, clock.minute: 0, ui.state: 1}\n"
                  "  - delay: 30s\n"
                  "  - expect: {roomTemp: 0x4B00}\n"),
              kScenarioPassed)
        << err.str();
}

// Loading takes the device back to tick 3 and to parameter 13's value when saved, which is 3,
// undoing both the change and the hour that followed.
TEST_F(ScenarioRun, AStateSavedAndLoadedInOneScenarioTakesTheDeviceBack) {
    const std::string state =
        ::testing::TempDir() + "scenario_state_" + std::to_string(getpid()) + ".state";
    std::remove(state.c_str());
    EXPECT_EQ(Run("steps:\n"
                  "  - ticks: 3\n"
                  "  - save-state: " + state + "\n"
                  "  - set-parameter: {n: 13, value: 5}\n"
                  "  - delay: 1h\n"
                  "  - load-state: " + state + "\n"
                  "  - expect: {tick: 3, params.13: 3}\n"),
              kScenarioPassed)
        << err.str();
    // Once the file is removed, loading it fails its step, and the message includes the system
    // error text.
    std::remove(state.c_str());
    EXPECT_EQ(Run("steps:\n  - load-state: " + state + "\n"), kScenarioFailed);
    EXPECT_EQ(err.str(), "run.yaml: step 1 (line 2) load-state failed: cannot load " + state +
                             ": No such file or directory (no save state there)\n");
}

TEST_F(ScenarioRun, AScreenshotThatCannotBeWrittenFailsItsStep) {
    // The folder does not exist, so writing the PNG fails and only this step's failure is
    // reported.
    EXPECT_EQ(Run("steps:\n  - screenshot: /nonexistent/dir/shot.png\n"), kScenarioFailed);
    EXPECT_EQ(err.str().rfind("run.yaml: step 1 (line 2) screenshot failed: cannot write "
                              "/nonexistent/dir/shot.png",
                              0),
              0u)
        << err.str();
}

}  // namespace
