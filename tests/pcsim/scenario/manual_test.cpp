// The manual's reference (docs/climanova.md) says what the device does in places a user
// cannot guess; each statement is shown here on the device, driven as a user drives it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/control_record.h"
#include "core/lcd_reader.h"
#include "core/renderer.h"
#include "core/state_dump.h"
#include "pcsim/at_home_steps.h"
#include "pcsim/scenario/scenario_fixtures.h"
#include "schedule/week_schedule.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

class Manual : public ScenarioRun {
protected:
    // Runs steps (the lines under "steps:"); fails the test when one fails.
    void Steps(const std::string& steps) {
        err.str("");
        EXPECT_EQ(Run("steps:\n" + steps), kScenarioPassed) << err.str();
    }
    Device& dev() { return core.device(); }
};

std::string ManualSection(const std::string& heading) {
    std::ifstream in(MANUAL_PATH);
    std::stringstream text;
    text << in.rdbuf();
    const std::string manual = text.str();
    const size_t start = manual.find("### " + heading + "\n");
    EXPECT_NE(start, std::string::npos) << heading;
    if (start == std::string::npos) return "";
    const size_t end = manual.find("\n#", start + 4);
    return manual.substr(start, end - start);
}

// ---- The factory week schedule ----

TEST_F(Manual, TheFactoryScheduleIsTheManualsTableOnEveryDay) {
    const std::string section = ManualSection("The factory week schedule");
    const std::regex row(R"(\| (Occupied1|Unocc1|Occupied2|Unocc2) \| (\d\d):(\d\d) \| (\d+) F \| (\d+) F \|)");
    const char* names[] = {"Occupied1", "Unocc1", "Occupied2", "Unocc2"};
    int rows = 0;
    for (std::sregex_iterator m(section.begin(), section.end(), row), end; m != end; ++m) {
        ++rows;
        uint8_t period = 0;
        while (names[period] != (*m)[1]) ++period;
        for (uint8_t day = 0; day < kDaysPerWeek; ++day) {
            const PeriodRecord record = LoadPeriod(dev(), schedRecord(period, day));
            EXPECT_EQ(record.hour, std::stoi((*m)[2])) << (*m)[1] << " day " << int(day);
            EXPECT_EQ(record.minute, std::stoi((*m)[3])) << (*m)[1];
            EXPECT_EQ(record.heatSetpoint, std::stoi((*m)[4]) * 256) << (*m)[1];
            EXPECT_EQ(record.coolSetpoint, std::stoi((*m)[5]) * 256) << (*m)[1];
        }
    }
    EXPECT_EQ(rows, 4);

    // A factory reset brings it back.
    PeriodRecord changed = LoadPeriod(dev(), schedRecord(0, 2));
    changed.hour = 6;
    writePeriod(dev(), 0, 2, changed);
    Steps("  - set-parameter: {n: 30, value: 1}\n  - ticks: 2\n");
    EXPECT_EQ(LoadPeriod(dev(), schedRecord(0, 2)).hour, 8);
}

// ---- The installer key ----

TEST_F(Manual, TheInstallerKeyWorksOnSystemAndFanNotOnTheHomeScreen) {
    Steps(kAtHomeSteps);
    Steps("  - click: installer\n  - ticks: 2\n  - expect: {ui.state: 1, ui.installerActive: 0}\n");
    // System & Fan: setup opens one tick after the click, at the full lockout too (where
    // System & Fan takes only "Done").
    Steps("  - set-parameter: {n: 17, value: 4}\n"
          "  - click: soft1\n"
          "  - ticks: 1\n"
          "  - expect: {ui.state: 11, ui.keyEnable: [0, 0, 0, 0, 1, 1, 1, 1]}\n"
          "  - click: installer\n"
          "  - expect: {ui.state: 11}\n"
          "  - ticks: 1\n"
          "  - expect: {ui.state: 14, ui.installerActive: 1}\n"
          // In setup it shows the versions.
          "  - click: installer\n"
          "  - ticks: 1\n"
          "  - expect: {ui.state: 16}\n");
}

