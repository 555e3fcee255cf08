// The LCD panel as fixed by the glass: the number of every segment, what each one shows,
// the seven strokes of each digit, the two temperature fields and the word tables the
// screen composers index. Constant data only; the renderer's artwork and the LCD text
// reader are built from these same tables.
#pragma once

#include <array>
#include <cstdint>

#include "display/display_record.h"

// Segments by what they show. Digit strokes are reached through DigitPositions and the
// tenths digits through NumberFields.
namespace seg {
// Soft key 1 (left)
constexpr uint32_t FrameSoftKey1 = 19;
constexpr uint32_t LabelSelectDay = 18;  // top line
constexpr uint32_t LabelDe = 22;         // turns "Select Day" into "DeSelect Day"
constexpr uint32_t LabelSystem = 21;     // "System & Fan": "System"
constexpr uint32_t LabelAmpersand = 17;  // "System & Fan": "&"
constexpr uint32_t LabelSystemFan = 13;  // "System & Fan": "Fan"
constexpr uint32_t LabelGoBack = 16;     // bottom line
constexpr uint32_t LabelClock = 20;      // bottom line
// Soft key 2 (middle)
constexpr uint32_t FrameSoftKey2 = 2;
constexpr uint32_t LabelHoliday = 10;  // top line
constexpr uint32_t LabelOverride = 9;  // middle line
constexpr uint32_t LabelEdit = 0;      // bottom line
constexpr uint32_t LabelFan = 4;       // bottom line
constexpr uint32_t LabelNext = 8;      // bottom line
// Soft key 3 (right)
constexpr uint32_t FrameSoftKey3 = 158;
constexpr uint32_t LabelSchedule = 154;  // top line
constexpr uint32_t LabelMore = 157;      // middle line, with "View" reads "More View"
constexpr uint32_t LabelView = 153;      // middle line
constexpr uint32_t LabelDone = 152;      // bottom line
constexpr uint32_t LabelCancel = 156;    // bottom line
// Day column, Monday at the top
constexpr uint32_t DayMon = 37;
constexpr uint32_t DayTue = 38;
constexpr uint32_t DayWed = 39;
constexpr uint32_t DayThu = 27;
constexpr uint32_t DayFri = 26;
constexpr uint32_t DaySat = 25;
constexpr uint32_t DaySun = 24;
constexpr uint32_t CheckMon = 33;
constexpr uint32_t CheckTue = 34;
constexpr uint32_t CheckWed = 35;
constexpr uint32_t CheckThu = 31;
constexpr uint32_t CheckFri = 30;
constexpr uint32_t CheckSat = 29;
constexpr uint32_t CheckSun = 28;
// Main field
constexpr uint32_t MainLeadingOne = 41;  // hundreds of 100..199
constexpr uint32_t MainMinus = 45;
constexpr uint32_t Outside = 56;  // on the glass, lit by no screen
constexpr uint32_t Recovery = 59;
// Top rows
constexpr uint32_t Locked = 32;  // inverse box
constexpr uint32_t Saved = 72;
constexpr uint32_t Period = 96;
constexpr uint32_t Temporary = 128;
constexpr uint32_t PeriodOccupied1 = 80;
constexpr uint32_t PeriodUnocc1 = 104;
constexpr uint32_t PeriodOccupied2 = 84;
constexpr uint32_t PeriodUnocc2 = 108;
constexpr uint32_t SetTo = 132;
// Small digits
constexpr uint32_t HoldUntil = 92;
constexpr uint32_t TimeColon = 95;
constexpr uint32_t Am = 119;
constexpr uint32_t Pm = 115;
constexpr uint32_t Days = 103;
// Set-point field
constexpr uint32_t Percent = 140;  // on the glass, lit by no screen
// Status lines
constexpr uint32_t Aux = 111;
constexpr uint32_t HeatArrow = 127;  // down arrow in front of the equipment "Heat"
constexpr uint32_t EquipmentHeat = 147;
constexpr uint32_t HeatOn = 146;
constexpr uint32_t StatusSystem = 55;
constexpr uint32_t ModeAuto = 75;  // beside "System"
constexpr uint32_t FanIcon = 14;
constexpr uint32_t StatusFan = 91;
constexpr uint32_t FanAuto = 99;
constexpr uint32_t FanOn = 3;  // under the fan "Auto"
constexpr uint32_t Wait = 107;
constexpr uint32_t CoolArrow = 131;  // up arrow in front of the equipment "Cool"
constexpr uint32_t EquipmentCool = 151;
constexpr uint32_t CoolOn = 150;
constexpr uint32_t ModeEm = 23;  // with ModeHeat reads "Em Heat"
constexpr uint32_t ModeHeat = 51;
constexpr uint32_t ModeOff = 79;
constexpr uint32_t ModeCool = 83;
constexpr uint32_t FanSpeedLo = 15;
constexpr uint32_t FanSpeedMed = 11;
constexpr uint32_t FanSpeedHi = 87;
constexpr uint32_t Un = 159;  // with Occupied reads "UnOccupied"
constexpr uint32_t Occupied = 123;
}  // namespace seg

