/*
 * Builds a JSON snapshot of the device from a fixed table of groups. Each kDumpGroups entry pairs
 * a top-level key with a function that reads one part of the Device, and BuildStateDump runs them
 * all in table order. When a room is given, the room model's view is placed after roomTemp. Single
 * values are found by dot paths such as hold.heat or relays.2 through FindDumpValue, and
 * DumpValueAt builds only the group a path starts with. kUnitPaths marks the paths that carry
 * temperatures or time words, and DumpLeafPaths lists the paths of a dump.
 */
#include "core/state_dump.h"

#include <charconv>
#include <memory>
#include <optional>

#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/room/room_model.h"

namespace {

// Any integral array becomes a JSON list of int64 values, one per element, in order.
template <typename T, size_t N>
DumpJson Numbers(const T (&values)[N]) {
    DumpJson list = DumpJson::array();
    for (const T& v : values) list.push_back(static_cast<int64_t>(v));
    return list;
}

// The dump's top-level keys in order, each with what it holds; a path's value is found by
// building its group alone.
struct DumpGroup {
    const char* key;
    // Takes only the device, so any group can be built alone for a path lookup.
    DumpJson (*build)(const Device& dev);
};

DumpJson Tick(const Device& dev) { return dev.kernel.ticksRun; }

// A setting as written in a scenario: a whole number when it is one.
DumpJson SettingValue(double v) {
    // For example, 3.0 comes back as the integer 3, while 2.5 stays 2.5.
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
            // A dash followed by a character becomes that character shifted to upper case; the
            // arithmetic assumes a lowercase letter. A trailing dash is kept as is.
            if (*c == '-' && c[1] != '\0') key += static_cast<char>(*++c - 'a' + 'A');
            else key += *c;
        }
        // Reads the setting through the member pointer the table gives.
        const double value = room.settings.*info.field;
        // Settings in unit F are converted with ToReading; every other setting goes through
        // SettingValue.
        settings[key] = std::string(info.unit) == "F" ? DumpJson(ToReading(value))
                                                      : SettingValue(value);
    }
    return settings;
}

DumpJson RoomDump(const Device& dev, const RoomModel& room) {
    const HouseTemperatures t = RoomTemperatures(room, dev);
    return {
        {"source", RoomSourceName(room.source)},
        {"air", ToReading(t.air)},
        {"mass", ToReading(t.mass)},
        {"sensor", ToReading(t.sensor)},
        {"manual", room.manualReading},
        {"settings", RoomSettings(room)},
    };
}

DumpJson Clock(const Device& dev) {
    const ClockRecord& clock = dev.clock;
    return {
        {"set", clock.notSet == 0 ? 1 : 0}, {"dayCount", clock.dayCount},
        {"weekday", clock.weekday},         {"hour", clock.hour},
        {"minute", clock.minute},           {"second", clock.twoSeconds * 2},
        {"dst", clock.daylightSaving},
    };
}

DumpJson Params(const Device& dev) {
    DumpJson params = DumpJson::array();
    // One entry per parameter number, from 0 up to kParameterCount - 1.
    for (uint8_t n = 0; n < kParameterCount; ++n) params.push_back(GetParameter(dev, n));
    return params;
}

DumpJson Ui(const Device& dev) {
    return {
        {"state", dev.ui.UiState},
        {"homeMode", dev.ui.HomeMode},
        {"installerActive", dev.installer.installerActive},
        {"locked", dev.keypad.lockedIndicator},
        {"keyEnable", Numbers(dev.keypad.KeyEnable)},
    };
}

DumpJson RoomTemp(const Device& dev) { return dev.sensing.roomTemperature; }
DumpJson SystemMode(const Device& dev) { return StoredSystemMode(dev); }
DumpJson EffectiveSystemMode(const Device& dev) { return effectiveSystemMode(dev); }
DumpJson FanMode(const Device& dev) { return StoredFanMode(dev); }
DumpJson FanSpeed(const Device& dev) { return StoredFanSpeed(dev); }
DumpJson Setup(const Device& dev) { return SetupState(dev); }
DumpJson AutoFanSpeed(const Device& dev) { return dev.control.fan.autoFanSpeed; }

DumpJson Hold(const Device& dev) {
    return {
        {"type", HoldType(dev)},           {"heat", HoldHeat(dev)},
        {"cool", HoldCool(dev)},           {"fan", HoldFanMode(dev)},
        {"untilDay", HoldUntilDay(dev)},   {"untilTime", HoldUntilTime(dev)},
        {"startTime", HoldStartTime(dev)},
    };
}

