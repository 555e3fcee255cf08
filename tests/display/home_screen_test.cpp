// What the home screen shows for the state of the unit, composed straight from the
// device record.
#include <string>

#include "control/control_record.h"
#include "display/refresh.h"
#include "display/status_words.h"
#include "occupancy/recovery.h"
#include "support/ui_fixture.h"

namespace {

// Starts every test on the scheduled home screen at a Monday 9:00 clock entry. Compose runs the
// refresh task once, and the helpers write applied outputs and the room reading straight into the
// device record.
class HomeScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LeaveClockEntry(kMonday, 9, 0);  // Occupied1, 70 F heating, 75 F cooling
        // A fatal failure here skips the test body, since every case reads the scheduled home
        // screen.
        ASSERT_EQ(Mode(), homemode::HomeSchedule);
    }
    void Compose() { DisplayRefreshTask(dev); }
    // The display reads the applied outputs; between ticks the test sets them itself.
    void Output(int n, uint8_t on) { dev.control.logical[n].applied = on; }
    // Each case starts with no equipment running.
    void AllOutputsOff() {
        for (int n = 0; n < kLogicalOutputs; ++n) Output(n, 0);
    }
    void Room(double degrees) { dev.sensing.roomTemperature = F(degrees); }
};

TEST_F(HomeScreenTest, TheHomeDisplayOptionChoosesRoomSetPointOrBoth) {
    struct Case {
        uint8_t option;
        const char* main;
        bool setTo;
        const char* setPoint;
    };
    // Option 0 puts only the 65 F room in the main digits, option 1 only the 70 F set point with
    // Set To, and option 2 both. 65 F is 5 F from 70 F, far enough to read as itself.
    const Case cases[] = {{0, "65", false, ""}, {1, "", true, "70"}, {2, "65", true, "70"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.option));
        SetParam(param::HomeDisplay, c.option);
        Room(65);
        Compose();
        EXPECT_EQ(Main(), c.main);
        EXPECT_EQ(Shows(seg::SetTo), c.setTo);
        EXPECT_EQ(SetPoint(), c.setPoint);
    }
    Room(69);  // within 1.5 F the room reads as the set point itself
    Compose();
    // Option 2 is still set from the last case, so a 69 F room, 1 F below 70 F, shows 70.
    EXPECT_EQ(Main(), "70");
}

