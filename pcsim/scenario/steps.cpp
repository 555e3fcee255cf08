#include "scenario/steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "core/deferred_frame.h"
#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/pointer.h"
#include "core/renderer.h"
#include "core/shell_files.h"
#include "core/simulator_core.h"
#include "scenario/document_reader.h"

namespace {

// ---- Time ----

AdvanceTicks ReadTicks(const DocumentNode& value, DocumentPlace at) {
    return {static_cast<uint64_t>(
        WholeNumber(value, at, "ticks", 0, static_cast<int64_t>(kMaxScenarioTicks)))};
}

AdvanceTicks ReadDelay(const DocumentNode& value, DocumentPlace at) {
    return {DurationTicks(value, at, "delay")};
}

void Advance(StepContext& context, uint64_t ticks) {
    for (uint64_t i = 0; i < ticks; ++i) context.core.Tick();
}

StepFailures RunAdvance(StepContext& context, const AdvanceTicks& step) {
    Advance(context, step.ticks);
    return {};
}

// ---- The pointer ----

struct PlaceName {
    const char* name;
    PointerPlace place;
};
constexpr PlaceName kKeyNames[] = {{"up", PointerPlace::Up},
                                   {"down", PointerPlace::Down},
                                   {"soft1", PointerPlace::Soft1},
                                   {"soft2", PointerPlace::Soft2},
                                   {"soft3", PointerPlace::Soft3}};
constexpr PlaceName kClickOnlyNames[] = {{"installer", PointerPlace::Installer},
                                         {"switch-open", PointerPlace::SwitchOpen},
                                         {"switch-closed", PointerPlace::SwitchClosed}};

PointerPlace ReadPlace(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                       bool clickPlaces) {
    std::vector<std::string> names;
    for (const PlaceName& p : kKeyNames) names.emplace_back(p.name);
    if (clickPlaces)
        for (const PlaceName& p : kClickOnlyNames) names.emplace_back(p.name);
    const std::string wanted = owner + " wants " + JoinWords(names, "or");
    const std::string text = ScalarText(node, fallback, wanted);
    for (const PlaceName& p : kKeyNames)
        if (text == p.name) return p.place;
    if (clickPlaces)
        for (const PlaceName& p : kClickOnlyNames)
            if (text == p.name) return p.place;
    Fail(PlaceOf(node, fallback), wanted + ", not " + Quoted(text));
}

constexpr int kMaxCoordinate = 100000;

ClientPoint ReadPoint(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                      bool insideWindow) {
    const MapEntries map = ReadMap(node, fallback, owner, {"x", "y"});
    const DocumentPlace at = PlaceOf(node, fallback);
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
    context.lastPress = p;
}

// A release off the window lets go of the pressed key only, as in the window.
void ReleaseAt(StepContext& context, ClientPoint p) {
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
    ReleaseAt(context, step.at ? *step.at : context.lastPress.value_or(ClientPoint{}));
    return {};
}

StepFailures RunClick(StepContext& context, const ClickPlace& step) {
    const ClientPoint p = PlacePoint(step.place);
    PressAt(context, p);
    ReleaseAt(context, p);
    return {};
}

StepFailures RunHold(StepContext& context, const HoldKey& step) {
    const ClientPoint p = PlacePoint(step.key);
    PressAt(context, p);
    Advance(context, step.ticks);
    ReleaseAt(context, p);
    return {};
}

StepFailures RunTouch(StepContext& context, const TouchPoint& step) {
    PressAt(context, step.at);
    ReleaseAt(context, step.at);
    return {};
}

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
    return {px + kPhotoLeft, py + kPhotoTop};
}

ClientPoint SwitchCentre(const SwitchArea& area) {
    return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// ---- Settings ----

SetParameterValue ReadSetParameter(const DocumentNode& value, DocumentPlace at) {
    const MapEntries map = ReadMap(value, at, "set-parameter", {"n", "value"});
    const DocumentPlace mapAt = PlaceOf(value, at);
    SetParameterValue set;
    set.n = static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "n"),
                                             mapAt, "set-parameter n", 0, kParameterCount - 1));
    set.value = static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "value"),
                                                 mapAt, "set-parameter value", 0, 255));
    return set;
}

SetTimeOfDay ReadSetTime(const DocumentNode& value, DocumentPlace at) {
    const std::string wanted = "set-time wants \"HH:MM\" or \"HH:MM:SS\"";
    const std::string text = ScalarText(value, at, wanted);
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
        ok = digitsOnly && (count == 0 || part.size() == 2);
        if (ok) fields[count++] = std::stoi(part);
        if (colon == std::string::npos) break;
        start = colon + 1;
        if (count == 3) ok = false;  // a fourth field
    }
    if (!ok || count < 2) Fail(PlaceOf(value, at), wanted + ", not " + Quoted(text));
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        Fail(PlaceOf(value, at), "set-time " + Quoted(text) + " is no time of day");
    return {static_cast<int8_t>(fields[0]), static_cast<uint8_t>(fields[1]),
            static_cast<uint8_t>(fields[2])};
}

