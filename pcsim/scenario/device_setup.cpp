/*
 * Reads a scenario's device header and matrix from the document, turning parameter, clock and room
 * texts into settings and reporting each problem through Fail at the place of the offending key or
 * value. ExpandMatrix makes one case per combination of axis values, with each case's axis
 * settings first and the header's after them. CheckCasesOnTheDevice relies on that order and on
 * the parallel list of header parameter places to point a refusal from the device back at the
 * value that caused it. ApplyAfterStart applies the room and clock once the device has started.
 */
#include "scenario/device_setup.h"

#include <memory>

#include "core/device_host.h"
#include "scenario/document_reader.h"

std::optional<ParameterSetting> ParseParameterSetting(const std::string& number,
                                                      const std::string& value, std::string& why) {
    const std::optional<int64_t> n = ParseInteger(number);
    // Numbers below kStoredParameterFirst pass this range check so that the next check can give
    // them their own reason, pointing to clock instead.
    if (!n || *n < 0 || *n >= kParameterCount) {
        why = "parameter numbers run from 4 to " + std::to_string(kParameterCount - 1) +
              ", not " + Quoted(number);
        return std::nullopt;
    }
    if (*n < kStoredParameterFirst) {
        why = "parameters 0 to 3 are the date; set it with clock";
        return std::nullopt;
    }
    const std::optional<int64_t> v = ParseInteger(value);
    if (!v || *v < 0 || *v > 255) {
        why = "parameter " + std::to_string(*n) + " wants a whole number from 0 to 255, not " +
              Quoted(value);
        return std::nullopt;
    }
    return ParameterSetting{static_cast<uint8_t>(*n), static_cast<uint8_t>(*v)};
}

std::optional<ClockSetting> ParseClockSetting(const std::string& text, std::string& why) {
    const std::string wanted = "clock wants \"YYYY-MM-DD HH:MM\", not " + Quoted(text);
    const size_t space = text.find(' ');
    if (space == std::string::npos) {
        why = wanted;
        return std::nullopt;
    }
    std::string partWhy;
    const std::optional<SetDate> date = DateFromText(text.substr(0, space), partWhy);
    const std::optional<SetTimeOfDay> time = TimeOfDayFromText(text.substr(space + 1), partWhy);
    // The parts' own reasons in partWhy are dropped for the one fixed message, and a time text of
    // other than five characters is refused here whatever TimeOfDayFromText made of it.
    if (!date || !time || text.size() - space - 1 != 5) {
        why = wanted;
        return std::nullopt;
    }
    if (!OnDeviceCalendar(*date)) {
        why = "clock: the device's calendar has no day " + Quoted(text.substr(0, space)) +
              " (it runs from 2001-01-01 to 2178-12-31)";
        return std::nullopt;
    }
    return ClockSetting{*date, *time};
}

std::optional<int16_t> ParseRoomSetting(const std::string& text, std::string& why) {
    const std::optional<int16_t> reading = RoomReadingFromText(text);
    if (!reading) why = "room wants degrees F from -128 to 127.99, such as 72.5, not " + Quoted(text);
    return reading;
}

std::string StateConflict(const DeviceSetup& setup) {
    // Any header parameter at all conflicts with a loaded state; the empty string means no
    // conflict.
    if (setup.parameters.empty()) return "";
    return "the device header sets parameters, and --load-state brings a whole device with its "
           "own; leave one out";
}

namespace {

// Gives each axis as name=value in matrix order, such as "equipment=5, fan=2"; an empty matrix
// gives an empty name.
std::string CaseName(const std::vector<MatrixAxis>& matrix, const std::vector<size_t>& choice) {
    std::string name;
    for (size_t a = 0; a < matrix.size(); ++a) {
        if (a > 0) name += ", ";
        name += matrix[a].name + "=" + std::to_string(matrix[a].values[choice[a]]);
    }
    return name;
}

}  // namespace

