// What the system-and-fan screen, the fan screen and the clock screen show.
#include "display/refresh.h"
#include "support/ui_fixture.h"

namespace {

// How a segment looks on the LCD. Flashing is tested first. Steady needs the segment lit, and Dark
// is neither.
enum class Look { Dark, Steady, Flashing };

// Starts at a Monday 9:00 clock entry and reads each mode, fan and clock segment as dark, steady
// or flashing.
class MenuScreensTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LeaveClockEntry(kMonday, 9, 0);
    }
    void Compose() { DisplayRefreshTask(dev); }
    Look Seen(uint32_t segment) const {
        if (BlinksOnLcd(dev, segment)) return Look::Flashing;
        return TestSegment(dev, segment) ? Look::Steady : Look::Dark;
    }
};

TEST_F(MenuScreensTest, TheCandidateSystemModeFlashesAmongTheAllowedOnes) {
    using enum Look;
    struct Case {
        const char* what;
        uint8_t type, candidate;
        Look em, heat, off, cool, autoMode;
    };
    // Type 6 offers every mode, type 1 drops Em, and type 2 offers only Heat and Off. The Em Heat
    // candidate flashes both the Em and Heat words.
    const Case cases[] = {
        {"heat pump with emergency heat, Cool", 6, kModeCool, Steady, Steady, Steady, Flashing,
         Steady},
        {"heat pump with emergency heat, Em Heat", 6, kModeEmHeat, Flashing, Flashing, Steady,
         Steady, Steady},
        {"conventional, Heat: no Em", 1, kModeHeat, Dark, Flashing, Steady, Steady, Steady},
        {"heating only, Off", 2, kModeOff, Dark, Steady, Flashing, Dark, Dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equipment(c.type, kModeOff);
        OpenSystemFan();
        dev.ui.candidateSystemMode = c.candidate;
        Compose();
        EXPECT_TRUE(Shows(seg::StatusSystem));
        EXPECT_EQ(Seen(seg::ModeEm), c.em);
        EXPECT_EQ(Seen(seg::ModeHeat), c.heat);
        EXPECT_EQ(Seen(seg::ModeOff), c.off);
        EXPECT_EQ(Seen(seg::ModeCool), c.cool);
        EXPECT_EQ(Seen(seg::ModeAuto), c.autoMode);
        // Right after composing, the flashing candidate word is unlit. Seen still reports it as
        // flashing because it checks blinking before lighting.
        EXPECT_FALSE(TestSegment(dev, SystemModeWord[c.candidate])) << "the candidate starts dark";
        Press(key::Soft3);
    }
}

TEST_F(MenuScreensTest, AChangeoverSwitchHidesTheSideItDoesNotAllow) {
    using enum Look;
    struct Case {
        uint8_t type, remoteInput, switchState, candidate;
        Look em, heat, cool;
    };
    // For both types, remote input 4 reverses the switch sense of input 3. For type 8, each switch
    // position allows heat alone or cool alone. For type 9, one position hides Em and Cool, and
    // the other shows all three.
    const Case cases[] = {
        {8, 3, 0, kModeOff, Dark, Steady, Dark},     {8, 3, 1, kModeOff, Dark, Dark, Steady},
        {8, 4, 0, kModeOff, Dark, Dark, Steady},     {8, 4, 1, kModeOff, Dark, Steady, Dark},
        {9, 3, 0, kModeOff, Dark, Steady, Dark},     {9, 3, 1, kModeOff, Steady, Steady, Steady},
        {9, 4, 0, kModeOff, Steady, Steady, Steady}, {9, 4, 1, kModeOff, Dark, Steady, Dark},
        {8, 3, 0, kModeCool, Dark, Steady, Dark},  // not even as the candidate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int(c.type) << ", remote input " << int(c.remoteInput)
                     << ", switch " << int(c.switchState) << ", candidate " << int(c.candidate));
        Equipment(c.type, kModeOff);
        SetParam(param::RemoteInput, c.remoteInput);
        OpenSystemFan();
        dev.ui.switchState = c.switchState;
        dev.ui.candidateSystemMode = c.candidate;
        Compose();
        EXPECT_EQ(Seen(seg::ModeEm), c.em);
        EXPECT_EQ(Seen(seg::ModeHeat), c.heat);
        EXPECT_EQ(Seen(seg::ModeCool), c.cool);
        Press(key::Soft3);
        // Resets the remote input so it cannot carry into the next case's setup.
        SetParam(param::RemoteInput, 0);
    }
}

