#include "display/installer_screens.h"

#include "device.h"

// Until the installer setup is built these screens show the soft-key frames only.
void ComposeInstallerItem(Device&) {}
void ComposeInstallerTest(Device&) {}
void ComposeVersionView(Device&) {}
void ComposeSetupRequired(Device&) {}
