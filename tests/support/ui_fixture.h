// A started device driven through its keys, as a user drives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/store.h"
#include "config/user_settings.h"
#include "device.h"
#include "keypad/keypad.h"
#include "support/device_fixture.h"
#include "core/lcd_reader.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "support/test_values.h"
#include "ui/dispatcher.h"

class UiTest : public InstalledDevice {
protected:
    // A click on a key: press and release within one tick, then the tick that redraws.
    void Press(uint8_t code) {
        KeyInput(dev, code);
        KeyInput(dev, key::Release);
        Tick();
    }
    // The key held down for a number of ticks, then released.
    void Hold(uint8_t code, int ticks) {
        KeyInput(dev, code);
        Tick(ticks);
        KeyInput(dev, key::Release);
    }
    // The switch buttons and the hidden corner send their code alone; the hold path turns
    // it into an event on the next tick.
    void Click(uint8_t code) {
        KeyInput(dev, code);
        Tick();
    }
    // The installer's choices of equipment and system mode, seen through once.
    void Equipment(uint8_t type, uint8_t mode) {
        SetParam(param::EquipmentType, type);
        ASSERT_EQ(SetSystemMode(dev, mode, 1), 1);
        Tick(2);
    }
    // The system-and-fan screen from the home screen's first soft key.
    void OpenSystemFan() {
        Press(key::Soft1);
        ASSERT_EQ(State(), uistate::SystemFan);
    }
    // Confirms the date and time entry of the first start (13:00 on 15 June 2008), then
    // moves the clock, which the evaluation picks up.
    void LeaveClockEntry(uint16_t dayCount = kMonday, int hour = 9, int minute = 0) {
        Tick();
        Press(key::Soft3);
        Press(key::Soft3);
        SetDayCount(dev, dayCount);
        SetTime(dev, static_cast<int8_t>(hour), static_cast<uint8_t>(minute), 0);
        Tick(2);
    }
    // Runs the clock on to a time of the same day (minutes of whole ticks).
    void RunUntil(int hour, int minute) {
        while (dev.clock.hour != hour || dev.clock.minute != minute) Tick();
    }

    uint32_t State() const { return dev.ui.UiState; }
    uint32_t Mode() const { return dev.ui.HomeMode; }
    bool Shows(uint32_t segment) const { return SeenOnLcd(dev, segment); }
    bool Blinking(uint32_t segment) const { return BlinksOnLcd(dev, segment); }
    std::string Main() const { return ReadLcdText(dev).main; }
    std::string SetPoint() const { return ReadLcdText(dev).setpoint; }
    std::string Small() const { return ReadLcdText(dev).small; }
};
