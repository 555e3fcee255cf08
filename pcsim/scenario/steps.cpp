/*
 * Defines every kind of scenario step. Each kind has a reader and a runner. The reader turns the
 * step's document value into an argument struct and checks its shape and ranges while the file is
 * read, calling Fail at the value's place when it is wrong. The runner applies the struct to the
 * context's core and returns failure lines, which are empty when the step held. The Kind template
 * joins a reader and a runner into a StepKind row: it wraps the struct in a StepAction and takes
 * it back out by type when the step runs. FindStepKind searches the kStepKinds table by name. The
 * file also holds helpers that convert between pointer places and window points, parse times,
 * dates and room readings, and format device time.
 */
#include "scenario/steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "core/deferred_frame.h"
#include "core/device_files.h"
#include "core/installed_parameters.h"
#include "core/output_file.h"
#include "core/png_codec.h"
#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/png_codec.h"
#include "core/pointer.h"
#include "core/printable.h"
#include "core/renderer.h"
#include "core/shell_files.h"
#include "core/simulator_core.h"
#include "scenario/document_reader.h"

namespace {

// ---- Time ----

AdvanceTicks ReadTicks(const DocumentNode& value, DocumentPlace at) {
    // The raw count may run from 0 to kMaxScenarioTicks. The delay kind below takes a duration
    // instead, which DurationTicks turns into ticks.
    return {static_cast<uint64_t>(
        WholeNumber(value, at, "ticks", 0, static_cast<int64_t>(kMaxScenarioTicks)))};
}

AdvanceTicks ReadDelay(const DocumentNode& value, DocumentPlace at) {
    return {DurationTicks(value, at, "delay")};
}

void Advance(StepContext& context, uint64_t ticks) {
    // Each tick is one call to Tick, so the cost grows with the count, and 0 does nothing.
    // DeviceTimeText counts two ticks to a second, so one hour of device time is 7200 calls.
    for (uint64_t i = 0; i < ticks; ++i) context.core.Tick();
}

StepFailures RunAdvance(StepContext& context, const AdvanceTicks& step) {
    Advance(context, step.ticks);
    return {};
}

// ---- The pointer ----

struct NamedPlace {
    const char* name;
    PointerPlace place;
};
// These are the places that press, hold and a bare release can name. Each one is a key with its
// own key code.
constexpr NamedPlace kKeyNames[] = {{"up", PointerPlace::Up},
                                   {"down", PointerPlace::Down},
                                   {"soft1", PointerPlace::Soft1},
                                   {"soft2", PointerPlace::Soft2},
                                   {"soft3", PointerPlace::Soft3}};
// Only click accepts these places. They are not keys: KeyCodeOf maps them to key::Release, so
// PlacePoint places them itself.
constexpr NamedPlace kClickOnlyNames[] = {{"installer", PointerPlace::Installer},
                                         {"switch-open", PointerPlace::SwitchOpen},
                                         {"switch-closed", PointerPlace::SwitchClosed}};

PointerPlace ReadPlace(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                       bool clickPlaces) {
    // The accepted names are built into the message text, so the error always lists exactly the
    // places this owner takes.
    std::vector<std::string> names;
    for (const NamedPlace& p : kKeyNames) names.emplace_back(p.name);
    if (clickPlaces)
        for (const NamedPlace& p : kClickOnlyNames) names.emplace_back(p.name);
    const std::string wanted = owner + " wants " + JoinWords(names, "or");
    const std::string text = ScalarText(node, fallback, wanted);
    for (const NamedPlace& p : kKeyNames)
        if (text == p.name) return p.place;
    if (clickPlaces)
        for (const NamedPlace& p : kClickOnlyNames)
            if (text == p.name) return p.place;
    // Text that matches no accepted name is rejected at the node's place, and the message quotes
    // what was written.
    Fail(PlaceOf(node, fallback), wanted + ", not " + Quoted(text));
}

// This bound applies to release points, which may lie outside the window.
constexpr int kMaxCoordinate = 100000;

ClientPoint ReadPoint(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                      bool insideWindow) {
    const MapEntries map = ReadMap(node, fallback, owner, {"x", "y"});
    const DocumentPlace at = PlaceOf(node, fallback);
    // Points that must hit the window, as for touch, run from 0 to the client size minus 1. The
    // other points may run up to kMaxCoordinate either side, so a release can land off the window.
    const int maxX = insideWindow ? kClientWidth - 1 : kMaxCoordinate;
    const int maxY = insideWindow ? kClientHeight - 1 : kMaxCoordinate;
    const int min = insideWindow ? 0 : -kMaxCoordinate;
    ClientPoint p;
    p.x = static_cast<int>(
        WholeNumber(Required(map, node, fallback, owner, "x"), at, owner + " x", min, maxX));
    p.y = static_cast<int>(
        WholeNumber(Required(map, node, fallback, owner, "y"), at, owner + " y", min, maxY));
    return p;
}

PressKey ReadPress(const DocumentNode& value, DocumentPlace at) {
    return {ReadPlace(value, at, "press", false)};
}

ReleasePointer ReadRelease(const DocumentNode& value, DocumentPlace at) {
    // A release with no value leaves its point empty, and RunRelease then lets go at the last
    // press.
    if (value.IsNull()) return {};
    return {ReadPoint(value, at, "release", false)};
}

ClickPlace ReadClick(const DocumentNode& value, DocumentPlace at) {
    return {ReadPlace(value, at, "click", true)};
}

HoldKey ReadHold(const DocumentNode& value, DocumentPlace at) {
    const MapEntries map = ReadMap(value, at, "hold", {"key", "for"});
    const DocumentPlace mapAt = PlaceOf(value, at);
    HoldKey hold;
    // Both key and for are required. The key must be one of the five keys, never a click-only
    // place.
    hold.key = ReadPlace(Required(map, value, at, "hold", "key"), mapAt, "hold key", false);
    hold.ticks = DurationTicks(Required(map, value, at, "hold", "for"), mapAt, "hold for");
    return hold;
}

TouchPoint ReadTouch(const DocumentNode& value, DocumentPlace at) {
    return {ReadPoint(value, at, "touch", true)};
}

bool InsideWindow(ClientPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < kClientWidth && p.y < kClientHeight;
}

void PressAt(StepContext& context, ClientPoint p) {
    context.core.PointerDown(p.x, p.y);
    // The press is remembered so that a later release with no point lets go at the same spot.
    context.lastPress = p;
}

// A release off the window lets go of the pressed key only, as in the window.
void ReleaseAt(StepContext& context, ClientPoint p) {
    // Only a point inside the client area reaches PointerUp. Any other point lets go through
    // PointerUpOutside.
    if (InsideWindow(p))
        context.core.PointerUp(p.x, p.y);
    else
        context.core.PointerUpOutside();
}

StepFailures RunPress(StepContext& context, const PressKey& step) {
    PressAt(context, PlacePoint(step.key));
    return {};
}

StepFailures RunRelease(StepContext& context, const ReleasePointer& step) {
    // With no point given and nothing pressed yet, the release goes to (0, 0).
    ReleaseAt(context, step.at ? *step.at : context.lastPress.value_or(ClientPoint{}));
    return {};
}

StepFailures RunClick(StepContext& context, const ClickPlace& step) {
    const ClientPoint p = PlacePoint(step.place);
    // The press and the release happen at the same point with no tick between them.
    PressAt(context, p);
    ReleaseAt(context, p);
    return {};
}

StepFailures RunHold(StepContext& context, const HoldKey& step) {
    const ClientPoint p = PlacePoint(step.key);
    PressAt(context, p);
    // The device runs for the hold's ticks while the key is down, and the release comes at the
    // same point afterwards.
    Advance(context, step.ticks);
    ReleaseAt(context, p);
    return {};
}

StepFailures RunTouch(StepContext& context, const TouchPoint& step) {
    PressAt(context, step.at);
    ReleaseAt(context, step.at);
    return {};
}

// Places that are not keys fall to key::Release, and PlaceOfKeyCode never turns that code back
// into a place.
uint8_t KeyCodeOf(PointerPlace place) {
    switch (place) {
        case PointerPlace::Up:
            return key::Up;
        case PointerPlace::Down:
            return key::Down;
        case PointerPlace::Soft1:
            return key::Soft1;
        case PointerPlace::Soft2:
            return key::Soft2;
        case PointerPlace::Soft3:
            return key::Soft3;
        default:
            return key::Release;
    }
}

// Picture pixel to client point.
ClientPoint FromPhoto(int px, int py) {
    // The result is the photo pixel shifted by the photo's offset within the client area.
    return {px + kPhotoLeft, py + kPhotoTop};
}

ClientPoint SwitchCentre(const SwitchArea& area) {
    // The centre uses integer halves, so an even-sized span rounds down.
    return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// ---- Settings ----

SetParameterValue ReadSetParameter(const DocumentNode& value, DocumentPlace at) {
    const MapEntries map = ReadMap(value, at, "set-parameter", {"n", "value"});
    const DocumentPlace mapAt = PlaceOf(value, at);
    SetParameterValue set;
    // Both values are range-checked before the cast, with n below kParameterCount and value from 0
    // to 255, so the uint8_t casts keep them unchanged.
    set.n = static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "n"),
                                             mapAt, "set-parameter n", 0, kParameterCount - 1));
    set.value = static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "value"),
                                                 mapAt, "set-parameter value", 0, 255));
    return set;
}

