#include "display/menu_screens.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "display/status_words.h"
#include "kernel/tasks.h"

namespace {

// While the system-and-fan and fan screens stay, they are recomposed every second.
constexpr uint32_t kMenuRefreshTicks = 2;

// The fan can be chosen on the system-and-fan screen.
bool FanOffered(const Device& dev) {
    return HasFan(dev) && (Programmable(dev) || dev.ui.switchUnoccupied == 1);
}

void LightSteady(Device& dev, uint32_t segment) {
    BlinkSegment(dev, segment, false);
    SetSegment(dev, segment);
}
// Starts dark, so the choice flashes off first.
void BlinkFromDark(Device& dev, uint32_t segment) {
    ClearSegment(dev, segment);
    BlinkSegment(dev, segment, true);
}

void ClearFanSpeedWords(Device& dev) {
    ClearSegment(dev, seg::FanSpeedHi);
    ClearSegment(dev, seg::FanSpeedMed);
    ClearSegment(dev, seg::FanSpeedLo);
}

// A fixed automatic speed reads "Fan Auto" without a speed word.
void ShowFixedAutoSpeed(Device& dev) {
    if (!FanSpeedFixedOnAuto(dev)) return;
    ClearFanSpeedWords(dev);
    SetSegment(dev, seg::FanAuto);
}

// The words of a choice list, the candidate flashing and the others steady.
void ShowChoices(Device& dev, const uint32_t* words, uint8_t count, uint8_t candidate) {
    for (uint8_t i = 0; i < count; ++i) {
        if (i == candidate)
            BlinkFromDark(dev, words[i]);
        else
            LightSteady(dev, words[i]);
    }
}

// How many fan speeds can be chosen: Hi, (Med,) Lo, and Auto when the installer offers it;
// none when the speed is fixed.
uint8_t FanSpeedChoices(const Device& dev, bool twoSpeed) {
    uint8_t count = 3;
    if (AutoFanSpeedOffered(dev)) count = GetParameter(dev, param::FanSpeedFixed) == 0 ? 4 : 0;
    if (twoSpeed && count > 0) --count;
    return count;
}

void ShowFanChoices(Device& dev) {
    const UiRecord& ui = dev.ui;
    if (HasSingleSpeedFan(dev)) {
        SetSegment(dev, seg::StatusFan);
        ShowChoices(dev, FanModeWord, 2, ui.candidateFanMode);
        return;
    }
    if (!HasMultiSpeedFan(dev)) return;  // no fan
    SetSegment(dev, seg::StatusFan);
    ShowChoices(dev, FanSpeedWords(dev), FanSpeedChoices(dev, HasTwoSpeedFan(dev)),
                ui.candidateFanSpeed);
    ShowFixedAutoSpeed(dev);
}

// The allowed modes steady, the candidate flashing; for Em Heat both its words flash.
void ShowSystemModeChoices(Device& dev) {
    const uint8_t candidate = dev.ui.candidateSystemMode;
    const bool emHeat = candidate == kModeEmHeat;
    for (uint8_t m = kModeEmHeat; m <= kModeAuto; ++m) {
        const uint32_t word = SystemModeWord[m];
        if (m == candidate) {
            BlinkFromDark(dev, word);
        } else if (SetSystemMode(dev, m, 0)) {
            if (emHeat && m == kModeHeat)
                BlinkFromDark(dev, seg::ModeHeat);
            else
                LightSteady(dev, word);
        } else if (emHeat && m != kModeHeat) {
            BlinkFromDark(dev, seg::ModeHeat);
        }
    }
}

void HideCool(Device& dev) {
    ClearSegment(dev, seg::ModeEm);
    ClearSegment(dev, seg::ModeCool);
    BlinkSegment(dev, seg::ModeCool, false);
}
void HideHeat(Device& dev) {
    ClearSegment(dev, seg::ModeEm);
    ClearSegment(dev, seg::ModeHeat);
    BlinkSegment(dev, seg::ModeHeat, false);
}
void ShowEmHeat(Device& dev) {
    SetSegment(dev, seg::ModeEm);
    SetSegment(dev, seg::ModeHeat);
}

// A changeover switch on a heat pump with a three-speed fan decides which side the
// system-mode list may show.
enum class SwitchCorrection : uint8_t { None, HideCool, HideHeat, ShowEmHeat };

struct SwitchCorrectionRow {
    uint8_t type, remoteInput;
    SwitchCorrection open, closed;  // by switchState 0 and 1
};
constexpr SwitchCorrectionRow kSwitchCorrections[] = {
    {8, remote::ChangeoverCoolOnA, SwitchCorrection::HideCool, SwitchCorrection::HideHeat},
    {8, remote::ChangeoverHeatOnA, SwitchCorrection::HideHeat, SwitchCorrection::HideCool},
    {9, remote::ChangeoverCoolOnA, SwitchCorrection::HideCool, SwitchCorrection::ShowEmHeat},
    {9, remote::ChangeoverHeatOnA, SwitchCorrection::ShowEmHeat, SwitchCorrection::HideCool},
};

void CorrectForChangeoverSwitch(Device& dev) {
    const uint8_t type = GetParameter(dev, param::EquipmentType);
    const uint8_t function = GetParameter(dev, param::RemoteInput);
    for (const SwitchCorrectionRow& row : kSwitchCorrections) {
        if (row.type != type || row.remoteInput != function) continue;
        switch (dev.ui.switchState == 0 ? row.open : row.closed) {
            case SwitchCorrection::HideCool:
                HideCool(dev);
                break;
            case SwitchCorrection::HideHeat:
                HideHeat(dev);
                break;
            case SwitchCorrection::ShowEmHeat:
                ShowEmHeat(dev);
                break;
            case SwitchCorrection::None:
                break;
        }
        return;
    }
}

}  // namespace

void ComposeSystemFan(Device& dev) {
    SetSegment(dev, seg::StatusSystem);
    if (dev.ui.systemFieldSelected == 1) {
        ShowSystemModeChoices(dev);
        CorrectForChangeoverSwitch(dev);
        if (Programmable(dev) || dev.ui.switchUnoccupied == 1) {
            ShowFanHome(dev);  // the stored fan, not the candidate
            ShowFixedAutoSpeed(dev);
        }
    } else {
        ShowFanChoices(dev);
        ShowSystemMode(dev, dev.ui.candidateSystemMode);
    }
    SetSegment(dev, seg::LabelSystem);
    if (FanOffered(dev)) SetSegment(dev, seg::LabelFan);
    SetSegment(dev, seg::LabelDone);
    StartTask(dev, Task::DisplayRefreshTask, kMenuRefreshTicks);
}

void ComposeFanOnly(Device& dev) {
    if (!Programmable(dev)) {
        ShowFanHome(dev);
        if (HasSingleSpeedFan(dev)) ClearFanSpeedWords(dev);
    }
    if (HasFan(dev)) {
        ShowFanChoices(dev);
        SetSegment(dev, seg::LabelFan);
    }
    SetSegment(dev, seg::LabelDone);
    StartTask(dev, Task::DisplayRefreshTask, kMenuRefreshTicks);
}

void ComposeClockSet(Device& dev) {
    ShowTime(dev, dev.ui.clockHour, dev.ui.clockMinute, true);
    ShowToday(dev);
    SetSegment(dev, seg::LabelGoBack);
    SetSegment(dev, seg::LabelDone);
}
