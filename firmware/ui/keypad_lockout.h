// The keypad lockout: which keys the key processor accepts, by lockout level (parameter
// 17), user-interface state and home sub-mode.
#pragma once

#include <cstdint>

#include "keypad/key_table.h"
#include "ui/ui_states.h"

struct Device;

constexpr int kLockoutLevels = 4;  // levels 1..4; level 0 locks nothing

// Recomputes KeyEnable (keypad record) for the current state.
void updateKeyEnables(Device& dev);
// Whoever finds the clock lost must be able to set it, whatever the lockout: the first time
// the clock-lost date is shown the lockout level is saved and set to 0; confirming the time
// restores it. Both recompute the key enables.
void SuspendKeypadLockout(Device& dev);
void RestoreKeypadLockout(Device& dev);

namespace lockout_detail {

// One row of the table written as the eight key flags in KeyEnable order: Up, Down,
// soft 1, soft 2, soft 3, hidden key, switch A, switch B.
struct LockoutRowText {
    const char* level[kLockoutLevels];
};

// By HomeMode, levels 1 to 4.
inline constexpr LockoutRowText kLockoutRows[homemode::Count] = {
    {{"00101100", "00101100", "00101100", "00100100"}},  // 0 HomeOff
    {{"11010100", "11010100", "00010100", "00000100"}},  // 1 MoreMenu
    {{"00000100", "00000100", "00000100", "00000100"}},  // 2 MoreMenuOff
    {{"11000100", "11000100", "00000100", "00000100"}},  // 3 MoreMenuManual
    {{"11111100", "11111100", "00111100", "00100100"}},  // 4 HomeSchedule
    {{"11111100", "11111100", "11111100", "00100100"}},  // 5 HomeTempHold
    {{"11111100", "11111100", "11111100", "00100100"}},  // 6 HomeHoliday
    {{"11111100", "11101100", "00101100", "00100100"}},  // 7 HomeManual
    {{"11011100", "11011100", "11011100", "00000100"}},  // 8 override fields
    {{"11011100", "11011100", "11011100", "00000100"}},  // 9
    {{"11011100", "11011100", "11011100", "00000100"}},  // 10
    {{"11011100", "11011100", "11011100", "00000100"}},  // 11 holiday fields
    {{"11011100", "11011100", "11011100", "00000100"}},  // 12
    {{"11011100", "11011100", "11011100", "00000100"}},  // 13
    {{"11011100", "11011100", "00000100", "00000100"}},  // 14 manual fields
    {{"11011100", "11011100", "00000100", "00000100"}},  // 15
    {{"00000100", "00000100", "00000100", "00000100"}},  // 16 never entered
    {{"00000100", "00000100", "00000100", "00000100"}},  // 17 never entered
    {{"00001100", "00001100", "00001100", "00001100"}},  // 18 ClockLostDate
    {{"00001100", "00001100", "00001100", "00001100"}},  // 19 ClockLostTime
    {{"00111100", "11111100", "00111100", "00100100"}},  // 20 HomeSwitchUnocc
};

struct LockoutTableImage {
    uint8_t flags[kLockoutLevels][homemode::Count][kKeyTableRows];
};

// Every row text is exactly eight characters of '0' and '1'.
constexpr bool RowTextsWellFormed() {
    for (const LockoutRowText& row : kLockoutRows)
        for (const char* text : row.level) {
            int n = 0;
            for (; text[n] != '\0'; ++n)
                if (text[n] != '0' && text[n] != '1') return false;
            if (n != kKeyTableRows) return false;
        }
    return true;
}
static_assert(RowTextsWellFormed(), "a lockout row is not eight key flags");

constexpr LockoutTableImage BuildLockoutTable() {
    LockoutTableImage t{};
    for (int level = 0; level < kLockoutLevels; ++level)
        for (uint32_t mode = 0; mode < homemode::Count; ++mode)
            for (int row = 0; row < kKeyTableRows; ++row)
                t.flags[level][mode][row] = kLockoutRows[mode].level[level][row] == '1' ? 1 : 0;
    return t;
}

}  // namespace lockout_detail

// Keys accepted on the home screen: [level - 1][HomeMode][key-table row], 1 = accepted.
// The hidden key is accepted at every level; the switch inputs never while locked.
inline constexpr lockout_detail::LockoutTableImage LockoutTable =
    lockout_detail::BuildLockoutTable();