// The digits of text[first, first + count) as a number; -1 when any is not a digit.
int Digits(const std::string& text, size_t first, size_t count) {
    // For example, Digits("2024-05-06", 5, 2) gives 5, and any non-digit gives -1. Callers make
    // sure the range lies inside text.
    int value = 0;
    for (size_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

SetTimeOfDay ReadSetTime(const DocumentNode& value, DocumentPlace at) {
    const std::string text = ScalarText(value, at, "set-time wants \"HH:MM\" or \"HH:MM:SS\"");
    std::string why;
    // The parsing is shared with TimeOfDayFromText, which fills why with the reason when the text
    // is rejected.
    const std::optional<SetTimeOfDay> time = TimeOfDayFromText(text, why);
    if (!time) Fail(PlaceOf(value, at), "set-time " + why);
    return *time;
}

// The calendar (a month's length in a given year) is the device's to check when the step
// runs, as it checks a date set on its own screens; the shape and the ranges are checked
// here, before anything runs.
SetDate ReadSetDate(const DocumentNode& value, DocumentPlace at) {
    const std::string text = ScalarText(value, at, "set-date wants \"YYYY-MM-DD\"");
    std::string why;
    // Only the shape and the month and day ranges are checked here, so "2024-02-30" is accepted at
    // this point.
    const std::optional<SetDate> date = DateFromText(text, why);
    if (!date) Fail(PlaceOf(value, at), "set-date " + why);
    return *date;
}

SetRoom ReadSetRoom(const DocumentNode& value, DocumentPlace at) {
    const std::string wanted = "set-room wants degrees F from -128 to 127.99, such as 72.5";
    const std::string text = ScalarText(value, at, wanted);
    // The reading is in 1/256 degree F, so "72.5" gives 18560. Text that does not parse or falls
    // out of range is rejected.
    const std::optional<int16_t> reading = RoomReadingFromText(text);
    if (!reading) Fail(PlaceOf(value, at), wanted + ", not " + Quoted(text));
    return {*reading};
}

// A number of a room setting, within its range: "room ua wants BTU/h per F from 1 to 100000".
double ReadRoomNumber(const DocumentNode& node, DocumentPlace fallback, const std::string& name,
                      const char* unit, double min, double max) {
    // to_string writes six decimals, and the trailing zeros and dot are trimmed. So 100000 is
    // shown as "100000" and 0.5 as "0.5".
    const auto shown = [](double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    const std::string wanted =
        "room " + name + " wants " + unit + " from " + shown(min) + " to " + shown(max);
    const std::string text = ScalarText(node, fallback, wanted);
    const std::optional<double> value = ParseDecimal(text);
    // Both ends of the range are allowed.
    if (!value || *value < min || *value > max)
        Fail(PlaceOf(node, fallback), wanted + ", not " + Quoted(text));
    return *value;
}

constexpr double kLowestRoomTemperature = -40;
constexpr double kHighestRoomTemperature = 127;

SetUpRoom ReadRoom(const DocumentNode& value, DocumentPlace at) {
    // The accepted keys are source, temperature and one key per row of HouseSettingTable.
    std::vector<std::string> keys = {"source", "temperature"};
    for (const HouseSettingInfo& s : HouseSettingTable()) keys.emplace_back(s.name);
    const MapEntries map = ReadMap(value, at, "room", keys);
    // An empty room map is rejected, and the message lists every key it could hold.
    if (map.entries.empty())
        Fail(PlaceOf(value, at), "room wants at least one of " + JoinWords(keys, "or"));
    RoomChange change;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [key, entry] = map.entries[i];
        const DocumentPlace keyAt = map.keyPlaces[i];
        if (key == "source") {
            const std::string wanted = "room source wants fixed, manual or house";
            const std::string text = ScalarText(*entry, keyAt, wanted);
            // RoomSourceNamed returns an empty optional for names it does not know, and the step
            // is then rejected.
            change.source = RoomSourceNamed(text.c_str());
            if (!change.source) Fail(PlaceOf(*entry, keyAt), wanted + ", not " + Quoted(text));
        } else if (key == "temperature") {
            change.temperature = ReadRoomNumber(*entry, keyAt, key, "degrees F",
                                                kLowestRoomTemperature, kHighestRoomTemperature);
        } else {
            // Any other key is taken as a house setting name. Its index picks the table row that
            // gives its unit and its range.
            const int n = HouseSettingIndex(key.c_str());
            const HouseSettingInfo& s = HouseSettingTable()[static_cast<size_t>(n)];
            // A unit of "F" is written as "degrees F" in the message.
            const bool degrees = std::string(s.unit) == "F";
            change.settings[n] =
                ReadRoomNumber(*entry, keyAt, key, degrees ? "degrees F" : s.unit, s.min, s.max);
        }
    }
    // This check catches only a fixed source written in the same step. When the source is not
    // given, RunRoom checks the room's current source when the step runs.
    if (change.temperature && change.source == RoomSource::Fixed)
        Fail(PlaceOf(value, at), "room temperature goes with source manual or house: "
                                 "the fixed room is the device's own 69 F");
    return {change};
}

StepFailures RunSetParameter(StepContext& context, const SetParameterValue& step) {
    const uint8_t result = SetParameter(context.core.device(), step.n, step.value);
    // Any result other than kParamOk becomes a failure line that names the result.
    if (result == kParamOk) return {};
    return {"parameter " + std::to_string(step.n) + " = " + std::to_string(step.value) +
            " was refused with result " + ParameterResultText(result)};
}

StepFailures RunSetTime(StepContext& context, const SetTimeOfDay& step) {
    SetTime(context.core.device(), step.hour, step.minute, step.second);
    return {};
}

StepFailures RunSetDate(StepContext& context, const SetDate& step) {
    Device& dev = context.core.device();
    // A year is split into two parameters: 2024 is written as century 20 and year 24.
    const struct {
        uint8_t n;
        int value;
        const char* what;
    } writes[] = {{param::Century, step.year / 100, "century"},
                  {param::Year, step.year % 100, "year"},
                  {param::Month, step.month, "month"},
                  {param::DayOfMonth, step.day, "day"}};
    // The writes go in order: century, year, month, day. The first refusal stops the step, so the
    // later parameters are not written and SetDateFromParameters is not called.
    for (const auto& w : writes) {
        const uint8_t result = SetParameter(dev, w.n, static_cast<uint8_t>(w.value));
        if (result != kParamOk)
            return {std::string(w.what) + " " + std::to_string(w.value) + " (parameter " +
                    std::to_string(w.n) + ") was refused with result " +
                    ParameterResultText(result)};
    }
    // This runs only after all four parameters were accepted.
    SetDateFromParameters(dev);
    return {};
}

StepFailures RunSetRoom(StepContext& context, const SetRoom& step) {
    // set-room always switches the room to the manual source with the given reading.
    return SetRoomReading(context, step.reading);
}

StepFailures RunRoom(StepContext& context, const SetUpRoom& step) {
    // Without a source in the step, the room's current source decides whether a temperature may be
    // given.
    const RoomSource source = step.change.source.value_or(context.core.room().source);
    if (step.change.temperature && source == RoomSource::Fixed)
        return {"the room is fixed (the device's own 69 F): give source manual or house with "
                "its temperature"};
    context.core.ChangeRoom(step.change);
    return {};
}

// ---- The window ----

RepaintWindow ReadRepaint(const DocumentNode& value, DocumentPlace at) {
    // repaint takes no value. dump and power-cycle read the same way.
    RequireNoValue(value, at, "repaint");
    return {};
}

StepFailures RunRepaint(StepContext& context, const RepaintWindow&) {
    context.core.Repaint();
    return {};
}

// ---- The device's memory ----

CutPower ReadPowerCycle(const DocumentNode& value, DocumentPlace at) {
    RequireNoValue(value, at, "power-cycle");
    return {};
}

StepFailures RunPowerCycle(StepContext& context, const CutPower&) {
    context.core.PowerCycle();
    return {};
}

std::string ReadFilePath(const DocumentNode& value, DocumentPlace at, const std::string& step) {
    const std::string path = ScalarText(value, at, step + " wants a file path");
    // An empty path is rejected when the file is read, not when the step runs.
    if (path.empty()) Fail(PlaceOf(value, at), step + " wants a file path");
    return path;
}

SaveStateTo ReadSaveState(const DocumentNode& value, DocumentPlace at) {
    return {ReadFilePath(value, at, "save-state")};
}

StepFailures RunSaveState(StepContext& context, const SaveStateTo& step) {
    std::string error;
    // The error text from WriteStateFile follows the fixed prefix.
    if (!WriteStateFile(step.path, context.core, error)) return {"cannot write " + error};
    return {};
}

LoadStateFrom ReadLoadState(const DocumentNode& value, DocumentPlace at) {
    return {ReadFilePath(value, at, "load-state")};
}

StepFailures RunLoadState(StepContext& context, const LoadStateFrom& step) {
    std::string error;
    if (!LoadStateFile(step.path, context.core, error)) return {"cannot load " + error};
    return {};
}

// ---- Looking at the device ----

DumpState ReadDump(const DocumentNode& value, DocumentPlace at) {
    RequireNoValue(value, at, "dump");
    return {};
}

StepFailures RunDump(StepContext& context, const DumpState&) {
    // The whole state dump is written to out, followed by std::endl.
    context.out << BuildStateDump(context.core.device(), context.core.room()).dump() << std::endl;
    return {};
}

// The shape every expected value is checked against (which paths exist, and what kind of
// value each holds).
const DumpJson& DumpShape() {
    // The shape is built once, on first use, and every expected value is checked against it.
    static const DumpJson shape = StateDumpShape();
    return shape;
}

// The expected value as written, read as the kind of value the dump holds there.
DumpJson ExpectedAs(const DocumentNode& node, DocumentPlace fallback, const DumpJson& shape,
                    const std::string& path) {
    const DocumentPlace at = PlaceOf(node, fallback);
    // Each element of a list is read against the first element of the shape's list, and a list
    // with no elements in the shape reads its elements as whole numbers. Element paths take their
    // index, so item 2 of path "p" is read as "p.2".
    if (shape.is_array()) {
        if (!node.IsSequence())
            Fail(at, path + " is a list; write it as [...], not " + Shown(node));
        DumpJson list = DumpJson::array();
        const DumpJson& element = shape.empty() ? DumpJson(0) : shape.front();
        for (size_t i = 0; i < node.items.size(); ++i)
            list.push_back(ExpectedAs(node.items[i], at, element, path + "." + std::to_string(i)));
        return list;
    }
    // Text leaves are read as text. Every other leaf must be a whole number.
    if (shape.is_string()) return UnicodeText(node, fallback, path + " wants a text");
    const std::string text = ScalarText(node, fallback, path + " wants a whole number");
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value) Fail(at, path + " wants a whole number, not " + Quoted(text));
    return *value;
}

// The part of the dump shape at a path; lists of the LCD may be longer than the shape's.
const DumpJson* ShapeAt(const std::string& path) {
    // The exact path is tried first.
    const DumpJson* node = FindDumpValue(DumpShape(), path);
    if (node != nullptr) return node;
    // An index beyond the shape's list still names an element of a list that grows.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return nullptr;
    // An index is written in decimal digits, as the dump's reader reads it.
    const DumpJson* list = FindDumpValue(DumpShape(), path.substr(0, dot));
    const std::string index = path.substr(dot + 1);
    // The fallback applies only when the last part of the path is made of 1 to 9 decimal digits
    // and the list above it has at least one element. That first element then serves as the shape
    // of any index.
    if (list == nullptr || !list->is_array() || list->empty() || index.empty() ||
        index.size() > 9 || index.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    return &list->front();
}

bool IsFixedList(const std::string& path) {
    // Lists whose length the device fixes; the LCD's lists grow and shrink.
    return path.rfind("lcd.", 0) != 0;
}

// A temperature written in degrees: "70F", "21.5C" (the display shows whole degrees F and
// halves of degrees C).
std::optional<ExpectedValue> DegreesAsWritten(const std::string& text, const std::string& path,
                                              DocumentPlace at) {
    // For example, "21.5C" splits into 21.5 and C, 21.5 is a whole number of half degrees, and so
    // it is accepted. "70.5F" is rejected, and "70" is not degrees at all, so nullopt is returned.
    if (text.size() < 2) return std::nullopt;
    const char scale = text.back();
    if (scale != 'F' && scale != 'C') return std::nullopt;
    const std::string number = text.substr(0, text.size() - 1);
    const std::optional<double> written = ParseDecimal(number);
    if (!written) return std::nullopt;
    const double degrees = *written;
    const double step = scale == 'F' ? 1.0 : 0.5;
    // Any degrees above 1000 in size, or not a whole number of display steps, are rejected
    // outright instead of being tried as another form.
    if (std::fabs(degrees) > 1000 || std::fmod(std::fabs(degrees), step) != 0)
        Fail(at, path + ": the display shows " +
                     (scale == 'F' ? "whole degrees F" : "degrees C to the half degree") +
                     ", so it never shows " + Quoted(text));
    return ExpectedValue{path, degrees, scale == 'F' ? WrittenAs::Fahrenheit : WrittenAs::Celsius};
}

// A time of day written "HH:MM", as the dump's time word (hour * 256 + minute); hours run
// to 26 (a schedule day ends at 26:00).
std::optional<int64_t> TimeWordAsWritten(const std::string& text) {
    const size_t colon = text.find(':');
    // The colon must come after one or two hour digits, and exactly two minute digits must follow
    // it.
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string hour = text.substr(0, colon);
    const std::string minute = text.substr(colon + 1);
    if (!digits(hour) || !digits(minute)) return std::nullopt;
    const int h = std::stoi(hour);
    const int m = std::stoi(minute);
    if (h > 26 || m > 59) return std::nullopt;
    // For example, "22:00" gives 22 * 256 = 5632, and "7:30" gives 1822. "26:00" is allowed, but
    // "27:00" is not.
    return h * 256 + m;
}

// One expected value of a dump path: checked against the dump's shape, and read in the
// path's unit when it has one.
ExpectedValue ReadExpectedValue(const DocumentNode& node, DocumentPlace keyAt,
                                const std::string& path, const std::string& owner) {
    const DumpJson* shape = ShapeAt(path);
    // A path the shape lacks is rejected. So is an index past the end of a fixed list: only a list
    // under "lcd." may be indexed beyond the shape.
    if (shape == nullptr || (IsFixedList(path) && FindDumpValue(DumpShape(), path) == nullptr))
        Fail(keyAt, owner + ": the dump has no " + Quoted(path) +
                        " (paths are written like hold.type or relays.3)");
    // A group is rejected, and the message lists its leaf paths so the writer can pick one.
    if (shape->is_object()) {
        std::vector<std::string> inside;
        for (const std::string& leaf : DumpLeafPaths(*shape)) inside.push_back(path + "." + leaf);
        Fail(keyAt, owner + ": " + Quoted(path) + " is a group; name one of " +
                        JoinWords(inside, "or"));
    }
    const DumpUnit unit = DumpPathUnit(path);
    // A path with a unit whose value is scalar but not integer text is read in that unit. Integer
    // text falls through below and is compared as a raw value.
    if (unit != DumpUnit::None && node.IsScalar() && !ParseInteger(node.text)) {
        const DocumentPlace at = PlaceOf(node, keyAt);
        if (unit == DumpUnit::Temperature) {
            if (auto degrees = DegreesAsWritten(node.text, path, at)) return *degrees;
            Fail(at, path + " wants a whole number (1/256 degree F) or degrees as shown, such "
                            "as 70F or 21.5C, not " + Quoted(node.text));
        }
        // Any other unit is read as a time of day and stored as its time word.
        if (auto word = TimeWordAsWritten(node.text)) return {path, *word, WrittenAs::Raw};
        Fail(at, path + " wants a whole number (a time word) or a time of day such as \"22:00\", "
                        "not " + Quoted(node.text));
    }
    DumpJson read = ExpectedAs(node, keyAt, *shape, path);
    // A fixed list must give exactly as many entries as the shape has.
    if (shape->is_array() && IsFixedList(path) && read.size() != shape->size())
        Fail(PlaceOf(node, keyAt), owner + ": " + path + " has " + std::to_string(shape->size()) +
                                       " entries, the list given " + std::to_string(read.size()));
    return {path, std::move(read), WrittenAs::Raw};
}

ExpectValues ReadExpect(const DocumentNode& value, DocumentPlace at) {
    // No key list is given, so any key is taken as a dump path. At least one key is required.
    const MapEntries map = ReadMap(value, at, "expect", {});
    if (map.entries.empty())
        Fail(PlaceOf(value, at), "expect wants at least one dump path and its value");
    ExpectValues expect;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [path, expected] = map.entries[i];
        expect.values.push_back(ReadExpectedValue(*expected, map.keyPlaces[i], path, "expect"));
    }
    return expect;
}

std::string DegreesText(double degrees, WrittenAs scale) {
    // For example, 21.5 is written "21.500000", which is trimmed to "21.5" and gives "21.5C". The
    // value 70 gives "70F".
    std::string text = std::to_string(degrees);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + (scale == WrittenAs::Celsius ? "C" : "F");
}

bool Holds(const ExpectedValue& e, const std::optional<DumpJson>& found) {
    if (!found) return false;
    // Raw values must equal the found value exactly. Degrees need an integer found value in the
    // int16_t range, which ShownDegrees turns into the scale the writer used. That result must
    // equal the written number exactly.
    if (e.writtenAs == WrittenAs::Raw) return *found == e.value;
    if (!found->is_number_integer()) return false;
    const int64_t raw = found->get<int64_t>();
    if (raw < -32768 || raw > 32767) return false;
    return ShownDegrees(static_cast<int16_t>(raw), e.writtenAs == WrittenAs::Celsius) ==
           e.value.get<double>();
}

std::string ExpectedText(const ExpectedValue& e) {
    if (e.writtenAs == WrittenAs::Raw) return e.value.dump();
    return DegreesText(e.value.get<double>(), e.writtenAs);
}

// The value found, with what the device shows for it when the path has a unit.
std::string FoundText(const ExpectedValue& e, const std::optional<DumpJson>& found) {
    if (!found) return "nothing";
    std::string text = found->dump();
    if (!found->is_number_integer()) return text;
    const int64_t raw = found->get<int64_t>();
    const DumpUnit unit = DumpPathUnit(e.path);
    // Temperatures also show their displayed degrees, in Celsius only when written in Celsius. A
    // time word with minutes under 60 also shows its clock, so 5632 reads "5632 (22:00)".
    if (unit == DumpUnit::Temperature && raw >= -32768 && raw <= 32767) {
        const bool celsius = e.writtenAs == WrittenAs::Celsius;
        const WrittenAs scale = celsius ? WrittenAs::Celsius : WrittenAs::Fahrenheit;
        text += " (" + DegreesText(ShownDegrees(static_cast<int16_t>(raw), celsius), scale) + ")";
    } else if (unit == DumpUnit::TimeWord && raw >= 0 && (raw & 0xFF) < 60) {
        char clock[16];
        std::snprintf(clock, sizeof clock, " (%02d:%02d)", static_cast<int>(raw >> 8),
                      static_cast<int>(raw & 0xFF));
        text += clock;
    }
    return text;
}

std::string Mismatch(const ExpectedValue& e, const std::optional<DumpJson>& found) {
    return e.path + ": expected " + ExpectedText(e) + ", found " + FoundText(e, found);
}

StepFailures RunExpect(StepContext& context, const ExpectValues& step) {
    // The dump is built once per step. Every expected value is checked against it, and each
    // mismatch adds a line, so all the failing paths are reported together.
    const DumpJson dump = BuildStateDump(context.core.device(), context.core.room());
    StepFailures failures;
    for (const ExpectedValue& e : step.values) {
        const DumpJson* at = FindDumpValue(dump, e.path);
        const std::optional<DumpJson> found = at != nullptr ? std::optional<DumpJson>(*at) : std::nullopt;
        if (!Holds(e, found)) failures.push_back(Mismatch(e, found));
    }
    return failures;
}

std::vector<uint32_t> SegmentList(const DocumentNode& node, DocumentPlace fallback,
                                  const std::string& owner) {
    const DocumentPlace at = PlaceOf(node, fallback);
    if (!node.IsSequence())
        Fail(at, owner + " wants a list of segment numbers or catalogue words, not " + Shown(node));
    std::vector<uint32_t> segments;
    for (const DocumentNode& entry : node.items) {
        const DocumentPlace entryAt = PlaceOf(entry, at);
        const std::string text =
            ScalarText(entry, at, owner + " wants segment numbers or catalogue words");
        if (const std::optional<int64_t> n = ParseInteger(text)) {
            // Segment numbers must run from 0 to kSegmentCount - 1.
            if (*n < 0 || *n >= kSegmentCount)
                Fail(entryAt, owner + ": segment numbers run from 0 to " +
                                  std::to_string(kSegmentCount - 1) + ", not " + text);
            segments.push_back(static_cast<uint32_t>(*n));
            continue;
        }
        const CatalogueWordMatch match = FindCatalogueWord(text);
        if (match.segments.empty())
            Fail(entryAt, owner + ": no segment of the LCD shows " + Quoted(text) +
                              " (words are written as the glass shows them, such as Locked or Heat On;"
                              " climanova --list-words lists them)");
        // A word that lights several segments is accepted only when it matches as a phrase, and
        // then all its segments are added. Otherwise the writer must give a number.
        if (match.segments.size() > 1 && !match.phrase) {
            std::vector<std::string> candidates;
            for (uint32_t s : match.segments) candidates.push_back(DescribeSegment(s));
            Fail(entryAt,
                 owner + ": " + Quoted(text) + " names " + std::to_string(match.segments.size()) +
                     " segments: " + JoinWords(candidates, "and") + "; write the segment number");
        }
        segments.insert(segments.end(), match.segments.begin(), match.segments.end());
    }
    return segments;
}

ExpectLcd ReadExpectLcd(const DocumentNode& value, DocumentPlace at) {
    // Each entry is optional, but at least one is required. The text entries are compared only
    // when they are given.
    const MapEntries map = ReadMap(value, at, "expect-lcd",
                                   {"shows", "hides", "blinks", "main", "setpoint", "small"});
    if (map.entries.empty()) Fail(PlaceOf(value, at), "expect-lcd wants at least one entry");
    ExpectLcd lcd;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [key, entry] = map.entries[i];
        const DocumentPlace keyAt = map.keyPlaces[i];
        const std::string owner = "expect-lcd " + key;
        if (key == "shows") lcd.shows = SegmentList(*entry, keyAt, owner);
        if (key == "hides") lcd.hides = SegmentList(*entry, keyAt, owner);
        if (key == "blinks") lcd.blinks = SegmentList(*entry, keyAt, owner);
        if (key == "main") lcd.main = UnicodeText(*entry, keyAt, owner + " wants the text it reads");
        if (key == "setpoint")
            lcd.setpoint = UnicodeText(*entry, keyAt, owner + " wants the text it reads");
        if (key == "small")
            lcd.small = UnicodeText(*entry, keyAt, owner + " wants the text it reads");
    }
    return lcd;
}

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    quoted += Printable(text);
    quoted += '"';
    return quoted;
}

