#include "ui/keypad_lockout.h"

#include "config/parameters.h"
#include "device.h"

namespace {

// Key-table rows, which index KeyEnable.
constexpr int kRowUp = 0;
constexpr int kRowDown = 1;
constexpr int kRowSoft1 = 2;
constexpr int kRowSoft2 = 3;

// A multi-speed fan whose speed the installer fixed leaves the "Fan" key nothing to do.
void ApplyFanKeyRule(Device& dev) {
    if (HasMultiSpeedFan(dev) && FanSpeedFixedOnAuto(dev)) dev.keypad.KeyEnable[kRowSoft2] = 0;
}

void SetAll(Device& dev, uint8_t enabled) {
    for (uint8_t& flag : dev.keypad.KeyEnable) flag = enabled;
}

}  // namespace

void updateKeyEnables(Device& dev) {
    uint8_t* enable = dev.keypad.KeyEnable;
    const uint32_t state = dev.ui.UiState;
    const uint8_t level = GetParameter(dev, param::KeypadLockout);
    SetAll(dev, 1);

    if (level == 0) {
        if (state == uistate::SystemFan) ApplyFanKeyRule(dev);
        return;
    }
    switch (state) {
        case uistate::Home: {
            // Sub-modes outside the table accept only the hidden key, as the reserved ones do.
            const uint32_t mode = dev.ui.HomeMode < homemode::Count ? dev.ui.HomeMode : 16;
            for (int row = 0; row < kKeyTableRows; ++row)
                enable[row] = LockoutTable.flags[level - 1][mode][row];
            break;
        }
        case uistate::SystemFan:
            // Only "Done" is sure to work; level 1 still lets the fan be chosen.
            enable[kRowUp] = enable[kRowDown] = enable[kRowSoft1] = enable[kRowSoft2] = 0;
            ApplyFanKeyRule(dev);
            if (level == 1) {
                enable[kRowSoft2] = 1;
                if (dev.ui.fanFieldSelected) enable[kRowUp] = enable[kRowDown] = 1;
            }
            break;
        case uistate::FanOnly:
            enable[kRowSoft2] = HasFan(dev) ? 1 : 0;
            break;
        case uistate::InstallerTest:
        case uistate::InstallerSetup:
        case uistate::InstallerSetupAlt:
        case uistate::InstallerView:
            break;
        default:
            SetAll(dev, 0);
            break;
    }
}