TEST_F(HomeScreenTest, EquipmentStatusWords) {
    struct Case {
        const char* what;
        int on1, on2;  // logical outputs switched on (-1: none)
        uint8_t wait, aux;
        bool heatOn, coolOn, auxShown, waitShown;
    };
    // -1 leaves that slot unused. Heat On and Cool On never show together, and cooling wins. The
    // second emergency stage lights Aux rather than Heat On.
    const Case cases[] = {
        {"idle", -1, -1, 0, 0, false, false, false, false},
        {"heating", out::Heat1, -1, 0, 0, true, false, false, false},
        {"emergency heat", out::EmHeat1, -1, 0, 0, true, false, false, false},
        {"second emergency stage is Aux", out::EmHeat2, -1, 0, 0, false, false, true, false},
        {"cooling", out::Cool2, -1, 0, 0, false, true, false, false},
        {"heat and cool: only Cool On", out::Heat1, out::Cool1, 0, 0, false, true, false, false},
        {"waiting, aux indicated", -1, -1, 1, 1, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AllOutputsOff();
        if (c.on1 >= 0) Output(c.on1, 1);
        if (c.on2 >= 0) Output(c.on2, 1);
        // Wait and Aux come from the loop's indicators, not from outputs, so the last case lights
        // both with every output off.
        dev.control.loop.waitIndicator = c.wait;
        dev.control.loop.auxIndicator = c.aux;
        Compose();
        EXPECT_EQ(Shows(seg::HeatOn), c.heatOn);
        EXPECT_EQ(Shows(seg::CoolOn), c.coolOn);
        EXPECT_EQ(Shows(seg::EquipmentCool), c.coolOn) << "no cooling set point is shown";
        EXPECT_EQ(Shows(seg::Aux), c.auxShown);
        EXPECT_EQ(Shows(seg::Wait), c.waitShown);
    }
}

TEST_F(HomeScreenTest, FanWordsFollowTheEquipmentAndTheStoredSetting) {
    struct Case {
        const char* what;
        uint8_t type, speed, autoOffered, autoFan;
        bool hi, med, lo, autoWord, fanWord;
    };
    // With Auto not offered, a stored autoFanSpeed of 1 is cleared and speed 0 shows Hi. On two
    // speeds, speed 1 is Lo. On three speeds, speed 1 is Med and speed 3 with Auto shows only the
    // Auto word.
    const Case cases[] = {
        {"no fan", 2, 0, 0, 0, false, false, false, false, false},
        {"three speeds, medium", 7, 1, 0, 0, false, true, false, false, true},
        {"three speeds, Auto", 9, 3, 1, 1, false, false, false, true, true},
        {"two speeds, low", 10, 1, 0, 0, false, false, true, false, true},
        {"two speeds, Auto running high", 11, 0, 1, 1, true, false, false, true, true},
        {"Auto not offered: cleared", 7, 0, 0, 1, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetParam(param::EquipmentType, c.type);
        SetParam(param::AutoFanSpeedOffered, c.autoOffered);
        SetFanSpeed(dev, c.speed);
        dev.control.fan.autoFanSpeed = c.autoFan;
        Compose();
        EXPECT_EQ(Shows(seg::StatusFan), c.fanWord);
        EXPECT_EQ(Shows(seg::FanSpeedHi), c.hi);
        EXPECT_EQ(Shows(seg::FanSpeedMed), c.med);
        EXPECT_EQ(Shows(seg::FanSpeedLo), c.lo);
        EXPECT_EQ(Shows(seg::FanAuto), c.autoWord);
    }
    // Type 2 has no fan.
    SetParam(param::EquipmentType, 2);
    Compose();
    EXPECT_TRUE(Shows(seg::LabelSystem));
    EXPECT_FALSE(Shows(seg::LabelAmpersand) || Shows(seg::LabelSystemFan))
        << "soft key 1 reads System alone";
}

TEST_F(HomeScreenTest, TheFanIconFollowsTheFanOutputs) {
    AllOutputsOff();
    Compose();
    EXPECT_FALSE(Shows(seg::FanIcon));
    // The medium output alone is enough to light the icon.
    Output(out::FanMedium, 1);
    Compose();
    EXPECT_TRUE(Shows(seg::FanIcon));
}

TEST_F(HomeScreenTest, OccupancyWords) {
    Compose();
    EXPECT_TRUE(Shows(seg::Occupied));
    EXPECT_FALSE(Shows(seg::Un));

    // A later period shows only after ticks pass. Unocc2 brings the unoccupied words and its 55 F
    // set point.
    SetTime(dev, 12, 30, 0);  // Unocc2 runs from 12:00
    Tick(2);
    EXPECT_TRUE(Shows(seg::Un) && Shows(seg::Occupied)) << "UnOccupied";
    EXPECT_EQ(SetPoint(), "55");

    SetHoldType(dev, kHoldClockNotSet);  // the clock-not-set fallback: neither
    Compose();
    EXPECT_FALSE(Shows(seg::Un) || Shows(seg::Occupied));
}

TEST_F(HomeScreenTest, RecoveryShowsForTheSideInControl) {
    // Cool recovery lights Recovery only while displayedSide is 1. With 0 it stays dark.
    dev.occupancy.recoveryFlags = kCoolRecovery;
    Compose();
    EXPECT_FALSE(Shows(seg::Recovery));
    dev.control.loop.displayedSide = 1;
    Compose();
    EXPECT_TRUE(Shows(seg::Recovery));
    Press(key::Up);  // not in the editors
    EXPECT_FALSE(Shows(seg::Recovery));
}

TEST_F(HomeScreenTest, LockedShowsExceptOnTheInstallerScreens) {
    dev.keypad.lockedIndicator = 1;
    Compose();
    EXPECT_TRUE(Shows(seg::Locked));
    // Each installer screen hides Locked even though the indicator is set, and the start screen
    // shows it again.
    for (const uint32_t screen : {uistate::InstallerTest, uistate::InstallerSetup,
                                  uistate::InstallerView, uistate::SetupRequired}) {
        RefreshScreen(dev, screen);
        EXPECT_FALSE(Shows(seg::Locked)) << screen;
    }
    RefreshScreen(dev, uistate::Start);
    EXPECT_TRUE(Shows(seg::Locked));
    dev.keypad.lockedIndicator = 0;
    Compose();
    EXPECT_FALSE(Shows(seg::Locked));
}

TEST_F(HomeScreenTest, WhileAStageRunsEveryRefreshRestartsTheRunTimeLimit) {
    struct Case {
        uint8_t limit;
        bool stage;
        uint32_t ticks;
    };
    // Each case starts the task at 0. Limit 1 restarts it at 14400 ticks and limit 2 at 28800.
    // Limit 0, or no running stage, leaves it at 0.
    const Case cases[] = {{1, true, 14400}, {2, true, 28800}, {0, true, 0}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.limit) * 10 + c.stage);
        StartTask(dev, Task::RunTimeLimitTask, 0);
        SetParam(param::RunTimeLimit, c.limit);
        AllOutputsOff();
        Output(out::Heat2, c.stage ? 1 : 0);
        Compose();
        EXPECT_EQ(TaskCount(dev, Task::RunTimeLimitTask), c.ticks);
    }
    StartTask(dev, Task::InputPollTask, 0);
    Compose();
    EXPECT_EQ(TaskCount(dev, Task::InputPollTask), 2u) << "the home screen polls the input";
}

TEST_F(HomeScreenTest, TheManualEditorOffersTheOtherSetPointOnlyInAuto) {
    // Schedule type 0 gives the manual home screen, and after two ticks Up opens the set point
    // editor.
    SetParam(param::ScheduleType, 0);
    Tick(2);
    Press(key::Up);
    ASSERT_EQ(Mode(), homemode::ManualSetpoint);
    EXPECT_FALSE(Shows(seg::LabelNext));
    // Switching to auto while the editor is open makes Next blink beside Done.
    SetSystemMode(dev, kModeAuto, 1);
    Compose();
    EXPECT_TRUE(Blinking(seg::LabelNext));
    EXPECT_TRUE(Shows(seg::LabelDone));
}

}  // namespace
