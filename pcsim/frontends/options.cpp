#include "frontends/options.h"

#include <algorithm>
#include <charconv>

#include "core/keymap.h"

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

std::string ReadListParameters(const std::string&, Options& o) {
    o.listing = Listing::Parameters;
    return "";
}

std::string ReadListWords(const std::string&, Options& o) {
    o.listing = Listing::Words;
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

std::string ReadDumpSegments(const std::string& value, Options& o) {
    o.dumpSegments = value;
    return value.empty() ? "--dump-segments needs a file name" : "";
}

// ---- The options ----

enum class Group { Window, Headless, Both, Reference };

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
    {"--trace", nullptr, ReadTrace, Group::Both,
     "print each key code and event sent to the firmware on\n"
     "standard error, with its tick (in a scenario also its step\n"
     "and line)"},
    {"--help", nullptr, ReadHelp, Group::Both, "show this text"},
    {"--list-parameters", nullptr, ReadListParameters, Group::Reference,
     "list the 44 installer parameters: number, installer item,\n"
     "values, factory default and meaning"},
    {"--list-words", nullptr, ReadListWords, Group::Reference,
     "list the LCD words scenarios name, and their segments"},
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
    // A list is all the program prints: it runs nothing.
    if (o.listing != Listing::None && given.size() > 1) {
        const char* list = o.listing == Listing::Parameters ? "--list-parameters" : "--list-words";
        const auto other = std::find_if(given.begin(), given.end(),
                                        [list](const std::string& name) { return name != list; });
        return std::string(list) + " prints a list and runs nothing; give it without " + *other;
    }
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
        // The second of two would silently win: a script that names two scenarios must not
        // pass having run one.
        if (std::find(given.begin(), given.end(), name) != given.end())
            return Fail(name + " is given twice; give it once");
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

std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : kOptions) names.emplace_back(row.name);
    return names;
}

std::string UsageText() {
    std::string text =
        "Usage: climanova [options]\n"
        "\n"
        "The ClimaNOVA thermostat simulator: the device in a window, running its own\n"
        "firmware. Click its keys, or use the keyboard (below).\n";
    constexpr size_t kHelpColumn = 22;  // where the explanations start
    // One entry, its explanation from kHelpColumn on (each '\n' starts a line there).
    const auto entry = [&text](std::string line, const std::string& help) {
        line.append(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
        size_t start = 0;
        for (size_t newline; (newline = help.find('\n', start)) != std::string::npos;
             start = newline + 1) {
            text += line + help.substr(start, newline - start) + '\n';
            line.assign(kHelpColumn, ' ');
        }
        text += line + help.substr(start) + '\n';
    };
    const struct {
        Group group;
        const char* title;
    } groups[] = {{Group::Window, "Window:"},
                  {Group::Headless, "Without a display:"},
                  {Group::Both, "Both:"},
                  {Group::Reference, "Reference (prints, runs nothing):"}};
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
            entry(line, row.help);
        }
    }
    text += "\nKeys in the window (H shows them there too):\n";
    for (const KeyHelpLine& line : KeyHelp(frontend::Window)) entry("  " + line.keys, line.does);
    text += "\nThe manual: man climanova\n";
    return text;
}