std::vector<ScenarioCase> ExpandMatrix(const DeviceSetup& header,
                                       const std::vector<MatrixAxis>& matrix) {
    std::vector<ScenarioCase> cases;
    std::vector<size_t> choice(matrix.size(), 0);
    // An axis without values makes no cases at all, while an empty matrix makes exactly one case:
    // the loop runs once with an empty choice, a is already 0 and it stops.
    for (const MatrixAxis& axis : matrix)
        if (axis.values.empty()) return cases;
    while (true) {
        ScenarioCase c;
        c.name = CaseName(matrix, choice);
        c.setup = header;
        // Axis settings come first, in axis order, so a setting's index below matrix.size() names
        // its axis; the header's follow.
        c.setup.parameters.clear();
        for (size_t a = 0; a < matrix.size(); ++a)
            c.setup.parameters.push_back({matrix[a].parameter, matrix[a].values[choice[a]]});
        c.setup.parameters.insert(c.setup.parameters.end(), header.parameters.begin(),
                                  header.parameters.end());
        cases.push_back(std::move(c));
        // The last axis turns fastest: cases come in the order the values are written.
        size_t a = matrix.size();
        while (a > 0 && ++choice[a - 1] == matrix[a - 1].values.size()) choice[--a] = 0;
        // With axes of 2 and 3 values the choices run (0,0), (0,1), (0,2), (1,0), (1,1), (1,2);
        // after the last, every digit rolls over, a reaches 0 and six cases are returned.
        if (a == 0) break;
    }
    return cases;
}

DeviceSetup ReadDeviceSetup(const DocumentNode& node, DocumentPlace fallback,
                            std::vector<DocumentPlace>& parameterPlaces) {
    const MapEntries map = ReadMap(node, fallback, "device", {"parameters", "clock", "room"});
    const DocumentPlace at = PlaceOf(node, fallback);
    DeviceSetup setup;
    std::string why;
    if (const DocumentNode* params = map.Find("parameters")) {
        const MapEntries entries =
            ReadMap(*params, at, "device parameters", {});
        for (size_t i = 0; i < entries.entries.size(); ++i) {
            const auto& [number, value] = entries.entries[i];
            const DocumentPlace valueAt = PlaceOf(*value, entries.keyPlaces[i]);
            const std::string text =
                ScalarText(*value, entries.keyPlaces[i], "parameter " + number + " wants a number");
            const std::optional<ParameterSetting> setting = ParseParameterSetting(number, text, why);
            if (!setting) {
                std::string numberWhy;
                // Parsing the number again with a value of 0 tells whether the number alone is
                // good, so the error points at the value when it is, and at the key when it is
                // not.
                const bool numberOk = ParseParameterSetting(number, "0", numberWhy).has_value();
                Fail(numberOk ? valueAt : entries.keyPlaces[i], why);
            }
            setup.parameters.push_back(*setting);
            // parameterPlaces grows in step with setup.parameters, so index p of one is the place
            // of setting p of the other.
            parameterPlaces.push_back(valueAt);
        }
    }
    if (const DocumentNode* clock = map.Find("clock")) {
        const std::string text = ScalarText(*clock, at, "clock wants \"YYYY-MM-DD HH:MM\"");
        // why is shared by all three fields; each failure writes its own reason before Fail uses
        // it.
        setup.clock = ParseClockSetting(text, why);
        if (!setup.clock) Fail(PlaceOf(*clock, at), why);
    }
    if (const DocumentNode* room = map.Find("room")) {
        const std::string text = ScalarText(*room, at, "room wants degrees F such as 72.5");
        setup.room = ParseRoomSetting(text, why);
        if (!setup.room) Fail(PlaceOf(*room, at), why);
    }
    return setup;
}