std::string LcdReads(const Device& dev) {
    const LcdText text = ReadLcdText(dev);
    const std::vector<uint32_t> blinking = BlinkingSegmentNumbers(dev);
    std::string words;
    // The list of words is joined with ", ".
    for (const std::string& w : text.words) words += (words.empty() ? "" : ", ") + w;
    return "the LCD reads: main " + Quote(text.main) + ", set point " + Quote(text.setpoint) +
           ", small digits " + Quote(text.small) + ", words [" + words + "]; blinking " +
           (blinking.empty() ? "none" : SegmentNumbersText(blinking));
}

// How the LCD differs from what `lcd` expects; empty when it shows that.
StepFailures LcdDifferences(const Device& dev, const ExpectLcd& lcd) {
    StepFailures failures;
    // shows needs the segment lit. hides needs it neither blinking nor lit, and blinking is tested
    // first so the message tells the two apart. blinks needs the segment to blink.
    for (uint32_t s : lcd.shows)
        if (!SeenOnLcd(dev, s)) failures.push_back("shows " + DescribeSegment(s) + ": found dark");
    for (uint32_t s : lcd.hides) {
        if (BlinksOnLcd(dev, s))
            failures.push_back("hides " + DescribeSegment(s) + ": found blinking");
        else if (SeenOnLcd(dev, s))
            failures.push_back("hides " + DescribeSegment(s) + ": found lit");
    }
    for (uint32_t s : lcd.blinks)
        if (!BlinksOnLcd(dev, s))
            failures.push_back("blinks " + DescribeSegment(s) + ": found " +
                               (SeenOnLcd(dev, s) ? "lit steady" : "dark"));
    const LcdText text = ReadLcdText(dev);
    const struct {
        const char* name;
        const std::optional<std::string>& expected;
        const std::string& found;
    } fields[] = {{"main", lcd.main, text.main},
                  {"setpoint", lcd.setpoint, text.setpoint},
                  {"small", lcd.small, text.small}};
    for (const auto& f : fields)
        if (f.expected && *f.expected != f.found)
            failures.push_back(std::string(f.name) + ": expected " + Quote(*f.expected) +
                               ", found " + Quote(f.found));
    return failures;
}

