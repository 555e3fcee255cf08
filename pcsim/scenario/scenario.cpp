/*
 * Reads a YAML scenario text into a Scenario of typed steps, and refuses the whole text at the
 * first mistake with a one-line message naming the file, line and column. LoadScenarioFile reads
 * the file or stream into text. LoadScenario parses that text with yaml-cpp and passes the root to
 * ParseScenario, which walks the steps list and hands each step's single entry to ParseStep.
 * ParseStep dispatches by step name to small parsers for numbers, durations, places, points,
 * times, dates and expectations. Every parser reports a problem by throwing LoadFailure through
 * Fail, and LoadScenario turns that, or a yaml-cpp exception, into the load's error. Marks are
 * passed down as fallbacks, so a value without a place of its own is reported at its key or
 * parent.
 */
#include "scenario/scenario.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <sstream>

#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/renderer.h"

namespace {

// A load error: where in the file and what was expected there.
struct LoadFailure {
    // May be a null mark; Located then names only the source, with no line or column.
    YAML::Mark mark;
    std::string message;
};

// Every parse error leaves through this exception, and only LoadScenario catches it, so no parser
// needs an error return and parsing stops at the first mistake.
[[noreturn]] void Fail(const YAML::Mark& mark, const std::string& message) {
    throw LoadFailure{mark, message};
}

// A node's own place, or its key's for an empty value (the parser places an empty value
// where the next entry starts).
YAML::Mark MarkOf(const YAML::Node& node, const YAML::Mark& fallback) {
    if (!node.IsDefined() || node.IsNull()) return fallback;
    const YAML::Mark mark = node.Mark();
    // A defined, non-null node can still carry a null mark; the fallback is used then as well.
    return mark.is_null() ? fallback : mark;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Short text of a node for messages.
std::string Shown(const YAML::Node& node) {
    // A scalar shows as its text in quotes, such as 'abc'; an absent or null node shows as
    // "nothing".
    if (node.IsScalar()) return Quoted(node.Scalar());
    if (node.IsSequence()) return "a list";
    if (node.IsMap()) return "a map";
    return "nothing";
}

std::string JoinWords(const std::vector<std::string>& words, const std::string& last) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // Commas between words and `last` before the final one: {"a","b","c"} with "or" gives "a,
        // b or c". One word stands alone, and no words give "".
        if (i > 0) text += i + 1 == words.size() ? " " + last + " " : ", ";
        text += words[i];
    }
    return text;
}

// ---- Scalars ----

std::optional<int64_t> ParseInteger(const std::string& text) {
    // Takes an optional sign and then decimal digits or 0x/0X hex digits. Example: "-0x1F" sets
    // negative, switches to base 16, parses "1F" as 31 and returns -31.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    // The prefix counts only when at least one character follows it. A bare "0x" stays base 10,
    // parses "0", stops before the 'x' and is refused by the end check.
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // An empty body, or one longer than 18 characters, is refused. Eighteen decimal digits always
    // fit int64_t; a longer hex value that overflows is refused by from_chars' error instead.
    if (i >= text.size() || text.size() - i > 18) return std::nullopt;
    int64_t value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, base);
    // from_chars accepts a '-' of its own, so a second sign as in "--5" would parse as -5;
    // refusing negative results here rejects such double signs.
    if (ec != std::errc() || end != last || value < 0) return std::nullopt;
    return negative ? -value : value;
}

std::string ScalarText(const YAML::Node& node, const YAML::Mark& fallback,
                       const std::string& what) {
    // Lists, maps, and null or absent nodes all fail here, with `what` followed by ", not" and the
    // node's short text.
    if (!node.IsScalar()) Fail(MarkOf(node, fallback), what + ", not " + Shown(node));
    return node.Scalar();
}

int64_t WholeNumber(const YAML::Node& node, const YAML::Mark& fallback, const std::string& name,
                    int64_t min, int64_t max) {
    // Both bounds are inclusive. Example: "ticks" with 0 and 1000000000 accepts "0x10" as 16 and
    // refuses "-1".
    const std::string wanted =
        name + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    const std::string text = ScalarText(node, fallback, wanted);
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < min || *value > max)
        Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
    return *value;
}