std::vector<MatrixAxis> ReadMatrix(const DocumentNode& node, DocumentPlace fallback) {
    const MapEntries map = ReadMap(node, fallback, "matrix", {});
    const DocumentPlace at = PlaceOf(node, fallback);
    if (map.entries.empty()) Fail(at, "matrix wants at least one axis, such as "
                                      "equipment: {parameter: 35, values: [1, 5]}");
    std::vector<MatrixAxis> matrix;
    // The running product of the value counts is checked after each axis, so the error points at
    // the values list that first pushes it over the limit; axes of 4 and 5 values give 4, then 20.
    size_t cases = 1;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const auto& [name, value] = map.entries[i];
        const DocumentPlace keyAt = map.keyPlaces[i];
        const std::string owner = "matrix " + name;
        const MapEntries axisMap = ReadMap(*value, keyAt, owner, {"parameter", "values"});
        const DocumentPlace axisAt = PlaceOf(*value, keyAt);
        MatrixAxis axis;
        axis.name = name;
        const DocumentNode& number = Required(axisMap, *value, keyAt, owner, "parameter");
        axis.parameter = static_cast<uint8_t>(
            WholeNumber(number, axisAt, owner + " parameter", kStoredParameterFirst, kParameterCount - 1));
        // No two axes may share a parameter, so each case sets each axis's parameter once.
        for (const MatrixAxis& other : matrix)
            if (other.parameter == axis.parameter)
                Fail(PlaceOf(number, axisAt), owner + ": parameter " + std::to_string(axis.parameter) +
                                                  " is already the axis " + other.name);
        const DocumentNode& values = Required(axisMap, *value, keyAt, owner, "values");
        const DocumentPlace valuesAt = PlaceOf(values, axisAt);
        if (!values.IsSequence() || values.items.empty())
            Fail(valuesAt, owner + " values wants a list of values, not " + Shown(values));
        for (const DocumentNode& v : values.items) {
            axis.values.push_back(static_cast<uint8_t>(WholeNumber(v, valuesAt, owner + " value", 0, 255)));
            axis.valuePlaces.push_back(PlaceOf(v, valuesAt));
        }
        cases *= axis.values.size();
        if (cases > kMaxScenarioCases)
            Fail(valuesAt, "the matrix makes more than " + std::to_string(kMaxScenarioCases) + " cases");
        matrix.push_back(std::move(axis));
    }
    return matrix;
}

void CheckCasesOnTheDevice(const DeviceSetup& header,
                           const std::vector<DocumentPlace>& parameterPlaces,
                           const std::vector<MatrixAxis>& matrix) {
    // A header parameter that is also an axis is refused at the header's place for it.
    for (size_t p = 0; p < header.parameters.size(); ++p)
        for (const MatrixAxis& axis : matrix)
            if (axis.parameter == header.parameters[p].n)
                Fail(parameterPlaces[p], "parameter " + std::to_string(axis.parameter) +
                                             " is the matrix's axis " + axis.name +
                                             "; the header cannot set it too");
    const std::vector<ScenarioCase> cases = ExpandMatrix(header, matrix);
    // One Device is reused, assigned a fresh Device{} before each case, so no case sees another's
    // settings.
    auto unit = std::make_unique<Device>();
    for (size_t c = 0; c < cases.size(); ++c) {
        *unit = Device{};
        const std::optional<ParameterRefusal> refused = InstallParameters(*unit, cases[c].setup.parameters);
        if (!refused) continue;
        const ParameterSetting& s = cases[c].setup.parameters[refused->index];
        DocumentPlace at;
        // Below matrix.size() the refused setting is an axis's; otherwise it is a header setting,
        // offset by the number of axes into parameterPlaces.
        if (refused->index < matrix.size()) {
            // Which value of that axis this case took.
            size_t rest = c;
            size_t index = 0;
            // Decodes the case number into per-axis choices with the last axis as the lowest
            // digit, as ExpandMatrix counts: with axes of 2 and 3 values, case 4 gives 4%3=1 for
            // the last axis, then 1%2=1 for the first, the choice (1,1).
            for (size_t a = matrix.size(); a-- > 0;) {
                const size_t here = rest % matrix[a].values.size();
                rest /= matrix[a].values.size();
                if (a == refused->index) index = here;
            }
            at = matrix[refused->index].valuePlaces[index];
        } else {
            at = parameterPlaces[refused->index - matrix.size()];
        }
        Fail(at, "parameter " + std::to_string(s.n) + " = " + std::to_string(s.value) +
                     " is refused by the device with result " + ParameterResultText(refused->result) +
                     (cases[c].name.empty() ? "" : " in the case " + cases[c].name));
    }
}

StepFailures ApplyAfterStart(StepContext& context, const DeviceSetup& setup) {
    // The room is set whether or not a clock is given; the date and time are confirmed only when
    // setting them reported no failures, and any failures go back to the caller.
    if (setup.room) SetRoomReading(context, *setup.room);
    if (!setup.clock) return {};
    StepFailures failures = SetDateAndTime(context, setup.clock->date, setup.clock->time);
    if (failures.empty()) ConfirmDateAndTime(context);
    return failures;
}
