#include "frontends/options.h"

#include <algorithm>
#include <charconv>

namespace {

// ---- Reading one option's value ----

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.size() > 12) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

// Each reads the option's value into the options; the refusal, or "" when it is fine.
using ReadOption = std::string (*)(const std::string& value, Options& o);

std::string WholeNumber(const char* name, const std::string& value, uint64_t min, uint64_t max,
                        uint64_t& out) {
    if (ParseNumber(value, max, out) && out >= min) return "";
    return std::string(name) + " wants a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + ", not '" + value + "'";
}

std::string ReadScale(const std::string& value, Options& o) {
    uint64_t n = 0;
    std::string refused = WholeNumber("--scale", value, 1, kMaxScale, n);
    o.scale = static_cast<int>(n);
    return refused;
}

std::string ReadSpeed(const std::string& value, Options& o) {
    uint64_t n = 0;
    std::string refused = WholeNumber("--speed", value, 1, kMaxSpeed, n);
    o.speed = static_cast<int>(n);
    return refused;
}

std::string ReadTicks(const std::string& value, Options& o) {
    return WholeNumber("--ticks", value, 0, kMaxTicks, o.ticks);
}

std::string ReadHeadless(const std::string&, Options& o) {
    o.headless = true;
    return "";
}

std::string ReadTrace(const std::string&, Options& o) {
    o.trace = true;
    return "";
}

std::string ReadHelp(const std::string&, Options& o) {
    o.help = true;
    return "";
}

std::string ReadScreenshot(const std::string& value, Options& o) {
    o.screenshot = value;
    return value.empty() ? "--screenshot needs a file name" : "";
}

std::string ReadScenario(const std::string& value, Options& o) {
    o.scenario = value;
    return value.empty() ? "--scenario needs a file name (- for standard input)" : "";
}

std::string ReadPanel(const std::string&, Options& o) {
    o.panel = true;
    return "";
}

std::string ReadRecord(const std::string& value, Options& o) {
    o.record = value;
    return value.empty() ? "--record needs a file name" : "";
}

std::string ReadDumpSegments(const std::string& value, Options& o) {
    o.dumpSegments = value;
    return value.empty() ? "--dump-segments needs a file name" : "";
}

// ---- The options ----

enum class Group { Window, Headless, Both };

struct OptionRow {
    const char* name;
    const char* value;  // what --help calls its value; nullptr when it takes none
    ReadOption read;
    Group group;       // where --help lists it
    const char* help;  // a second line after '\n'
};

constexpr OptionRow kOptions[] = {
    {"--scale", "N", ReadScale, Group::Window,
     "enlarge the window N times (1 to 4; clicks scale along)"},
    {"--speed", "N", ReadSpeed, Group::Window,
     "run N firmware ticks every 500 ms (1 to 1000; default 1)"},
    {"--panel", nullptr, ReadPanel, Group::Both,
     "show the equipment panel beside the device (F4 shows and hides it);\n"
     "with --headless, screenshots draw it too"},
    {"--headless", nullptr, ReadHeadless, Group::Headless,
     "run without a window, on an off-screen picture"},
    {"--ticks", "N", ReadTicks, Group::Headless, "run N ticks of 500 ms (as fast as possible)"},
    {"--screenshot", "FILE", ReadScreenshot, Group::Headless,
     "then write the picture as PNG (enlarged by --scale)"},
    {"--scenario", "FILE", ReadScenario, Group::Headless,
     "run the steps of a YAML scenario (- reads standard input);\n"
     "exit 0 passed, 1 an expectation failed, 2 unreadable"},
    {"--dump-segments", "FILE", ReadDumpSegments, Group::Both,
     "write the LCD segment map (40 hex digits, byte 0 first)\n"
     "when the firmware is paused and on exit"},
    {"--record", "FILE", ReadRecord, Group::Both,
     "record the room to a CSV file, a row each device minute"},
    {"--trace", nullptr, ReadTrace, Group::Both,
     "print every key code and event sent to the firmware"},
    {"--help", nullptr, ReadHelp, Group::Both, "show this text"},
};

const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

ParsedOptions Fail(std::string message) {
    ParsedOptions r;
    r.error = std::move(message) + " (see --help)";
    return r;
}

// The rules between options, once each has been read.
std::string CheckTogether(const Options& o, const std::vector<std::string>& given) {
    const auto was = [&given](const char* name) {
        return std::find(given.begin(), given.end(), name) != given.end();
    };
    const bool ticks = was("--ticks");
    if (!o.headless && (ticks || !o.screenshot.empty() || !o.scenario.empty())) {
        const char* option = ticks ? "--ticks" : "--screenshot";
        if (!o.scenario.empty() && !ticks && o.screenshot.empty()) option = "--scenario";
        return std::string(option) + " works only with --headless";
    }
    // A scenario says itself how long to run and when to take pictures.
    if (!o.scenario.empty() && (ticks || !o.screenshot.empty()))
        return std::string(ticks ? "--ticks" : "--screenshot") +
               " does not go with --scenario; use its ticks, delay and screenshot steps";
    if (o.headless && was("--speed")) return "--speed works only in the window; use --ticks";
    // Without a window the panel is a picture: the screenshot's, or a scenario's.
    if (o.headless && o.panel && o.screenshot.empty() && o.scenario.empty())
        return "--panel with --headless draws into --screenshot FILE or a scenario's screenshots";
    return "";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {  // help wins over anything else on the line
            ParsedOptions r;
            r.ok = true;
            r.options.help = true;
            return r;
        }
    }
    Options o;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        const OptionRow* option = FindOption(name);
        if (option == nullptr)
            return Fail(name.rfind("-", 0) == 0 ? "unknown option '" + name + "'"
                                                : "unexpected argument '" + name + "'");
        if (option->value != nullptr && !hasValue) {
            if (i + 1 >= args.size()) return Fail(name + " needs a value");
            value = args[++i];
        } else if (option->value == nullptr && hasValue) {
            return Fail(name + " takes no value");
        }
        if (std::string refused = option->read(value, o); !refused.empty())
            return Fail(std::move(refused));
        given.push_back(name);
    }
    if (std::string refused = CheckTogether(o, given); !refused.empty())
        return Fail(std::move(refused));
    ParsedOptions r;
    r.ok = true;
    r.options = o;
    return r;
}

std::string UsageText() {
    std::string text =
        "Usage: climanova [options]\n"
        "\n"
        "The ClimaNOVA thermostat simulator. Click the keys on the picture, or use the\n"
        "keyboard: Up and Down arrows for the arrow keys, F1, F2 and F3 for the three soft\n"
        "keys, P or Pause to stop and restart the firmware's clock, F4 to show or hide the\n"
        "equipment panel.\n";
    constexpr size_t kHelpColumn = 22;  // where the explanations start
    const struct {
        Group group;
        const char* title;
    } groups[] = {{Group::Window, "Window:"},
                  {Group::Headless, "Without a display:"},
                  {Group::Both, "Both:"}};
    for (const auto& g : groups) {
        text += "\n";
        text += g.title;
        text += '\n';
        for (const OptionRow& row : kOptions) {
            if (row.group != g.group) continue;
            std::string line = "  ";
            line += row.name;
            if (row.value != nullptr) {
                line += ' ';
                line += row.value;
            }
            line.append(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
            const std::string help = row.help;
            const size_t newline = help.find('\n');
            text += line + help.substr(0, newline) + '\n';
            if (newline != std::string::npos)
                text += std::string(kHelpColumn, ' ') + help.substr(newline + 1) + '\n';
        }
    }
    return text;
}
