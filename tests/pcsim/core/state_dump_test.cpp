// The state dump: exactly the documented keys, each read from its owner in the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/status_frame.h"
#include "core/state_dump.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "support/device_fixture.h"

namespace {

// The vectors are compared in order, so the dump's key order is part of what is checked. Lists
// such as params and relays count as single leaves rather than one path per element.
TEST_F(FreshDevice, StateDumpHasExactlyTheDocumentedKeys) {
    const std::vector<std::string> documented = {
        "tick",
        "clock.set",
        "clock.dayCount",
        "clock.weekday",
        "clock.hour",
        "clock.minute",
        "clock.second",
        "clock.dst",
        "params",
        "ui.state",
        "ui.homeMode",
        "ui.installerActive",
        "ui.locked",
        "ui.keyEnable",
        "roomTemp",
        "systemMode",
        "effectiveSystemMode",
        "fanMode",
        "fanSpeed",
        "setupState",
        "autoFanSpeed",
        "hold.type",
        "hold.heat",
        "hold.cool",
        "hold.fan",
        "hold.untilDay",
        "hold.untilTime",
        "hold.startTime",
        "edit.side",
        "edit.heat",
        "edit.cool",
        "edit.untilTime",
        "edit.days",
        "schedule.currentPeriod",
        "schedule.currentPeriodDay",
        "schedule.schedHeat",
        "schedule.schedCool",
        "schedule.nextValid",
        "schedule.nextStart",
        "schedule.nextPeriod",
        "schedule.occupancy",
        "active.heat",
        "active.cool",
        "active.fan",
        "targets.heat",
        "targets.cool",
        "targets.recoveryFlags",
        "control.coolMode",
        "control.displayedSide",
        "control.demand",
        "control.demandPercent",
        "control.integral",
        "control.stagesOn",
        "control.wait",
        "control.aux",
        "outputs",
        "applied",
        "relays",
        "statusFrame",
        "tasks",
        "lcd.lit",
        "lcd.blinking",
        "lcd.text.main",
        "lcd.text.setpoint",
        "lcd.text.small",
        "lcd.text.words",
    };
    const DumpJson dump = BuildStateDump(dev);
    EXPECT_EQ(DumpLeafPaths(dump), documented);

    // Expected lengths of the list leaves, looked up by their dotted paths.
    const struct {
        const char* path;
        size_t size;
    } lists[] = {{"params", 44}, {"ui.keyEnable", 8}, {"outputs", 16}, {"applied", 16},
                 {"relays", 7},  {"statusFrame", 19}, {"tasks", 36}};
    for (const auto& list : lists) {
        const DumpJson* value = FindDumpValue(dump, list.path);
        ASSERT_NE(value, nullptr) << list.path;
        EXPECT_EQ(value->size(), list.size) << list.path;
    }
    // The dump is one line of JSON.
    EXPECT_EQ(dump.dump().find('\n'), std::string::npos);
}

TEST_F(FreshDevice, StateDumpReadsTheDevice) {
    // Advances the device 60 ticks, which the dump reports as tick 60.
    Tick(60);  // a measurement and a few clock steps
    ASSERT_EQ(SetParameter(dev, param::EquipmentType, 5), kParamOk);
    SetTime(dev, 7, 30, 14);
    SetHoldHeat(dev, 0x4400);
    SetHoldType(dev, kHoldPermanent);
    dev.control.relays[3].state = 1;
    // A logical output's request appears in the dump under outputs, so index 8 here is read back
    // as outputs.8.
    dev.control.logical[8].request = 1;
    // The value is −1280. As an unsigned 16-bit pattern it would read 64256.
    dev.sensing.roomTemperature = -5 * 256;
    ClearSegmentMap(dev);
    ClearBlinkList(dev);
    SetSegment(dev, seg::Locked);
    SetSegment(dev, seg::ModeHeat);
    BlinkSegment(dev, seg::LabelDone, true);

    const DumpJson dump = BuildStateDump(dev);
    const auto at = [&dump](const char* path) {
        const DumpJson* value = FindDumpValue(dump, path);
        return value != nullptr ? *value : DumpJson();
    };
    EXPECT_EQ(at("tick"), 60);
    EXPECT_EQ(at("clock.set"), 1);
    EXPECT_EQ(at("clock.hour"), 7);
    EXPECT_EQ(at("clock.minute"), 30);
    EXPECT_EQ(at("clock.second"), 14);
    // EquipmentType was set to 5 above, and it is read back at params index 35.
    EXPECT_EQ(at("params.35"), 5);
    EXPECT_EQ(at("hold.heat"), 0x4400);
    EXPECT_EQ(at("hold.type"), kHoldPermanent);
    EXPECT_EQ(at("relays.3"), 1);
    EXPECT_EQ(at("outputs.8"), 1);
    EXPECT_EQ(at("roomTemp"), -1280);  // signed, not the 16-bit pattern
    EXPECT_EQ(at("lcd.lit"), (DumpJson{seg::Locked, seg::ModeHeat}));
    // Only the blinking segment is listed here, while LabelDone's word "Done" still appears in the
    // words list.
    EXPECT_EQ(at("lcd.blinking"), DumpJson{seg::LabelDone});
    EXPECT_EQ(at("lcd.text.words.0"), "Locked");
    EXPECT_EQ(at("lcd.text.words"), (DumpJson{"Locked", "Heat", "Done"}));
    EXPECT_EQ(at("tasks.4"), 1);  // the blink task runs

    uint8_t frame[kStatusFrameSize];
    // The dump's statusFrame must match, byte for byte, what buildStatusFrame builds from the same
    // device.
    buildStatusFrame(dev, frame);
    for (int i = 0; i < kStatusFrameSize; ++i)
        EXPECT_EQ(at(("statusFrame." + std::to_string(i)).c_str()), frame[i]) << i;
}

TEST_F(FreshDevice, DumpPathsThatLeadNowhere) {
    const DumpJson dump = BuildStateDump(dev);
    // These paths cover an index one past the 7 relays, a negative index, a non-numeric index, an
    // unknown key, stepping into a number, and empty path segments.
    for (const char* path : {"relays.7", "relays.-1", "relays.x", "hold.kind", "tick.0", "",
                             "hold.", ".hold", "hold..type", "lcd.text.words.0"})
        EXPECT_EQ(FindDumpValue(dump, path), nullptr) << path;
    // A path that stops at an inner node returns that object rather than nothing.
    ASSERT_NE(FindDumpValue(dump, "hold"), nullptr);
    EXPECT_TRUE(FindDumpValue(dump, "hold")->is_object());
}

}  // namespace