constexpr uint64_t kMaxScenarioTicks = 1000000000;  // about 16 years of device time

// "500ms", "12s", "5m", "2h", "3d": a multiple of the 500 ms tick.
uint64_t DurationTicks(const YAML::Node& node, const YAML::Mark& fallback,
                       const std::string& name) {
    const std::string wanted =
        name + " wants a duration such as 500ms, 12s, 5m, 2h or 3d (a multiple of 500 ms)";
    const std::string text = ScalarText(node, fallback, wanted);
    // The leading digits are the count and the rest must be exactly one unit. Example: "12s" gives
    // 2 digits and unit "s", so 12 × 1000 = 12000 ms, which is 24 ticks.
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::string unit = text.substr(digits);
    static const std::pair<const char*, uint64_t> kUnits[] = {
        {"ms", 1}, {"s", 1000}, {"m", 60000}, {"h", 3600000}, {"d", 86400000}};
    uint64_t unitMs = 0;
    // Units must match whole, so "min" or "S" leaves unitMs at 0 and is refused. "1.5s" fails the
    // same way, because its unit would be ".5s".
    for (const auto& [suffix, ms] : kUnits)
        if (unit == suffix) unitMs = ms;
    uint64_t count = 0;
    // Twelve digits at most keeps the count below 10^12 before it is multiplied by the unit.
    if (digits == 0 || digits > 12 || unitMs == 0 ||
        std::from_chars(text.data(), text.data() + digits, count).ec != std::errc())
        Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
    const uint64_t ms = count * unitMs;
    // "750ms" is refused here (750 % 500 = 250), while "1s" passes with 2 ticks.
    if (ms % 500 != 0)
        Fail(MarkOf(node, fallback), name + " " + Quoted(text) + " is not a multiple of 500 ms");
    // The same cap as for a raw ticks step, counted in ticks rather than milliseconds.
    if (ms / 500 > kMaxScenarioTicks)
        Fail(MarkOf(node, fallback), name + " " + Quoted(text) + " is longer than " +
                                         std::to_string(kMaxScenarioTicks) + " ticks");
    return ms / 500;
}

// ---- Maps ----

const char* const kSteps[] = {"ticks",    "delay", "press",         "release",    "click",
                              "hold",     "touch", "set-parameter", "set-time",   "set-date",
                              "set-room", "dump",  "expect",        "expect-lcd", "screenshot"};

// The entries of a map whose keys must come from `allowed`, each at most once.
struct MapEntries {
    // Kept in file order, so steps read their entries in the order they are written; keyMarks[i]
    // is the place of entries[i].key.
    std::vector<std::pair<std::string, YAML::Node>> entries;
    std::vector<YAML::Mark> keyMarks;