TEST_F(Manual, TheInstallerKeyDoesNothingOnOtherScreens) {
    Steps(kAtHomeSteps);
    // "More", then "Clock": the clock-setting screen.
    Steps("  - click: soft3\n  - ticks: 1\n  - click: soft1\n  - ticks: 1\n"
          "  - expect: {ui.state: 4}\n"
          "  - click: installer\n  - ticks: 2\n  - expect: {ui.state: 4}\n");
}

TEST_F(Manual, TheInstallerKeyOpensSetupOnTheSetupRequiredScreen) {
    Steps(kAtHomeSteps);
    SetSetupState(dev(), 0);
    Steps("  - click: up\n  - ticks: 1\n  - expect: {ui.state: 17}\n"
          "  - click: installer\n  - ticks: 1\n  - expect: {ui.state: 14}\n");
}

TEST_F(Manual, CornerThenMiddleSoftKeyOpensTheShortSetup) {
    Steps(kAtHomeSteps);
    // The middle soft key is held down over the tick the corner's click counts at.
    Steps("  - click: soft1\n  - ticks: 1\n  - click: installer\n  - press: soft2\n"
          "  - ticks: 1\n  - release:\n  - ticks: 1\n  - expect: {ui.state: 15}\n");
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(ReadLcdText(dev()).small);
        Steps("  - click: soft2\n  - ticks: 1\n");
    }
    EXPECT_EQ(items, std::vector<std::string>({"0120", "0130", "0140", "0150", "0160", "0320",
                                               "0330", "0540", "0640", "0120"}));
}

// ---- The remote input and the switch buttons ----

struct SwitchCase {
    const char* name;
    uint8_t equipment;
    uint8_t schedule;  // parameter 33
    uint8_t function;  // parameter 22
    const char* button;
    const char* expect;  // after the click and a tick
    SwitchArrow arrow;   // then
};

class ManualSwitch : public Manual, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ManualSwitch, ButtonsDoWhatItem340Says) {
    const SwitchCase& c = GetParam();
    Steps(kAtHomeSteps);
    ASSERT_EQ(SetParameter(dev(), param::EquipmentType, c.equipment), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::ScheduleType, c.schedule), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, c.function), kParamOk);
    // The full lockout, in force from a repaint on: the switch inputs are not accepted as
    // keys, yet they act.
    ASSERT_EQ(SetParameter(dev(), param::KeypadLockout, 4), kParamOk);
    Steps("  - ticks: 2\n");
    core.Repaint();
    Steps("  - ticks: 1\n  - expect: {ui.state: 1, ui.keyEnable.6: 0, ui.keyEnable.7: 0}\n");
    // Nothing until the next tick.
    const DumpJson before = BuildStateDump(dev());
    Steps(std::string("  - click: ") + c.button + "\n");
    EXPECT_EQ(BuildStateDump(dev())["ui"], before["ui"]);
    EXPECT_EQ(BuildStateDump(dev())["systemMode"], before["systemMode"]);
    Steps(std::string("  - ticks: 1\n  - expect: ") + c.expect + "\n  - ticks: 1\n");
    EXPECT_EQ(ChooseSwitchArrow(dev()), c.arrow);
}

