/*
 * Reads the simulator's command line and the test subcommand's from two tables of option rows.
 * ReadArguments walks the arguments, splits "--name=value", finds the row and takes a value from
 * the next argument when the row wants one. It refuses a repeated option, then calls the row's
 * read function, which stores the value and returns a refusal or "". ParseOptions then applies
 * CheckTogether's rules between options, and ParseTestOptions also collects positional paths. The
 * same tables write --help through OptionLines and HelpEntry. A help flag anywhere on the line
 * skips all parsing.
 */
#include "frontends/options.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "core/keymap.h"

namespace {

// ---- Reading one option's value ----

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    // Twelve characters at most, checked before parsing. from_chars takes no sign or surrounding
    // space, and the end check refuses trailing text, so "+5", " 5" and "5x" are refused. "007"
    // reads as 7.
    if (text.empty() || text.size() > 12) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

// Each reads the option's value into the options; the refusal, or "" when it is fine.
using ReadOption = std::string (*)(const std::string& value, Options& o);

// out may be written even when the text is refused, for a number below min. The callers return the
// refusal, which ends the parse.
std::string WholeNumber(const char* name, const std::string& value, uint64_t min, uint64_t max,
                        uint64_t& out) {
    if (ParseNumber(value, max, out) && out >= min) return "";
    return std::string(name) + " wants a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + ", not '" + value + "'";
}

// 1 to 4 in steps of a quarter: "2", "2.5", "1.25", "3.750".
std::string ReadScale(const std::string& value, Options& o) {
    // Example: "2.50" splits into whole "2" and fraction "50", which trailing-zero stripping makes
    // "5": two wholes and two quarters. "2.0" strips to "" and means exactly 2. "2." is refused by
    // the length check below, and ".5" is refused because its whole part is empty.
    const size_t point = value.find('.');
    const std::string whole = value.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    static const std::pair<const char*, int> kQuarters[] = {{"", 0}, {"25", 1}, {"5", 2}, {"75", 3}};
    uint64_t n = 0;
    // The whole part may not exceed the largest number of wholes. The range check inside the loop
    // then refuses totals below one whole or above the maximum, such as "0.75" or "4.25".
    if (ParseNumber(whole, kMaxScaleQuarters / kQuartersPerWhole, n) &&
        (point == std::string::npos || point + 1 < value.size())) {
        for (const auto& [digits, quarters] : kQuarters) {
            const uint64_t total = n * kQuartersPerWhole + static_cast<uint64_t>(quarters);
            if (fraction == digits && total >= kQuartersPerWhole && total <= kMaxScaleQuarters) {
                o.scaleQuarters = static_cast<int>(total);
                return "";
            }
        }
    }
    return "--scale wants a factor from 1 to 4 in steps of a quarter (1, 1.25, 1.5 ... 4), not '" +
           value + "'";
}

std::string ReadSpeed(const std::string& value, Options& o) {
    uint64_t n = 0;
    std::string refused = WholeNumber("--speed", value, 1, kMaxSpeed, n);
    // The value is stored even on refusal; the refusal returned then ends the parse.
    o.speed = static_cast<int>(n);
    return refused;
}

std::string ReadTicks(const std::string& value, Options& o) {
    // The lower bound 0 lets "--ticks 0" through.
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
    // An empty value can only come from "--screenshot=" or an empty argument; it is stored, then
    // refused.
    return value.empty() ? "--screenshot needs a file name" : "";
}

std::string ReadScenario(const std::string& value, Options& o) {
    o.scenario = value;
    return value.empty() ? "--scenario needs a file name (- for standard input)" : "";
}

std::string ReadRecordScenario(const std::string& value, Options& o) {
    o.recordScenario = value;
    return value.empty() ? "--record-scenario needs a file name" : "";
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

std::string ReadNvram(const std::string& value, Options& o) {
    o.nvram = value;
    return value.empty() ? "--nvram needs a file name" : "";
}

std::string ReadLoadState(const std::string& value, Options& o) {
    o.loadState = value;
    return value.empty() ? "--load-state needs a file name" : "";
}

// ---- The options ----

enum class Group { Window, Headless, Both, Reference, Suite };

// One row type for both tables, so the main command and the test command share the parser and the
// help layout.
template <typename Settings>
struct OptionRowOf {
    const char* name;
    const char* value;  // what --help calls its value; nullptr when it takes none
    std::string (*read)(const std::string& value, Settings& o);
    Group group;       // where --help lists it
    const char* help;  // a second line after '\n'
    // Every option is refused when given a second time; this is the advice then, if any
    // better than "give it once".
    const char* twice = nullptr;
};
using OptionRow = OptionRowOf<Options>;

// Rows are listed in --help in this order within each group. FindOption takes the first row with a
// name, so each name here appears once.
constexpr OptionRow kOptions[] = {
    {"--scale", "N", ReadScale, Group::Window,
     "enlarge the window N times, 1 to 4 in quarter steps (2.5 ...);\n"
     "default: as large as fits the screen, at most 2"},
    {"--speed", "N", ReadSpeed, Group::Window,
     "run N firmware ticks every 500 ms (1 to 1000; default 1)"},
    {"--record-scenario", "FILE", ReadRecordScenario, Group::Window,
     "write what you do as a scenario to FILE when the window\n"
     "closes (replay it with --headless --scenario FILE)"},
    {"--panel", nullptr, ReadPanel, Group::Both,
     "show the equipment panel beside the device (F4 shows and hides it);\n"
     "with --headless, screenshots draw it too"},
    {"--headless", nullptr, ReadHeadless, Group::Headless,
     "run without a window, on an off-screen picture"},
    {"--ticks", "N", ReadTicks, Group::Headless, "run N ticks of 500 ms (as fast as possible)"},
    {"--screenshot", "FILE", ReadScreenshot, Group::Headless,
     "then write the picture as PNG (enlarged by --scale)"},
    {"--scenario", "FILE", ReadScenario, Group::Both,
     "run the steps of a YAML scenario (- reads standard input);\n"
     "exit 0 passed, 1 an expectation failed, 2 unreadable; in the\n"
     "window it plays at --speed and stays open, paused, at its end",
     "to run several scenarios use: climanova test a.yaml b.yaml"},
    {"--dump-segments", "FILE", ReadDumpSegments, Group::Both,
     "write the LCD segment map (40 hex digits, byte 0 first)\n"
     "when the firmware is paused and on exit"},
    {"--nvram", "FILE", ReadNvram, Group::Both,
     "keep the device's memory (parameters, week, hold, settings) in FILE:\n"
     "read at start when it exists, written back on every save and at exit"},
    {"--load-state", "FILE", ReadLoadState, Group::Both,
     "start from the save state in FILE, the file F5 and F9 save and load\n"
     "in the window (default climanova.state)"},
    {"--record", "FILE", ReadRecord, Group::Both,
     "record the room to a CSV file, a row each device minute"},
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

// Exact, linear match, with no abbreviations. "-h" is not a row; only the parsers' early help
// check accepts it.
template <typename Settings>
const OptionRowOf<Settings>* FindOption(std::span<const OptionRowOf<Settings>> rows,
                                        const std::string& name) {
    for (const OptionRowOf<Settings>& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

// Reads every argument into `o`; "" when all were fine, else the refusal. Arguments that
// are not options go to `positional` when it is given (after "--", every one does).
template <typename Settings>
std::string ReadArguments(const std::vector<std::string>& args,
                          std::span<const OptionRowOf<Settings>> rows, Settings& o,
                          std::vector<std::string>& given, std::vector<std::string>* positional) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // With a positional list, everything after "--", empty strings, words not starting with
        // '-' and "-" itself become paths. Without one, they fall through to the refusals below,
        // where "-" counts as an unknown option.
        if (positional != nullptr && (optionsEnded || name.empty() || name[0] != '-' || name == "-")) {
            positional->push_back(name);
            continue;
        }
        if (positional != nullptr && name == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only names starting with "--" are split, and at their first '=': "--scenario=a=b.yaml"
        // gives the value "a=b.yaml".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        const OptionRowOf<Settings>* option = FindOption(rows, name);
        if (option == nullptr)
            return name.rfind("-", 0) == 0 ? "unknown option '" + name + "'"
                                           : "unexpected argument '" + name + "'";
        // The next argument is taken whatever it looks like: "--scenario --trace" names a file
        // called "--trace" and leaves trace off.
        if (option->value != nullptr && !hasValue) {
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        } else if (option->value == nullptr && hasValue) {
            return name + " takes no value";
        }
        // The second of two would silently win: a script that names two scenarios must not
        // pass having run one.
        if (std::find(given.begin(), given.end(), name) != given.end())
            return name + " was given twice; " +
                   (option->twice != nullptr && *option->twice != '\0' ? std::string(option->twice)
                                                                 : "give it once");
        if (std::string refused = option->read(value, o); !refused.empty()) return refused;
        // A name is recorded only after its value was accepted. A refusal returns before this,
        // ending the whole read.
        given.push_back(name);
    }
    return "";
}

// One entry of --help: `line`, then its explanation from a column on (each '\n' in `help`
// starts a line there).
std::string HelpEntry(std::string line, const std::string& help) {
    // Pads the option to column 22. A label of 20 characters or more gets just two spaces: "
    // --record-scenario FILE" is 24 long, so its first help line starts at column 26. Every
    // following line starts at column 22.
    constexpr size_t kHelpColumn = 22;
    line.append(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
    std::string text;
    size_t start = 0;
    for (size_t newline; (newline = help.find('\n', start)) != std::string::npos;
         start = newline + 1) {
        text += line + help.substr(start, newline - start) + '\n';
        // After the first line the label is replaced by blanks, so continuation lines line up
        // under the text.
        line.assign(kHelpColumn, ' ');
    }
    return text + line + help.substr(start) + '\n';
}

template <typename Settings>
std::string OptionLines(std::span<const OptionRowOf<Settings>> rows, Group group) {
    std::string text;
    for (const OptionRowOf<Settings>& row : rows) {
        if (row.group != group) continue;
        std::string line = "  ";
        line += row.name;
        if (row.value != nullptr) {
            line += ' ';
            line += row.value;
        }
        text += HelpEntry(line, row.help);
    }
    return text;
}

ParsedOptions Fail(std::string message) {
    // Adds the pointer to --help. ok is not set here.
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
    // Asked of given rather than of o.ticks, because 0 is a valid count: "--ticks 0" still counts
    // as given.
    const bool ticks = was("--ticks");
    // The rules are tried in order, and only the first refusal is reported. With --ticks and
    // --screenshot both given, the message names --ticks.
    if (!o.headless && (ticks || !o.screenshot.empty()))
        return std::string(ticks ? "--ticks" : "--screenshot") + " works only with --headless";
    // A scenario says itself how long to run and when to take pictures.
    if (!o.scenario.empty() && (ticks || !o.screenshot.empty()))
        return std::string(ticks ? "--ticks" : "--screenshot") +
               " does not go with --scenario; use its ticks, delay and screenshot steps";
    // --speed is likewise looked for in given, since a default value would not show whether it was
    // passed.
    if (o.headless && was("--speed")) return "--speed works only in the window; use --ticks";
    if (o.headless && !o.recordScenario.empty())
        return "--record-scenario works only in the window";
    if (!o.recordScenario.empty() && !o.scenario.empty())
        return "--record-scenario records what you do; a scenario played with --scenario is "
               "already written";
    if (!o.recordScenario.empty() && (!o.nvram.empty() || !o.loadState.empty()))
        return "--record-scenario records from a new device; it does not go with --nvram or "
               "--load-state";
    if (!o.nvram.empty() && !o.loadState.empty())
        return "--load-state restores the device's memory too; it does not go with --nvram";
    // Without a window the panel is a picture: the screenshot's, or a scenario's.
    if (o.headless && o.panel && o.screenshot.empty() && o.scenario.empty())
        return "--panel with --headless draws into --screenshot FILE or a scenario's screenshots";
    return "";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        // Checked before any reading, so "--help" wins even as the value of another option:
        // "--scenario --help" shows the help instead of reading a file named "--help".
        if (a == "--help" || a == "-h") {  // help wins over anything else on the line
            ParsedOptions r;
            r.ok = true;
            r.options.help = true;
            return r;
        }
    }
    Options o;
    std::vector<std::string> given;
    // No positional list here, so any argument that is not an option is refused.
    if (std::string refused = ReadArguments<Options>(args, kOptions, o, given, nullptr);
        !refused.empty())
        return Fail(std::move(refused));
    if (std::string refused = CheckTogether(o, given); !refused.empty())
        return Fail(std::move(refused));
    ParsedOptions r;
    r.ok = true;
    r.options = o;
    return r;
}

std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    // Names in table order.
    for (const OptionRow& row : kOptions) names.emplace_back(row.name);
    return names;
}

std::string UsageText() {
    std::string text =
        "Usage: climanova [options]\n"
        "       climanova test [PATH...] [options]   (a suite of scenarios: climanova test --help)\n"
        "\n"
        "The ClimaNOVA thermostat simulator: the device in a window, running its own\n"
        "firmware. Click its keys, or use the keyboard (below).\n";
    // Groups print in this fixed order. Suite rows live in the other table and appear only in the
    // test command's help.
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
        text += OptionLines<Options>(kOptions, g.group);
    }
    text += "\nKeys in the window (H shows them there too):\n";
    // Key lines use the same column layout as the options.
    for (const KeyHelpLine& line : KeyHelp(frontend::Window)) text += HelpEntry("  " + line.keys, line.does);
    text += "\nThe manual: man climanova\n";
    return text;
}

// ---- climanova test ----

namespace {

std::string ReadJobs(const std::string& value, TestOptions& o) {
    uint64_t n = 0;
    std::string refused = WholeNumber("--jobs", value, 1, kMaxJobs, n);
    // Stored even on refusal, as with --speed; the refusal ends the parse.
    o.jobs = static_cast<unsigned>(n);
    return refused;
}

std::string ReadJunit(const std::string& value, TestOptions& o) {
    o.junit = value;
    return value.empty() ? "--junit needs a file name" : "";
}

std::string ReadShard(const std::string& value, TestOptions& o) {
    // Example: "2/5" gives slice 2 of 5. "0/3", "4/3", "3" and "1/" are refused. Only the first
    // '/' splits, so "1/2/3" fails because "2/3" is not a number.
    const std::string wanted = "--shard wants K/N, the K-th of N slices (1 <= K <= N), not '" + value + "'";
    const size_t slash = value.find('/');
    uint64_t k = 0;
    uint64_t n = 0;
    if (slash == std::string::npos || !ParseNumber(value.substr(0, slash), 1000000, k) ||
        !ParseNumber(value.substr(slash + 1), 1000000, n) || k < 1 || n < 1 || k > n)
        return wanted;
    o.shard = static_cast<unsigned>(k);
    o.shards = static_cast<unsigned>(n);
    return "";
}

std::string ReadFilter(const std::string& value, TestOptions& o) {
    o.filter = value;
    return value.empty() ? "--filter needs a text" : "";
}

std::string ReadUpdateShots(const std::string&, TestOptions& o) {
    o.updateShots = true;
    return "";
}

std::string ReadArtifacts(const std::string& value, TestOptions& o) {
    o.artifacts = value;
    return value.empty() ? "--artifacts needs a folder" : "";
}

std::string ReadSuiteNvram(const std::string& value, TestOptions& o) {
    o.nvram = value;
    return value.empty() ? "--nvram needs a file name" : "";
}

std::string ReadSuiteLoadState(const std::string& value, TestOptions& o) {
    o.loadState = value;
    return value.empty() ? "--load-state needs a file name" : "";
}

std::string ReadTimeout(const std::string& value, TestOptions& o) {
    uint64_t n = 0;
    std::string refused = WholeNumber("--timeout", value, 1, kMaxScenarioTimeout, n);
    o.timeout = static_cast<unsigned>(n);
    return refused;
}

std::string ReadTestHelp(const std::string&, TestOptions& o) {
    o.help = true;
    return "";
}

// Every test row gives this as its advice, which is also ReadArguments' own fallback text.
constexpr const char* kOnce = "give it once";

// All rows are in the Suite group, which TestUsageText lists in full.
constexpr OptionRowOf<TestOptions> kTestOptions[] = {
    {"--jobs", "N", ReadJobs, Group::Suite,
     "run N scenarios at a time (default: one per core)", kOnce},
    {"--junit", "FILE", ReadJunit, Group::Suite,
     "write a JUnit XML report of every case", kOnce},
    {"--shard", "K/N", ReadShard, Group::Suite,
     "run only the K-th of N slices of the cases\n(a CI system's parallel jobs each take one)",
     kOnce},
    {"--filter", "TEXT", ReadFilter, Group::Suite,
     "run only the cases whose name holds TEXT;\nthe others count as skipped", kOnce},
    {"--update-shots", nullptr, ReadUpdateShots, Group::Suite,
     "screenshots rewrite their compare-with pictures", kOnce},
    {"--artifacts", "DIR", ReadArtifacts, Group::Suite,
     "where a failed step leaves its dump and screenshot\n(default: beside the report)", kOnce},
    {"--nvram", "FILE", ReadSuiteNvram, Group::Suite,
     "every case starts with the memory image in FILE (read only:\nthe file is never written)",
     kOnce},
    {"--load-state", "FILE", ReadSuiteLoadState, Group::Suite,
     "every case starts from the save state in FILE", kOnce},
    {"--timeout", "SECONDS", ReadTimeout, Group::Suite,
     "stop a scenario that runs longer (default 600)", kOnce},
    {"--help", nullptr, ReadTestHelp, Group::Suite, "show this text", kOnce},
};

}  // namespace

ParsedTestOptions ParseTestOptions(const std::vector<std::string>& args) {
    ParsedTestOptions r;
    for (const std::string& a : args) {
        // The same help short-circuit as ParseOptions, including "-h".
        if (a == "--help" || a == "-h") {
            r.ok = true;
            r.options.help = true;
            return r;
        }
    }
    std::vector<std::string> given;
    // Paths go straight into r.options.paths. No rules between options are checked afterwards.
    if (std::string refused = ReadArguments<TestOptions>(args, kTestOptions, r.options, given,
                                                         &r.options.paths);
        !refused.empty()) {
        // ok stays unset on refusal, and r.options may already hold the arguments read before the
        // refused one.
        r.error = refused + " (see climanova test --help)";
        return r;
    }
    r.ok = true;
    return r;
}

// The option lines come from kTestOptions, so a new row appears here without any other change.
std::string TestUsageText() {
    return "Usage: climanova test [PATH...] [options]\n"
           "\n"
           "Runs scenarios as a suite: each case on a fresh device, several at a time, one\n"
           "line each as it finishes, then \"N passed, N failed\". PATH is a scenario file or a\n"
           "folder searched for *.yaml (default: scenarios/). Exit 0 when all passed, 1 when\n"
           "any failed, 2 when a scenario could not be read.\n"
           "\n"
           "Options:\n" +
           OptionLines<TestOptions>(kTestOptions, Group::Suite);
}
