#include "ui/keypad_lockout.h"

#include "config/parameters.h"
#include "device.h"
#include "keypad/keypad.h"

namespace {

using KeyFlags = uint8_t[kKeyTableRows];

// A multi-speed fan whose speed the installer fixed leaves the "Fan" key nothing to do.
void ApplyFanKeyRule(const Device& dev, KeyFlags& enable) {
    if (HasMultiSpeedFan(dev) && FanSpeedFixedOnAuto(dev)) enable[keyrow::Soft2] = 0;
}

void SetAll(KeyFlags& enable, uint8_t enabled) {
    for (uint8_t& flag : enable) flag = enabled;
}

// The flags for the current state and lockout level.
void ComputeKeyEnables(const Device& dev, KeyFlags& enable) {
    const uint32_t state = dev.ui.UiState;
    const uint8_t level = GetParameter(dev, param::KeypadLockout);
    SetAll(enable, 1);

    if (level == 0) {
        if (state == uistate::SystemFan) ApplyFanKeyRule(dev, enable);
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
            enable[keyrow::Up] = enable[keyrow::Down] = 0;
            enable[keyrow::Soft1] = enable[keyrow::Soft2] = 0;
            ApplyFanKeyRule(dev, enable);
            if (level == 1) {
                enable[keyrow::Soft2] = 1;
                if (dev.ui.fanFieldSelected) enable[keyrow::Up] = enable[keyrow::Down] = 1;
            }
            break;
        case uistate::FanOnly:
            enable[keyrow::Soft2] = HasFan(dev) ? 1 : 0;
            break;
        case uistate::InstallerTest:
        case uistate::InstallerSetup:
        case uistate::InstallerSetupAlt:
        case uistate::InstallerView:
            break;
        default:
            SetAll(enable, 0);
            break;
    }
}

}  // namespace

void updateKeyEnables(Device& dev) {
    KeyFlags enable;
    ComputeKeyEnables(dev, enable);
    SetKeyEnables(dev, enable);
}

void SuspendKeypadLockout(Device& dev) {
    UiRecord& ui = dev.ui;
    if (ui.lockoutSuspended != 0) return;
    ui.lockoutSaved = GetParameter(dev, param::KeypadLockout);
    ui.lockoutSuspended = 1;
    SetParameter(dev, param::KeypadLockout, 0);
    updateKeyEnables(dev);
}

void RestoreKeypadLockout(Device& dev) {
    UiRecord& ui = dev.ui;
    if (ui.lockoutSuspended) {
        SetParameter(dev, param::KeypadLockout, ui.lockoutSaved);
        ui.lockoutSuspended = 0;
    }
    updateKeyEnables(dev);
}
