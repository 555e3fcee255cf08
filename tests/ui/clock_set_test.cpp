// Setting the clock from the "More" menu.
#include "support/ui_fixture.h"

namespace {

class ClockSetTest : public UiTest {
protected:
    void OpenClock() {
        Press(key::Soft3);  // "More"
        Press(key::Soft1);  // "Clock"
        ASSERT_EQ(State(), uistate::ClockSet);
    }
};

TEST_F(ClockSetTest, DoneWithoutArrowsLeavesTheClockRunning) {
    LeaveClockEntry(kMonday, 9, 0);
    Tick(8);  // 9:00:04
    OpenClock();
    EXPECT_EQ(dev.ui.clockHour, 9);
    EXPECT_EQ(dev.ui.clockMinute, 0);
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
    EXPECT_NE(dev.clock.twoSeconds, 0) << "the seconds were not reset";
}

// Setting the lost clock with the arrows is not a change made on the clock screen: a later
// visit that only looks at the time leaves the seconds running.
TEST_F(ClockSetTest, ArrowsOnTheLostClockEntryDoNotCountOnTheClockScreen) {
    Tick();
    Press(key::Soft3);  // the date as it stands
    ASSERT_EQ(Mode(), homemode::ClockLostTime);
    Press(key::Up);  // 13:01
    Press(key::Soft3);
    ASSERT_EQ(dev.clock.notSet, 0);
    Tick(8);
    OpenClock();
    const uint8_t minute = dev.clock.minute;
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.clock.minute, minute);
    EXPECT_NE(dev.clock.twoSeconds, 0) << "the seconds were not reset";
}

TEST_F(ClockSetTest, AHeldArrowStepsByOneThenByTenOnTheGrid) {
    LeaveClockEntry(kMonday, 9, 0);
    OpenClock();
    Hold(key::Up, 20);  // 16 steps of one minute, then steps of ten
    EXPECT_EQ(dev.ui.clockHour, 9);
    EXPECT_EQ(dev.ui.clockMinute, 50);  // 9:16, 9:20, 9:30, 9:40, 9:50

    Press(key::Down);  // a new press starts slow again, downwards
    EXPECT_EQ(dev.ui.clockMinute, 49);

    Press(key::Soft3);
    EXPECT_EQ(dev.clock.hour, 9);
    EXPECT_EQ(dev.clock.minute, 49);
}

TEST_F(ClockSetTest, GoBackDropsTheChangeAndTheTimeOutKeepsIt) {
    LeaveClockEntry(kMonday, 9, 0);
    OpenClock();
    Press(key::Down);
    Press(key::Soft1);  // "Go Back"
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.clock.minute, 0);

    OpenClock();
    Press(key::Down);
    Tick(88);
    EXPECT_EQ(State(), uistate::ClockSet) << "45 s after the last key";
    Tick();
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.clock.hour, 8);
    EXPECT_EQ(dev.clock.minute, 59);
}

}  // namespace
