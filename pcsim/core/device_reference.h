// The reference a tester and an installer look things up in, taken from the firmware's own
// tables so it cannot drift from the device: the installer parameters (--list-parameters)
// and the LCD words a scenario names (--list-words).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParameterReference {
    uint8_t number = 0;
    uint16_t item = 0;  // the installer item that shows it; 0 when none does
    uint8_t minimum = 0;
    uint8_t maximum = 0;
    // Values in minimum..maximum the device refuses whatever its equipment and schedule
    // type ("not allowed"), ascending.
    std::vector<uint8_t> neverAllowed;
    uint8_t factoryDefault = 0;  // what a new unit reads back
    const char* meaning = "";
};

// The 44 parameters, in number order.
std::vector<ParameterReference> ParameterReferences();

// "0..5", "0, 2..5", "0, 4": the values of minimum..maximum less the never-allowed ones.
std::string AllowedValuesText(const ParameterReference& parameter);

// One word a scenario may name in expect-lcd, and what it stands for.
struct WordReference {
    std::string word;                // as written in a scenario
    std::vector<uint32_t> segments;  // what it names; more than one for a phrase
    std::string where;               // where it sits on the glass
    bool phrase = false;             // a form the glass prints across segments
    // For a word several segments show: a scenario names it by segment number instead.
    bool ambiguous = false;
};

// The words, check marks and icons of the glass in segment order, then the phrases.
std::vector<WordReference> WordReferences();

// The two lists as aligned text, one entry a line, for the terminal.
std::string ParameterListText();
std::string WordListText();
