// The kinds of step a scenario can take. Each kind has its own struct of arguments, a read
// function (the document node -> the struct) and a run function (the struct -> what it does
// to the simulator), bound together in one row of the table in steps.cpp. A new kind of
// step is a struct here, its two functions and its row there.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "core/room/room_model.h"
#include "core/state_dump.h"
#include "scenario/document.h"
#include "scenario/step_action.h"

class DeferredFrame;
class SimulatorCore;

// ---- Arguments ----

// Where the pointer goes: the five keys, the hidden installer corner, the switch buttons.
enum class PointerPlace : uint8_t {
    Up,
    Down,
    Soft1,
    Soft2,
    Soft3,
    Installer,
    SwitchOpen,
    SwitchClosed,
};

// A point in client coordinates of the unscaled window.
struct ClientPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ClientPoint&) const = default;
};

struct AdvanceTicks {  // ticks, delay
    uint64_t ticks = 0;
    bool operator==(const AdvanceTicks&) const = default;
};
struct PressKey {
    PointerPlace key = PointerPlace::Up;
    bool operator==(const PressKey&) const = default;
};
struct ReleasePointer {
    std::optional<ClientPoint> at;  // none: at the last press point
    bool operator==(const ReleasePointer&) const = default;
};
struct ClickPlace {
    PointerPlace place = PointerPlace::Up;
    bool operator==(const ClickPlace&) const = default;
};
struct HoldKey {
    PointerPlace key = PointerPlace::Up;
    uint64_t ticks = 0;
    bool operator==(const HoldKey&) const = default;
};
struct TouchPoint {
    ClientPoint at;
    bool operator==(const TouchPoint&) const = default;
};
struct SetParameterValue {
    uint8_t n = 0;
    uint8_t value = 0;
    bool operator==(const SetParameterValue&) const = default;
};
struct SetTimeOfDay {
    int8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    bool operator==(const SetTimeOfDay&) const = default;
};
struct SetDate {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    bool operator==(const SetDate&) const = default;
};
struct SetRoom {
    int16_t reading = 0;  // 1/256 degree F
    bool operator==(const SetRoom&) const = default;
};
struct CutPower {  // power-cycle
    bool operator==(const CutPower&) const = default;
};
struct SaveStateTo {
    std::string path;
    bool operator==(const SaveStateTo&) const = default;
};
struct LoadStateFrom {
    std::string path;
    bool operator==(const LoadStateFrom&) const = default;
};
struct SetUpRoom {
    RoomChange change;
    bool operator==(const SetUpRoom&) const = default;
};
struct DumpState {
    bool operator==(const DumpState&) const = default;
};
struct RepaintWindow {
    bool operator==(const RepaintWindow&) const = default;
};
// How an expected value was written: as the dump holds it, or as degrees the display shows
// (a temperature path written "70F" or "21.5C"). Times of day ("22:00") are read into the
// dump's time word.
enum class WrittenAs : uint8_t { Raw, Fahrenheit, Celsius };
struct ExpectedValue {
    std::string path;  // dotted dump path
    DumpJson value;    // raw: as the dump holds it; in degrees: the degrees written
    WrittenAs writtenAs = WrittenAs::Raw;
    bool operator==(const ExpectedValue&) const = default;
};
struct ExpectValues {
    std::vector<ExpectedValue> values;
    bool operator==(const ExpectValues&) const = default;
};
struct ExpectLcd {
    std::vector<uint32_t> shows;  // lit or blinking
    std::vector<uint32_t> hides;  // dark and not blinking
    std::vector<uint32_t> blinks;
    std::optional<std::string> main;
    std::optional<std::string> setpoint;
    std::optional<std::string> small;
    bool operator==(const ExpectLcd&) const = default;
};
// A rectangle of the window picture, in client pixels of the unscaled window.
struct PictureRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRegion&) const = default;
};
struct Screenshot {
    std::string path;                     // written (relative to the working folder); may be empty
    std::string compareWith;              // reference picture (relative to the scenario's folder)
    std::optional<PictureRegion> region;  // only this part is written and compared
    uint64_t tolerance = 0;               // pixels that may differ
    bool operator==(const Screenshot&) const = default;
};
struct WaitUntil {
    std::optional<ExpectedValue> value;  // a dump path and the value it must hold, or
    std::optional<ExpectLcd> lcd;        // what the LCD must show
    uint64_t withinTicks = 0;
    bool operator==(const WaitUntil&) const = default;
};
struct RecordRoom {
    std::string path;
    bool operator==(const RecordRoom&) const = default;
};
struct ChartFile {
    std::string path;
    bool operator==(const ChartFile&) const = default;
};

