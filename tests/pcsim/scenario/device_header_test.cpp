// A scenario's device header and matrix: what they read as, what they refuse (at the place
// written), and that the unit they start is the one an installer and a person at the wall
// would leave.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/state_dump.h"
#include "scenario/json_document.h"
#include "pcsim/scenario/scenario_fixtures.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

struct CaseRun {
    int status;
    DumpJson dump;
    std::string err;
};

// Runs every case of a scenario on a fresh device; the dump of each at its end.
std::vector<CaseRun> RunCases(const std::string& yaml) {
    const ScenarioLoad load = LoadScenario(yaml, "header.yaml");
    EXPECT_TRUE(load.ok) << load.error;
    std::vector<CaseRun> runs;
    if (!load.ok) return runs;
    for (const ScenarioCase& c : load.scenario.Cases()) {
        SimulatorCore core;
        std::ostringstream out, err;
        const int status = ScenarioRunner(core, out, err).RunCase(load.scenario, c);
        runs.push_back({status, BuildStateDump(core.device()), err.str()});
    }
    return runs;
}

CaseRun RunOne(const std::string& yaml) {
    std::vector<CaseRun> runs = RunCases(yaml);
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? CaseRun{-1, {}, ""} : runs.front();
}

TEST(DeviceHeader, ReadsParametersInTheOrderWrittenClockAndRoom) {
    const ScenarioLoad load = LoadScenario(
        "device:\n"
        "  parameters: {36: 1, 22: 2, 0x11: 3}\n"
        "  clock: \"2008-12-21 06:00\"\n"
        "  room: 72.5\n"
        "steps: []\n",
        "h.yaml");
    ASSERT_TRUE(load.ok) << load.error;
    const DeviceSetup& d = load.scenario.device;
    EXPECT_EQ(d.parameters, (std::vector<ParameterSetting>{{36, 1}, {22, 2}, {17, 3}}));
    EXPECT_EQ(d.clock, (ClockSetting{{2008, 12, 21}, {6, 0, 0}}));
    EXPECT_EQ(d.room, 18560);
}

// Parameters a step sets after the start leave the control loop on what it read at the
// start; the header's are in place before it. Equipment type 8 (a heat pump) drops the
// compressor's minimum off time to 0: from the header the heating starts at once, set by a
// step the loop still waits out the old type's five minutes ("Wait").
TEST(DeviceHeader, ParametersReachTheControlLoopAsAnInstallersDo) {
    const CaseRun header = RunOne(
        "device: {parameters: {35: 8}}\nsteps:\n  - delay: 1m\n");
    ASSERT_EQ(header.status, kScenarioPassed) << header.err;
    EXPECT_EQ(header.dump["params"][35], 8);
    EXPECT_EQ(header.dump["params"][20], 0);
    EXPECT_EQ(header.dump["control"]["wait"], 0);
    EXPECT_EQ(header.dump["control"]["stagesOn"], 1);
    EXPECT_EQ(header.dump["outputs"][8], 1);  // heating stage 1: the compressor

    const CaseRun step = RunOne(
        "steps:\n  - set-parameter: {n: 35, value: 8}\n  - delay: 1m\n");
    ASSERT_EQ(step.status, kScenarioPassed) << step.err;
    EXPECT_EQ(step.dump["control"]["wait"], 1);
    EXPECT_EQ(step.dump["outputs"][8], 0);
}

// The installer's leaving setup follows the equipment: a cooling-only unit (type 4) cannot
// heat, so its system mode becomes Off, as the header's unit shows.
TEST(DeviceHeader, TheSystemModeFollowsTheEquipmentAsWhenTheInstallerLeaves) {
    const CaseRun header = RunOne("device: {parameters: {35: 4}}\nsteps: []\n");
    EXPECT_EQ(header.dump["systemMode"], 2);
}

// A header that sets what a new unit has is a new unit, to the tick.
TEST(DeviceHeader, DefaultsGiveTheSameUnitAsNoHeader) {
    const std::string steps = "steps:\n  - delay: 10m\n";
    const CaseRun plain = RunOne(steps);
    const CaseRun header = RunOne("device: {parameters: {35: 1, 36: 0}}\n" + steps);
    EXPECT_EQ(plain.dump, header.dump);
}