DumpJson Edit(const Device& dev) {
    return {
        {"side", dev.ui.holdEdit.editSide}, {"heat", dev.ui.holdEdit.editHeat},
        {"cool", dev.ui.holdEdit.editCool}, {"untilTime", dev.ui.holdEdit.untilTime},
        {"days", dev.ui.holdEdit.editDays},
    };
}

DumpJson Schedule(const Device& dev) {
    const ScheduleStatus& status = dev.schedule.status;
    return {
        {"currentPeriod", status.currentPeriod}, {"currentPeriodDay", status.currentPeriodDay},
        {"schedHeat", status.schedHeat},         {"schedCool", status.schedCool},
        {"nextValid", status.nextValid},         {"nextStart", status.nextStart},
        {"nextPeriod", status.nextPeriod},       {"occupancy", occupancy(dev)},
    };
}

DumpJson Active(const Device& dev) {
    const ActiveSetpoints& active = dev.schedule.active;
    return {
        {"heat", active.activeHeat},
        {"cool", active.activeCool},
        {"fan", active.activeFan},
    };
}

DumpJson Targets(const Device& dev) {
    return {
        {"heat", dev.occupancy.heatTarget},
        {"cool", dev.occupancy.coolTarget},
        {"recoveryFlags", dev.occupancy.recoveryFlags},
    };
}

DumpJson Control(const Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    return {
        {"coolMode", loop.coolMode},  {"displayedSide", loop.displayedSide},
        {"demand", loop.demand},      {"demandPercent", loop.demandPercent},
        {"integral", loop.integral},  {"stagesOn", loop.stagesOn},
        {"wait", loop.waitIndicator}, {"aux", loop.auxIndicator},
    };
}

DumpJson Outputs(const Device& dev) {
    DumpJson outputs = DumpJson::array();
    for (const LogicalOutput& output : dev.control.logical) outputs.push_back(output.request);
    return outputs;
}

DumpJson Applied(const Device& dev) {
    DumpJson applied = DumpJson::array();
    for (const LogicalOutput& output : dev.control.logical) applied.push_back(output.applied);
    return applied;
}

DumpJson Relays(const Device& dev) {
    DumpJson relays = DumpJson::array();
    for (const Relay& relay : dev.control.relays) relays.push_back(relay.state);
    return relays;
}

DumpJson StatusFrame(const Device& dev) {
    // Zeroed first, so any byte buildStatusFrame leaves alone dumps as 0.
    uint8_t frame[kStatusFrameSize] = {};
    buildStatusFrame(dev, frame);
    return Numbers(frame);
}

DumpJson Tasks(const Device& dev) {
    DumpJson tasks = DumpJson::array();
    // One count per task number, from 0 to kTaskTableSize - 1.
    for (int t = 0; t < kTaskTableSize; ++t) tasks.push_back(TaskCount(dev, static_cast<Task>(t)));
    return tasks;
}

DumpJson Lcd(const Device& dev) {
    const LcdText text = ReadLcdText(dev);
    return {
        {"lit", LitSegmentNumbers(dev)},
        {"blinking", BlinkingSegmentNumbers(dev)},
        {"text",
         {{"main", text.main},
          {"setpoint", text.setpoint},
          {"small", text.small},
          {"words", text.words}}},
    };
}

// The order here is the order in which BuildStateDump inserts the groups. DumpValueAt stops at the
// first matching key.
constexpr DumpGroup kDumpGroups[] = {
    {"tick", Tick},
    {"clock", Clock},
    {"params", Params},
    {"ui", Ui},
    {"roomTemp", RoomTemp},
    {"systemMode", SystemMode},
    {"effectiveSystemMode", EffectiveSystemMode},
    {"fanMode", FanMode},
    {"fanSpeed", FanSpeed},
    {"setupState", Setup},
    {"autoFanSpeed", AutoFanSpeed},
    {"hold", Hold},
    {"edit", Edit},
    {"schedule", Schedule},
    {"active", Active},
    {"targets", Targets},
    {"control", Control},
    {"outputs", Outputs},
    {"applied", Applied},
    {"relays", Relays},
    {"statusFrame", StatusFrame},
    {"tasks", Tasks},
    {"lcd", Lcd},
};