SetDate ReadSetDate(const DocumentNode& value, DocumentPlace at) {
    const std::string wanted = "set-date wants \"YYYY-MM-DD\"";
    const std::string text = ScalarText(value, at, wanted);
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::all_of(text.begin(), text.end(),
                                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (!shaped) Fail(PlaceOf(value, at), wanted + ", not " + Quoted(text));
    return {static_cast<uint16_t>(std::stoi(text.substr(0, 4))),
            static_cast<uint8_t>(std::stoi(text.substr(5, 2))),
            static_cast<uint8_t>(std::stoi(text.substr(8, 2)))};
}

SetRoom ReadSetRoom(const DocumentNode& value, DocumentPlace at) {
    const std::string wanted = "set-room wants degrees F from -128 to 127.99, such as 72.5";
    const std::string text = ScalarText(value, at, wanted);
    double degrees = 0;
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), degrees);
    const bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
                        std::isfinite(degrees) &&
                        text.find_first_not_of("+-.0123456789") == std::string::npos;
    const long reading = number ? std::lround(degrees * 256.0) : 0;
    if (!number || reading < -32768 || reading > 32767)
        Fail(PlaceOf(value, at), wanted + ", not " + Quoted(text));
    return {static_cast<int16_t>(reading)};
}

std::string ParameterResult(uint8_t result) {
    switch (result) {
        case kParamNotAllowed:
            return "1 (not allowed)";
        case kParamBelowMinimum:
            return "2 (below the minimum)";
        case kParamAboveMaximum:
            return "3 (above the maximum)";
        default:
            return std::to_string(result);
    }
}

StepFailures RunSetParameter(StepContext& context, const SetParameterValue& step) {
    const uint8_t result = SetParameter(context.core.device(), step.n, step.value);
    if (result == kParamOk) return {};
    return {"parameter " + std::to_string(step.n) + " = " + std::to_string(step.value) +
            " was refused with result " + ParameterResult(result)};
}

StepFailures RunSetTime(StepContext& context, const SetTimeOfDay& step) {
    SetTime(context.core.device(), step.hour, step.minute, step.second);
    return {};
}

StepFailures RunSetDate(StepContext& context, const SetDate& step) {
    Device& dev = context.core.device();
    const struct {
        uint8_t n;
        int value;
        const char* what;
    } writes[] = {{param::Century, step.year / 100, "century"},
                  {param::Year, step.year % 100, "year"},
                  {param::Month, step.month, "month"},
                  {param::DayOfMonth, step.day, "day"}};
    for (const auto& w : writes) {
        const uint8_t result = SetParameter(dev, w.n, static_cast<uint8_t>(w.value));
        if (result != kParamOk)
            return {std::string(w.what) + " " + std::to_string(w.value) + " (parameter " +
                    std::to_string(w.n) + ") was refused with result " + ParameterResult(result)};
    }
    SetDateFromParameters(dev);
    return {};
}

StepFailures RunSetRoom(StepContext& context, const SetRoom& step) {
    SetSensorReading(context.core.device(), step.reading);
    return {};
}

// ---- Looking at the device ----

DumpState ReadDump(const DocumentNode& value, DocumentPlace at) {
    RequireNoValue(value, at, "dump");
    return {};
}

StepFailures RunDump(StepContext& context, const DumpState&) {
    context.out << BuildStateDump(context.core.device()).dump() << std::endl;
    return {};
}

// The shape every expected value is checked against (which paths exist, and what kind of
// value each holds).
const DumpJson& DumpShape() {
    static const DumpJson shape = StateDumpShape();
    return shape;
}

// The expected value as written, read as the kind of value the dump holds there.
DumpJson ExpectedAs(const DocumentNode& node, DocumentPlace fallback, const DumpJson& shape,
                    const std::string& path) {
    const DocumentPlace at = PlaceOf(node, fallback);
    if (shape.is_array()) {
        if (!node.IsSequence())
            Fail(at, path + " is a list; write it as [...], not " + Shown(node));
        DumpJson list = DumpJson::array();
        const DumpJson& element = shape.empty() ? DumpJson(0) : shape.front();
        for (size_t i = 0; i < node.items.size(); ++i)
            list.push_back(ExpectedAs(node.items[i], at, element, path + "." + std::to_string(i)));
        return list;
    }
    if (shape.is_string()) return ScalarText(node, fallback, path + " wants a text");
    const std::string text = ScalarText(node, fallback, path + " wants a whole number");
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value) Fail(at, path + " wants a whole number, not " + Quoted(text));
    return *value;
}

// The part of the dump shape at a path; lists of the LCD may be longer than the shape's.
const DumpJson* ShapeAt(const std::string& path) {
    const DumpJson* node = FindDumpValue(DumpShape(), path);
    if (node != nullptr) return node;
    // An index beyond the shape's list still names an element of a list that grows.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return nullptr;
    const DumpJson* list = FindDumpValue(DumpShape(), path.substr(0, dot));
    const std::optional<int64_t> index = ParseInteger(path.substr(dot + 1));
    if (list == nullptr || !list->is_array() || list->empty() || !index || *index < 0 ||
        path[dot + 1] == '+' || path[dot + 1] == '-')
        return nullptr;
    return &list->front();
}