// The clock is left as a person who enters the date and time leaves it: the same unit, to
// the tick, as the date and time set and "Done" pressed on each screen, at the home screen.
TEST(DeviceHeader, TheClockIsEnteredAsAPersonEntersIt) {
    const CaseRun header = RunOne(
        "device: {clock: \"2009-06-16 09:00\"}\nsteps:\n  - delay: 1m\n");
    const CaseRun keys = RunOne(
        "steps:\n"
        "  - set-date: \"2009-06-16\"\n"
        "  - set-time: \"09:00\"\n"
        "  - click: soft3\n"
        "  - click: soft3\n"
        "  - delay: 1m\n");
    ASSERT_EQ(header.status, kScenarioPassed) << header.err;
    EXPECT_EQ(header.dump, keys.dump);
    EXPECT_EQ(header.dump["ui"]["homeMode"], 4);  // the home screen
    EXPECT_EQ(header.dump["clock"]["set"], 1);
    EXPECT_EQ(header.dump["lcd"]["text"]["small"], "9:01 AM");
}

// What scenarios/first-power-on.yaml sees after entering 16 June 2009, 2:30 PM with the
// keys (the date stepped with Up, the time held up to 2:30, "Done" on each), a minute on
// (its relays had come on before; a new unit's come on one a tick).
TEST(DeviceHeader, TheClockShowsWhatAnEntryWithTheKeysShows) {
    const CaseRun header = RunOne(
        "device: {clock: \"2009-06-16 14:30\"}\n"
        "steps:\n"
        "  - delay: 1m\n"
        "  - expect: {ui.homeMode: 4, hold.type: 0, clock.set: 1, clock.hour: 14, clock.minute: 31,\n"
        "             clock.dayCount: 3088, active.heat: 0x4600, relays: [0, 0, 1, 1, 0, 0, 0]}\n"
        "  - expect-lcd:\n"
        "      main: \"70\"\n"
        "      setpoint: \"70\"\n"
        "      small: \"2:31 PM\"\n"
        "      shows: [Set To, Occupied, \"&\", Override, More, Tue, 146, 147]\n"
        "      hides: [Hold Until, Temporary]\n");
    EXPECT_EQ(header.status, kScenarioPassed) << header.err;
}

TEST(DeviceHeader, TheRoomIsWhatTheSensorReads) {
    const CaseRun run = RunOne("device: {room: 80}\nsteps:\n  - delay: 30s\n");
    EXPECT_EQ(run.dump["roomTemp"], 80 * 256);
}

TEST(Matrix, ExpandsToOneCasePerCombinationNamedAfterItsValues) {
    const ScenarioLoad load = LoadScenario(
        "device: {parameters: {17: 2}}\n"
        "matrix:\n"
        "  equipment: {parameter: 35, values: [1, 5, 6]}\n"
        "  scale: {parameter: 36, values: [0, 1]}\n"
        "steps: []\n",
        "m.yaml");
    ASSERT_TRUE(load.ok) << load.error;
    const std::vector<ScenarioCase> cases = load.scenario.Cases();
    std::vector<std::string> names;
    for (const ScenarioCase& c : cases) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "equipment=1, scale=0", "equipment=1, scale=1", "equipment=5, scale=0",
                         "equipment=5, scale=1", "equipment=6, scale=0", "equipment=6, scale=1"}));
    // The matrix's parameters first, then the header's.
    EXPECT_EQ(cases[3].setup.parameters, (std::vector<ParameterSetting>{{35, 5}, {36, 1}, {17, 2}}));

    // Each case runs on its own unit.
    const std::vector<CaseRun> runs = RunCases(
        "matrix:\n  equipment: {parameter: 35, values: [2, 5]}\nsteps:\n  - ticks: 1\n");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].dump["params"][35], 2);
    EXPECT_EQ(runs[1].dump["params"][35], 5);
    EXPECT_EQ(runs[1].dump["tick"], 1);
}