// Stroke identifiers of a seven-stroke digit.
namespace stroke {
constexpr uint8_t UpperLeft = 0;
constexpr uint8_t Top = 1;
constexpr uint8_t UpperRight = 2;
constexpr uint8_t Middle = 3;
constexpr uint8_t LowerLeft = 4;
constexpr uint8_t LowerRight = 5;
constexpr uint8_t Bottom = 6;
}  // namespace stroke
constexpr int kStrokesPerDigit = 7;

// The seven segments of one digit, by stroke identifier.
struct DigitPosition {
    uint32_t segment[kStrokesPerDigit];
};

// Indexes into DigitPositions.
namespace digit {
constexpr uint8_t MainTens = 0;
constexpr uint8_t MainOnes = 1;
constexpr uint8_t SetpointTens = 2;
constexpr uint8_t SetpointOnes = 3;
constexpr uint8_t Small1 = 4;  // leftmost of the four small digits
constexpr uint8_t Small2 = 5;
constexpr uint8_t Small3 = 6;
constexpr uint8_t Small4 = 7;  // rightmost
}  // namespace digit
constexpr int kDigitPositionCount = 8;

//                                 upper-left top upper-right middle lower-left lower-right bottom
inline constexpr DigitPosition DigitPositions[kDigitPositionCount] = {
    {{49, 52, 57, 53, 50, 58, 54}},         // main field, tens
    {{61, 64, 69, 65, 62, 70, 66}},         // main field, ones
    {{121, 124, 129, 125, 122, 130, 126}},  // set-point field, tens
    {{133, 136, 141, 137, 134, 142, 138}},  // set-point field, ones
    {{73, 76, 81, 77, 74, 82, 78}},         // small digit 1
    {{85, 88, 93, 89, 86, 94, 90}},         // small digit 2
    {{97, 100, 105, 101, 98, 106, 102}},    // small digit 3
    {{109, 112, 117, 113, 110, 118, 114}},  // small digit 4
};

// A two-digit temperature field with its half-degree tenths digit. The tenths digit is not
// a full digit: its common segment carries the decimal point and the strokes ".0" and ".5"
// share; the ".0" segment adds the upper-right and lower-left strokes, the ".5" segment the
// middle stroke.
struct NumberField {
    uint32_t tenthsCommon;
    uint32_t tenthsHalf;   // completes ".5"
    uint32_t tenthsWhole;  // completes ".0"
    DigitPosition ones;
    DigitPosition tens;
};

constexpr uint8_t kSetpointField = 0;  // right
constexpr uint8_t kMainField = 1;      // left
constexpr int kNumberFieldCount = 2;

inline constexpr NumberField NumberFields[kNumberFieldCount] = {
    {135, 143, 139, DigitPositions[digit::SetpointOnes], DigitPositions[digit::SetpointTens]},
    {63, 71, 67, DigitPositions[digit::MainOnes], DigitPositions[digit::MainTens]},
};

