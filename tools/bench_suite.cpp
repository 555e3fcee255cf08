// What suites cost on this machine, in figures and ratios side by side; run on demand, never
// a test:
//   bench_suite [CLIMANOVA] [--scenarios N]      (default: the climanova beside it, 1000)
// 1. the firmware's own tick rate (one core, no shell);
// 2. N scenarios of one simulated day each on 2 cores: through climanova test --jobs 2, and
//    as one process per scenario, two at a time;
// 3. climanova --headless --ticks against the firmware's rate;
// 4. the CPU a process takes from its start to its first tick.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clock/clock.h"
#include "device.h"
#include "wiring/wiring.h"

// The spawned programs inherit this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two ticks a second over 86400 seconds gives 172800, the tick each generated scenario expects at
// its end.
constexpr uint64_t kTicksPerDay = 2 * 86400;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Starts a program with its output thrown away.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers; the strings stay owned by args, which outlives
    // the call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 of the child are opened on /dev/null, so its output does not mix with
    // the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn uses argv[0] as a path and does no PATH search, so the program path must point
    // at the file itself.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_suite: cannot run %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child; its CPU time (user and system), in seconds.
double Reap(pid_t pid) {
    int status = 0;
    rusage usage{};
    // wait4 returns the resource usage of this child only, unlike the accumulated figures that
    // getrusage reports for all children.
    wait4(pid, &status, 0, &usage);
    // A child killed by a signal, or one exiting nonzero, ends the whole bench.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_suite: a run failed (status %d)\n", status);
        std::exit(1);
    }
    // The user and system times are added; microseconds are converted to seconds.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double FirmwareTicksPerSecond() {
    auto dev = std::make_unique<Device>();
    PowerOnReset(*dev);
    FirmwareStart(*dev);
    SetTime(*dev, 7, 30, 0);
    // Twenty million ticks in-process, on one core, timed by the steady clock in wall time.
    constexpr uint64_t kTicks = 20000000;
    const auto start = Clock::now();
    for (uint64_t i = 0; i < kTicks; ++i) TickTasks(*dev);
    return kTicks / Seconds(start);
}

void Row(const char* what, double ticksPerSecond, double firmware, const std::string& note) {
    // The ratio divides a row's rate by the in-process firmware rate, so the firmware row itself
    // reads 1.00.
    std::printf("  %-38s %8.2f M ticks/s   %5.2f x firmware   %s\n", what, ticksPerSecond / 1e6,
                ticksPerSecond / firmware, note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string climanova = (fs::path(argv[0]).parent_path() / "climanova").string();
    size_t count = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Any argument other than --scenarios N is taken as the program path; the last one given
        // wins.
        if (a == "--scenarios" && i + 1 < argc)
            count = std::strtoul(argv[++i], nullptr, 10);
        else
            climanova = a;
    }
    if (access(climanova.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_suite: no program at %s\n", climanova.c_str());
        return 1;
    }
    // The process id in the name keeps concurrent runs from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("climanova_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "day-%04zu.yaml", i);
        // Each scenario waits one simulated day and then checks that the tick count is 172800.
        std::ofstream(dir / name) << "steps:\n  - delay: 1d\n  - expect: {tick: 172800}\n";
    }

    const double firmware = FirmwareTicksPerSecond();
    std::printf("On %u cores, %zu scenarios of one simulated day (%llu ticks) each:\n",
                std::thread::hardware_concurrency(), count,
                static_cast<unsigned long long>(kTicksPerDay));
    Row("firmware alone, one core", firmware, firmware, "");

    auto start = Clock::now();
    Reap(Spawn({climanova, "test", dir.string(), "--jobs", "2"}));
    double wall = Seconds(start);
    // The rate counts every scenario's ticks against the wall time, so process start-up and
    // scheduling are included.
    const double suite = count * kTicksPerDay / wall;
    // std::to_string prints six decimals, so keeping five characters turns 12.345678 into 12.34.
    Row("climanova test --jobs 2", suite, firmware, std::to_string(wall).substr(0, 5) + " s");

    start = Clock::now();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    for (size_t i = 0; i < files.size(); i += 2) {
        const pid_t a = Spawn({climanova, "--headless", "--scenario", files[i].string()});
        // With an odd count, the last file runs alone and b stays -1, which skips the second Reap.
        const pid_t b = i + 1 < files.size()
                            ? Spawn({climanova, "--headless", "--scenario", files[i + 1].string()})
                            : -1;
        Reap(a);
        if (b > 0) Reap(b);
    }
    wall = Seconds(start);
    Row("one process per scenario, 2 at once", count * kTicksPerDay / wall, firmware,
        std::to_string(wall).substr(0, 5) + " s");

    constexpr uint64_t kTicks = 20000000;
    start = Clock::now();
    Reap(Spawn({climanova, "--headless", "--ticks", std::to_string(kTicks)}));
    wall = Seconds(start);
    Row("climanova --headless --ticks", kTicks / wall, firmware, "one process, 20 M ticks");

    constexpr int kStarts = 50;
    double cpu = 0;
    // A one-tick run is almost entirely start-up, so its CPU time measures what a process costs
    // before ticking.
    for (int i = 0; i < kStarts; ++i) cpu += Reap(Spawn({climanova, "--headless", "--ticks", "1"}));
    std::printf("  %-38s %8.1f ms of CPU per process (--headless --ticks 1, %d runs)\n",
                "start-up to the first tick", cpu / kStarts * 1000, kStarts);
    // The scenario files are removed only on a normal finish; the exits from Spawn and Reap leave
    // them behind.
    fs::remove_all(dir);
    return 0;
}