    // A linear search, fine for the few keys a map holds. The pointer points into `entries` and
    // lives as long as this MapEntries.
    const YAML::Node* Find(const std::string& key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
};

MapEntries ReadMap(const YAML::Node& node, const YAML::Mark& fallback, const std::string& owner,
                   const std::vector<std::string>& allowed) {
    // The list of allowed keys is built once for every message, such as "hold takes key and for".
    const std::string takes = owner + " takes " + JoinWords(allowed, "and");
    if (!node.IsMap()) Fail(MarkOf(node, fallback), owner + " wants a map: " + takes);
    MapEntries map;
    for (auto it = node.begin(); it != node.end(); ++it) {
        // A key without a place of its own is reported at the map, or failing that at the map's
        // fallback.
        const YAML::Mark keyMark = MarkOf(it->first, MarkOf(node, fallback));
        if (!it->first.IsScalar()) Fail(keyMark, "a key of " + owner + " must be a name; " + takes);
        const std::string key = it->first.Scalar();
        // An empty `allowed` accepts any key; expect uses this for dump paths, which it checks
        // itself.
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(keyMark, "unknown key " + Quoted(key) + " in " + owner + "; " + takes);
        // Checked against the entries read so far, so the message points at the second occurrence.
        if (map.Find(key) != nullptr) Fail(keyMark, owner + " has " + Quoted(key) + " twice");
        map.entries.emplace_back(key, it->second);
        map.keyMarks.push_back(keyMark);
    }
    return map;
}

// A missing key has no place, so the error is placed at the map itself.
const YAML::Node& Required(const MapEntries& map, const YAML::Node& node,
                           const YAML::Mark& fallback, const std::string& owner,
                           const std::string& key) {
    const YAML::Node* value = map.Find(key);
    if (value == nullptr) Fail(MarkOf(node, fallback), owner + " needs " + key);
    return *value;
}

// ---- Pointer places ----

struct PlaceName {
    const char* name;
    PointerPlace place;
};
// Places that press, hold and click all accept.
constexpr PlaceName kKeyNames[] = {{"up", PointerPlace::Up},
                                   {"down", PointerPlace::Down},
                                   {"soft1", PointerPlace::Soft1},
                                   {"soft2", PointerPlace::Soft2},
                                   {"soft3", PointerPlace::Soft3}};
// Places that only click accepts.
constexpr PlaceName kClickOnlyNames[] = {{"installer", PointerPlace::Installer},
                                         {"switch-open", PointerPlace::SwitchOpen},
                                         {"switch-closed", PointerPlace::SwitchClosed}};

PointerPlace ParsePlace(const YAML::Node& node, const YAML::Mark& fallback,
                        const std::string& owner, bool clickPlaces) {
    // The message lists only the names this step accepts, such as "press wants up, down, soft1,
    // soft2 or soft3".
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
    Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
}

// The bound for release points, which may lie outside the window, in either direction.
constexpr int kMaxCoordinate = 100000;

ClientPoint ParsePoint(const YAML::Node& node, const YAML::Mark& fallback, const std::string& owner,
                       bool insideWindow) {
    const MapEntries map = ReadMap(node, fallback, owner, {"x", "y"});
    const YAML::Mark at = MarkOf(node, fallback);
    // Touch points must lie in the window (0 to kClientWidth - 1 across). Release points may range
    // from -100000 to 100000 on both axes.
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

// ---- Expectations ----

// The shape every expected value is checked against (which paths exist, and what kind of
// value each holds).
const DumpJson& DumpShape() {
    // Built on the first call and kept for the life of the program; each expect step checks
    // against this one copy.
    static const DumpJson shape = StateDumpShape();
    return shape;
}

// The expected value written in YAML, read as the kind of value the dump holds there.
DumpJson ExpectedAs(const YAML::Node& node, const YAML::Mark& fallback, const DumpJson& shape,
                    const std::string& path) {
    const YAML::Mark at = MarkOf(node, fallback);
    if (shape.is_array()) {
        if (!node.IsSequence())
            Fail(at, path + " is a list; write it as [...], not " + Shown(node));
        DumpJson list = DumpJson::array();
        // A list's first element gives the shape of every element. An empty list in the shape
        // reads its elements as whole numbers, the kind DumpJson(0) holds.
        const DumpJson& element = shape.empty() ? DumpJson(0) : shape.front();
        for (size_t i = 0; i < node.size(); ++i)
            list.push_back(ExpectedAs(node[i], at, element, path + "." + std::to_string(i)));
        return list;
    }
    // Text values take any scalar as written; every other kind of leaf is read as a whole number
    // through ParseInteger, so hex such as 0x1F is accepted.
    if (shape.is_string()) return ScalarText(node, fallback, path + " wants a text");
    const std::string text = ScalarText(node, fallback, path + " wants a whole number");
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value) Fail(at, path + " wants a whole number, not " + Quoted(text));
    return *value;
}

// The part of the dump shape at a path; lists of the LCD may be longer than the shape's.
const DumpJson* ShapeAt(const std::string& path) {
    // Paths the shape holds directly come first. Example: for "a.list.7" the shape lacks index 7,
    // so the part after the last dot is split off and the first element of "a.list" is used.
    const DumpJson* node = FindDumpValue(DumpShape(), path);
    if (node != nullptr) return node;
    // An index beyond the shape's list still names an element of a list that grows.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return nullptr;
    const DumpJson* list = FindDumpValue(DumpShape(), path.substr(0, dot));
    const std::optional<int64_t> index = ParseInteger(path.substr(dot + 1));
    // ParseInteger accepts "+3" and "-0", so a sign is checked for apart; an index must be plain
    // digits.
    if (list == nullptr || !list->is_array() || list->empty() || !index || *index < 0 ||
        path[dot + 1] == '+' || path[dot + 1] == '-')
        return nullptr;
    return &list->front();
}

bool IsFixedList(const std::string& path) {
    // Lists whose length the device fixes; the LCD's lists grow and shrink.
    return path.rfind("lcd.", 0) != 0;
}

ExpectValues ParseExpect(const YAML::Node& node, const YAML::Mark& fallback) {
    // Keys here are dump paths, so every name is allowed by ReadMap and checked against the shape
    // below.
    const MapEntries map = ReadMap(node, fallback, "expect", {});
    if (map.entries.empty())
        Fail(MarkOf(node, fallback), "expect wants at least one dump path and its value");
    ExpectValues expect;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [path, value] = map.entries[i];
        const DumpJson* shape = ShapeAt(path);
        // ShapeAt also accepts an index beyond a list, but only LCD lists may grow. For any other
        // path the index must exist in the shape itself.
        if (shape == nullptr || (IsFixedList(path) && FindDumpValue(DumpShape(), path) == nullptr))
            Fail(map.keyMarks[i], "expect: the dump has no " + Quoted(path) +
                                      " (paths are written like hold.type or relays.3)");
        // A group holds no single value, so the message lists every leaf under it, such as
        // "hold.type".
        if (shape->is_object()) {
            std::vector<std::string> inside;
            for (const std::string& leaf : DumpLeafPaths(*shape))
                inside.push_back(path + "." + leaf);
            Fail(map.keyMarks[i],
                 "expect: " + Quoted(path) + " is a group; name one of " + JoinWords(inside, "or"));
        }
        DumpJson expected = ExpectedAs(value, map.keyMarks[i], *shape, path);
        // A fixed list must be given in full: if the shape holds 8 relays, a list of 7 is refused.
        // LCD lists may be given at any length.
        if (shape->is_array() && IsFixedList(path) && expected.size() != shape->size())
            Fail(MarkOf(value, map.keyMarks[i]),
                 "expect: " + path + " has " + std::to_string(shape->size()) +
                     " entries, the list given " + std::to_string(expected.size()));
        expect.values.push_back({path, std::move(expected)});
    }
    return expect;
}

