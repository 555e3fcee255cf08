/*
 * Builds the JUnit XML report as one string and writes it whole. Every attribute and text goes
 * through XmlText, which escapes markup and checks each UTF-8 sequence with AllowedSequence.
 * JUnitReport groups the results into one testsuite per file, Counts totals each suite and the
 * whole run, and TestCase renders one result.
 */
#include "scenario/junit_report.h"

#include <cstdio>
#include <map>

#include "core/output_file.h"

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `i` whose code point XML allows, or 0.
size_t AllowedSequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Below 0x20, XML 1.0 allows only tab, line feed and carriage return.
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    size_t length = 0;
    uint32_t code = 0;
    // Leads C0 and C1 could only start overlong two-byte forms, and leads past F4 could only start
    // code points above U+10FFFF, so they are refused, as is a lone continuation byte 80..BF.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (i + length > text.size()) return 0;
    // Decoding C3 A9: the lead keeps 0x03, then (0x03 << 6) | 0x29 gives 0xE9, é, two bytes long.
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // ED A0 80 decodes to 0xD800, a surrogate, and is refused; so are U+FFFE and U+FFFF, which XML
    // forbids.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

std::string Attribute(const char* name, std::string_view value) {
    return std::string(" ") + name + "=\"" + XmlText(value) + "\"";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// "scenarios/holiday.yaml" -> "scenarios.holiday": the class name CI systems group by.
std::string ClassName(const std::string& file) {
    std::string name = file;
    // "./scenarios/holiday.yaml" loses its suffix, then each leading "./", giving
    // "scenarios.holiday" once slashes are dots; a name that is only ".yaml" is kept.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".yaml") == 0) name.resize(name.size() - 5);
    while (name.rfind("./", 0) == 0) name.erase(0, 2);
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

struct Counts {
    size_t tests = 0, failures = 0, errors = 0, skipped = 0;
    double seconds = 0;
    // Each status adds 0 or 1 to its count; a passed case adds only to tests and time.
    void Add(const CaseResult& r) {
        ++tests;
        failures += r.status == CaseStatus::Failed;
        errors += r.status == CaseStatus::Error;
        skipped += r.status == CaseStatus::Skipped;
        seconds += r.seconds;
    }
    std::string Attributes() const {
        return Attribute("tests", std::to_string(tests)) +
               Attribute("failures", std::to_string(failures)) +
               Attribute("errors", std::to_string(errors)) +
               Attribute("skipped", std::to_string(skipped)) + Attribute("time", Seconds(seconds));
    }
};

std::string TestCase(const CaseResult& r) {
    std::string xml = "    <testcase" + Attribute("name", r.name) +
                      Attribute("classname", ClassName(r.file)) + Attribute("file", r.file);
    if (r.line > 0) xml += Attribute("line", std::to_string(r.line));
    xml += Attribute("time", Seconds(r.seconds)) + ">\n";
    switch (r.status) {
        case CaseStatus::Failed:
            xml += "      <failure" + Attribute("message", r.message) + Attribute("type", r.kind) +
                   ">" + XmlText(r.details) + "</failure>\n";
            break;
        case CaseStatus::Error:
            xml += "      <error" + Attribute("message", r.message) + Attribute("type", r.kind) +
                   ">" + XmlText(r.details) + "</error>\n";
            break;
        case CaseStatus::Skipped:
            xml += "      <skipped" + Attribute("message", r.message) + "/>\n";
            break;
        case CaseStatus::Passed:
            break;
    }
    // Files a failed case left, in the form CI systems attach to the test.
    std::string out = r.output;
    for (const std::string& file : r.artifacts) out += "[[ATTACHMENT|" + file + "]]\n";
    // system-out is written only when the case printed something or left a file.
    if (!out.empty()) xml += "      <system-out>" + XmlText(out) + "</system-out>\n";
    return xml + "    </testcase>\n";
}

}  // namespace

std::string XmlText(std::string_view text) {
    std::string xml;
    xml.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        switch (text[i]) {
            case '&': xml += "&amp;"; ++i; continue;
            case '<': xml += "&lt;"; ++i; continue;
            case '>': xml += "&gt;"; ++i; continue;
            case '"': xml += "&quot;"; ++i; continue;
            case '\'': xml += "&apos;"; ++i; continue;
            // A raw carriage return would become a line feed in text or a space in an attribute
            // under XML's line-end normalization, so it goes as a character reference.
            case '\r': xml += "&#13;"; ++i; continue;
            default: break;
        }
        const size_t length = AllowedSequence(text, i);
        // A byte that starts no allowed sequence becomes one U+FFFD and only that byte is skipped:
        // a cut-off E2 82 at the end gives two replacements.
        if (length == 0) {
            xml += kReplacement;
            ++i;
        } else {
            xml.append(text.substr(i, length));
            i += length;
        }
    }
    return xml;
}

std::string JUnitReport(const std::vector<CaseResult>& results) {
    // One testsuite per file, in the order the files first appear.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const CaseResult*>> byFile;
    Counts all;
    for (const CaseResult& r : results) {
        // std::map sorts its keys, so order records each file at its first result to keep the
        // suites in input order.
        if (byFile.find(r.file) == byFile.end()) order.push_back(r.file);
        byFile[r.file].push_back(&r);
        all.Add(r);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
                      Attribute("name", "climanova test") + all.Attributes() + ">\n";
    for (const std::string& file : order) {
        Counts counts;
        std::string cases;
        for (const CaseResult* r : byFile[file]) {
            counts.Add(*r);
            cases += TestCase(*r);
        }
        xml += "  <testsuite" + Attribute("name", file) + counts.Attributes() + ">\n" + cases +
               "  </testsuite>\n";
    }
    return xml + "</testsuites>\n";
}

bool WriteJUnitReport(const std::vector<CaseResult>& results, const std::string& path,
                      std::string& error) {
    return WriteFileAtomically(path, JUnitReport(results), error);
}
