/*
 * Exercises the keypad through KeyInput and ticks on a started device that has passed its
 * first-start date and time entry. Short presses are delivered on release, and held arrows repeat
 * every tick with a larger step after a while. Hold-path keys are delivered one tick later,
 * depending on the UI state and the RemoteInput parameter: the hidden installer key, the switch
 * keys and the polled remote input. Disabled keys under a keypad lockout light the locked
 * indicator instead. Results are read from the keypad's delivered count and last event. The state
 * numbers below are written straight into dev.ui.UiState, and the row numbers index KeyEnable and
 * autoRepeat.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/parameters.h"
#include "keypad/keypad.h"
#include "support/device_fixture.h"
#include "ui/dispatcher.h"

namespace {

// User-interface states the key processor looks at.
constexpr uint32_t kStart = 0;
constexpr uint32_t kHome = 1;
constexpr uint32_t kSchedulePeriods = 2;
constexpr uint32_t kClockSet = 4;
constexpr uint32_t kSystemFan = 11;
constexpr uint32_t kInstallerTest = 13;
constexpr uint32_t kInstallerSetup = 14;
constexpr uint32_t kSetupRequired = 17;

// Key-table rows, which index KeyEnable.
constexpr int kRowUp = 0;
constexpr int kRowSoft1 = 2;
constexpr int kRowSoft2 = 3;
constexpr int kRowInstaller = 5;
constexpr int kRowSwitchB = 7;

// A started device on its home screen with every key enabled and no lockout. It has left
// the date and time entry of its first start, which suspends the keypad lockout.
class KeyInputTest : public FreshDevice {
protected:
    // One tick, then Done twice, leaves the first-start date and time entry. The home state, key
    // enables and parameter bytes are then forced directly, so no dispatcher or setter side
    // effects run.
    void SetUp() override {
        FreshDevice::SetUp();
        Tick();
        dispatchUiEvent(dev, kEventSoft3);  // "Done" on the date
        dispatchUiEvent(dev, kEventSoft3);  // "Done" on the time
        Tick();
        dev.ui.UiState = kHome;
        for (uint8_t& enabled : dev.keypad.KeyEnable) enabled = 1;
        StoreParamByte(param::KeypadLockout, 0);
        StoreParamByte(param::RemoteInput, 0);
    }
    // The parameter's byte itself, without the setter's checks and side effects.
    void StoreParamByte(uint8_t n, uint8_t value) { dev.config.parameters[n] = value; }
    uint32_t Delivered() const { return dev.keypad.deliveredCount; }
    uint32_t LastEvent() const { return dev.keypad.lastDelivered; }
    // The dispatcher gives the step the arrow's sign; its size is the keypad's.
    int StepSize() const { return std::abs(dev.keypad.SlewStep); }
    uint8_t Locked() const { return dev.keypad.lockedIndicator; }
};

// For each key the press itself delivers nothing. The release delivers exactly one event, and 5
// further ticks add none.
TEST_F(KeyInputTest, AShortPressIsDeliveredOnceOnRelease) {
    const struct {
        uint8_t code;
        uint32_t event;
    } keys[] = {{key::Up, kEventUp},       {key::Down, kEventDown},   {key::Soft1, kEventSoft1},
                {key::Soft2, kEventSoft2}, {key::Soft3, kEventSoft3}};
    for (const auto& k : keys) {
        SCOPED_TRACE(static_cast<int>(k.code));
        const uint32_t before = Delivered();
        KeyInput(dev, k.code);
        EXPECT_EQ(Delivered(), before) << "nothing on the press";
        KeyInput(dev, key::Release);
        EXPECT_EQ(Delivered(), before + 1);
        EXPECT_EQ(LastEvent(), k.event);
        Tick(5);
        EXPECT_EQ(Delivered(), before + 1) << "and nothing after";
    }
}

// Up is delivered once per tick while held, 3 times in 3 ticks, and the release adds no fourth.
TEST_F(KeyInputTest, AHeldArrowRepeatsEveryTickAndNotAgainOnRelease) {
    KeyInput(dev, key::Up);
    for (uint32_t tick = 1; tick <= 3; ++tick) {
        Tick();
        EXPECT_EQ(Delivered(), tick);
        EXPECT_EQ(LastEvent(), kEventUp);
    }
    KeyInput(dev, key::Release);
    Tick(3);
    EXPECT_EQ(Delivered(), 3u);
}

// The step is 1 at the press and for repeats 1 to 16, and 10 from the 17th repeat. Releasing
// delivers nothing. A new press resets the step to 1 for its first repeat.
TEST_F(KeyInputTest, ALongHeldArrowStepsByTenFromTheSeventeenthRepeat) {
    KeyInput(dev, key::Down);
    EXPECT_EQ(StepSize(), 1);
    for (uint32_t tick = 1; tick <= 20; ++tick) {
        SCOPED_TRACE(tick);
        Tick();
        ASSERT_EQ(Delivered(), tick);
        EXPECT_EQ(LastEvent(), kEventDown);
        EXPECT_EQ(StepSize(), tick <= 16 ? 1 : 10);
    }
    KeyInput(dev, key::Release);
    EXPECT_EQ(Delivered(), 20u);

    // A new press starts slow again.
    KeyInput(dev, key::Down);
    EXPECT_EQ(StepSize(), 1);
    Tick();
    EXPECT_EQ(Delivered(), 21u);
    EXPECT_EQ(StepSize(), 1);
}

// With the Up row disabled, neither the held repeats nor the release deliver anything.
TEST_F(KeyInputTest, ADisabledKeyIsNeitherRepeatedNorDeliveredOnRelease) {
    dev.keypad.KeyEnable[kRowUp] = 0;
    KeyInput(dev, key::Up);
    Tick(3);
    KeyInput(dev, key::Release);
    Tick(3);
    EXPECT_EQ(Delivered(), 0u);
}

// The hidden key comes as a pointer release with no release code. Either way, its event arrives on
// the next tick only and whatever its KeyEnable row says.
TEST_F(KeyInputTest, TheHiddenKeysHoldEventArrivesOneTickLaterEvenWhenDisabled) {
    for (const uint8_t enabled : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(enabled));
        dev.keypad.KeyEnable[kRowInstaller] = enabled;
        const uint32_t before = Delivered();
        KeyInput(dev, key::Installer);  // a pointer release: no release code follows
        EXPECT_EQ(Delivered(), before);
        Tick();
        EXPECT_EQ(Delivered(), before + 1);
        EXPECT_EQ(LastEvent(), kEventInstaller);
        Tick(5);
        EXPECT_EQ(Delivered(), before + 1);
    }
}

// With the same hidden key each time, one tick either delivers the installer event or drops it, by
// UI state alone.
TEST_F(KeyInputTest, HoldEventsOnlyInTheStatesThatAllowThem) {
    const struct {
        uint32_t state;
        bool allowed;
    } states[] = {{kStart, false},         {kHome, true},         {kSchedulePeriods, false},
                  {kClockSet, false},      {kSystemFan, true},    {kInstallerTest, false},
                  {kInstallerSetup, true}, {kSetupRequired, true}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        dev.ui.UiState = s.state;
        const uint32_t before = Delivered();
        KeyInput(dev, key::Installer);
        Tick();
        EXPECT_EQ(Delivered(), before + (s.allowed ? 1 : 0));
    }
}

// Soft2 pressed before the tick that would deliver the pending hold turns it into the second
// installer entry. Releasing Soft2 then delivers nothing. Pressed alone, Soft2 is delivered on
// release as usual.
TEST_F(KeyInputTest, MiddleSoftKeyDuringAPendingHoldGivesTheSecondInstallerEntry) {
    KeyInput(dev, key::Installer);
    KeyInput(dev, key::Soft2);  // before the next tick
    Tick();
    EXPECT_EQ(Delivered(), 1u);
    EXPECT_EQ(LastEvent(), kEventInstallerAlt);
    KeyInput(dev, key::Release);
    EXPECT_EQ(Delivered(), 1u) << "the second entry is never delivered on release";

    // On its own the middle soft key is just soft key 2.
    KeyInput(dev, key::Soft2);
    Tick(3);
    KeyInput(dev, key::Release);
    EXPECT_EQ(Delivered(), 2u);
    EXPECT_EQ(LastEvent(), kEventSoft2);
}

// With autoRepeat set on the Soft2 row, the tick delivers Soft2's repeat instead of the second
// installer entry.
TEST_F(KeyInputTest, InInstallerSetupARepeatingSoftKeyCancelsThePendingHold) {
    dev.ui.UiState = kInstallerSetup;
    dev.keypad.autoRepeat[kRowSoft2] = 1;  // as the installer states set it
    KeyInput(dev, key::Installer);
    KeyInput(dev, key::Soft2);
    Tick();
    EXPECT_EQ(Delivered(), 1u);
    EXPECT_EQ(LastEvent(), kEventSoft2);  // the repeat, not the second installer entry
}

// RemoteInput 3 and 6 deliver switch events, and 2 and 0 deliver none. A switch event is delivered
// even with the SwitchB row disabled. The trace label is the remote input times 10 plus the key
// code.
TEST_F(KeyInputTest, SwitchKeysGiveTheirEventsThroughTheHoldPath) {
    const struct {
        uint8_t remoteInput, code, enabled;
        uint32_t event;  // kEventNone: nothing delivered
    } cases[] = {
        {3, key::SwitchB, 1, kEventSwitchB}, {3, key::SwitchA, 1, kEventSwitchA},
        {6, key::SwitchA, 1, kEventSwitchA}, {3, key::SwitchB, 0, kEventSwitchB},
        {2, key::SwitchA, 1, kEventNone},    {0, key::SwitchB, 1, kEventNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.remoteInput) * 10 + c.code);
        StoreParamByte(param::RemoteInput, c.remoteInput);
        dev.keypad.KeyEnable[kRowSwitchB] = c.enabled;
        const uint32_t before = Delivered();
        KeyInput(dev, c.code);
        Tick(3);
        if (c.event == kEventNone) {
            EXPECT_EQ(Delivered(), before);
        } else {
            EXPECT_EQ(Delivered(), before + 1);
            EXPECT_EQ(LastEvent(), c.event);
        }
    }
}

// Under lockout 2, a disabled Soft1 shows nothing at its release. The indicator lights on the next
// tick, stays for that tick and 23 more (24 ticks, the twelve seconds of the name), and then
// clears. Pressing any key clears it at once and stops the KeypadLockTask. An accepted key does
// not light it again.
TEST_F(KeyInputTest, ADisabledKeyShowsLockedOneTickAfterReleaseForTwelveSeconds) {
    StoreParamByte(param::KeypadLockout, 2);
    dev.keypad.KeyEnable[kRowSoft1] = 0;
    KeyInput(dev, key::Soft1);
    KeyInput(dev, key::Release);
    EXPECT_EQ(Locked(), 0);
    Tick();
    EXPECT_EQ(Locked(), 1);
    Tick(23);
    EXPECT_EQ(Locked(), 1);
    Tick();
    EXPECT_EQ(Locked(), 0);
    EXPECT_EQ(Delivered(), 0u);

    // Any key clears it at once.
    KeyInput(dev, key::Soft1);
    KeyInput(dev, key::Release);
    Tick();
    ASSERT_EQ(Locked(), 1);
    KeyInput(dev, key::Up);
    EXPECT_EQ(Locked(), 0);
    EXPECT_EQ(TaskCount(dev, Task::KeypadLockTask), 0u);
    KeyInput(dev, key::Release);  // an accepted key does not show it again
    Tick(30);
    EXPECT_EQ(Locked(), 0);
}

// Under lockout 4 the indicator stays lit past 60 ticks and clears only on the next key press.
TEST_F(KeyInputTest, AtFullLockoutLockedStaysUntilTheNextKey) {
    StoreParamByte(param::KeypadLockout, 4);
    dev.keypad.KeyEnable[kRowSoft1] = 0;
    KeyInput(dev, key::Soft1);
    KeyInput(dev, key::Release);
    Tick(60);
    EXPECT_EQ(Locked(), 1);
    KeyInput(dev, key::Soft1);
    EXPECT_EQ(Locked(), 0);
}

// With the remote input unchanged, 20 ticks deliver nothing. Setting it to 0 delivers SwitchA
// within 2 ticks, once only. With the parameter at 6, a move to 1 delivers two events in 2 ticks,
// and SwitchA comes last.
TEST_F(KeyInputTest, TheRemoteInputIsPolledEveryTwoTicks) {
    Tick(20);
    EXPECT_EQ(Delivered(), 0u) << "the input of this unit never changes";

    dev.keypad.remoteInput = 0;
    Tick(2);
    EXPECT_EQ(Delivered(), 1u);
    EXPECT_EQ(LastEvent(), kEventSwitchA);
    Tick(4);
    EXPECT_EQ(Delivered(), 1u);

    StoreParamByte(param::RemoteInput, 6);  // both events, the new position's first
    dev.keypad.remoteInput = 1;
    Tick(2);
    EXPECT_EQ(Delivered(), 3u);
    EXPECT_EQ(LastEvent(), kEventSwitchA);
}

}  // namespace