// ---- Running ----

// Paints the whole picture of a front end's window (the device and the panel beside it),
// enlarged `quarters` / 4 times (core/picture.h), for the screenshot step; false with the
// reason when it cannot.
using WindowPicture =
    std::function<bool(const SimulatorCore& core, int quarters, Picture& out, std::string& error)>;

// What a step runs on: the started simulator and what the runner keeps between steps.
struct StepContext {
    SimulatorCore& core;
    std::ostream& out;  // where dumps go
    int quarters = kQuartersPerWhole;  // screenshots are enlarged this many quarters
    std::optional<ClientPoint> lastPress;
    DeferredFrame* frame = nullptr;  // the deferred drawing while it runs, else nullptr
    std::ostream* notes = nullptr;   // what a passing step reports (wait-until's time)
    std::string scenarioFolder;      // reference pictures are found from here ("" = working folder)
    bool updateShots = false;        // screenshots rewrite their references instead of comparing
    WindowPicture windowPicture;     // screenshots show this, else the device's frame
};

// Why a step failed, one reason a line; empty when it did what it should.
using StepFailures = std::vector<std::string>;

// ---- The table ----

struct StepKind {
    const char* name;  // as written in the file
    // Reads the step's value; `at` is where the step's name was written.
    StepAction (*read)(const DocumentNode& value, DocumentPlace at);
    StepFailures (*run)(StepContext& context, const StepAction& action);
};

// Every kind of step, in the order messages list them.
std::span<const StepKind> StepKinds();
// The kind named `name`; nullptr when there is none.
const StepKind* FindStepKind(std::string_view name);

// The client point a place is clicked at: the centre of its hit area.
ClientPoint PlacePoint(PointerPlace place);
// The place whose hit area holds client point `p`, for a press; nothing outside them. A
// press there and anywhere in the same area reaches the device the same way.
std::optional<PointerPlace> PlaceAt(ClientPoint p);
// The key of a device key code (the keyboard's keys), nothing for other codes.
std::optional<PointerPlace> PlaceOfKeyCode(uint8_t code);
// The name a step gives a place: "up", "soft2", "switch-open".
const char* PlaceName(PointerPlace place);

// ---- Values as written ----

// "HH:MM" or "HH:MM:SS"; otherwise nothing, and `why` says what is wrong.
std::optional<SetTimeOfDay> TimeOfDayFromText(const std::string& text, std::string& why);
// "YYYY-MM-DD" (the device refuses a day it does not have when the date is set).
std::optional<SetDate> DateFromText(const std::string& text, std::string& why);
// Whether the device's calendar holds the day: 2001-01-01 to 2178-12-31.
bool OnDeviceCalendar(const SetDate& date);
// Degrees F from -128 to 127.99 ("72.5") as the sensor's reading in 1/256 degree F.
std::optional<int16_t> RoomReadingFromText(const std::string& text);

// Runs the clicks of a person who enters the date and time a new unit asks for: "Done" on
// the date, "Done" on the time.
void ConfirmDateAndTime(StepContext& context);
// Sets the date and the clock (and starts it), as the set-date and set-time steps do; a
// refused date part is returned as the reason.
StepFailures SetDateAndTime(StepContext& context, const SetDate& date, const SetTimeOfDay& time);
StepFailures SetRoomReading(StepContext& context, int16_t reading);

// Device time for people: "00:05:30", "2d 04:00:00", "00:00:01.5".
std::string DeviceTimeText(uint64_t ticks);
