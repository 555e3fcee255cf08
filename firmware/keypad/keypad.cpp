#include "keypad/keypad.h"

#include "config/parameters.h"
#include "device.h"
#include "kernel/events.h"
#include "kernel/tasks.h"
#include "shared.h"
#include "ui/ui_states.h"

namespace {

constexpr uint8_t kLockedTicks = 24;  // "Locked" shows for 12 s
constexpr uint8_t kSlowRepeats = 16;  // repeats at step 1 before the step grows
constexpr uint8_t kFirstRepeats = 6;  // the first repeats put the step back to 1
constexpr int8_t kFastSlewStep = 10;
constexpr uint32_t kInputPollTicks = 2;

// In installer setup a hold is allowed only while no key repeats, so a held soft key that
// repeats there does not also raise the second installer entry.
bool HoldAllowed(const Device& dev) {
    switch (dev.ui.UiState) {
        case uistate::Home:
        case uistate::SystemFan:
        case uistate::SetupRequired:
            return true;
        case uistate::InstallerSetup:
            return TaskCount(dev, Task::KeyRepeatTask) == 0;
        default:
            return false;
    }
}

uint32_t HoldEventOf(uint8_t code) {
    return code < kKeyCodeCount ? HoldEventByKey[code] : kNoEvent;
}

void Release(Device& dev) {
    KeypadRecord& k = dev.keypad;
    if (k.accepted == 0) StartTask(dev, Task::KeypadLockTask, 1);  // shows "Locked" next tick
    // A key is delivered on release only if it never repeated; the installer entries come
    // only from the hold path.
    if (k.pendingEvent != kNoEvent && k.OldSlewCount == 0 && k.pendingEvent != kEventInstaller &&
        k.pendingEvent != kEventInstallerAlt)
        DeliverKeyEvent(dev, k.pendingEvent);
    k.pendingEvent = kNoEvent;
    StartTask(dev, Task::KeyHoldTask, 0);
}

// Disabled keys come here too: any key clears "Locked", and the hold path (installer entry,
// switch events) works whatever the lockout.
void Press(Device& dev, uint8_t code) {
    KeypadRecord& k = dev.keypad;
    for (int row = 0; row < kKeyTableRows; ++row) {
        if (KeyTable[row].code != code) continue;
        k.accepted = k.KeyEnable[row];
        if (k.accepted) {
            k.pendingEvent = KeyTable[row].event;
            if (k.autoRepeat[row]) {
                StartTask(dev, Task::KeyRepeatTask, 1);
                k.repeatCount = 0;
            }
        }
        if (GetParameter(dev, param::KeypadLockout) >= 1) {
            k.lockedIndicator = 0;
            StartTask(dev, Task::DisplayRefreshTask, 1);
            StartTask(dev, Task::KeypadLockTask, 0);
        }
        if (!HoldAllowed(dev)) {
            StartTask(dev, Task::KeyHoldTask, 0);
            continue;
        }
        k.holdEvent = HoldEventOf(code);
        if (k.holdEvent == kNoEvent) {
            StartTask(dev, Task::KeyHoldTask, 0);
            continue;
        }
        const bool switchEvent = k.holdEvent == kEventSwitchA || k.holdEvent == kEventSwitchB;
        if (k.holdEvent == kEventInstaller || (switchEvent && SwitchActs(dev)))
            StartTask(dev, Task::KeyHoldTask, 1);
        k.lockedIndicator = 0;
    }
}

}  // namespace

void DeliverKeyEvent(Device& dev, uint32_t event) {
    ++dev.keypad.deliveredCount;
    dev.keypad.lastDelivered = event;
    DeliverUiEvent(dev, event);
}

void InitKeypad(Device& dev) {
    dev.keypad.pendingEvent = kNoEvent;
}

void SetSoftKeyRepeat(Device& dev, uint8_t on) {
    dev.keypad.autoRepeat[keyrow::Soft1] = on;
    dev.keypad.autoRepeat[keyrow::Soft2] = on;
}

int8_t SignedSlewStep(Device& dev, uint32_t event) {
    int8_t& step = dev.keypad.SlewStep;
    const int8_t size = step < 0 ? S8(-step) : step;
    step = event == kEventDown ? S8(-size) : size;
    return step;
}

void SetKeyEnables(Device& dev, const uint8_t (&enabled)[kKeyTableRows]) {
    for (int row = 0; row < kKeyTableRows; ++row) dev.keypad.KeyEnable[row] = enabled[row];
}

void EnableKey(Device& dev, int row) {
    dev.keypad.KeyEnable[row] = 1;
}

void RestartInputPoll(Device& dev) {
    StartTask(dev, Task::InputPollTask, kInputPollTicks);
}

void KeyInput(Device& dev, uint8_t code) {
    KeypadRecord& k = dev.keypad;
    k.SlewStep = 1;
    if (code != k.lastKeyCode) {
        StartTask(dev, Task::KeyRepeatTask, 0);
        k.OldSlewCount = k.repeatCount;
        k.repeatCount = 0;
    }
    if (code == key::Release)
        Release(dev);
    else
        Press(dev, code);
    k.lastKeyCode = code;
}

// A held arrow repeats every tick; from the 17th repeat on, each step is ten times larger.
void KeyRepeatTask(Device& dev) {
    KeypadRecord& k = dev.keypad;
    StartTask(dev, Task::KeyRepeatTask, 1);
    if (k.repeatCount < kFirstRepeats) {
        ++k.repeatCount;
        k.SlewStep = 1;
    } else if (k.repeatCount < kSlowRepeats) {
        ++k.repeatCount;
    } else {
        k.SlewStep = kFastSlewStep;
    }
    DeliverKeyEvent(dev, k.pendingEvent);
}

void KeyHoldTask(Device& dev) {
    KeypadRecord& k = dev.keypad;
    k.pendingEvent = k.holdEvent;
    const uint32_t event = k.holdEvent;
    if (event == kEventInstaller || event == kEventSwitchA || event == kEventSwitchB)
        DeliverKeyEvent(dev, event);
    else
        DeliverKeyEvent(dev, kEventInstallerAlt);
}

void KeypadLockTask(Device& dev) {
    KeypadRecord& k = dev.keypad;
    const uint8_t level = GetParameter(dev, param::KeypadLockout);
    if (level == 4) {
        k.lockedIndicator = 1;
    } else if (level >= 1) {
        // Shown on the tick after a disabled key's release, gone 12 s later.
        if (k.lockedIndicator) {
            k.lockedIndicator = 0;
        } else {
            k.lockedIndicator = 1;
            StartTask(dev, Task::KeypadLockTask, kLockedTicks);
        }
    } else {
        k.lockedIndicator = 0;
    }
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

void InputPollTask(Device& dev) {
    KeypadRecord& k = dev.keypad;
    if (k.remoteInput != k.remoteInputLast) {
        k.remoteInputLast = k.remoteInput;
        const uint32_t event = k.remoteInput == 1 ? kEventSwitchB : kEventSwitchA;
        DeliverKeyEvent(dev, event);
        if (GetParameter(dev, param::RemoteInput) == remote::HoldUnoccupiedSwapped)
            DeliverKeyEvent(dev, event == kEventSwitchB ? kEventSwitchA : kEventSwitchB);
    }
    StartTask(dev, Task::InputPollTask, kInputPollTicks);
}
