// The numbered installer items: a constant table of 43 items in display order, each showing
// one installer parameter. Which items are offered depends on the equipment, on other
// parameters and on the setup variant; the value being edited lives in the installer
// record until the installer modes commit it.
#pragma once

#include <cstdint>

struct Device;

constexpr uint32_t kInstallerItemCount = 43;
constexpr uint32_t kNoItem = kInstallerItemCount;  // "none found" of the item searches

// The item's applicability test and the level bit of its parameter for the current setup
// variant. Asking about item 348 on a multi-speed fan without automatic speed clears the
// fan's automatic-speed flag.
bool itemOffered(Device& dev, uint32_t index);
// One step of the item's editor on itemValue (kStepUp or kStepDown); values the parameter
// does not allow are skipped and the value stops at the parameter's limits.
void editItem(Device& dev, uint32_t index, uint8_t direction);
// itemValue from the parameter, with its two display views. Loading the equipment-type
// item completes the first setup.
void loadItem(Device& dev, uint32_t index);
// The temperature and offset views of itemValue, after a load or an edit.
void computeItemViews(Device& dev, uint32_t index);

// Table lookups; 0 and the fixed parameter 18 for an index beyond the table.
uint16_t itemNumber(uint32_t index);
uint8_t itemParameter(uint32_t index);