StepFailures RunExpectLcd(StepContext& context, const ExpectLcd& lcd) {
    const Device& dev = context.core.device();
    StepFailures failures = LcdDifferences(dev, lcd);
    // The full readout is added only when something differs, so a failure shows what the glass
    // shows.
    if (!failures.empty()) failures.push_back(LcdReads(dev));
    return failures;
}

PictureRegion ReadRegion(const DocumentNode& node, DocumentPlace fallback) {
    const DocumentPlace at = PlaceOf(node, fallback);
    const std::string wanted = "screenshot region wants [x, y, width, height] in window pixels";
    // The region must be exactly four numbers. x and y must lie inside the window, and width and
    // height run from 1 to the distance to the window's edge. With x = 10, the width can be at
    // most kClientWidth - 10.
    if (!node.IsSequence() || node.items.size() != 4) Fail(at, wanted + ", not " + Shown(node));
    const int64_t x = WholeNumber(node.items[0], at, "region x", 0, kClientWidth - 1);
    const int64_t y = WholeNumber(node.items[1], at, "region y", 0, kClientHeight - 1);
    const int64_t w = WholeNumber(node.items[2], at, "region width", 1, kClientWidth - x);
    const int64_t h = WholeNumber(node.items[3], at, "region height", 1, kClientHeight - y);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

Screenshot ReadScreenshot(const DocumentNode& value, DocumentPlace at) {
    const std::string wanted = "screenshot wants a file path, or {file, compare-with, region, tolerance}";
    // A plain scalar is the output file, with no comparison, region or tolerance.
    if (!value.IsMap()) {
        const std::string path = ScalarText(value, at, wanted);
        if (path.empty()) Fail(PlaceOf(value, at), wanted);
        Screenshot shot;
        shot.path = path;
        return shot;
    }
    const MapEntries map =
        ReadMap(value, at, "screenshot", {"file", "compare-with", "region", "tolerance"});
    const DocumentPlace mapAt = PlaceOf(value, at);
    Screenshot shot;
    if (const DocumentNode* file = map.Find("file"))
        shot.path = ScalarText(*file, mapAt, "screenshot file wants a file path");
    if (const DocumentNode* ref = map.Find("compare-with"))
        shot.compareWith = ScalarText(*ref, mapAt, "screenshot compare-with wants a PNG file");
    // At least one of file and compare-with is needed, and either alone is enough.
    if (shot.path.empty() && shot.compareWith.empty())
        Fail(mapAt, "screenshot needs a file or a picture to compare-with");
    if (const DocumentNode* region = map.Find("region")) shot.region = ReadRegion(*region, mapAt);
    if (const DocumentNode* tolerance = map.Find("tolerance")) {
        // A tolerance needs compare-with. It may reach 16 times the window's pixel count.
        if (shot.compareWith.empty())
            Fail(PlaceOf(*tolerance, mapAt), "screenshot tolerance needs compare-with");
        shot.tolerance = static_cast<uint64_t>(
            WholeNumber(*tolerance, mapAt, "screenshot tolerance", 0, int64_t{kClientWidth} * kClientHeight * 16));
    }
    return shot;
}

// The picture a screenshot takes: the window (the device, or the front end's whole window),
// enlarged, cut to the region; nothing, with the reason, when it cannot be painted.
std::optional<Picture> TakePicture(StepContext& context, const Screenshot& step,
                                   std::string& error) {
    // Deferred drawing is flushed first, so the picture shows the device as it is now.
    if (context.frame != nullptr) context.frame->Flush();
    Picture picture;
    if (context.windowPicture) {
        // The front end's painter is used when one is set. It can fail with a reason, and then no
        // picture is taken.
        if (!context.windowPicture(context.core, context.quarters, picture, error)) return std::nullopt;
    } else {
        picture = ScaleByQuarters(context.core.frame(), context.quarters);
    }
    if (step.region) {
        const PictureRegion& r = *step.region;
        const int q = context.quarters;
        // Both edges are scaled and then subtracted, instead of scaling the width, so the crop's
        // far edges fall where ScaledLength puts them in the full picture.
        const int x = ScaledLength(r.x, q), y = ScaledLength(r.y, q);
        picture = picture.Crop(
            {x, y, ScaledLength(r.x + r.width, q) - x, ScaledLength(r.y + r.height, q) - y});
    }
    return picture;
}

std::string ReferencePath(const StepContext& context, const std::string& path) {
    // A relative path is resolved against the scenario's folder. An absolute path, an empty path,
    // or a scenario with no folder keeps the path unchanged.
    if (context.scenarioFolder.empty() || path.empty() || path[0] == '/') return path;
    return context.scenarioFolder + "/" + path;
}

// "shots/home.png" -> "shots/home.diff.png"
std::string DifferencePath(const std::string& reference) {
    const size_t slash = reference.rfind('/');
    const size_t dot = reference.rfind('.');
    // With no dot after the last slash, the suffix is appended. So "shots.v2/home" gives
    // "shots.v2/home.diff.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return reference + ".diff.png";
    return reference.substr(0, dot) + ".diff.png";
}

// The pixels where `found` differs from `reference` in red over a pale copy of the
// reference, and how many there are.
Picture DifferencePicture(const Picture& reference, const Picture& found, uint64_t& differing) {
    Picture diff(reference.width(), reference.height());
    differing = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const Pixel r = reference.at(x, y);
            // Pixels are compared through RgbOf. Each differing pixel is painted red and counted.
            if (RgbOf(r) != RgbOf(found.at(x, y))) {
                ++differing;
                diff.set(x, y, OpaqueRgb(0xFF, 0, 0));
                continue;
            }
            const auto pale = [](uint32_t channel) {
                // Each channel moves three quarters of the way to white: 0 becomes 192, and 255
                // stays 255.
                return static_cast<uint8_t>(255 - (255 - channel) / 4);
            };
            diff.set(x, y, OpaqueRgb(pale((r >> 16) & 0xFF), pale((r >> 8) & 0xFF), pale(r & 0xFF)));
        }
    }
    return diff;
}

