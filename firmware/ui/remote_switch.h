// What the remote switch input does (parameter 22): 3 and 4 make it a heat/cool
// changeover switch, 5 and 6 let it hold a non-programmable unit unoccupied.
#pragma once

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
// The delayed switch action: two minutes after the switch asked for it.
void SwitchDelayTask(Device& dev);