bool IsFixedList(const std::string& path) {
    // Lists whose length the device fixes; the LCD's lists grow and shrink.
    return path.rfind("lcd.", 0) != 0;
}

ExpectValues ReadExpect(const DocumentNode& value, DocumentPlace at) {
    const MapEntries map = ReadMap(value, at, "expect", {});
    if (map.entries.empty())
        Fail(PlaceOf(value, at), "expect wants at least one dump path and its value");
    ExpectValues expect;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [path, expected] = map.entries[i];
        const DumpJson* shape = ShapeAt(path);
        if (shape == nullptr || (IsFixedList(path) && FindDumpValue(DumpShape(), path) == nullptr))
            Fail(map.keyPlaces[i], "expect: the dump has no " + Quoted(path) +
                                       " (paths are written like hold.type or relays.3)");
        if (shape->is_object()) {
            std::vector<std::string> inside;
            for (const std::string& leaf : DumpLeafPaths(*shape))
                inside.push_back(path + "." + leaf);
            Fail(map.keyPlaces[i],
                 "expect: " + Quoted(path) + " is a group; name one of " + JoinWords(inside, "or"));
        }
        DumpJson read = ExpectedAs(*expected, map.keyPlaces[i], *shape, path);
        if (shape->is_array() && IsFixedList(path) && read.size() != shape->size())
            Fail(PlaceOf(*expected, map.keyPlaces[i]),
                 "expect: " + path + " has " + std::to_string(shape->size()) +
                     " entries, the list given " + std::to_string(read.size()));
        expect.values.push_back({path, std::move(read)});
    }
    return expect;
}

StepFailures RunExpect(StepContext& context, const ExpectValues& step) {
    const DumpJson dump = BuildStateDump(context.core.device());
    StepFailures failures;
    for (const ExpectedValue& e : step.values) {
        const DumpJson* found = FindDumpValue(dump, e.path);
        if (found != nullptr && *found == e.value) continue;
        failures.push_back(e.path + ": expected " + e.value.dump() + ", found " +
                           (found != nullptr ? found->dump() : std::string("nothing")));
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
        if (key == "main") lcd.main = ScalarText(*entry, keyAt, owner + " wants the text it reads");
        if (key == "setpoint")
            lcd.setpoint = ScalarText(*entry, keyAt, owner + " wants the text it reads");
        if (key == "small")
            lcd.small = ScalarText(*entry, keyAt, owner + " wants the text it reads");
    }
    return lcd;
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Segments(const std::vector<uint32_t>& segments) {
    std::string text;
    for (uint32_t s : segments) {
        if (!text.empty()) text += ' ';
        text += std::to_string(s);
    }
    return text.empty() ? "none" : text;
}

std::string LcdReads(const Device& dev) {
    const LcdText text = ReadLcdText(dev);
    std::string words;
    for (const std::string& w : text.words) words += (words.empty() ? "" : ", ") + w;
    return "the LCD reads: main " + Quote(text.main) + ", set point " + Quote(text.setpoint) +
           ", small digits " + Quote(text.small) + ", words [" + words + "]; blinking " +
           Segments(BlinkingSegmentNumbers(dev));
}

StepFailures RunExpectLcd(StepContext& context, const ExpectLcd& lcd) {
    const Device& dev = context.core.device();
    StepFailures failures;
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
    if (!failures.empty()) failures.push_back(LcdReads(dev));
    return failures;
}

Screenshot ReadScreenshot(const DocumentNode& value, DocumentPlace at) {
    const std::string path = ScalarText(value, at, "screenshot wants a file path");
    if (path.empty()) Fail(PlaceOf(value, at), "screenshot wants a file path");
    return {path};
}

StepFailures RunScreenshot(StepContext& context, const Screenshot& step) {
    if (context.frame != nullptr) context.frame->Flush();
    std::string error;
    if (!WriteScreenshot(context.core, context.scale, step.path, error))
        return {"cannot write " + step.path + ": " + error};
    return {};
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

    // Looking at the device
    Kind<DumpState, ReadDump, RunDump>("dump"),
    Kind<ExpectValues, ReadExpect, RunExpect>("expect"),
    Kind<ExpectLcd, ReadExpectLcd, RunExpectLcd>("expect-lcd"),
    Kind<Screenshot, ReadScreenshot, RunScreenshot>("screenshot"),
};

}  // namespace

std::span<const StepKind> StepKinds() {
    return kStepKinds;
}

const StepKind* FindStepKind(const std::string& name) {
    for (const StepKind& kind : kStepKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

ClientPoint PlacePoint(PointerPlace place) {
    switch (place) {
        case PointerPlace::Installer:
            return {kInstallerCornerWidth / 2, kInstallerCornerHeight / 2};
        case PointerPlace::SwitchOpen:
            return SwitchCentre(kSwitchOpenArea);
        case PointerPlace::SwitchClosed:
            return SwitchCentre(kSwitchClosedArea);
        default:
            break;
    }
    const uint8_t code = KeyCodeOf(place);
    for (const HitArea& area : kHitAreas)
        if (area.keyCode == code)
            return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    return {0, 0};
}