StepFailures ComparePicture(StepContext& context, const Screenshot& step, const Picture& picture) {
    const std::string reference = ReferencePath(context, step.compareWith);
    std::string error;
    Picture expected;
    if (context.updateShots) {
        // When updating, a reference that already holds the same picture is left alone. One that
        // is missing or different is rewritten, and the step passes.
        if (ReadPngFile(reference, expected, error) && expected == picture) return {};
        if (!WritePngFile(picture, reference, error))
            return {"cannot update " + error};
        return {};
    }
    if (!ReadPngFile(reference, expected, error))
        return {"cannot read the reference " + error +
                " (climanova test --update-shots writes it)"};
    // The sizes must match before pixels are compared, because DifferencePicture reads both
    // pictures over the reference's size.
    if (expected.width() != picture.width() || expected.height() != picture.height())
        return {"the picture is " + std::to_string(picture.width()) + " x " +
                std::to_string(picture.height()) + ", the reference " + reference + " " +
                std::to_string(expected.width()) + " x " + std::to_string(expected.height())};
    uint64_t differing = 0;
    const Picture diff = DifferencePicture(expected, picture, differing);
    // A count equal to the tolerance still passes.
    if (differing <= step.tolerance) return {};
    const std::string diffPath = DifferencePath(reference);
    std::string failure = std::to_string(differing) + " pixels differ from " + reference +
                          " (tolerance " + std::to_string(step.tolerance) + ")";
    // The difference picture is written next to the reference. Failing to write it is noted in the
    // same failure line.
    if (WritePngFile(diff, diffPath, error))
        failure += "; the difference is in " + diffPath;
    else
        failure += "; cannot write the difference " + error;
    return {failure};
}

