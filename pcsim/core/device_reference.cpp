/*
 * Builds the reference texts the simulator prints: the installer parameter list and the LCD word
 * list. Parameter facts come from running real units: one factory unit gives the defaults, and for
 * each equipment type there is one unit with schedule type 0 and one with 4, whose CheckParameter
 * answers decide which values no configuration accepts. The words come from the segment catalogue,
 * skipping digit strokes, tenths, segments without a picture and all-digit names, followed by the
 * phrases the glass prints across several segments. The text functions lay both lists out in fixed
 * columns.
 */
#include "core/device_reference.h"

#include <algorithm>
#include <memory>

#include "core/device_host.h"
#include "core/lcd_reader.h"

namespace {


// What each parameter means, in the installer's words; ranges, defaults and items come
// from the firmware's tables.
constexpr const char* kMeanings[kParameterCount] = {
    "century of the date: 20 for the years 2001..2099, 21 for 2100..2178",
    "year within the century (1..99 in the 2000s, 0..78 in the 2100s)",
    "month of the date",
    "day of the month, never beyond the month's length",
    "automatic changeover: 1 offers the Auto system mode and keeps heating and cooling set "
    "points the deadband apart",
    "sensing compensation select (not used by this model)",
    "clock display: 12 (AM/PM) or 24 hours",
    "cooling tuning set of the control loop (the integral gain grows from 1 to 3)",
    "fan run-on after cooling: 0 none, 40 on",
    "cycle rate of the cooling stage (higher cycles more often)",
    "cycle rate of the emergency-heat stage",
    "cycle rate of the heating stage; on heat pumps it reads as item 220",
    "daylight saving: 0 none, 1 the clock follows it",
    "heat/cool deadband in whole degrees F (setup offers 5..9)",
    "heat stages are electric (1) or fossil fuel (0); reads 0 on heat pumps",
    "heating tuning set of the control loop (the integral gain grows from 1 to 3)",
    "fan run-on after heating, for electric heat and heat pumps: 0 none, 90 on",
    "keypad lockout: 0 none, 1..3 partial, 4 full",
    "fixed 0: the first entry of the item list, never shown",
    "highest heating set point, degrees F",
    "compressor minimum off time, minutes",
    "lowest cooling set point, degrees F",
    "remote input: 0, 1 none; 2 the room is read by the second sensor input; 3, 4 a "
    "changeover switch (equipment types 8 and 9 only); 5, 6 a switch that holds a "
    "non-programmable unit unoccupied",
    "remote switch delay: 0 none, 2 two minutes before the unoccupied hold starts",
    "remote switch option: 1 lets the Override key work while the switch holds the unit "
    "unoccupied",
    "heating set point the unoccupied switch applies, degrees F",
    "cooling set point the unoccupied switch applies, degrees F",
    "automatic fan speed offered on the multi-speed fans of equipment types 7..11",
    "fan speed fixed: with item 347 at 1 the fan stays on automatic speed",
    "run-time limit while heating or cooling runs: 0 none, 1 two hours, 2 four hours",
    "factory reset: setting 1 restores every factory default (reads back 0)",
    "home screen: 0 room temperature, 1 set point, 2 both",
    "reversing-valve output polarity",
    "schedule type: 0 non-programmable, 4 seven-day programmable",
    "stored, read by nothing; its item is never shown",
    "equipment type: 1..4 and 7 conventional, 5, 6 and 8..11 heat pumps",
    "display scale: 0 Fahrenheit, 1 Celsius",
    "room-temperature offset: 0..6 for -3..+3 degrees",
    "schedule periods per day: 2 or 4",
    "stored, read by nothing; no item shows it",
    "heating recovery ramp, degrees F per hour; 0 none",
    "cooling recovery ramp, degrees F per hour; 0 none",
    "fan run-ahead of an occupied period, hours; 0 none",
    "longest temporary override, hours; 0 until the next period",
};

// Builds a unit as it stands after a power-on reset and the full start-up, so its parameters read
// back as a new device's.
std::unique_ptr<Device> NewUnit() {
    auto dev = std::make_unique<Device>();
    PowerOnReset(*dev);
    FirmwareStart(*dev);
    return dev;
}

// A parameter's value is never allowed when every equipment type with either schedule
// type refuses it as not allowed.
bool NeverAllowed(const std::vector<std::unique_ptr<Device>>& units, uint8_t n, uint8_t value) {
    // A single unit that answers anything other than kParamNotAllowed keeps the value out of the
    // never-allowed list.
    return std::all_of(units.begin(), units.end(), [&](const std::unique_ptr<Device>& unit) {
        return CheckParameter(*unit, n, value) == kParamNotAllowed;
    });
}

// A column of the given width and the two spaces after it.
std::string Column(std::string text, size_t width) {
    // Pads to the width; longer text is kept whole and pushes the later columns right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    text += "  ";
    return text;
}

std::string RightColumn(const std::string& text, size_t width) {
    // Padding goes before the text and is dropped once the text fills the width; "7" in width 3
    // becomes two spaces, then 7, then the two separating spaces.
    std::string column(text.size() < width ? width - text.size() : 0, ' ');
    column += text;
    column += "  ";
    return column;
}

// `text` broken into lines of at most `width` characters at spaces; every line after the
// first indented by `indent` spaces.
std::string Wrapped(const std::string& text, size_t indent, size_t width) {
    std::string out;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word moves to a new line when the line already holds text and a space plus the word
        // would pass the width; with width 10, "ab cdef ghij" keeps "ab cdef" (7 characters) and
        // moves "ghij", since 7 + 1 + 4 = 12. A single word longer than the width stays whole.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        start = end + 1;
    }
    return out;
}

