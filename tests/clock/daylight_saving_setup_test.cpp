// Turning daylight saving off in the installer setup: the clock changes to standard time
// at the next 02:00 it passes with summer time still in force.
#include "support/installer_fixture.h"

namespace {

class DaylightSavingSetup : public InstallerFixture {
protected:
    // Runs the clock task the given number of times (two seconds each).
    void RunClockSteps(int n) {
        for (int i = 0; i < n; ++i) Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    }
    // Two-second steps from now to hh:mm:00 of the same day.
    int StepsUntil(int hour, int minute) const {
        return ((hour * 60 + minute) - (dev.clock.hour * 60 + dev.clock.minute)) * 30 -
               dev.clock.twoSeconds;
    }
};

TEST_F(DaylightSavingSetup, SwitchedOffAfterMidnightTheClockGoesBackAtTwo) {
    EnterSetup();  // Monday 16 June 2008, summer time in force
    ASSERT_EQ(dev.clock.daylightSaving, 1);
    SetTime(dev, 0, 30, 0);
    GoToItem(330);
    Press(key::Down);
    Press(key::Soft3);  // "Done" stores the rule and leaves setup
    ASSERT_EQ(State(), uistate::Home);
    ASSERT_EQ(GetParameter(dev, param::DaylightSaving), 0);
    EXPECT_EQ(int(dev.clock.daylightSaving), 1) << "the state changes only at 02:00";

    RunClockSteps(StepsUntil(2, 0) + 5);
    EXPECT_EQ(int(dev.clock.hour), 1);
    EXPECT_EQ(int(dev.clock.minute), 0);
    EXPECT_EQ(int(dev.clock.twoSeconds), 5);
    EXPECT_EQ(int(dev.clock.daylightSaving), 0);

    RunClockSteps(StepsUntil(2, 0) + 5);  // standard time: the next 02:00 stays
    EXPECT_EQ(int(dev.clock.hour), 2);
    EXPECT_EQ(int(dev.clock.minute), 0);
}

}  // namespace