std::vector<uint32_t> SegmentList(const YAML::Node& node, const YAML::Mark& fallback,
                                  const std::string& owner) {
    const YAML::Mark at = MarkOf(node, fallback);
    if (!node.IsSequence())
        Fail(at, owner + " wants a list of segment numbers or catalogue words, not " + Shown(node));
    std::vector<uint32_t> segments;
    for (size_t i = 0; i < node.size(); ++i) {
        // An entry without a place is reported at the list.
        const YAML::Mark entryAt = MarkOf(node[i], at);
        const std::string text =
            ScalarText(node[i], at, owner + " wants segment numbers or catalogue words");
        // Numbers are tried first, so an entry made of digits is always read as a segment number,
        // never as a word.
        if (const std::optional<int64_t> n = ParseInteger(text)) {
            if (*n < 0 || *n >= kSegmentCount)
                Fail(entryAt, owner + ": segment numbers run from 0 to " +
                                  std::to_string(kSegmentCount - 1) + ", not " + text);
            segments.push_back(static_cast<uint32_t>(*n));
            continue;
        }
        const CatalogueWordMatch match = FindCatalogueWord(text);
        // A word must name exactly one segment. When it names several, each candidate is described
        // so the writer can pick a number.
        if (match.segments.empty())
            Fail(entryAt, owner + ": no segment of the LCD shows " + Quoted(text) +
                              " (words are written as the glass shows them, such as Locked)");
        if (match.segments.size() > 1) {
            std::vector<std::string> candidates;
            for (uint32_t s : match.segments) candidates.push_back(DescribeSegment(s));
            Fail(entryAt,
                 owner + ": " + Quoted(text) + " names " + std::to_string(match.segments.size()) +
                     " segments: " + JoinWords(candidates, "and") + "; write the segment number");
        }
        segments.push_back(match.segments.front());
    }
    return segments;
}

