// The keypad lockout as the user meets it: refused keys do nothing and show "Locked".
#include <string>

#include "support/ui_fixture.h"
#include "ui/keypad_lockout.h"

namespace {

// The home sub-modes the lockout cases start from.
enum class Resting { Schedule, Off, Temporary, Manual };

class KeypadLockoutTest : public UiTest {
protected:
    void RestIn(Resting resting) {
        switch (resting) {
            case Resting::Schedule:
                break;
            case Resting::Off:
                SetSystemMode(dev, kModeOff, 1);
                Tick(2);
                break;
            case Resting::Temporary:
                // Up opens the editor and soft 3 applies it as a temporary hold.
                Press(key::Up);
                Press(key::Soft3);
                break;
            case Resting::Manual:
                SetParam(param::ScheduleType, 0);
                Tick(2);
                break;
        }
    }
    void Restart() {
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry();
    }
    // Without the refresh and its tick the new level would not act on the next key.
    void Lock(uint8_t level) {
        SetParam(param::KeypadLockout, level);
        StartTask(dev, Task::UiRefreshTask, 1);  // the next event recomputes the enables
        Tick();
    }
};

// Ordered like the characters of Case::accepted.
constexpr uint8_t kKeys[5] = {key::Up, key::Down, key::Soft1, key::Soft2, key::Soft3};

TEST_F(KeypadLockoutTest, TheHomeScreenAcceptsExactlyTheKeysOfItsLevel) {
    struct Case {
        const char* what;
        Resting resting;
        uint32_t mode;
        uint8_t level;
        const char* accepted;  // Up, Down, soft 1, soft 2, soft 3
    };
    // Worked: "schedule, 3" is "00111", so both arrows are refused and show Locked while the three
    // soft keys pass.
    const Case cases[] = {
        {"schedule, 1", Resting::Schedule, homemode::HomeSchedule, 1, "11111"},
        {"schedule, 2", Resting::Schedule, homemode::HomeSchedule, 2, "11111"},
        {"schedule, 3", Resting::Schedule, homemode::HomeSchedule, 3, "00111"},
        {"schedule, 4", Resting::Schedule, homemode::HomeSchedule, 4, "00100"},
        {"off, 1", Resting::Off, homemode::HomeOff, 1, "00101"},
        {"off, 4", Resting::Off, homemode::HomeOff, 4, "00100"},
        {"temporary hold, 3", Resting::Temporary, homemode::HomeTempHold, 3, "11111"},
        {"temporary hold, 4", Resting::Temporary, homemode::HomeTempHold, 4, "00100"},
        {"manual, 2", Resting::Manual, homemode::HomeManual, 2, "11101"},
        {"manual, 3", Resting::Manual, homemode::HomeManual, 3, "00101"},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(std::string(c.what) + ", key " + std::to_string(k));
            // Restarting for every key keeps one key's effect from changing what the next key
            // sees.
            Restart();
            RestIn(c.resting);
            Lock(c.level);
            ASSERT_EQ(Mode(), c.mode);
            const uint32_t before = dev.keypad.deliveredCount;
            Press(kKeys[k]);
            const bool accepted = c.accepted[k] == '1';
            // A refused key adds no delivery and shows Locked; an accepted one adds exactly one.
            EXPECT_EQ(dev.keypad.deliveredCount, before + (accepted ? 1 : 0));
            EXPECT_EQ(Shows(seg::Locked), !accepted);
        }
    }
}

TEST_F(KeypadLockoutTest, LockedGoesAfterTwelveSecondsOrWithTheNextKey) {
    LeaveClockEntry();
    Lock(3);
    Press(key::Up);
    EXPECT_TRUE(Shows(seg::Locked));
    // Locked stays 23 ticks and goes on the 24th.
    Tick(23);
    EXPECT_TRUE(Shows(seg::Locked));
    Tick();
    EXPECT_FALSE(Shows(seg::Locked));

    Press(key::Down);
    ASSERT_TRUE(Shows(seg::Locked));
    // Any next key clears it on the following tick, even a soft 3 press that is never released.
    KeyInput(dev, key::Soft3);
    Tick();
    EXPECT_FALSE(Shows(seg::Locked));
}

TEST_F(KeypadLockoutTest, AtFullLockoutTheSystemScreenOnlyTakesDone) {
    LeaveClockEntry();
    Lock(4);
    Press(key::Soft1);
    ASSERT_EQ(State(), uistate::SystemFan);
    // At level 4 none of these keys reaches the System & Fan screen.
    for (const uint8_t code : {key::Up, key::Down, key::Soft1, key::Soft2}) {
        const uint32_t before = dev.keypad.deliveredCount;
        Press(code);
        EXPECT_EQ(dev.keypad.deliveredCount, before) << int(code);
    }
    EXPECT_EQ(dev.ui.candidateSystemMode, kModeHeat);
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    // Done leaves with the unchanged candidate, so Heat is stored again.
    EXPECT_EQ(StoredSystemMode(dev), kModeHeat);
}

TEST_F(KeypadLockoutTest, AtLevelOneTheSystemScreenLetsTheFanBeChosen) {
    LeaveClockEntry();
    Lock(1);
    Press(key::Soft1);
    const uint32_t before = dev.keypad.deliveredCount;
    // At level 1 the system mode stays refused on this screen.
    Press(key::Up);
    EXPECT_EQ(dev.keypad.deliveredCount, before) << "not the system mode";
    Press(key::Soft2);  // "Fan"
    Press(key::Up);
    // After Fan, Up is delivered: two deliveries in all, and only the fan candidate changes.
    EXPECT_EQ(dev.keypad.deliveredCount, before + 2);
    EXPECT_EQ(dev.ui.candidateFanMode, 1);
    EXPECT_EQ(dev.ui.candidateSystemMode, kModeHeat);
}

TEST_F(KeypadLockoutTest, TheHiddenKeyWorksAtEveryLevel) {
    LeaveClockEntry();
    Lock(4);
    Press(key::Soft1);
    ASSERT_EQ(State(), uistate::SystemFan);
    // The installer corner key passes even the highest lockout level.
    Click(key::Installer);
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_FALSE(Shows(seg::Locked));
}

}  // namespace
