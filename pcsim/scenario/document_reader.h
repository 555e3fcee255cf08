// Reading a scenario document's values: every refusal names the place in the file and what
// was expected there. The scenario reader and each kind of step read through these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenario/document.h"

// A refusal: where in the file and what was expected there. Reading stops at the first.
struct ReadFailure {
    DocumentPlace place;
    std::string message;
};
[[noreturn]] void Fail(DocumentPlace place, const std::string& message);

// A node's own place, or `fallback` for an empty value (a YAML parser places an empty value
// where the next entry starts) and for a node whose place is not known.
DocumentPlace PlaceOf(const DocumentNode& node, DocumentPlace fallback);

// 'text', in single quotes, its non-printable bytes escaped (core/printable.h).
std::string Quoted(const std::string& text);
// A node in a message: its text quoted, "a list", "a map" or "nothing".
std::string Shown(const DocumentNode& node);
// "a, b and c" (or "or c").
std::string JoinWords(const std::vector<std::string>& words, const std::string& last);

// A whole number, decimal or 0x hexadecimal, with an optional sign.
std::optional<int64_t> ParseInteger(const std::string& text);
// A decimal number such as 72.5, -3, +0.25 or .5: one optional sign, digits, an optional
// point with digits; no exponent, no spaces.
std::optional<double> ParseDecimal(const std::string& text);

// A decimal number such as 72.5, -3 or +0.25 (no exponent, no hexadecimal).
std::optional<double> ParseDecimal(const std::string& text);

// A scalar's text; anything else is refused with "WHAT, not ...".
std::string ScalarText(const DocumentNode& node, DocumentPlace fallback, const std::string& what);
// A scalar's text, which must be UTF-8 (a text compared with what the device shows).
std::string UnicodeText(const DocumentNode& node, DocumentPlace fallback, const std::string& what);
int64_t WholeNumber(const DocumentNode& node, DocumentPlace fallback, const std::string& name,
                    int64_t min, int64_t max);

constexpr uint64_t kMaxScenarioTicks = 1000000000;  // about 16 years of device time

// "500ms", "12s", "5m", "2h", "3d": a multiple of the 500 ms tick, in ticks.
uint64_t DurationTicks(const DocumentNode& node, DocumentPlace fallback, const std::string& name);

// Refuses any value: NAME is written alone ("- NAME:").
void RequireNoValue(const DocumentNode& node, DocumentPlace fallback, const std::string& name);

// The entries of a map whose keys come from `allowed` (any key when it is empty), each at
// most once.
struct MapEntries {
    std::vector<std::pair<std::string, const DocumentNode*>> entries;
    std::vector<DocumentPlace> keyPlaces;

    const DocumentNode* Find(const std::string& key) const;
};
MapEntries ReadMap(const DocumentNode& node, DocumentPlace fallback, const std::string& owner,
                   const std::vector<std::string>& allowed);
// The value of `key`, which `owner` needs.
const DocumentNode& Required(const MapEntries& map, const DocumentNode& node,
                             DocumentPlace fallback, const std::string& owner,
                             const std::string& key);