ExpectLcd ParseExpectLcd(const YAML::Node& node, const YAML::Mark& fallback) {
    const MapEntries map = ReadMap(node, fallback, "expect-lcd",
                                   {"shows", "hides", "blinks", "main", "setpoint", "small"});
    // ReadMap has already refused unknown and repeated keys, so each field is set at most once;
    // keys left out keep the field's default.
    if (map.entries.empty()) Fail(MarkOf(node, fallback), "expect-lcd wants at least one entry");
    ExpectLcd lcd;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [key, value] = map.entries[i];
        const YAML::Mark at = map.keyMarks[i];
        const std::string owner = "expect-lcd " + key;
        if (key == "shows") lcd.shows = SegmentList(value, at, owner);
        if (key == "hides") lcd.hides = SegmentList(value, at, owner);
        if (key == "blinks") lcd.blinks = SegmentList(value, at, owner);
        if (key == "main") lcd.main = ScalarText(value, at, owner + " wants the text it reads");
        if (key == "setpoint")
            lcd.setpoint = ScalarText(value, at, owner + " wants the text it reads");
        if (key == "small") lcd.small = ScalarText(value, at, owner + " wants the text it reads");
    }
    return lcd;
}

// ---- Steps ----

SetTimeOfDay ParseTime(const YAML::Node& node, const YAML::Mark& fallback) {
    // Fields are cut at colons. "7:05" gives {7, 5, 0}. "07:5" is refused because every field
    // after the first needs two digits. "1:02:03:04" is refused when a colon follows the third
    // field.
    const std::string wanted = "set-time wants \"HH:MM\" or \"HH:MM:SS\"";
    const std::string text = ScalarText(node, fallback, wanted);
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
        // Only the hour may be a single digit.
        ok = digitsOnly && (count == 0 || part.size() == 2);
        if (ok) fields[count++] = std::stoi(part);
        if (colon == std::string::npos) break;
        start = colon + 1;
        if (count == 3) ok = false;  // a fourth field
    }
    // At least hours and minutes are needed; seconds stay 0 when left out.
    if (!ok || count < 2) Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        Fail(MarkOf(node, fallback), "set-time " + Quoted(text) + " is no time of day");
    return {static_cast<int8_t>(fields[0]), static_cast<uint8_t>(fields[1]),
            static_cast<uint8_t>(fields[2])};
}

SetDate ParseDate(const YAML::Node& node, const YAML::Mark& fallback) {
    const std::string wanted = "set-date wants \"YYYY-MM-DD\"";
    const std::string text = ScalarText(node, fallback, wanted);
    // Only the shape is checked: ten characters, dashes at 4 and 7, and nothing but digits and
    // dashes. The fields are then cut by position: year 0–3, month 5–6, day 8–9.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::all_of(text.begin(), text.end(),
                                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (!shaped) Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
    return {static_cast<uint16_t>(std::stoi(text.substr(0, 4))),
            static_cast<uint8_t>(std::stoi(text.substr(5, 2))),
            static_cast<uint8_t>(std::stoi(text.substr(8, 2)))};
}

SetRoom ParseRoom(const YAML::Node& node, const YAML::Mark& fallback) {
    // The reading is degrees × 256, rounded, as a signed 16-bit value. Example: 72.5 gives 18560.
    // The range −32768 to 32767 is −128.0 to about 127.996 degrees.
    const std::string wanted = "set-room wants degrees F from -128 to 127.99, such as 72.5";
    const std::string text = ScalarText(node, fallback, wanted);
    double degrees = 0;
    // from_chars refuses a leading '+', so it is skipped here.
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), degrees);
    const bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
                        std::isfinite(degrees) &&
                        text.find_first_not_of("+-.0123456789") == std::string::npos;
    const long reading = number ? std::lround(degrees * 256.0) : 0;
    if (!number || reading < -32768 || reading > 32767)
        Fail(MarkOf(node, fallback), wanted + ", not " + Quoted(text));
    return {static_cast<int16_t>(reading)};
}