RecordRoom ReadRecord(const DocumentNode& value, DocumentPlace at) {
    const std::string path = ScalarText(value, at, "record wants a CSV file path");
    if (path.empty()) Fail(PlaceOf(value, at), "record wants a CSV file path");
    return {path};
}

StepFailures RunRecord(StepContext& context, const RecordRoom& step) {
    std::string error;
    // After this, the runner flushes the recording after every step and fails the step that was
    // running if the recording stops.
    if (!context.core.StartRecording(step.path, error))
        return {"cannot record to " + step.path + ": " + error};
    return {};
}

ChartFile ReadChart(const DocumentNode& value, DocumentPlace at) {
    const std::string path = ScalarText(value, at, "chart wants a PNG file path");
    if (path.empty()) Fail(PlaceOf(value, at), "chart wants a PNG file path");
    return {path};
}

StepFailures RunChart(StepContext& context, const ChartFile& step) {
    std::string error;
    // The chart is drawn from what the core has recorded.
    if (!WriteRecordedChart(context.core, step.path, error))
        return {"cannot write " + step.path + ": " + error};
    return {};
}

StepFailures RunScreenshot(StepContext& context, const Screenshot& step) {
    std::string error;
    const std::optional<Picture> taken = TakePicture(context, step, error);
    if (!taken) return {"cannot paint the window: " + error};
    const Picture& picture = *taken;
    // The file is written before any comparison, and a write error ends the step without
    // comparing.
    if (!step.path.empty() && !WritePngFile(picture, step.path, error))
        return {"cannot write " + error};
    if (!step.compareWith.empty()) return ComparePicture(context, step, picture);
    return {};
}