// Values in units: the temperatures and the time words, by dump path.
struct UnitPath {
    const char* path;
    DumpUnit unit;
};
// Any path not listed here has DumpUnit::None.
constexpr UnitPath kUnitPaths[] = {
    {"roomTemp", DumpUnit::Temperature},
    {"hold.heat", DumpUnit::Temperature},
    {"hold.cool", DumpUnit::Temperature},
    {"hold.untilTime", DumpUnit::TimeWord},
    {"hold.startTime", DumpUnit::TimeWord},
    {"edit.heat", DumpUnit::Temperature},
    {"edit.cool", DumpUnit::Temperature},
    {"edit.untilTime", DumpUnit::TimeWord},
    {"schedule.schedHeat", DumpUnit::Temperature},
    {"schedule.schedCool", DumpUnit::Temperature},
    {"schedule.nextStart", DumpUnit::TimeWord},
    {"active.heat", DumpUnit::Temperature},
    {"active.cool", DumpUnit::Temperature},
    {"targets.heat", DumpUnit::Temperature},
    {"targets.cool", DumpUnit::Temperature},
};

}  // namespace

DumpJson BuildStateDump(const Device& dev) {
    DumpJson d;
    for (const DumpGroup& group : kDumpGroups) d[group.key] = group.build(dev);
    return d;
}

DumpJson BuildStateDump(const Device& dev, const RoomModel& room) {
    DumpJson d = BuildStateDump(dev);
    // Beside the firmware's reading of the room.
    DumpJson out;
    // Rebuilds the dump entry by entry so room lands right after roomTemp. Values are moved out of
    // d, which is not used again.
    for (auto it = d.begin(); it != d.end(); ++it) {
        out[it.key()] = std::move(it.value());
        if (it.key() == "roomTemp") out["room"] = RoomDump(dev, room);
    }
    return out;
}

std::optional<DumpJson> DumpValueAt(const Device& dev, const RoomModel& room,
                                    const std::string& path) {
    // For example, room.air or room alone builds only the room part; any other first key, such as
    // hold, goes to the device-only lookup.
    if (path.substr(0, path.find('.')) != "room") return DumpValueAt(dev, path);
    DumpJson part;
    part["room"] = RoomDump(dev, room);
    const DumpJson* found = FindDumpValue(part, path);
    if (found == nullptr) return std::nullopt;
    return *found;
}

std::optional<DumpJson> DumpValueAt(const Device& dev, const std::string& path) {
    // The first dot splits off the group key; a path without a dot, such as relays, names the
    // whole group.
    const std::string key = path.substr(0, path.find('.'));
    for (const DumpGroup& group : kDumpGroups) {
        if (key != group.key) continue;
        DumpJson part;
        // Wrapping the group under its key lets FindDumpValue take the full path unchanged.
        part[group.key] = group.build(dev);
        const DumpJson* found = FindDumpValue(part, path);
        if (found == nullptr) return std::nullopt;
        return *found;
    }
    // No group has that key.
    return std::nullopt;
}

DumpUnit DumpPathUnit(const std::string& path) {
    for (const UnitPath& u : kUnitPaths)
        if (path == u.path) return u.unit;
    return DumpUnit::None;
}

std::vector<std::string> DumpPathsIn(DumpUnit unit) {
    std::vector<std::string> paths;
    for (const UnitPath& u : kUnitPaths)
        if (u.unit == unit) paths.emplace_back(u.path);
    return paths;
}

double ShownDegrees(int16_t value, bool celsius) {
    const PreparedValue shown = PrepareValue(value, celsius ? kKindCelsius : kKindFahrenheit);
    // The value as the display shows it: PrepareValue's whole part, plus 0.5 in Celsius when
    // halfFlag is 2, then the sign.
    double degrees = shown.integerPart + (celsius && shown.halfFlag == 2 ? 0.5 : 0.0);
    return shown.negative ? -degrees : degrees;
}

DumpJson StateDumpShape() {
    // A fresh device on the heap with every segment map bit set and BlinkList[0] cleared, beside a
    // room whose source is the house; its dump is returned.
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
    // start can equal path.size() after a trailing dot; that empty part then returns nullptr.
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Empty parts fail: an empty path, a..b, or a leading or trailing dot.
        if (part.empty()) return nullptr;
        if (node->is_object()) {
            const auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            // Array steps need a whole decimal index within the size: relays.1 is the second
            // element, while relays.x or an index past the end fails.
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || end != part.data() + part.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            // A number or string cannot be stepped into, so hold.heat.x fails.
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
    // Arrays and scalars are both leaves, and only objects are walked into, so relays is one path
    // rather than relays.0, relays.1 and so on.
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
    // An empty object yields no paths, and a root that is not an object yields the single empty
    // path.
    CollectLeafPaths(dump, "", paths);
    return paths;
}
