/*
 * Reads values from a DocumentNode. Each helper either returns what it wants or throws a
 * ReadFailure through Fail, with the node's place (or the caller's fallback) and a message of what
 * was expected. Messages are built from Quoted and Shown. ReadMap checks a map's keys once, after
 * which Find and Required look values up by name. The first refusal unwinds the whole read.
 */
#include "scenario/document_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

void Fail(DocumentPlace place, const std::string& message) {
    throw ReadFailure{place, message};
}

DocumentPlace PlaceOf(const DocumentNode& node, DocumentPlace fallback) {
    if (node.IsNull() || !node.place.known()) return fallback;
    return node.place;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string Shown(const DocumentNode& node) {
    if (node.IsScalar()) return Quoted(node.text);
    if (node.IsSequence()) return "a list";
    if (node.IsMap()) return "a map";
    return "nothing";
}

// With words a, b, c and last "and": i=1 adds ", " and i=2, the last, adds " and ", giving "a, b
// and c"; one word stands alone and none gives an empty text.
std::string JoinWords(const std::vector<std::string>& words, const std::string& last) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " " + last + " " : ", ";
        text += words[i];
    }
    return text;
}

std::optional<int64_t> ParseInteger(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    // The sign and the 0x prefix are taken off by hand, as from_chars accepts neither '+' nor a
    // prefix: "-0x10" leaves "10" in base 16, which is 16, negated to -16.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size() || text.size() - i > 18) return std::nullopt;
    int64_t value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, base);
    // value < 0 refuses a second sign: "--5" would otherwise parse as -5 and come back as 5.
    if (ec != std::errc() || end != last || value < 0) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> ParseDecimal(const std::string& text) {
    // The filter shuts out exponents, spaces, "inf" and "nan"; end must reach the text's end,
    // which refuses "1.2.3" after reading 1.2.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos)
        return std::nullopt;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string ScalarText(const DocumentNode& node, DocumentPlace fallback, const std::string& what) {
    if (!node.IsScalar()) Fail(PlaceOf(node, fallback), what + ", not " + Shown(node));
    return node.text;
}

int64_t WholeNumber(const DocumentNode& node, DocumentPlace fallback, const std::string& name,
                    int64_t min, int64_t max) {
    const std::string wanted =
        name + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    const std::string text = ScalarText(node, fallback, wanted);
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < min || *value > max)
        Fail(PlaceOf(node, fallback), wanted + ", not " + Quoted(text));
    return *value;
}

uint64_t DurationTicks(const DocumentNode& node, DocumentPlace fallback, const std::string& name) {
    const std::string wanted =
        name + " wants a duration such as 500ms, 12s, 5m, 2h or 3d (a multiple of 500 ms)";
    const std::string text = ScalarText(node, fallback, wanted);
    // The leading digits are the count and the rest must be exactly one unit: "12s" is 12 × 1000 =
    // 12000 ms, which is 24 ticks, while "750ms" is refused below since 750 % 500 is 250.
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::string unit = text.substr(digits);
    static const std::pair<const char*, uint64_t> kUnits[] = {
        {"ms", 1}, {"s", 1000}, {"m", 60000}, {"h", 3600000}, {"d", 86400000}};
    uint64_t unitMs = 0;
    for (const auto& [suffix, ms] : kUnits)
        if (unit == suffix) unitMs = ms;
    uint64_t count = 0;
    if (digits == 0 || digits > 12 || unitMs == 0 ||
        std::from_chars(text.data(), text.data() + digits, count).ec != std::errc())
        Fail(PlaceOf(node, fallback), wanted + ", not " + Quoted(text));
    const uint64_t ms = count * unitMs;
    if (ms % 500 != 0)
        Fail(PlaceOf(node, fallback), name + " " + Quoted(text) + " is not a multiple of 500 ms");
    if (ms / 500 > kMaxScenarioTicks)
        Fail(PlaceOf(node, fallback), name + " " + Quoted(text) + " is longer than " +
                                          std::to_string(kMaxScenarioTicks) + " ticks");
    return ms / 500;
}

void RequireNoValue(const DocumentNode& node, DocumentPlace fallback, const std::string& name) {
    if (!node.IsNull())
        Fail(PlaceOf(node, fallback),
             name + " takes no value (write \"- " + name + ":\"), not " + Shown(node));
}

const DocumentNode* MapEntries::Find(const std::string& key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return v;
    return nullptr;
}

// Keys must be scalars, be in allowed when it is not empty, and be written once, which a linear
// Find over the keys kept so far checks. The entries point into node.entries, so the result is
// good only while node lives unchanged.
MapEntries ReadMap(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                   const std::vector<std::string>& allowed) {
    const std::string takes = owner + " takes " + JoinWords(allowed, "and");
    if (!node.IsMap()) Fail(PlaceOf(node, fallback), owner + " wants a map: " + takes);
    MapEntries map;
    for (const DocumentEntry& entry : node.entries) {
        const DocumentPlace keyPlace = PlaceOf(entry.key, PlaceOf(node, fallback));
        if (!entry.key.IsScalar())
            Fail(keyPlace, "a key of " + owner + " must be a name; " + takes);
        const std::string& key = entry.key.text;
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(keyPlace, "unknown key " + Quoted(key) + " in " + owner + "; " + takes);
        if (map.Find(key) != nullptr) Fail(keyPlace, owner + " has " + Quoted(key) + " twice");
        map.entries.emplace_back(key, &entry.value);
        map.keyPlaces.push_back(keyPlace);
    }
    return map;
}

const DocumentNode& Required(const MapEntries& map, const DocumentNode& node,
                             DocumentPlace fallback, const std::string& owner,
                             const std::string& key) {
    const DocumentNode* value = map.Find(key);
    // A missing key is refused at the map's own place, there being no key to point at.
    if (value == nullptr) Fail(PlaceOf(node, fallback), owner + " needs " + key);
    return *value;
}