// ---- Waiting ----

WaitUntil ReadWaitUntil(const DocumentNode& value, DocumentPlace at) {
    const MapEntries map = ReadMap(value, at, "wait-until", {"path", "equals", "lcd", "within"});
    const DocumentPlace mapAt = PlaceOf(value, at);
    WaitUntil wait;
    const DocumentNode* path = map.Find("path");
    const DocumentNode* lcd = map.Find("lcd");
    // Exactly one of path and lcd must be given.
    if ((path == nullptr) == (lcd == nullptr))
        Fail(mapAt, "wait-until wants either path and equals, or lcd");
    if (path != nullptr) {
        const std::string name = ScalarText(*path, mapAt, "wait-until path wants a dump path");
        // equals is read exactly as an expect value for the named path, and errors point at the
        // path's place.
        wait.value = ReadExpectedValue(Required(map, value, at, "wait-until", "equals"),
                                       PlaceOf(*path, mapAt), name, "wait-until");
    } else {
        if (map.Find("equals") != nullptr) Fail(mapAt, "wait-until equals goes with path, not lcd");
        wait.lcd = ReadExpectLcd(*lcd, mapAt);
    }
    // within is required in both forms.
    wait.withinTicks = DurationTicks(Required(map, value, at, "wait-until", "within"), mapAt,
                                     "wait-until within");
    return wait;
}

StepFailures WaitFailures(const Device& dev, const WaitUntil& wait) {
    if (wait.value) {
        const std::optional<DumpJson> found = DumpValueAt(dev, wait.value->path);
        if (Holds(*wait.value, found)) return {};
        return {Mismatch(*wait.value, found)};
    }
    return LcdDifferences(dev, *wait.lcd);
}

StepFailures RunWaitUntil(StepContext& context, const WaitUntil& wait) {
    uint64_t waited = 0;
    // The condition is checked before the first tick, so a condition that already holds passes
    // after 0 ticks. After that it is checked after each tick: a limit of 10 ticks means at most
    // 11 checks.
    StepFailures failures = WaitFailures(context.core.device(), wait);
    while (!failures.empty() && waited < wait.withinTicks) {
        context.core.Tick();
        ++waited;
        failures = WaitFailures(context.core.device(), wait);
    }
    if (failures.empty()) {
        if (context.notes != nullptr)
            *context.notes << "held after " << DeviceTimeText(waited) << " (" << waited << " ticks)\n";
        return {};
    }
    StepFailures reasons = {"did not hold within " + DeviceTimeText(wait.withinTicks) + "; last seen:"};
    // The failures from the last check are listed under the heading, indented by two spaces.
    for (std::string& failure : failures) reasons.push_back("  " + failure);
    if (wait.lcd) reasons.push_back(LcdReads(context.core.device()));
    return reasons;
}

// ---- The table ----

// One row: the kind's name, how its value is read into `Args`, and how `Args` run.
template <typename Args, Args (*Read)(const DocumentNode&, DocumentPlace),
          StepFailures (*Run)(StepContext&, const Args&)>
constexpr StepKind Kind(const char* name) {
    return {name,
            [](const DocumentNode& value, DocumentPlace at) { return StepAction(Read(value, at)); },
            [](StepContext& context, const StepAction& action) {
                const Args* args = action.As<Args>();
                // An action that holds another kind's struct is reported as a failure instead of
                // being run.
                return args != nullptr ? Run(context, *args)
                                       : StepFailures{"its arguments are of another step"};
            }};
}

// Grouped by what the steps do; a new kind joins its group.
constexpr StepKind kStepKinds[] = {
    // Time
    Kind<AdvanceTicks, ReadTicks, RunAdvance>("ticks"),
    Kind<AdvanceTicks, ReadDelay, RunAdvance>("delay"),

    // The pointer
    Kind<PressKey, ReadPress, RunPress>("press"),
    Kind<ReleasePointer, ReadRelease, RunRelease>("release"),
    Kind<ClickPlace, ReadClick, RunClick>("click"),
    Kind<HoldKey, ReadHold, RunHold>("hold"),
    Kind<TouchPoint, ReadTouch, RunTouch>("touch"),

    // Settings
    Kind<SetParameterValue, ReadSetParameter, RunSetParameter>("set-parameter"),
    Kind<SetTimeOfDay, ReadSetTime, RunSetTime>("set-time"),
    Kind<SetDate, ReadSetDate, RunSetDate>("set-date"),
    Kind<SetRoom, ReadSetRoom, RunSetRoom>("set-room"),
    Kind<SetUpRoom, ReadRoom, RunRoom>("room"),

    // The device's memory
    Kind<CutPower, ReadPowerCycle, RunPowerCycle>("power-cycle"),
    Kind<SaveStateTo, ReadSaveState, RunSaveState>("save-state"),
    Kind<LoadStateFrom, ReadLoadState, RunLoadState>("load-state"),

    // Looking at the device
    Kind<DumpState, ReadDump, RunDump>("dump"),
    Kind<ExpectValues, ReadExpect, RunExpect>("expect"),
    Kind<ExpectLcd, ReadExpectLcd, RunExpectLcd>("expect-lcd"),
    Kind<Screenshot, ReadScreenshot, RunScreenshot>("screenshot"),
    Kind<WaitUntil, ReadWaitUntil, RunWaitUntil>("wait-until"),

    // The window
    Kind<RepaintWindow, ReadRepaint, RunRepaint>("repaint"),
    Kind<RecordRoom, ReadRecord, RunRecord>("record"),
    Kind<ChartFile, ReadChart, RunChart>("chart"),
};

}  // namespace

std::span<const StepKind> StepKinds() {
    // The table is returned in its written order, grouped as above.
    return kStepKinds;
}

