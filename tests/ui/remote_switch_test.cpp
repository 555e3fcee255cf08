// The remote switch holding a non-programmable unit unoccupied, and the changeover switch.
#include "support/ui_fixture.h"

namespace {

class RemoteSwitchTest : public UiTest {
protected:
    // A non-programmable unit resting on its permanent hold (70 F heating, 75 F cooling),
    // its switch holding it unoccupied at 60 F / 85 F.
    void SetUp() override {
        UiTest::SetUp();
        LeaveClockEntry();
        SetParam(param::ScheduleType, 0);
        SetParam(param::RemoteInput, 5);
        Tick(2);
        ASSERT_EQ(Mode(), homemode::HomeManual);
    }
    int16_t ActiveHeat() const { return dev.schedule.active.activeHeat; }
};

TEST_F(RemoteSwitchTest, ClosingHoldsTheUnitUnoccupiedAndOpeningRestores) {
    Click(key::SwitchA);
    Tick();
    EXPECT_EQ(Mode(), homemode::HomeSwitchUnocc);
    EXPECT_EQ(ActiveHeat(), F(60));
    EXPECT_EQ(dev.schedule.active.activeCool, F(85));
    EXPECT_TRUE(Shows(seg::Un) && Shows(seg::Occupied));
    EXPECT_EQ(dev.ui.switchUnoccShown, 1);
    EXPECT_TRUE(Shows(seg::LabelOverride)) << "the switch option allows an override";
    EXPECT_TRUE(Shows(seg::LabelSystemFan)) << "System & Fan while the switch holds";

    Click(key::SwitchB);
    Tick();
    EXPECT_EQ(Mode(), homemode::HomeManual);
    EXPECT_EQ(ActiveHeat(), F(70));
    EXPECT_EQ(dev.schedule.active.activeCool, F(75));
    EXPECT_EQ(dev.ui.switchUnoccupied, 0);
    EXPECT_EQ(dev.ui.switchUnoccShown, 0);
    EXPECT_FALSE(Shows(seg::Un));
}

TEST_F(RemoteSwitchTest, TheOptionalDelayWaitsTwoMinutes) {
    SetParam(param::SwitchDelay, 2);
    Click(key::SwitchA);
    EXPECT_EQ(Mode(), homemode::HomeManual);
    Tick(238);
    EXPECT_EQ(Mode(), homemode::HomeManual);
    EXPECT_EQ(ActiveHeat(), F(70));
    Tick();
    EXPECT_EQ(Mode(), homemode::HomeSwitchUnocc);
    Tick();
    EXPECT_EQ(ActiveHeat(), F(60));
}

// Opening the switch on a screen that ends the switch action, before the delayed action
// ran: the hold keeps its set points and the delayed action is dropped.
TEST_F(RemoteSwitchTest, OpeningBeforeTheDelayedActionLeavesTheHoldAlone) {
    SetParam(param::SwitchDelay, 2);
    Press(key::Soft1);
    ASSERT_EQ(State(), uistate::SystemFan);
    Click(key::SwitchA);
    Click(key::SwitchB);
    EXPECT_EQ(HoldHeat(dev), F(70));
    EXPECT_EQ(HoldCool(dev), F(75));
    Tick(300);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(Mode(), homemode::HomeManual);
    EXPECT_EQ(ActiveHeat(), F(70));
    EXPECT_EQ(dev.ui.switchUnoccupied, 0);
}

TEST_F(RemoteSwitchTest, AnOverrideFromTheSwitchHoldLastsUntilItsTime) {
    Click(key::SwitchA);
    Tick();
    Press(key::Soft2);  // "Override"
    EXPECT_EQ(Mode(), homemode::OverrideSetpoint);
    EXPECT_EQ(dev.ui.manualSavedHeat, F(60));
    Press(key::Up);
    Tick(24);
    EXPECT_EQ(Mode(), homemode::HomeTempHold);
    EXPECT_EQ(HoldType(dev), kHoldTemporary);
    EXPECT_EQ(HoldHeat(dev), F(61));
}

TEST_F(RemoteSwitchTest, WithoutTheOptionTheSwitchHoldTakesNoOverride) {
    SetParam(param::SwitchOption, 0);
    Click(key::SwitchA);
    Tick();
    EXPECT_FALSE(Shows(seg::LabelOverride));
    Press(key::Up);
    Press(key::Soft2);
    EXPECT_EQ(Mode(), homemode::HomeSwitchUnocc);
    EXPECT_EQ(HoldHeat(dev), F(60));
}

TEST_F(RemoteSwitchTest, ASwitchHoldEndedByTheInstallerIsFinishedOnTheHomeScreen) {
    Click(key::SwitchA);
    Tick();
    ASSERT_EQ(dev.ui.switchLatched, 1);
    SetParam(param::RemoteInput, 6);  // a new switch function drops the switch hold
    StartTask(dev, Task::UiRefreshTask, 1);
    Tick(3);
    EXPECT_EQ(dev.ui.switchLatched, 0);
    EXPECT_EQ(dev.ui.switchUnoccupied, 0);
    EXPECT_EQ(Mode(), homemode::HomeManual);
    EXPECT_EQ(ActiveHeat(), F(70));
    EXPECT_EQ(SetPoint(), "70");
}

}  // namespace

namespace {

using ChangeoverSwitchTest = UiTest;

// A changeover switch (heat pumps of types 8 and 9) sets the system mode and the side an
// edit starts on.
TEST_F(ChangeoverSwitchTest, EachPositionSetsItsModeAndEditSide) {
    struct Case {
        uint8_t remoteInput;
        uint8_t key;
        uint8_t mode, editSide, position;
    };
    const Case cases[] = {
        {3, key::SwitchA, kModeCool, 1, 1},
        {3, key::SwitchB, kModeHeat, 0, 0},
        {4, key::SwitchA, kModeHeat, 0, 1},
        {4, key::SwitchB, kModeCool, 1, 0},
    };
    LeaveClockEntry();
    SetParam(param::EquipmentType, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.remoteInput) * 10 + c.key);
        SetParam(param::RemoteInput, c.remoteInput);
        // Start from the opposite position, so that the switch changes something.
        SetSystemMode(dev, c.mode == kModeCool ? kModeHeat : kModeCool, 1);
        dev.ui.holdEdit.editSide = c.editSide ? 0 : 1;
        dev.ui.switchState = c.position ? 0 : 1;
        Tick(2);
        ASSERT_EQ(Mode(), homemode::HomeSchedule);
        Click(c.key);
        Tick();
        EXPECT_EQ(StoredSystemMode(dev), c.mode);
        EXPECT_EQ(dev.ui.holdEdit.editSide, c.editSide);
        EXPECT_EQ(dev.ui.switchState, c.position);
        EXPECT_TRUE(Shows(c.mode == kModeCool ? seg::ModeCool : seg::ModeHeat));
    }
}

}  // namespace
