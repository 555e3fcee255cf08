/*
 * Reads the LCD back as text from its steady view, where a segment counts if it is lit or on the
 * blink list. Each digit's strokes become a bit mask, and that mask indexes a table built at
 * compile time from the glyph font. A static_assert stops the build if two glyphs share a mask. In
 * a group that holds a letter-only glyph, 5 and 0 read as S and O. ReadLcdText puts together the
 * two number fields, the small digits, and the lit words. FindCatalogueWord goes the other way,
 * from text to segments, and tries glass phrases before single segments.
 */
#include "core/lcd_reader.h"

#include <array>
#include <cctype>

#include "core/device_host.h"

namespace {

using StrokeMask = uint8_t;  // bit s set: stroke s lit

// Sets bit s for each stroke the glyph lists, up to strokeCount and never past kStrokesPerDigit.
// For example, strokes 0, 1 and 2 give mask 7.
constexpr StrokeMask GlyphMask(const Glyph& glyph) {
    StrokeMask mask = 0;
    for (int i = 0; i < glyph.strokeCount && i < kStrokesPerDigit; ++i)
        mask = static_cast<StrokeMask>(mask | (1u << glyph.strokes[i]));
    return mask;
}

// Stroke pattern -> character; '?' for a pattern the font does not spell.
constexpr std::array<char, 128> BuildGlyphReader() {
    // Indexed directly by a stroke mask, so every stroke number must stay below 7 for the mask to
    // fit the 128 entries.
    std::array<char, 128> reader{};
    for (char& c : reader) c = '?';
    // A digit with no strokes reads as a space, so callers can drop or trim dark digits.
    reader[0] = ' ';
    // A later glyph with the same mask would overwrite an earlier one here; the static_assert
    // below makes sure none does.
    for (int g = 0; g < kGlyphCount; ++g) reader[GlyphMask(GlyphFont[g])] = GlyphCharacter[g];
    return reader;
}
constexpr std::array<char, 128> kGlyphReader = BuildGlyphReader();

constexpr bool FontIsUnambiguous() {
    for (int a = 0; a < kGlyphCount; ++a)
        for (int b = a + 1; b < kGlyphCount; ++b)
            if (GlyphMask(GlyphFont[a]) == GlyphMask(GlyphFont[b])) return false;
    return true;
}
// The build fails here rather than letting the reader give one of two glyphs silently.
static_assert(FontIsUnambiguous(), "two glyphs share their strokes; the LCD cannot be read");

// Digits that double as letters: among letters the font spells with no digit's strokes
// ("t", "L", "r"), a person reads 5 as S and 0 as O ("tESt").
struct LetterReading {
    char digit;
    char letter;
};
constexpr LetterReading kLetterReadings[] = {{'5', 'S'}, {'0', 'O'}};

// Only glyphs after glyph::F in font order count, and only when their character is alphabetic.
bool IsLetterOnly(char c) {
    for (int g = glyph::F + 1; g < kGlyphCount; ++g)
        if (GlyphCharacter[g] == c && std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

// Swaps digits for letters only when the group already holds a letter-only character. "50" stays
// "50", while "tE5t" becomes "tESt".
void ReadAsWordIfLettered(std::string& group) {
    bool lettered = false;
    for (char c : group) lettered = lettered || IsLetterOnly(c);
    if (!lettered) return;
    for (char& c : group)
        for (const LetterReading& r : kLetterReadings)
            if (c == r.digit) c = r.letter;
}

// Uses SeenOnLcd, so a blinking digit reads the same in both halves of its blink; a stroke pattern
// that is not in the font reads '?'.
char ReadDigit(const Device& dev, const DigitPosition& position) {
    StrokeMask mask = 0;
    for (int s = 0; s < kStrokesPerDigit; ++s)
        if (SeenOnLcd(dev, position.segment[s])) mask = static_cast<StrokeMask>(mask | (1u << s));
    return kGlyphReader[mask];
}

// No tenths segment seen gives "". Common with whole gives ".0", and common with half gives ".5".
// Any other mix, such as whole without common, gives ".?".
std::string ReadTenths(const Device& dev, const NumberField& field) {
    const bool common = SeenOnLcd(dev, field.tenthsCommon);
    const bool whole = SeenOnLcd(dev, field.tenthsWhole);
    const bool half = SeenOnLcd(dev, field.tenthsHalf);
    if (!common && !whole && !half) return "";
    if (common && whole && !half) return ".0";
    if (common && half && !whole) return ".5";
    return ".?";
}

// A temperature field: the main field's sign segments, the two digits (a dark tens digit
// is simply not there), the tenths digit.
std::string ReadNumberField(const Device& dev, uint8_t fieldNumber) {
    const NumberField& field = NumberFields[fieldNumber];
    std::string digits;
    // A dark digit (' ') is dropped, so a dark tens digit leaves "5" rather than " 5"; a '?' is
    // kept.
    for (const DigitPosition* position : {&field.tens, &field.ones}) {
        const char c = ReadDigit(dev, *position);
        if (c != ' ') digits += c;
    }
    // The letter reading runs on the digits alone, before the sign or leading one is added.
    ReadAsWordIfLettered(digits);
    std::string text;
    // Only the main field has sign and leading-one segments. The leading one with "05" and ".0"
    // reads "105.0".
    if (fieldNumber == kMainField) {
        if (SeenOnLcd(dev, seg::MainMinus)) text += '-';
        if (SeenOnLcd(dev, seg::MainLeadingOne)) text += '1';
    }
    return text + digits + ReadTenths(dev, field);
}

// Trims spaces only; a string of nothing but spaces becomes "".
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string ReadSmallDigits(const Device& dev) {
    std::string group;
    // Dark digits stay as spaces here, so the colon inserted at index 2 always falls between the
    // second and third digit. " 100" becomes " 1:00" and then "1:00".
    for (uint8_t d = digit::Small1; d <= digit::Small4; ++d)
        group += ReadDigit(dev, DigitPositions[d]);
    ReadAsWordIfLettered(group);
    if (SeenOnLcd(dev, seg::TimeColon)) group.insert(2, 1, ':');
    std::string text = Trim(group);
    // Am is checked before Pm, each after a space; the final Trim removes that space when every
    // digit is dark.
    for (const uint32_t suffix : {seg::Am, seg::Pm}) {
        if (!SeenOnLcd(dev, suffix)) continue;
        text += ' ';
        text += SegmentCatalogue[suffix].shows;
    }
    return Trim(text);
}

}  // namespace

std::vector<uint32_t> LitSegmentNumbers(const Device& dev) {
    std::vector<uint32_t> lit;
    for (uint32_t n = 0; n < kSegmentCount; ++n)
        if (TestSegment(dev, n)) lit.push_back(n);
    return lit;
}

// Walks segment numbers rather than the list, so the result is ascending. A number listed twice
// appears once, and an entry at or past kSegmentCount never appears.
std::vector<uint32_t> BlinkingSegmentNumbers(const Device& dev) {
    std::vector<uint32_t> listed;
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        for (const uint32_t entry : dev.display.BlinkList) {
            if (entry == n) {
                listed.push_back(n);
                break;
            }
        }
    }
    return listed;
}

// {4, 13, 27} gives "4 13 27"; an empty vector gives "".
std::string SegmentNumbersText(const std::vector<uint32_t>& segments) {
    std::string text;
    for (const uint32_t s : segments) {
        if (!text.empty()) text += ' ';
        text += std::to_string(s);
    }
    return text;
}

bool BlinksOnLcd(const Device& dev, uint32_t segment) {
    if (segment >= kSegmentCount) return false;
    for (const uint32_t entry : dev.display.BlinkList)
        if (entry == segment) return true;
    return false;
}

bool SeenOnLcd(const Device& dev, uint32_t segment) {
    if (segment >= kSegmentCount) return false;
    return TestSegment(dev, segment) || BlinksOnLcd(dev, segment);
}

LcdText ReadLcdText(const Device& dev) {
    LcdText text;
    text.main = ReadNumberField(dev, kMainField);
    text.setpoint = ReadNumberField(dev, kSetpointField);
    text.small = ReadSmallDigits(dev);
    // Ascending n puts the words in catalogue order.
    for (uint32_t n = 0; n < kSegmentCount; ++n)
        if (SegmentCatalogue[n].kind == SegmentKind::Word && SeenOnLcd(dev, n))
            text.words.emplace_back(SegmentCatalogue[n].shows);
    return text;
}

// Built once, on the first call.
const std::vector<GlassPhrase>& GlassPhrases() {
    // The words the glass prints across segments, read together as a person does.
    static const std::vector<GlassPhrase> phrases = {
        {"System & Fan", {seg::LabelSystem, seg::LabelAmpersand, seg::LabelSystemFan},
         "soft key 1"},
        {"DeSelect Day", {seg::LabelDe, seg::LabelSelectDay}, "soft key 1, top line"},
        {"Em Heat", {seg::ModeEm, seg::ModeHeat}, "system-mode row"},
        {"UnOccupied", {seg::Un, seg::Occupied}, "bottom row"},
        {"Heat On", {seg::EquipmentHeat, seg::HeatOn}, "equipment row"},
        {"Cool On", {seg::EquipmentCool, seg::CoolOn}, "equipment row"},
        {"More View", {seg::LabelMore, seg::LabelView}, "soft key 3, middle line"},
    };
    return phrases;
}

// Matching is exact. A phrase match returns at once with its segments in reading order. Otherwise
// every segment that has a picture and shows exactly this word is collected in ascending order; no
// match leaves segments empty and phrase false.
CatalogueWordMatch FindCatalogueWord(const std::string& word) {
    CatalogueWordMatch match;
    for (const GlassPhrase& phrase : GlassPhrases()) {
        if (word != phrase.text) continue;
        match.segments = phrase.segments;
        match.phrase = true;
        return match;
    }
    for (uint32_t n = 0; n < kSegmentCount; ++n)
        if (SegmentCatalogue[n].kind != SegmentKind::NoPicture && word == SegmentCatalogue[n].shows)
            match.segments.push_back(n);
    return match;
}

// A number past the catalogue comes back bare. A segment without a picture is marked so. Otherwise
// the number is followed by what it shows (quoted only for words) and where it sits.
std::string DescribeSegment(uint32_t segment) {
    if (segment >= kSegmentCount) return std::to_string(segment);
    const SegmentInfo& info = SegmentCatalogue[segment];
    if (info.kind == SegmentKind::NoPicture) return std::to_string(segment) + " (no picture)";
    // Built front to back: a word is quoted, anything else named as it is.
    const char* quote = info.kind == SegmentKind::Word ? "\"" : "";
    std::string text = std::to_string(segment);
    text += " (";
    text += quote;
    text += info.shows;
    text += quote;
    text += ", ";
    text += info.where;
    text += ')';
    return text;
}
