#include "core/state_dump.h"

#include <charconv>
#include <memory>

#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/room/room_model.h"

namespace {

template <typename T, size_t N>
DumpJson Numbers(const T (&values)[N]) {
    DumpJson list = DumpJson::array();
    for (const T& v : values) list.push_back(static_cast<int64_t>(v));
    return list;
}

// A setting as written in a scenario: a whole number when it is one.
DumpJson SettingValue(double v) {
    const auto whole = static_cast<int64_t>(v);
    if (static_cast<double>(whole) == v) return whole;
    return v;
}

// The settings by their scenario names in camel case ("air-capacity" -> "airCapacity");
// temperatures in 1/256 F like the rest of the dump.
DumpJson RoomSettings(const RoomModel& room) {
    DumpJson settings = DumpJson::object();
    for (const HouseSettingInfo& info : HouseSettingTable()) {
        std::string key;
        for (const char* c = info.name; *c != '\0'; ++c) {
            if (*c == '-' && c[1] != '\0') key += static_cast<char>(*++c - 'a' + 'A');
            else key += *c;
        }
        const double value = room.settings.*info.field;
        settings[key] = std::string(info.unit) == "F" ? DumpJson(ToReading(value))
                                                      : SettingValue(value);
    }
    return settings;
}

}  // namespace

DumpJson BuildStateDump(const Device& dev, const RoomModel& room) {
    DumpJson d = BuildStateDump(dev);
    const HouseTemperatures t = RoomTemperatures(room, dev);
    DumpJson roomDump = {
        {"source", RoomSourceName(room.source)},
        {"air", ToReading(t.air)},
        {"mass", ToReading(t.mass)},
        {"sensor", ToReading(t.sensor)},
        {"manual", room.manualReading},
        {"settings", RoomSettings(room)},
    };
    // Beside the firmware's reading of the room.
    DumpJson out;
    for (auto it = d.begin(); it != d.end(); ++it) {
        out[it.key()] = std::move(it.value());
        if (it.key() == "roomTemp") out["room"] = std::move(roomDump);
    }
    return out;
}

DumpJson BuildStateDump(const Device& dev) {
    DumpJson d;
    d["tick"] = dev.kernel.ticksRun;

    const ClockRecord& clock = dev.clock;
    d["clock"] = {
        {"set", clock.notSet == 0 ? 1 : 0}, {"dayCount", clock.dayCount},
        {"weekday", clock.weekday},         {"hour", clock.hour},
        {"minute", clock.minute},           {"second", clock.twoSeconds * 2},
        {"dst", clock.daylightSaving},
    };

    DumpJson params = DumpJson::array();
    for (uint8_t n = 0; n < kParameterCount; ++n) params.push_back(GetParameter(dev, n));
    d["params"] = params;

    d["ui"] = {
        {"state", dev.ui.UiState},
        {"homeMode", dev.ui.HomeMode},
        {"installerActive", dev.installer.installerActive},
        {"locked", dev.keypad.lockedIndicator},
        {"keyEnable", Numbers(dev.keypad.KeyEnable)},
    };

    d["roomTemp"] = dev.sensing.roomTemperature;
    d["systemMode"] = StoredSystemMode(dev);
    d["effectiveSystemMode"] = effectiveSystemMode(dev);
    d["fanMode"] = StoredFanMode(dev);
    d["fanSpeed"] = StoredFanSpeed(dev);
    d["setupState"] = SetupState(dev);
    d["autoFanSpeed"] = dev.control.fan.autoFanSpeed;

    d["hold"] = {
        {"type", HoldType(dev)},           {"heat", HoldHeat(dev)},
        {"cool", HoldCool(dev)},           {"fan", HoldFanMode(dev)},
        {"untilDay", HoldUntilDay(dev)},   {"untilTime", HoldUntilTime(dev)},
        {"startTime", HoldStartTime(dev)},
    };

    d["edit"] = {
        {"side", dev.ui.holdEdit.editSide}, {"heat", dev.ui.holdEdit.editHeat},
        {"cool", dev.ui.holdEdit.editCool}, {"untilTime", dev.ui.holdEdit.untilTime},
        {"days", dev.ui.holdEdit.editDays},
    };

    const ScheduleStatus& status = dev.schedule.status;
    d["schedule"] = {
        {"currentPeriod", status.currentPeriod}, {"currentPeriodDay", status.currentPeriodDay},
        {"schedHeat", status.schedHeat},         {"schedCool", status.schedCool},
        {"nextValid", status.nextValid},         {"nextStart", status.nextStart},
        {"nextPeriod", status.nextPeriod},       {"occupancy", occupancy(dev)},
    };

    const ActiveSetpoints& active = dev.schedule.active;
    d["active"] = {
        {"heat", active.activeHeat},
        {"cool", active.activeCool},
        {"fan", active.activeFan},
    };

    d["targets"] = {
        {"heat", dev.occupancy.heatTarget},
        {"cool", dev.occupancy.coolTarget},
        {"recoveryFlags", dev.occupancy.recoveryFlags},
    };

    const ControlLoop& loop = dev.control.loop;
    d["control"] = {
        {"coolMode", loop.coolMode},  {"displayedSide", loop.displayedSide},
        {"demand", loop.demand},      {"demandPercent", loop.demandPercent},
        {"integral", loop.integral},  {"stagesOn", loop.stagesOn},
        {"wait", loop.waitIndicator}, {"aux", loop.auxIndicator},
    };

    DumpJson outputs = DumpJson::array();
    DumpJson applied = DumpJson::array();
    for (const LogicalOutput& output : dev.control.logical) {
        outputs.push_back(output.request);
        applied.push_back(output.applied);
    }
    d["outputs"] = outputs;
    d["applied"] = applied;

    DumpJson relays = DumpJson::array();
    for (const Relay& relay : dev.control.relays) relays.push_back(relay.state);
    d["relays"] = relays;

    uint8_t frame[kStatusFrameSize] = {};
    buildStatusFrame(dev, frame);
    d["statusFrame"] = Numbers(frame);

    DumpJson tasks = DumpJson::array();
    for (int t = 0; t < kTaskTableSize; ++t) tasks.push_back(TaskCount(dev, static_cast<Task>(t)));
    d["tasks"] = tasks;

    const LcdText text = ReadLcdText(dev);
    d["lcd"] = {
        {"lit", LitSegmentNumbers(dev)},
        {"blinking", BlinkingSegmentNumbers(dev)},
        {"text",
         {{"main", text.main},
          {"setpoint", text.setpoint},
          {"small", text.small},
          {"words", text.words}}},
    };
    return d;
}

DumpJson StateDumpShape() {
    auto probe = std::make_unique<Device>();
    for (uint8_t& byte : probe->display.SegmentMap) byte = 0xFF;
    probe->display.BlinkList[0] = 0;
    RoomModel room;
    room.source = RoomSource::House;
    return BuildStateDump(*probe, room);
}

const DumpJson* FindDumpValue(const DumpJson& dump, const std::string& path) {
    const DumpJson* node = &dump;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty()) return nullptr;
        if (node->is_object()) {
            const auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || end != part.data() + part.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
    return nullptr;
}

namespace {

void CollectLeafPaths(const DumpJson& node, const std::string& prefix,
                      std::vector<std::string>& paths) {
    if (!node.is_object()) {
        paths.push_back(prefix);
        return;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
        CollectLeafPaths(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), paths);
}

}  // namespace

std::vector<std::string> DumpLeafPaths(const DumpJson& dump) {
    std::vector<std::string> paths;
    CollectLeafPaths(dump, "", paths);
    return paths;
}