// The header's refusals, told as the reader tells every refusal.
INSTANTIATE_TEST_SUITE_P(
    DeviceHeader, ScenarioLoadError,
    ::testing::Values(
        LoadErrorCase{"refused_value", "device:\n  parameters: {20: 3, 35: 12}\nsteps: []\n",
                      "bad.yaml:2:27", "parameter 35 = 12 is refused by the device with result 3"},
        LoadErrorCase{"not_allowed_for_equipment", "device:\n  parameters: {22: 3}\nsteps: []\n",
                      "bad.yaml:2:20", "result 1 (not allowed)"},
        LoadErrorCase{"date_parameter", "device:\n  parameters: {1: 9}\nsteps: []\n",
                      "bad.yaml:2:16", "parameters 0 to 3 are the date; set it with clock"},
        LoadErrorCase{"unknown_parameter", "device:\n  parameters: {44: 1}\nsteps: []\n",
                      "bad.yaml:2:16", "parameter numbers run from 4 to 43"},
        LoadErrorCase{"clock_shape", "device:\n  clock: \"2008-12-21\"\nsteps: []\n",
                      "bad.yaml:2:10", "clock wants \"YYYY-MM-DD HH:MM\""},
        LoadErrorCase{"clock_day", "device:\n  clock: \"2009-02-29 10:00\"\nsteps: []\n",
                      "bad.yaml:2:10", "the device's calendar has no day '2009-02-29'"},
        LoadErrorCase{"room", "device: {room: hot}\nsteps: []\n", "bad.yaml:1:16",
                      "room wants degrees F"},
        LoadErrorCase{"unknown_setting", "device: {speed: 2}\nsteps: []\n", "bad.yaml:1:10",
                      "unknown key 'speed' in device"},
        LoadErrorCase{"refused_in_one_case",
                      "device: {parameters: {22: 3}}\n"
                      "matrix:\n  equipment: {parameter: 35, values: [8, 1]}\nsteps: []\n",
                      "bad.yaml:1:27", "result 1 (not allowed) in the case equipment=1"},
        LoadErrorCase{"matrix_value_refused",
                      "matrix:\n  equipment: {parameter: 35, values: [1, 12]}\nsteps: []\n",
                      "bad.yaml:2:42", "parameter 35 = 12 is refused"},
        LoadErrorCase{"header_and_axis", "device: {parameters: {35: 1}}\n"
                      "matrix:\n  equipment: {parameter: 35, values: [1, 2]}\nsteps: []\n",
                      "bad.yaml:1:27", "is the matrix's axis equipment"},
        LoadErrorCase{"axis_without_values", "matrix:\n  equipment: {parameter: 35}\nsteps: []\n",
                      "bad.yaml:2:14", "matrix equipment needs values"}),
    [](const auto& info) { return std::string(info.param.name); });

// A header from elsewhere than a file (a web page's address), its values without places:
// read and checked on a unit as a file's header is, its messages naming the source alone.
TEST(DeviceHeader, AHeaderApartFromAFileIsReadAndCheckedTheSameWay) {
    const auto tree = [](const std::string& parameter, const std::string& room) {
        return "{\"ok\": true, \"root\": {\"kind\": \"map\", \"line\": 0, \"column\": 0, \"entries\": ["
               "[{\"kind\": \"scalar\", \"text\": \"parameters\"}, {\"kind\": \"map\", \"entries\": "
               "[[{\"kind\": \"scalar\", \"text\": \"35\"}, {\"kind\": \"scalar\", \"text\": \"" +
               parameter + "\"}]]}], [{\"kind\": \"scalar\", \"text\": \"room\"}, "
               "{\"kind\": \"scalar\", \"text\": \"" + room + "\"}]]}}";
    };
    const DeviceHeaderLoad good = ReadDeviceHeader(ReadJsonDocument(tree("5", "66.5")), "the address");
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.setup.parameters, (std::vector<ParameterSetting>{{35, 5}}));
    EXPECT_EQ(good.setup.room, 66.5 * 256);

    const struct {
        const char* parameter;
        const char* room;
        const char* says;
    } refusals[] = {
        {"12", "70", "the address: parameter 35 = 12 is refused by the device with result 3"},
        {"300", "70", "the address: parameter 35 wants a whole number from 0 to 255, not '300'"},
        {"5", "", "the address: room wants degrees F from -128 to 127.99, such as 72.5, not ''"},
    };
    for (const auto& r : refusals) {
        const DeviceHeaderLoad load = ReadDeviceHeader(ReadJsonDocument(tree(r.parameter, r.room)), "the address");
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.error.rfind(r.says, 0), 0u) << load.error;
    }
}

}  // namespace
