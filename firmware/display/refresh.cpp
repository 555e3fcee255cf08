/*
 * Rebuilds the whole display from an empty segment map. The blink list, the soft-key frames and
 * the host background are reset first. A table indexed by UiState then picks the screen's
 * composer. "Locked" is applied after the composer, and the renderer redraws the finished map.
 * DisplayRefreshTask reruns this for the current state, and the menu screens schedule it.
 */
#include "display/refresh.h"

#include "device.h"
#include "display/home_screen.h"
#include "display/installer_screens.h"
#include "display/lcd_panel.h"
#include "display/menu_screens.h"
#include "display/renderer_hooks.h"
#include "display/schedule_screens.h"
#include "display/segment_map.h"
#include "ui/ui_states.h"

namespace {

void ComposeHomeState(Device& dev) {
    // The home state draws one of two clock-lost screens when HomeMode calls for it, else the
    // normal home screen.
    switch (dev.ui.HomeMode) {
        case homemode::ClockLostDate:
            ComposeClockLostDate(dev);
            break;
        case homemode::ClockLostTime:
            ComposeClockLostTime(dev);
            break;
        default:
            ComposeHome(dev);
            break;
    }
}

using Composer = void (*)(Device&);

// One composer per UiState; Start draws nothing but the frames.
constexpr Composer kComposers[uistate::Count] = {
    nullptr,                 // 0 Start
    ComposeHomeState,        // 1 Home
    ComposeSchedulePeriods,  // 2 SchedulePeriods
    ComposeScheduleDays,     // 3 ScheduleDays
    ComposeClockSet,         // 4 ClockSet
    ComposeSelectDays,       // 5 SelectDays
    ComposePeriodEditing,    // 6 EditPeriod
    ComposePeriodEditing,    // 7 EditStartTime
    ComposePeriodEditing,    // 8 EditHeat
    ComposePeriodEditing,    // 9 EditCool
    ComposeSaved,            // 10 Saved
    ComposeSystemFan,        // 11 SystemFan
    ComposeFanOnly,          // 12 FanOnly
    ComposeInstallerTest,    // 13 InstallerTest
    ComposeInstallerItem,    // 14 InstallerSetup
    ComposeInstallerItem,    // 15 InstallerSetupAlt
    ComposeVersionView,      // 16 InstallerView
    ComposeSetupRequired,    // 17 SetupRequired
};

// The installer and setup screens never show "Locked".
bool InstallerScreen(uint32_t screen) {
    // This range check relies on InstallerTest through SetupRequired being numbered consecutively.
    return screen >= uistate::InstallerTest && screen <= uistate::SetupRequired;
}

}  // namespace

void RefreshScreen(Device& dev, uint32_t screen) {
    ClearSegmentMap(dev);
    // Clearing the blink list stops BlinkTask; a composer that blinks anything restarts it through
    // BlinkSegment.
    ClearBlinkList(dev);
    SetSegment(dev, seg::FrameSoftKey1);
    SetSegment(dev, seg::FrameSoftKey2);
    SetSegment(dev, seg::FrameSoftKey3);
    PaintBackground(dev);

    // An out-of-range screen, like Start, leaves only the frames and background.
    if (screen < uistate::Count && kComposers[screen] != nullptr) kComposers[screen](dev);

    if (dev.keypad.lockedIndicator) {
        if (!InstallerScreen(screen)) SetSegment(dev, seg::Locked);
    } else {
        ClearSegment(dev, seg::Locked);
    }
    // The redraw comes last so the renderer sees the finished map.
    RedrawAll(dev);
}

void DisplayRefreshTask(Device& dev) {
    RefreshScreen(dev, dev.ui.UiState);
}