std::string ScreenshotPath(const YAML::Node& node, const YAML::Mark& fallback) {
    const std::string path = ScalarText(node, fallback, "screenshot wants a file path");
    if (path.empty()) Fail(MarkOf(node, fallback), "screenshot wants a file path");
    return path;
}

void NoValue(const YAML::Node& node, const YAML::Mark& fallback, const std::string& name) {
    // Written as "- dump:" the value is null; "- dump: yes" or any other value is refused.
    if (!node.IsNull())
        Fail(MarkOf(node, fallback),
             name + " takes no value (write \"- " + name + ":\"), not " + Shown(node));
}

StepAction ParseStep(const std::string& name, const YAML::Node& value, const YAML::Mark& at) {
    // "ticks" takes a raw tick count, while "delay" takes a duration converted to 500 ms ticks.
    if (name == "ticks")
        return AdvanceTicks{static_cast<uint64_t>(
            WholeNumber(value, at, "ticks", 0, static_cast<int64_t>(kMaxScenarioTicks)))};
    if (name == "delay") return AdvanceTicks{DurationTicks(value, at, "delay")};
    if (name == "press") return PressKey{ParsePlace(value, at, "press", false)};
    if (name == "release") {
        // With no point, the release goes up where the last press went; ParseScenario checks that
        // a press came before it.
        if (value.IsNull()) return ReleasePointer{};
        return ReleasePointer{ParsePoint(value, at, "release", false)};
    }
    if (name == "click") return ClickPlace{ParsePlace(value, at, "click", true)};
    if (name == "hold") {
        const MapEntries map = ReadMap(value, at, "hold", {"key", "for"});
        const YAML::Mark mapAt = MarkOf(value, at);
        HoldKey hold;
        // Hold accepts only key places, not click-only places, and its length is a duration in
        // ticks.
        hold.key = ParsePlace(Required(map, value, at, "hold", "key"), mapAt, "hold key", false);
        hold.ticks = DurationTicks(Required(map, value, at, "hold", "for"), mapAt, "hold for");
        return hold;
    }
    if (name == "touch") return TouchPoint{ParsePoint(value, at, "touch", true)};
    if (name == "set-parameter") {
        const MapEntries map = ReadMap(value, at, "set-parameter", {"n", "value"});
        const YAML::Mark mapAt = MarkOf(value, at);
        SetParameterValue set;
        // The parameter number runs from 0 to kParameterCount - 1, and its value is a byte.
        set.n = static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "n"),
                                                 mapAt, "set-parameter n", 0, kParameterCount - 1));
        set.value =
            static_cast<uint8_t>(WholeNumber(Required(map, value, at, "set-parameter", "value"),
                                             mapAt, "set-parameter value", 0, 255));
        return set;
    }
    if (name == "set-time") return ParseTime(value, at);
    if (name == "set-date") return ParseDate(value, at);
    if (name == "set-room") return ParseRoom(value, at);
    if (name == "dump") {
        NoValue(value, at, "dump");
        return DumpState{};
    }
    if (name == "expect") return ParseExpect(value, at);
    if (name == "expect-lcd") return ParseExpectLcd(value, at);
    if (name == "screenshot") return Screenshot{ScreenshotPath(value, at)};
    // Each of the 15 names in kSteps has a branch above, so only a name outside that list reaches
    // here.
    std::vector<std::string> names(std::begin(kSteps), std::end(kSteps));
    Fail(at, "unknown step " + Quoted(name) + "; a step is one of " + JoinWords(names, "or"));
}

bool PressesThePointer(const StepAction& action) {
    // These steps put the pointer down, so a later release without a point has a place to go up.
    return std::holds_alternative<PressKey>(action) || std::holds_alternative<ClickPlace>(action) ||
           std::holds_alternative<HoldKey>(action) || std::holds_alternative<TouchPoint>(action);
}