TEST_F(MenuScreensTest, TheFanChoicesForEachKindOfFan) {
    using enum Look;
    struct Case {
        const char* what;
        uint8_t type, autoOffered, fixed, candidate;
        Look on, fanAuto, hi, med, lo;
    };
    // candidate feeds both the fan mode and the fan speed, so its meaning depends on the fan. On a
    // single speed, 0 is On and 1 is Auto. On three speeds, 0 is Hi, 2 is Lo and 3 is Auto. On two
    // speeds, 0 is Hi and 2 is Auto. A fixed speed flashes nothing.
    const Case cases[] = {
        {"single speed, Auto chosen", 1, 1, 0, 1, Steady, Flashing, Dark, Dark, Dark},
        {"single speed, On chosen", 1, 1, 0, 0, Flashing, Steady, Dark, Dark, Dark},
        {"three speeds and Auto", 7, 1, 0, 0, Dark, Steady, Flashing, Steady, Steady},
        {"three speeds, no Auto", 7, 0, 0, 2, Dark, Dark, Steady, Steady, Flashing},
        {"two speeds and Auto", 10, 1, 0, 2, Dark, Flashing, Steady, Dark, Steady},
        {"two speeds, no Auto", 11, 0, 0, 0, Dark, Dark, Flashing, Dark, Steady},
        {"speed fixed on Auto", 7, 1, 1, 3, Dark, Steady, Dark, Dark, Dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equipment(c.type, kModeHeat);
        SetParam(param::AutoFanSpeedOffered, c.autoOffered);
        SetParam(param::FanSpeedFixed, c.fixed);
        OpenSystemFan();
        dev.ui.systemFieldSelected = 0;  // a fixed speed leaves the "Fan" key dark
        dev.ui.candidateFanMode = c.candidate;
        dev.ui.candidateFanSpeed = c.candidate;
        Compose();
        EXPECT_TRUE(Shows(seg::StatusFan));
        EXPECT_EQ(Seen(seg::FanOn), c.on);
        EXPECT_EQ(Seen(seg::FanAuto), c.fanAuto);
        EXPECT_EQ(Seen(seg::FanSpeedHi), c.hi);
        EXPECT_EQ(Seen(seg::FanSpeedMed), c.med);
        EXPECT_EQ(Seen(seg::FanSpeedLo), c.lo);
        // The system mode stands steady while the fan is chosen.
        EXPECT_EQ(Seen(seg::ModeHeat), Steady);
        EXPECT_EQ(Seen(seg::ModeCool), Dark);
        Press(key::Soft3);
        // Clears the fixed speed before the next case sets its own.
        SetParam(param::FanSpeedFixed, 0);
    }
}

// In the system field, the fan words show the stored fan mode, not the candidate just picked in
// the fan field.
TEST_F(MenuScreensTest, TheSystemFieldShowsTheStoredFanAndTheSoftKeys) {
    OpenSystemFan();
    Press(key::Soft2);
    Press(key::Soft2);  // candidate fan Auto
    Press(key::Soft1);  // back to the system field
    ASSERT_EQ(dev.ui.candidateFanMode, 1);
    EXPECT_EQ(Seen(seg::FanOn), Look::Steady) << "the stored fan mode";
    EXPECT_EQ(Seen(seg::FanAuto), Look::Dark);
    EXPECT_TRUE(Shows(seg::LabelSystem) && Shows(seg::LabelFan) && Shows(seg::LabelDone));
    EXPECT_FALSE(Shows(seg::LabelAmpersand));
    // Two ticks later the count reads 2 again, so the refresh was restarted rather than run down.
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 2u) << "recomposed every second";
    Tick(2);
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 2u);
    Press(key::Soft3);

    Equipment(2, kModeHeat);  // no fan
    OpenSystemFan();
    EXPECT_TRUE(Shows(seg::LabelSystem) && Shows(seg::LabelDone));
    EXPECT_FALSE(Shows(seg::LabelFan) || Shows(seg::StatusFan));
}

TEST_F(MenuScreensTest, AFanSpeedFixedOnAutoReadsAutoInTheSystemField) {
    Equipment(7, kModeHeat);
    SetParam(param::FanSpeedFixed, 1);
    // One tick passes after the speed is fixed, before the screen opens.
    Tick();
    OpenSystemFan();
    EXPECT_EQ(Seen(seg::FanAuto), Look::Steady);
    for (const uint32_t speed : {seg::FanSpeedHi, seg::FanSpeedMed, seg::FanSpeedLo})
        EXPECT_EQ(Seen(speed), Look::Dark);
}

// Schedule type 0 leads to the manual home mode, where Soft2 opens the fan-only screen with no
// system words.
TEST_F(MenuScreensTest, TheFanScreenOfANonProgrammableUnit) {
    SetParam(param::ScheduleType, 0);
    Tick(2);
    ASSERT_EQ(Mode(), homemode::HomeManual);
    Press(key::Soft2);  // "Fan"
    ASSERT_EQ(State(), uistate::FanOnly);
    EXPECT_TRUE(Shows(seg::StatusFan));
    EXPECT_EQ(Seen(FanModeWord[dev.ui.candidateFanMode]), Look::Flashing);
    // 1 - candidate picks the other word of the two-entry On/Auto table.
    EXPECT_EQ(Seen(FanModeWord[1 - dev.ui.candidateFanMode]), Look::Steady);
    EXPECT_TRUE(Shows(seg::LabelFan) && Shows(seg::LabelDone));
    EXPECT_FALSE(Shows(seg::LabelSystem) || Shows(seg::StatusSystem));
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 2u);
    Press(key::Up);
    // After Up, the word for whatever candidate is now set still flashes.
    EXPECT_EQ(Seen(FanModeWord[dev.ui.candidateFanMode]), Look::Flashing);
}

TEST_F(MenuScreensTest, TheClockScreen) {
    Press(key::Soft3);  // "More"
    Press(key::Soft1);  // "Clock"
    ASSERT_EQ(State(), uistate::ClockSet);
    EXPECT_EQ(Small(), "9:00 AM");
    // The hour's top stroke and AM blink, and Up then moves the shown time from 9:00 to 9:01.
    EXPECT_TRUE(Blinking(DigitPositions[digit::Small2].segment[stroke::Top]));
    EXPECT_TRUE(Blinking(seg::Am));
    EXPECT_TRUE(Shows(seg::DayMon));
    EXPECT_FALSE(Shows(seg::DayTue));
    EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelDone));
    Press(key::Up);
    EXPECT_EQ(Small(), "9:01 AM");
}

}  // namespace