const StepKind* FindStepKind(std::string_view name) {
    // The search is linear, and each name in the table appears once. An unknown name gives
    // nullptr.
    for (const StepKind& kind : kStepKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

ClientPoint PlacePoint(PointerPlace place) {
    switch (place) {
        case PointerPlace::Installer:
            // The installer corner and the two switch areas are placed directly. Keys are found
            // through their hit areas.
            return {kInstallerCornerWidth / 2, kInstallerCornerHeight / 2};
        case PointerPlace::SwitchOpen:
            return SwitchCentre(kSwitchOpenArea);
        case PointerPlace::SwitchClosed:
            return SwitchCentre(kSwitchClosedArea);
        default:
            break;
    }
    const uint8_t code = KeyCodeOf(place);
    // A key gets the centre of the first hit area that carries its code. A code found in no area
    // gives (0, 0).
    for (const HitArea& area : kHitAreas)
        if (area.keyCode == code)
            return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    return {0, 0};
}

std::optional<PointerPlace> PlaceAt(ClientPoint p) {
    // The installer corner is tested first, so it wins over anything that overlaps it.
    if (p.x >= 0 && p.y >= 0 && p.x < kInstallerCornerWidth && p.y < kInstallerCornerHeight)
        return PointerPlace::Installer;
    const int px = p.x - kPhotoLeft;
    const int py = p.y - kPhotoTop;
    // Key areas include their edges, while switch areas below exclude theirs. A hit area whose
    // code matches no named key is passed over.
    for (const HitArea& area : kHitAreas)
        if (px >= area.left && px <= area.right && py >= area.top && py <= area.bottom) {
            for (const NamedPlace& key : kKeyNames)
                if (KeyCodeOf(key.place) == area.keyCode) return key.place;
        }
    const auto inside = [px, py](const SwitchArea& a) {
        return px > a.left && px < a.right && py > a.top && py < a.bottom;
    };
    if (inside(kSwitchOpenArea)) return PointerPlace::SwitchOpen;
    if (inside(kSwitchClosedArea)) return PointerPlace::SwitchClosed;
    return std::nullopt;
}

std::optional<PointerPlace> PlaceOfKeyCode(uint8_t code) {
    for (const NamedPlace& key : kKeyNames)
        if (code != key::Release && KeyCodeOf(key.place) == code) return key.place;
    return std::nullopt;
}

const char* PlaceName(PointerPlace place) {
    for (const NamedPlace& p : kKeyNames)
        if (p.place == place) return p.name;
    for (const NamedPlace& p : kClickOnlyNames)
        if (p.place == place) return p.name;
    // A place with no name gives "".
    return "";
}

std::optional<SetTimeOfDay> TimeOfDayFromText(const std::string& text, std::string& why) {
    int fields[3] = {0, 0, 0};
    int count = 0;
    size_t start = 0;
    bool ok = true;
    while (ok && count < 3) {
        const size_t colon = text.find(':', start);
        const std::string part =
            text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const bool digitsOnly =
            !part.empty() && part.size() <= 2 &&
            std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The first field takes one or two digits, and later fields take exactly two. "7:05" gives
        // 7:05:00, "07:5" is rejected, and "12" alone has too few fields.
        ok = digitsOnly && (count == 0 || part.size() == 2);
        if (ok) fields[count++] = Digits(part, 0, part.size());
        if (colon == std::string::npos) break;
        start = colon + 1;
        // A colon after the third field means a fourth field, and the text is rejected.
        if (count == 3) ok = false;  // a fourth field
    }
    if (!ok || count < 2) {
        why = "wants \"HH:MM\" or \"HH:MM:SS\", not " + Quoted(text);
        return std::nullopt;
    }
    // Seconds default to 0 when only two fields are given.
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        why = Quoted(text) + " is no time of day";
        return std::nullopt;
    }
    return SetTimeOfDay{static_cast<int8_t>(fields[0]), static_cast<uint8_t>(fields[1]),
                        static_cast<uint8_t>(fields[2])};
}

std::optional<SetDate> DateFromText(const std::string& text, std::string& why) {
    // The text must be exactly 10 characters long, with dashes at positions 4 and 7. Any other
    // shape gives -1 for every field and is rejected.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    const int year = shaped ? Digits(text, 0, 4) : -1;
    const int month = shaped ? Digits(text, 5, 2) : -1;
    const int day = shaped ? Digits(text, 8, 2) : -1;
    if (year < 0 || month < 0 || day < 0) {
        why = "wants \"YYYY-MM-DD\", not " + Quoted(text);
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        why = Quoted(text) + " is no date";
        return std::nullopt;
    }
    return SetDate{static_cast<uint16_t>(year), static_cast<uint8_t>(month),
                   static_cast<uint8_t>(day)};
}

bool OnDeviceCalendar(const SetDate& date) {
    // Only years 2001 to 2178 are accepted. The month's length comes from the year within its
    // century, so 2100 is checked as year 0.
    if (date.year < 2001 || date.year > 2178 || date.month < 1 || date.month > 12) return false;
    const auto yearInCentury = static_cast<uint8_t>(date.year % 100);
    return date.day >= 1 && date.day <= DaysInMonth(date.month, yearInCentury);
}

std::optional<int16_t> RoomReadingFromText(const std::string& text) {
    const std::optional<double> degrees = ParseDecimal(text);
    // For example, 127.99 times 256 rounds to 32765 and is kept, while 128 gives 32768 and is
    // rejected. The value -128 gives -32768 and is kept.
    const long reading = degrees ? std::lround(*degrees * 256.0) : 0;
    if (!degrees || reading < -32768 || reading > 32767) return std::nullopt;
    return static_cast<int16_t>(reading);
}

void ConfirmDateAndTime(StepContext& context) {
    // Each click goes through RunClick, so each one is a press and a release at Soft3 with no tick
    // between them.
    RunClick(context, ClickPlace{PointerPlace::Soft3});  // "Done" on the date
    RunClick(context, ClickPlace{PointerPlace::Soft3});  // "Done" on the time
}

StepFailures SetDateAndTime(StepContext& context, const SetDate& date, const SetTimeOfDay& time) {
    StepFailures failures = RunSetDate(context, date);
    // The time is set only when every date parameter was accepted.
    if (failures.empty()) failures = RunSetTime(context, time);
    return failures;
}

StepFailures SetRoomReading(StepContext& context, int16_t reading) {
    RoomChange change;
    // The room always becomes manual with the given reading.
    change.source = RoomSource::Manual;
    change.manualReading = reading;
    context.core.ChangeRoom(change);
    return {};
}

std::string DeviceTimeText(uint64_t ticks) {
    // Two ticks make a second, and an odd count adds ".5". For example, 172803 ticks are 86401
    // seconds, which reads "1d 00:00:01.5".
    const uint64_t seconds = ticks / 2;
    const uint64_t days = seconds / 86400;
    char text[64];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u%s",
                  static_cast<unsigned>(seconds / 3600 % 24), static_cast<unsigned>(seconds / 60 % 60),
                  static_cast<unsigned>(seconds % 60), ticks % 2 != 0 ? ".5" : "");
    return days > 0 ? std::to_string(days) + "d " + text : std::string(text);
}
