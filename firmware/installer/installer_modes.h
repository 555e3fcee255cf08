// The installer's three kinds of state: installer setup (InstallerSetup and its short
// variant InstallerSetupAlt), the output test (InstallerTest) and the version view
// (InstallerView). The key dispatcher hands each event of these states to one handler and
// takes the state it returns.
#pragma once

#include <cstdint>

struct Device;

// The installer's part of the start-up: no installer state, no test running.
void InitInstaller(Device& dev);
// Entry into installer setup (variant 0 full, 1 short): an installer state runs from now
// on, on the first offered item, loaded.
void EnterInstallerSetup(Device& dev, uint32_t variant);
// Back to normal operation when the installer leaves setup.
void ResumeAfterSetup(Device& dev);
// Selects the first offered item and loads it.
void selectFirstInstallerItem(Device& dev);
// Events 2 and 4..9 in InstallerSetup and InstallerSetupAlt.
uint32_t installerSetupEvent(Device& dev, uint32_t event);
// Events 2 and 4..9 in InstallerTest.
uint32_t installerTestEvent(Device& dev, uint32_t event);
// Events 2, 6, 7 and 8 in InstallerView.
uint32_t installerViewEvent(Device& dev, uint32_t event);

// Normal operation starts again after setup: schedule, sensing, relays and a fresh control
// loop, and the day count from the date items.
void restartAfterSetup(Device& dev);