// Closed then Open, each a case of its own from the same start.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualSwitch,
    ::testing::Values(
        SwitchCase{"none_closed", 1, 4, 0, "switch-closed", "{systemMode: 1, ui.homeMode: 4}",
                   SwitchArrow::None},
        SwitchCase{"one_closed", 1, 4, 1, "switch-closed", "{systemMode: 1, ui.homeMode: 4}",
                   SwitchArrow::None},
        SwitchCase{"changeover_cool_on_closed", 8, 4, 3, "switch-closed", "{systemMode: 3}",
                   SwitchArrow::DownLeft},
        SwitchCase{"changeover_heat_on_open", 8, 4, 3, "switch-open", "{systemMode: 1}",
                   SwitchArrow::UpLeft},
        SwitchCase{"changeover_heat_on_closed", 9, 4, 4, "switch-closed", "{systemMode: 1}",
                   SwitchArrow::DownLeft},
        SwitchCase{"changeover_cool_on_open", 9, 4, 4, "switch-open", "{systemMode: 3}",
                   SwitchArrow::UpLeft},
        SwitchCase{"unoccupied_on_closed", 1, 0, 5, "switch-closed",
                   "{ui.homeMode: 20, hold.type: 2, hold.heat: 0x3C00, hold.cool: 0x5500}",
                   SwitchArrow::DownLeft},
        SwitchCase{"unoccupied_on_open_when_swapped", 1, 0, 6, "switch-open",
                   "{ui.homeMode: 20, hold.type: 2, hold.heat: 0x3C00, hold.cool: 0x5500}",
                   SwitchArrow::UpLeft}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Manual, TheUnoccupiedHoldEndsWithTheSetPointsFromBefore) {
    Steps(kAtHomeSteps);
    ASSERT_EQ(SetParameter(dev(), param::ScheduleType, 0), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, remote::HoldUnoccupied), kParamOk);
    Steps("  - ticks: 2\n");
    const DumpJson heat = At("active.heat");
    const DumpJson cool = At("active.cool");
    Steps("  - click: switch-closed\n  - ticks: 2\n  - expect-lcd: {shows: [UnOccupied]}\n"
          "  - click: switch-open\n  - ticks: 2\n  - expect: {hold.type: 2}\n"
          "  - expect-lcd: {hides: [Un]}\n");
    EXPECT_EQ(At("active.heat"), heat);
    EXPECT_EQ(At("active.cool"), cool);
    EXPECT_NE(At("ui.homeMode"), 20);
}

TEST_F(Manual, TheSwitchDelayHoldsTwoMinutesAfterTheClick) {
    Steps(kAtHomeSteps);
    ASSERT_EQ(SetParameter(dev(), param::ScheduleType, 0), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, remote::HoldUnoccupied), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::SwitchDelay, 2), kParamOk);
    Steps("  - click: switch-closed\n  - delay: 119s\n  - expect-lcd: {hides: [Un]}\n"
          "  - delay: 2s\n  - expect: {ui.homeMode: 20}\n");
}

TEST_F(Manual, SwitchSettingsNeedTheirEquipmentAndScheduleType) {
    Steps(kAtHomeSteps);
    EXPECT_EQ(SetParameter(dev(), param::RemoteInput, 3), kParamNotAllowed);  // type 1
    EXPECT_EQ(SetParameter(dev(), param::RemoteInput, 5), kParamAboveMaximum);  // programmable
    ASSERT_EQ(SetParameter(dev(), param::EquipmentType, 9), kParamOk);
    EXPECT_EQ(SetParameter(dev(), param::RemoteInput, 4), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::ScheduleType, 0), kParamOk);
    EXPECT_EQ(SetParameter(dev(), param::RemoteInput, 6), kParamOk);
}

TEST_F(Manual, SwitchesCountOnlyOnTheHomeScreenAndSystemAndFan) {
    Steps(kAtHomeSteps);
    ASSERT_EQ(SetParameter(dev(), param::EquipmentType, 8), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, 3), kParamOk);
    // On the clock-setting screen the click is lost.
    Steps("  - click: soft3\n  - ticks: 1\n  - click: soft1\n  - ticks: 1\n"
          "  - expect: {ui.state: 4}\n  - click: switch-closed\n  - ticks: 2\n"
          "  - expect: {systemMode: 1}\n"
          // On System & Fan it counts.
          "  - click: soft3\n  - ticks: 1\n  - click: soft1\n  - ticks: 1\n"
          "  - expect: {ui.state: 11}\n  - click: switch-closed\n  - ticks: 2\n"
          "  - expect: {systemMode: 3}\n");
}

TEST_F(Manual, TheSecondSensorInputReads75) {
    Steps(kAtHomeSteps);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, remote::SecondSensor), kParamOk);
    Steps("  - delay: 21s\n  - expect: {roomTemp: 0x4B00}\n");
}

// ---- The room temperature on the home screen ----

