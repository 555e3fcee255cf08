// Reads the LCD back as a person reads it: the two temperature fields and the small digits
// as text, the lit words, and catalogue words to segment numbers. Built from the firmware's
// own panel and glyph tables, so it follows the glass whatever the screens do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Device;

// Segment numbers lit in the segment map at this moment, ascending.
std::vector<uint32_t> LitSegmentNumbers(const Device& dev);
// Segment numbers on the blink list, ascending.
std::vector<uint32_t> BlinkingSegmentNumbers(const Device& dev);
// Segment numbers as messages and listings write them: "4 13 27" ("" for none).
std::string SegmentNumbersText(const std::vector<uint32_t>& segments);

// A person watching sees a flashing segment whichever half of its blink the map is in, so
// the steady view is every lit segment plus every segment on the blink list.
bool SeenOnLcd(const Device& dev, uint32_t segment);
// On the blink list: flashing, whatever half of its blink the map is in now.
bool BlinksOnLcd(const Device& dev, uint32_t segment);

struct LcdText {
    std::string main;                // "69", "-5", "105", "22.5", "--", "" when dark
    std::string setpoint;            // as the main field
    std::string small;               // "1:00 PM", "07:05", "2008", "0120", "tESt"
    std::vector<std::string> words;  // lit words in catalogue (segment) order
};

// The steady view read as text. A digit whose strokes form no glyph reads "?".
LcdText ReadLcdText(const Device& dev);

// What a catalogue word names: exactly one segment, several (ambiguous) or none. A form
// printed on the glass over several segments ("Heat On", "UnOccupied") is a word too: it
// names all of them at once (`phrase`).
struct CatalogueWordMatch {
    std::vector<uint32_t> segments;  // ascending; a phrase's in reading order
    bool phrase = false;
};
CatalogueWordMatch FindCatalogueWord(const std::string& word);

// A form printed on the glass that several segments make together.
struct GlassPhrase {
    const char* text;                // as it reads: "Heat On"
    std::vector<uint32_t> segments;  // in reading order
    const char* where;
};
// Every such form.
const std::vector<GlassPhrase>& GlassPhrases();
// "4 (soft key 2, bottom line)": a segment number with where it sits, for messages.
std::string DescribeSegment(uint32_t segment);