// Word tables the composers index.
inline constexpr uint32_t SystemModeWord[5] = {  // by system mode; Em Heat adds ModeHeat
    seg::ModeEm, seg::ModeHeat, seg::ModeOff, seg::ModeCool, seg::ModeAuto};
inline constexpr uint32_t FanModeWord[2] = {seg::FanOn, seg::FanAuto};  // single-speed fan
inline constexpr uint32_t FanSpeedWordThreeSpeed[4] = {seg::FanSpeedHi, seg::FanSpeedMed,
                                                       seg::FanSpeedLo, seg::FanAuto};
inline constexpr uint32_t FanSpeedWordTwoSpeed[3] = {seg::FanSpeedHi, seg::FanSpeedLo,
                                                     seg::FanAuto};
inline constexpr uint32_t DayCheckMark[7] = {  // 0 = Monday .. 6 = Sunday
    seg::CheckMon, seg::CheckTue, seg::CheckWed, seg::CheckThu,
    seg::CheckFri, seg::CheckSat, seg::CheckSun};
inline constexpr uint32_t DayName[7] = {seg::DayMon, seg::DayTue, seg::DayWed, seg::DayThu,
                                        seg::DayFri, seg::DaySat, seg::DaySun};
inline constexpr uint32_t PeriodWord[4] = {seg::PeriodOccupied1, seg::PeriodUnocc1,
                                           seg::PeriodOccupied2, seg::PeriodUnocc2};

// ---- The catalogue: segment number -> what it shows ----

enum class SegmentKind : uint8_t {
    NoPicture,    // nothing on the glass; never lit
    Word,         // a word or part of one; `shows` is exactly what it reads
    DigitStroke,  // one stroke of a digit; `shows` names the stroke, `where` the digit
    Tenths,       // part of a tenths digit: ".", ".0" or ".5"
    Sign,         // the main field's leading "1" or minus sign
    Colon,
    CheckMark,  // `shows` names the day
    Icon,       // the fan icon and the two arrows
    Frame,      // a soft key's frame
};

struct SegmentInfo {
    SegmentKind kind = SegmentKind::NoPicture;
    const char* shows = "";
    const char* where = "";
};

using SegmentCatalogueTable = std::array<SegmentInfo, kSegmentCount>;

