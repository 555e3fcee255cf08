// What the remote switch input does (parameter 22): 3 and 4 make it a heat/cool
// changeover switch, 5 and 6 let it hold a non-programmable unit unoccupied.
#pragma once

#include <cstdint>

struct Device;

// Changeover: parameter 22 = 3 sets Cool, 4 sets Heat; the switch position becomes 1.
void switchEventA(Device& dev);
// Changeover the other way: 3 sets Heat, 4 sets Cool; the switch position becomes 0.
void switchEventB(Device& dev);
// Event B, then the end of a switch-held unoccupied state.
void switchEventBAndResume(Device& dev);
// Holds the unit at the switch's unoccupied setpoints (parameters 25 and 26), after two
// minutes when parameter 23 asks for the delay.
void switchUnoccupiedStart(Device& dev);
// Back to the setpoints saved when the switch made the unit unoccupied.
void switchUnoccupiedEnd(Device& dev);
// The edit setpoints become those saved when the switch made the unit unoccupied.
void restoreSwitchSavedSetpoints(Device& dev);
// The switch no longer holds the unit: back to the setpoints it saved, held permanently.
void FinishSwitchHold(Device& dev);
// The home screen notes whether it shows the switch's unoccupied hold; the fan follows it.
void SetSwitchUnoccupiedShown(Device& dev, uint8_t shown);
// On the unoccupied hold's screen the side the system mode works on is the edited side.
void EditSystemModeSide(Device& dev);
// Leaving setup with a changeover switch starts the unit on a permanent hold in the mode
// the open switch selects.
void StartChangeoverSwitch(Device& dev);
// The delayed switch action: two minutes after the switch asked for it.
void SwitchDelayTask(Device& dev);