Scenario ParseScenario(const YAML::Node& root, const std::string& source) {
    const YAML::Mark top = MarkOf(root, YAML::Mark());
    // Checked before ReadMap so that a root that is not a map gets a message about scenarios.
    if (!root.IsMap())
        Fail(top, "a scenario is a map with steps (and an optional name), not " + Shown(root));
    const MapEntries map = ReadMap(root, top, "a scenario", {"name", "steps"});
    Scenario scenario;
    scenario.source = source;
    if (const YAML::Node* name = map.Find("name"))
        scenario.name = ScalarText(*name, top, "name wants a text");
    const YAML::Node* steps = map.Find("steps");
    if (steps == nullptr) Fail(top, "a scenario needs steps");
    const YAML::Mark stepsAt = MarkOf(*steps, top);
    // An empty "steps:" is null and passes, giving a scenario with no steps.
    if (!steps->IsSequence() && !steps->IsNull())
        Fail(stepsAt, "steps wants a list of steps, not " + Shown(*steps));

    bool pressed = false;
    for (size_t i = 0; i < steps->size(); ++i) {
        const YAML::Node step = (*steps)[i];
        const YAML::Mark at = MarkOf(step, stepsAt);
        // Each list item must be a map with exactly one entry: the step's name and its value.
        if (!step.IsMap() || step.size() != 1)
            Fail(at, "step " + std::to_string(i + 1) +
                         " wants one step name and its value, such as \"- ticks: 4\", not " +
                         (step.IsMap() ? std::to_string(step.size()) + " entries" : Shown(step)));
        const auto entry = step.begin();
        const YAML::Mark nameAt = MarkOf(entry->first, at);
        if (!entry->first.IsScalar()) Fail(nameAt, "a step's name must be a word");
        ScenarioStep parsed;
        parsed.name = entry->first.Scalar();
        // yaml-cpp counts lines from 0, so 1 is added to store a 1-based line.
        parsed.line = nameAt.line + 1;
        parsed.action = ParseStep(parsed.name, entry->second, nameAt);
        const auto* release = std::get_if<ReleasePointer>(&parsed.action);
        // The check comes before `pressed` is updated, so a release cannot count as its own press.
        // A release with a point is accepted anywhere.
        if (release != nullptr && !release->at && !pressed)
            Fail(nameAt, "release without a point needs a press before it; give {x: X, y: Y}");
        pressed = pressed || PressesThePointer(parsed.action);
        scenario.steps.push_back(std::move(parsed));
    }
    return scenario;
}

std::string Located(const std::string& source, const YAML::Mark& mark, const std::string& text) {
    // Example: "a.yaml:3:5: ticks wants …". A null mark leaves out the line and column.
    if (mark.is_null()) return SourceName(source) + ": " + text;
    return SourceName(source) + ":" + std::to_string(mark.line + 1) + ":" +
           std::to_string(mark.column + 1) + ": " + text;
}

}  // namespace

std::string SourceName(const std::string& source) {
    // A path of "-" means standard input.
    return source == "-" ? "<stdin>" : source;
}

ScenarioLoad LoadScenario(const std::string& text, const std::string& source) {
    ScenarioLoad load;
    try {
        // YAML::Load throws on syntax errors, which the second handler catches; `ok` is set only
        // after every step has been read.
        load.scenario = ParseScenario(YAML::Load(text), source);
        load.ok = true;
    } catch (const LoadFailure& failure) {
        load.error = Located(source, failure.mark, failure.message);
    } catch (const YAML::Exception& e) {
        load.error = Located(source, e.mark, "not a readable YAML file: " + e.msg);
    }
    return load;
}

ScenarioLoad LoadScenarioFile(const std::string& path, std::istream& in) {
    std::string text;
    ScenarioLoad load;
    try {
        if (path == "-") {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            // Binary mode, so the bytes reach the parser without newline translation.
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                // errno here is the one left by the failed open.
                load.error = path + ": cannot read the scenario: " + std::strerror(errno);
                return load;
            }
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    } catch (const std::exception&) {  // a read that fails, such as on a folder
        load.error = SourceName(path) + ": cannot read the scenario: " + std::strerror(errno);
        return load;
    }
    return LoadScenario(text, path);
}
