// A started device whose installer is reached as an installer reaches it: the hidden key
// on the system screen, and the item number read back from the LCD.
#pragma once

#include <string>

#include "control/outputs.h"
#include "installer/installer_items.h"
#include "installer/installer_modes.h"
#include "installer/output_test.h"
#include "support/ui_fixture.h"

class InstallerFixture : public UiTest {
protected:
    // The full setup: the hidden key on the system-and-fan screen.
    void EnterSetup() {
        LeaveClockEntry();
        Press(key::Soft1);
        ASSERT_EQ(State(), uistate::SystemFan);
        ClickHiddenKey();
        ASSERT_EQ(State(), uistate::InstallerSetup);
    }
    // The short setup: the middle soft key while the hidden key's hold is pending.
    void EnterShortSetup() {
        LeaveClockEntry();
        Press(key::Soft1);
        KeyInput(dev, key::Installer);
        KeyInput(dev, key::Soft2);
        Tick();
        KeyInput(dev, key::Release);
        ASSERT_EQ(State(), uistate::InstallerSetupAlt);
    }
    // The hidden corner sends its code alone; its hold event arrives on the next tick.
    void ClickHiddenKey() {
        Click(key::Installer);
        KeyInput(dev, key::Release);
    }
    // The item number the LCD shows, or -1 when the small digits show no number.
    int Item() const {
        const std::string digits = Small();
        if (digits.size() != 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(digits);
    }
    // Next until the item shows; fails after a full round.
    void GoToItem(int number) {
        for (int i = 0; i < 44 && Item() != number; ++i) Press(key::Soft2);
        ASSERT_EQ(Item(), number);
    }
    // A relay driven by a logical output on the current equipment is closed.
    bool RelayOn(uint8_t output) const {
        const uint8_t relay = relayOfOutput(dev, output);
        return relay < kRelayCount && dev.control.relays[relay].state == 1;
    }
};