namespace panel_detail {

struct CatalogueRow {
    uint32_t segment;
    SegmentKind kind;
    const char* shows;
    const char* where;
};

// Every segment that is neither a digit stroke nor part of a tenths digit.
inline constexpr CatalogueRow kCatalogueRows[] = {
    {seg::FrameSoftKey1, SegmentKind::Frame, "frame", "soft key 1"},
    {seg::LabelSelectDay, SegmentKind::Word, "Select Day", "soft key 1, top line"},
    {seg::LabelDe, SegmentKind::Word, "De", "soft key 1, before Select Day"},
    {seg::LabelSystem, SegmentKind::Word, "System", "soft key 1, System & Fan"},
    {seg::LabelAmpersand, SegmentKind::Word, "&", "soft key 1, System & Fan"},
    {seg::LabelSystemFan, SegmentKind::Word, "Fan", "soft key 1, System & Fan"},
    {seg::LabelGoBack, SegmentKind::Word, "Go Back", "soft key 1, bottom line"},
    {seg::LabelClock, SegmentKind::Word, "Clock", "soft key 1, bottom line"},
    {seg::FrameSoftKey2, SegmentKind::Frame, "frame", "soft key 2"},
    {seg::LabelHoliday, SegmentKind::Word, "Holiday", "soft key 2, top line"},
    {seg::LabelOverride, SegmentKind::Word, "Override", "soft key 2, middle line"},
    {seg::LabelEdit, SegmentKind::Word, "Edit", "soft key 2, bottom line"},
    {seg::LabelFan, SegmentKind::Word, "Fan", "soft key 2, bottom line"},
    {seg::LabelNext, SegmentKind::Word, "Next", "soft key 2, bottom line"},
    {seg::FrameSoftKey3, SegmentKind::Frame, "frame", "soft key 3"},
    {seg::LabelSchedule, SegmentKind::Word, "Schedule", "soft key 3, top line"},
    {seg::LabelMore, SegmentKind::Word, "More", "soft key 3, middle line"},
    {seg::LabelView, SegmentKind::Word, "View", "soft key 3, middle line"},
    {seg::LabelDone, SegmentKind::Word, "Done", "soft key 3, bottom line"},
    {seg::LabelCancel, SegmentKind::Word, "Cancel", "soft key 3, bottom line"},
    {seg::DayMon, SegmentKind::Word, "Mon", "day column"},
    {seg::DayTue, SegmentKind::Word, "Tue", "day column"},
    {seg::DayWed, SegmentKind::Word, "Wed", "day column"},
    {seg::DayThu, SegmentKind::Word, "Thu", "day column"},
    {seg::DayFri, SegmentKind::Word, "Fri", "day column"},
    {seg::DaySat, SegmentKind::Word, "Sat", "day column"},
    {seg::DaySun, SegmentKind::Word, "Sun", "day column"},
    {seg::CheckMon, SegmentKind::CheckMark, "Monday", "day column"},
    {seg::CheckTue, SegmentKind::CheckMark, "Tuesday", "day column"},
    {seg::CheckWed, SegmentKind::CheckMark, "Wednesday", "day column"},
    {seg::CheckThu, SegmentKind::CheckMark, "Thursday", "day column"},
    {seg::CheckFri, SegmentKind::CheckMark, "Friday", "day column"},
    {seg::CheckSat, SegmentKind::CheckMark, "Saturday", "day column"},
    {seg::CheckSun, SegmentKind::CheckMark, "Sunday", "day column"},
    {seg::MainLeadingOne, SegmentKind::Sign, "1", "main field, hundreds"},
    {seg::MainMinus, SegmentKind::Sign, "-", "main field, minus sign"},
    {seg::Outside, SegmentKind::Word, "Outside", "above the main field"},
    {seg::Recovery, SegmentKind::Word, "Recovery", "below the main field"},
    {seg::Locked, SegmentKind::Word, "Locked", "top left, inverse box"},
    {seg::Saved, SegmentKind::Word, "Saved", "top row"},
    {seg::Period, SegmentKind::Word, "Period", "top row"},
    {seg::Temporary, SegmentKind::Word, "Temporary", "top row"},
    {seg::PeriodOccupied1, SegmentKind::Word, "Occupied1", "period words"},
    {seg::PeriodUnocc1, SegmentKind::Word, "Unocc1", "period words"},
    {seg::PeriodOccupied2, SegmentKind::Word, "Occupied2", "period words"},
    {seg::PeriodUnocc2, SegmentKind::Word, "Unocc2", "period words"},
    {seg::SetTo, SegmentKind::Word, "Set To", "above the set-point field"},
    {seg::HoldUntil, SegmentKind::Word, "Hold Until", "above the small digits"},
    {seg::TimeColon, SegmentKind::Colon, ":", "between small digits 2 and 3"},
    {seg::Am, SegmentKind::Word, "AM", "after the small digits"},
    {seg::Pm, SegmentKind::Word, "PM", "after the small digits"},
    {seg::Days, SegmentKind::Word, "Days", "after the small digits"},
    {seg::Percent, SegmentKind::Word, "%", "beside the set-point field"},
    {seg::Aux, SegmentKind::Word, "Aux", "equipment row"},
    {seg::HeatArrow, SegmentKind::Icon, "down arrow", "in front of the equipment Heat"},
    {seg::EquipmentHeat, SegmentKind::Word, "Heat", "equipment row"},
    {seg::HeatOn, SegmentKind::Word, "On", "after the equipment Heat"},
    {seg::StatusSystem, SegmentKind::Word, "System", "status row"},
    {seg::ModeAuto, SegmentKind::Word, "Auto", "system mode, beside System"},
    {seg::FanIcon, SegmentKind::Icon, "fan", "status row"},
    {seg::StatusFan, SegmentKind::Word, "Fan", "status row"},
    {seg::FanAuto, SegmentKind::Word, "Auto", "fan mode"},
    {seg::FanOn, SegmentKind::Word, "On", "fan mode, under the fan Auto"},
    {seg::Wait, SegmentKind::Word, "Wait", "status row"},
    {seg::CoolArrow, SegmentKind::Icon, "up arrow", "in front of the equipment Cool"},
    {seg::EquipmentCool, SegmentKind::Word, "Cool", "equipment row"},
    {seg::CoolOn, SegmentKind::Word, "On", "after the equipment Cool"},
    {seg::ModeEm, SegmentKind::Word, "Em", "system-mode row"},
    {seg::ModeHeat, SegmentKind::Word, "Heat", "system-mode row"},
    {seg::ModeOff, SegmentKind::Word, "Off", "system-mode row"},
    {seg::ModeCool, SegmentKind::Word, "Cool", "system-mode row"},
    {seg::FanSpeedLo, SegmentKind::Word, "Lo", "fan speed"},
    {seg::FanSpeedMed, SegmentKind::Word, "Med", "fan speed"},
    {seg::FanSpeedHi, SegmentKind::Word, "Hi", "fan speed"},
    {seg::Un, SegmentKind::Word, "Un", "before Occupied"},
    {seg::Occupied, SegmentKind::Word, "Occupied", "bottom row"},
};

inline constexpr const char* kStrokeNames[kStrokesPerDigit] = {
    "upper-left", "top", "upper-right", "middle", "lower-left", "lower-right", "bottom"};
inline constexpr const char* kDigitNames[kDigitPositionCount] = {
    "main field, tens", "main field, ones", "set-point field, tens", "set-point field, ones",
    "small digit 1",    "small digit 2",    "small digit 3",         "small digit 4"};
inline constexpr const char* kTenthsNames[kNumberFieldCount] = {"set-point field, tenths",
                                                                "main field, tenths"};

// How many catalogue entries the three sources fill; equal to the lit-able segment count
// only when no two sources name the same segment.
constexpr int kCatalogueFills = static_cast<int>(sizeof(kCatalogueRows) / sizeof(CatalogueRow)) +
                                kDigitPositionCount * kStrokesPerDigit + kNumberFieldCount * 3;

constexpr SegmentCatalogueTable BuildCatalogue() {
    SegmentCatalogueTable table{};
    for (const CatalogueRow& row : kCatalogueRows)
        table[row.segment] = SegmentInfo{row.kind, row.shows, row.where};
    for (int d = 0; d < kDigitPositionCount; ++d)
        for (int s = 0; s < kStrokesPerDigit; ++s)
            table[DigitPositions[d].segment[s]] =
                SegmentInfo{SegmentKind::DigitStroke, kStrokeNames[s], kDigitNames[d]};
    for (int f = 0; f < kNumberFieldCount; ++f) {
        table[NumberFields[f].tenthsCommon] =
            SegmentInfo{SegmentKind::Tenths, ".", kTenthsNames[f]};
        table[NumberFields[f].tenthsWhole] =
            SegmentInfo{SegmentKind::Tenths, ".0", kTenthsNames[f]};
        table[NumberFields[f].tenthsHalf] = SegmentInfo{SegmentKind::Tenths, ".5", kTenthsNames[f]};
    }
    return table;
}

constexpr int CountWithPicture(const SegmentCatalogueTable& table) {
    int n = 0;
    for (const SegmentInfo& info : table)
        if (info.kind != SegmentKind::NoPicture) ++n;
    return n;
}

}  // namespace panel_detail

// Segment number -> what it shows; the 22 numbers without a picture stay NoPicture.
inline constexpr SegmentCatalogueTable SegmentCatalogue = panel_detail::BuildCatalogue();

static_assert(panel_detail::CountWithPicture(SegmentCatalogue) == panel_detail::kCatalogueFills,
              "two catalogue sources name the same segment");
static_assert(panel_detail::kCatalogueFills == kSegmentCount - 22,
              "the glass has 138 segments with a picture");