// True only for a non-empty string of ASCII digits.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<ParameterReference> ParameterReferences() {
    const std::unique_ptr<Device> factory = NewUnit();
    std::vector<std::unique_ptr<Device>> units;
    // Two units per equipment type, with schedule types 0 and 4, set through SetParameter as an
    // installer would; a type range of 1..11 would make 22 units.
    for (uint8_t type = ParameterMinimum(param::EquipmentType);
         type <= ParameterMaximum(param::EquipmentType); ++type) {
        for (uint8_t schedule : {0, 4}) {
            units.push_back(NewUnit());
            SetParameter(*units.back(), param::EquipmentType, type);
            SetParameter(*units.back(), param::ScheduleType, schedule);
        }
    }
    std::vector<ParameterReference> list;
    for (int i = 0; i < kParameterCount; ++i) {
        const auto n = static_cast<uint8_t>(i);
        ParameterReference p;
        p.number = n;
        // Scans the whole item table without stopping, so the last item that shows n wins; a
        // parameter no item shows keeps the item it was constructed with.
        for (uint32_t index = 0; index < kInstallerItemCount; ++index)
            if (itemParameter(index) == n) p.item = itemNumber(index);
        p.minimum = ParameterMinimum(n);
        p.maximum = ParameterMaximum(n);
        // v is an int, so the loop ends even when the maximum is 255.
        for (int v = p.minimum; v <= p.maximum; ++v)
            if (NeverAllowed(units, n, static_cast<uint8_t>(v)))
                p.neverAllowed.push_back(static_cast<uint8_t>(v));
        // The default is what the factory unit reads back, so parameters 0..3 give the date a new
        // unit starts at.
        p.factoryDefault = GetParameter(*factory, n);
        p.meaning = kMeanings[i];
        list.push_back(p);
    }
    return list;
}

