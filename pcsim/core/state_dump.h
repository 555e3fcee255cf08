// The device's state as one JSON object: what a scenario's `dump` step prints and its
// `expect` step compares. Temperatures are the raw signed 1/256 degree F integers, times of
// day time words (hour * 256 + minute).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Device;
struct RoomModel;

// Keys stay in the order they are documented in.
using DumpJson = nlohmann::ordered_json;

// The device with the room its sensor is in (the simulator's dump), or the device alone.
DumpJson BuildStateDump(const Device& dev, const RoomModel& room);
DumpJson BuildStateDump(const Device& dev);
// The value at one dotted path, building only the part of the dump it lies in (a check run
// every tick stays cheap); nothing when the dump has no such path.
std::optional<DumpJson> DumpValueAt(const Device& dev, const std::string& path);
std::optional<DumpJson> DumpValueAt(const Device& dev, const RoomModel& room,
                                    const std::string& path);

// What a dump value counts in: the temperatures (signed 1/256 degree F) and the time words
// (hour * 256 + minute), so that a scenario may write them as the device shows them.
enum class DumpUnit { None, Temperature, TimeWord };
DumpUnit DumpPathUnit(const std::string& path);
// The paths that hold values in `unit`, in dump order.
std::vector<std::string> DumpPathsIn(DumpUnit unit);
// A temperature as the display shows it: whole degrees F (halves up), or degrees C to the
// half degree.
double ShownDegrees(int16_t value, bool celsius);

// The dump of a device with every segment lit and one blinking, in a room of the house
// model: every path a dump can have,
// each holding the kind of value it always holds (the LCD's lists have an entry).
DumpJson StateDumpShape();

// The value at a dotted path such as "hold.type", "relays.3" or "lcd.text.words.0";
// nullptr when the dump has nothing there.
const DumpJson* FindDumpValue(const DumpJson& dump, const std::string& path);

// Every path that leads to a value (a number, a text or a list), in dump order.
std::vector<std::string> DumpLeafPaths(const DumpJson& dump);
