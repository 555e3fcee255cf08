#include "frontends/options.h"

#include <charconv>

namespace {

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.size() > 12) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

ParsedOptions Fail(std::string message) {
    ParsedOptions r;
    r.error = std::move(message) + " (see --help)";
    return r;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {  // help wins over anything else on the line
            ParsedOptions r;
            r.ok = true;
            r.options.help = true;
            return r;
        }
    }
    bool ticksGiven = false;
    bool speedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        const bool takesValue = name == "--scale" || name == "--speed" || name == "--ticks" ||
                                name == "--screenshot" || name == "--dump-segments" ||
                                name == "--scenario";
        if (takesValue && !hasValue) {
            if (i + 1 >= args.size()) return Fail(name + " needs a value");
            value = args[++i];
        } else if (!takesValue && hasValue) {
            return Fail(name + " takes no value");
        }

        uint64_t n = 0;
        if (name == "--headless") {
            o.headless = true;
        } else if (name == "--trace") {
            o.trace = true;
        } else if (name == "--scale") {
            if (!ParseNumber(value, kMaxScale, n) || n < 1)
                return Fail("--scale wants a whole number from 1 to " + std::to_string(kMaxScale) +
                            ", not '" + value + "'");
            o.scale = static_cast<int>(n);
        } else if (name == "--speed") {
            if (!ParseNumber(value, kMaxSpeed, n) || n < 1)
                return Fail("--speed wants a whole number from 1 to " + std::to_string(kMaxSpeed) +
                            ", not '" + value + "'");
            o.speed = static_cast<int>(n);
            speedGiven = true;
        } else if (name == "--ticks") {
            if (!ParseNumber(value, kMaxTicks, n))
                return Fail("--ticks wants a whole number from 0 to " + std::to_string(kMaxTicks) +
                            ", not '" + value + "'");
            o.ticks = n;
            ticksGiven = true;
        } else if (name == "--screenshot") {
            if (value.empty()) return Fail("--screenshot needs a file name");
            o.screenshot = value;
        } else if (name == "--scenario") {
            if (value.empty()) return Fail("--scenario needs a file name (- for standard input)");
            o.scenario = value;
        } else if (name == "--dump-segments") {
            if (value.empty()) return Fail("--dump-segments needs a file name");
            o.dumpSegments = value;
        } else if (name.rfind("-", 0) == 0) {
            return Fail("unknown option '" + name + "'");
        } else {
            return Fail("unexpected argument '" + name + "'");
        }
    }
    if (!o.headless && (ticksGiven || !o.screenshot.empty() || !o.scenario.empty())) {
        const char* option = ticksGiven ? "--ticks" : "--screenshot";
        if (!o.scenario.empty() && !ticksGiven && o.screenshot.empty()) option = "--scenario";
        return Fail(std::string(option) + " works only with --headless");
    }
    // A scenario says itself how long to run and when to take pictures.
    if (!o.scenario.empty() && (ticksGiven || !o.screenshot.empty()))
        return Fail(std::string(ticksGiven ? "--ticks" : "--screenshot") +
                    " does not go with --scenario; use its ticks, delay and screenshot steps");
    if (o.headless && speedGiven) return Fail("--speed works only in the window; use --ticks");
    ParsedOptions r;
    r.ok = true;
    r.options = o;
    return r;
}

std::string UsageText() {
    return "Usage: climanova [options]\n"
           "\n"
           "The ClimaNOVA thermostat simulator. Click the keys on the picture, or use the\n"
           "keyboard: Up and Down arrows for the arrow keys, F1, F2 and F3 for the three soft\n"
           "keys, P or Pause to stop and restart the firmware's clock.\n"
           "\n"
           "Window:\n"
           "  --scale N           enlarge the window N times (1 to 4; clicks scale along)\n"
           "  --speed N           run N firmware ticks every 500 ms (1 to 1000; default 1)\n"
           "\n"
           "Without a display:\n"
           "  --headless          run without a window, on an off-screen picture\n"
           "  --ticks N           run N ticks of 500 ms (as fast as possible)\n"
           "  --screenshot FILE   then write the picture as PNG (enlarged by --scale)\n"
           "  --scenario FILE     run the steps of a YAML scenario (- reads standard input);\n"
           "                      exit 0 passed, 1 an expectation failed, 2 unreadable\n"
           "\n"
           "Both:\n"
           "  --dump-segments FILE  write the LCD segment map (40 hex digits, byte 0 first)\n"
           "                      when the firmware is paused and on exit\n"
           "  --trace             print every key code and event sent to the firmware\n"
           "  --help              show this text\n";
}