// Collapses the allowed values into runs: two adjacent values are written as a pair, three or more
// as a range. For 0..6 with 3 never allowed the result is "0..2, 4..6"; for 0..5 with 1 and 4
// excluded it is "0, 2, 3, 5".
std::string AllowedValuesText(const ParameterReference& p) {
    std::string text;
    int v = p.minimum;
    while (v <= p.maximum) {
        const auto excluded = [&p](int value) {
            return std::find(p.neverAllowed.begin(), p.neverAllowed.end(), value) !=
                   p.neverAllowed.end();
        };
        if (excluded(v)) {
            ++v;
            continue;
        }
        int last = v;
        while (last + 1 <= p.maximum && !excluded(last + 1)) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(v);
        if (last > v) text += (last == v + 1 ? ", " : "..") + std::to_string(last);
        v = last + 1;
    }
    return text;
}

std::vector<WordReference> WordReferences() {
    std::vector<WordReference> list;
    // ambiguous is set when looking up the same word in the catalogue finds more than one segment,
    // and a scenario must then use the number.
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        const SegmentInfo& info = SegmentCatalogue[n];
        switch (info.kind) {
            case SegmentKind::NoPicture:
            case SegmentKind::DigitStroke:  // read through main, setpoint and small
            case SegmentKind::Tenths:
                continue;
            default:
                break;
        }
        // A scenario reads a number as a segment number, never as the word.
        if (AllDigits(info.shows)) continue;
        WordReference word;
        word.word = info.shows;
        word.segments = {n};
        word.where = info.where;
        word.ambiguous = FindCatalogueWord(info.shows).segments.size() > 1;
        list.push_back(word);
    }
    // Phrases come after all single words, which WordListText relies on to print its phrase
    // heading once.
    for (const GlassPhrase& phrase : GlassPhrases()) {
        WordReference word;
        word.word = phrase.text;
        word.segments = phrase.segments;
        word.where = phrase.where;
        word.phrase = true;
        list.push_back(word);
    }
    return list;
}

std::string ParameterListText() {
    std::string text =
        "The installer parameters. Item: the installer setup item that shows the\n"
        "parameter. Values: what the device accepts (some only with other settings, as\n"
        "the meaning says). Default: what a new unit reads back; 0..3 are the date it\n"
        "starts at.\n\n";
    // The header row uses the same widths as the rows below it.
    text += RightColumn("n", 3) + Column("item", 4) + Column("values", 10) +
            Column("default", 7) + "meaning\n";
    for (const ParameterReference& p : ParameterReferences()) {
        text += RightColumn(std::to_string(p.number), 3);
        // A parameter whose item is 0 is printed with a dash.
        text += RightColumn(p.item != 0 ? std::to_string(p.item) : "-", 4);
        text += Column(AllowedValuesText(p), 10);
        text += Column(std::to_string(p.factoryDefault), 7);
        // The meaning in the last column, to 80 columns.
        constexpr size_t kMeaningColumn = 3 + 2 + 4 + 2 + 10 + 2 + 7 + 2;
        // The four columns and their separators take 3+2+4+2+10+2+7+2 = 32 characters, so the
        // meaning gets 79 - 32 = 47 characters per line, and continuation lines are indented by
        // 32.
        text += Wrapped(p.meaning, kMeaningColumn, 79 - kMeaningColumn);
        text += '\n';
    }
    return text;
}

std::string WordListText() {
    std::string text =
        "The words of the LCD, as a scenario names them in expect-lcd (shows, hides and\n"
        "blinks). Several segments show a word marked *: write the segment number instead.\n\n";
    text += Column("word", 14) + Column("segment", 8) + "where\n";
    bool phrases = false;
    for (const WordReference& w : WordReferences()) {
        // The phrase heading goes in once, just before the first phrase.
        if (w.phrase && !phrases) {
            phrases = true;
            text +=
                "\nPhrases the glass prints across several segments; each names all of them:\n\n";
        }
        // Ambiguous words get the star that the list's heading explains.
        text += Column(w.word + (w.ambiguous ? " *" : ""), 14) + Column(SegmentNumbersText(w.segments), 8) +
                w.where + '\n';
    }
    return text;
}
