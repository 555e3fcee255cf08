// The installer screens: the setup item, the output test, the version view and the
// setup-required screen.
#pragma once

struct Device;

// InstallerSetup and InstallerSetupAlt.
void ComposeInstallerItem(Device& dev);
void ComposeInstallerTest(Device& dev);
void ComposeVersionView(Device& dev);
void ComposeSetupRequired(Device& dev);