TEST_F(Manual, TheSetPointShowsWhileTheRoomIsWithinOneAndAHalfDegrees) {
    // The new unit's room of 69.0 F shows as the occupied set point, 70.
    Steps(kAtHomeSteps);
    Steps("  - expect: {roomTemp: 0x4500, active.heat: 0x4600, control.displayedSide: 0}\n"
          "  - expect-lcd: {main: \"70\"}\n"
          "  - set-room: 71.5\n  - delay: 21s\n  - expect-lcd: {main: \"70\"}\n"
          "  - set-room: 71.6\n  - delay: 21s\n  - expect-lcd: {main: \"72\"}\n"
          "  - set-room: 68.5\n  - delay: 21s\n  - expect-lcd: {main: \"70\"}\n"
          "  - set-room: 68.4\n  - delay: 21s\n  - expect-lcd: {main: \"68\"}\n"
          // In an unoccupied period (heat to 55 F) the room shows as it is.
          "  - set-room: 69\n  - set-time: \"22:30\"\n  - delay: 21s\n"
          "  - expect: {active.heat: 0x3700}\n  - expect-lcd: {main: \"69\"}\n");
}

// ---- Keypad lockout ----

TEST_F(Manual, ANewLockoutLevelTakesEffectAtTheNextEvent) {
    Steps(kAtHomeSteps);
    Steps("  - set-parameter: {n: 17, value: 4}\n  - delay: 2m\n"
          "  - expect: {ui.keyEnable: [1, 1, 1, 1, 1, 1, 1, 1]}\n"
          // The key that brings the change still counts under the old level ...
          "  - click: up\n  - ticks: 1\n  - expect: {ui.homeMode: 8}\n"
          "  - expect: {ui.keyEnable: [0, 0, 0, 0, 0, 1, 0, 0]}\n"
          // ... the next does not: "Locked".
          "  - click: up\n  - ticks: 2\n  - expect: {ui.homeMode: 8, hold.type: 0}\n"
          "  - expect-lcd: {shows: [Locked]}\n");
}

TEST_F(Manual, ALockoutLevelSetInSetupAppliesAsSetupIsLeft) {
    Steps(kAtHomeSteps);
    Steps("  - click: soft1\n  - ticks: 1\n  - click: installer\n  - ticks: 1\n"
          "  - set-parameter: {n: 17, value: 2}\n"
          "  - expect: {ui.state: 14, ui.keyEnable: [1, 1, 1, 1, 1, 1, 1, 1]}\n"
          "  - click: soft3\n  - ticks: 1\n"
          "  - expect: {ui.state: 1, ui.homeMode: 4, ui.keyEnable: [1, 1, 1, 1, 1, 1, 0, 0]}\n");
}

// ---- When the control loop takes new settings ----

TEST_F(Manual, CycleRatesChangeOnlyWhenSetupIsLeftStagesAtEveryRun) {
    Steps(kAtHomeSteps);
    const ControlLoop& loop = dev().control.loop;
    EXPECT_EQ(loop.cycleRateIndex[out::Cool1], 3);
    EXPECT_EQ(loop.cycleRateIndex[out::Heat1], 5);
    EXPECT_EQ(loop.stageKind[out::Heat1], kFossilHeatStage);

    // A heat pump (type 5), with new cycle rates, set while the unit runs: its stages
    // count from the next run, the cycle rates do not.
    Steps("  - set-parameter: {n: 35, value: 5}\n  - set-parameter: {n: 9, value: 6}\n"
          "  - delay: 1m\n");
    EXPECT_EQ(loop.stageKind[out::Heat1], kCompressorStage);
    EXPECT_EQ(loop.cycleRateIndex[out::Cool1], 3);
    EXPECT_EQ(loop.cycleRateIndex[out::Heat1], 5);

    // Through installer setup and out: the heat pump's heating takes the cooling rate.
    Steps("  - click: soft1\n  - ticks: 1\n  - click: installer\n  - ticks: 1\n"
          "  - expect: {ui.state: 14}\n  - click: soft3\n  - ticks: 1\n"
          "  - expect: {ui.state: 1}\n");
    EXPECT_EQ(loop.cycleRateIndex[out::Cool1], 6);
    EXPECT_EQ(loop.cycleRateIndex[out::Heat1], 6);
}

}  // namespace
