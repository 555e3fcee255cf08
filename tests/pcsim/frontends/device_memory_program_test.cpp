// The device's memory and save states as a user meets them: --nvram FILE kept across runs,
// damaged and foreign files refused, a kill at the worst moment, save states that run on
// exactly, and output paths that are not files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "core/device_file.h"
#include "core/record_layout.h"
#include "pcsim/at_home_steps.h"
#include "pcsim/program_runner.h"
#include "pcsim/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Monday's first period to 6:30 AM and 72 with the keys, an installer parameter, and a
// three-day holiday at 53.
const std::string kProgramTheWeek = std::string("steps:\n") + kAtHomeSteps +
                                    "  - click: soft3\n  - ticks: 1\n"   // More
                                    "  - click: soft3\n  - ticks: 1\n"   // Schedule
                                    "  - click: soft2\n  - ticks: 1\n"   // Edit
                                    "  - click: soft1\n  - ticks: 1\n"   // Select Day: Monday
                                    "  - click: soft2\n  - ticks: 1\n"   // Next: its periods
                                    "  - click: soft2\n"                 // the start time
                                    "  - click: down\n  - click: down\n  - click: down\n"
                                    "  - click: down\n  - click: down\n  - click: down\n"
                                    "  - click: soft2\n  - click: up\n  - click: up\n"
                                    "  - ticks: 1\n"
                                    "  - expect-lcd: {setpoint: \"72\", small: \"6:30 AM\"}\n"
                                    "  - click: soft3\n  - delay: 3s\n  - ticks: 1\n"  // Done
                                    "  - set-parameter: {n: 16, value: 30}\n"
                                    "  - click: soft3\n  - ticks: 1\n"   // More
                                    "  - click: soft2\n  - ticks: 1\n"   // Holiday
                                    "  - click: down\n  - click: down\n"
                                    "  - click: soft2\n  - click: up\n  - click: up\n"
                                    "  - click: soft3\n  - ticks: 1\n"   // Done
                                    "  - expect: {hold.type: 3, hold.heat: 0x3500}\n";

// After the restart: the parameter and the holiday are there; cancelling the holiday and
// viewing Monday shows the week as it was programmed.
const std::string kTheWeekIsThere =
    "steps:\n"
    "  - set-time: \"09:00\"\n"
    "  - ticks: 2\n"
    "  - expect: {params.16: 30, hold.type: 3, hold.heat: 0x3500, hold.untilDay: 3091,\n"
    "             clock.dayCount: 3088}\n"
    "  - click: soft3\n  - ticks: 1\n"  // Cancel the holiday
    "  - click: soft3\n  - ticks: 1\n"  // More
    "  - click: soft3\n  - ticks: 1\n"  // Schedule
    "  - click: up\n  - ticks: 1\n"     // from Tuesday back to Monday
    "  - click: soft3\n  - ticks: 1\n"  // View
    "  - expect-lcd: {small: \"6:30 AM\", setpoint: \"72\", shows: [Mon], blinks: [Occupied1]}\n";

class DeviceMemoryProgram : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        nvram = (folder / "week.nv").string();
    }

    ProgramRun Run(const std::string& options, const std::string& scenario,
                   const std::string& environment = "") {
        return RunClimanova("--headless " + options + " --scenario -", scenario, environment);
    }

    std::string nvram;
};

TEST_F(DeviceMemoryProgram, AProgrammedWeekIsThereAfterARestart) {
    const ProgramRun program = Run("--nvram " + nvram, kProgramTheWeek);
    ASSERT_EQ(program.exitCode, 0) << program.err;
    const ProgramRun check = Run("--nvram " + nvram, kTheWeekIsThere);
    EXPECT_EQ(check.exitCode, 0) << check.err;
    // Without the file the next run is a new device again.
    const ProgramRun fresh = Run("", "steps:\n  - expect: {clock.set: 0, params.16: 0}\n");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
}

// A scenario's device header sets its parameters on the unit the memory image brings, and
// they are kept with it; a header goes with one device and its own parameters only.
TEST_F(DeviceMemoryProgram, ADeviceHeaderConfiguresTheUnitTheImageBrings) {
    ASSERT_EQ(Run("--nvram " + nvram, kProgramTheWeek).exitCode, 0);
    const ProgramRun header =
        Run("--nvram " + nvram,
            "device:\n  parameters: {36: 1}\nsteps:\n  - expect: {params.16: 30, params.36: 1}\n");
    ASSERT_EQ(header.exitCode, 0) << header.err;
    const ProgramRun kept =
        Run("--nvram " + nvram, "steps:\n  - expect: {params.16: 30, params.36: 1}\n");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;

    const std::string image = ReadBytes(nvram);
    const ProgramRun matrix =
        Run("--nvram " + nvram,
            "matrix:\n  cycle: {parameter: 16, values: [20, 30]}\nsteps:\n  - dump:\n");
    EXPECT_EQ(matrix.exitCode, 2);
    EXPECT_EQ(matrix.err, "climanova: - runs 2 devices (its matrix), and --nvram keeps one device's memory\n");
    EXPECT_EQ(ReadBytes(nvram), image) << "a refused run writes nothing";

    const std::string state = (folder / "moment.state").string();
    ASSERT_EQ(Run("--nvram " + nvram, "steps:\n  - save-state: " + state + "\n").exitCode, 0);
    const ProgramRun loaded =
        Run("--load-state " + state, "device:\n  parameters: {16: 20}\nsteps:\n  - dump:\n");
    EXPECT_EQ(loaded.exitCode, 2);
    EXPECT_NE(loaded.err.find("--load-state brings a whole device"), std::string::npos) << loaded.err;
    EXPECT_EQ(loaded.out, "");
}

TEST_F(DeviceMemoryProgram, APowerCycleStepIsARestartWithTheFile) {
    const ProgramRun r = Run("--nvram " + nvram,
                             kProgramTheWeek + "  - power-cycle:\n" + kTheWeekIsThere.substr(7));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(DeviceMemoryProgram, ADamagedHeaderIsRefusedAndTheFileKept) {
    ASSERT_EQ(Run("--nvram " + nvram, kProgramTheWeek).exitCode, 0);
    std::string damaged = ReadBytes(nvram);
    damaged[12] ^= 0x01;  // the payload size
    WriteBytes(nvram, damaged);
    const ProgramRun r = Run("--nvram " + nvram, "steps:\n  - dump:\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "climanova: " + nvram +
                         ": is damaged: its header announces 627 bytes after the header, the "
                         "file has 626\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(nvram), damaged);
}

TEST_F(DeviceMemoryProgram, AKillBetweenWriteAndRenameLeavesTheOldImage) {
    ASSERT_EQ(Run("--nvram " + nvram, kProgramTheWeek).exitCode, 0);
    const std::string before = ReadBytes(nvram);
    const ProgramRun killed = Run("--nvram " + nvram,
                                  "steps:\n  - set-parameter: {n: 16, value: 60}\n  - ticks: 2\n",
                                  "CLIMANOVA_TEST_KILL_BEFORE_RENAME=1");
    EXPECT_TRUE(killed.exitCode == 128 + SIGKILL || killed.exitCode == -1) << killed.exitCode;
    EXPECT_EQ(ReadBytes(nvram), before);
    size_t temporaries = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        temporaries += entry.path().filename().string().rfind("week.nv.", 0) == 0;
    EXPECT_EQ(temporaries, 1u) << "the new image was written beside it";
    const ProgramRun check = Run("--nvram " + nvram, kTheWeekIsThere);
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

// A scenario run once whole, with its state saved midway, and once from that state: the
// second half's dumps are the same to the byte.
TEST_F(DeviceMemoryProgram, ALoadedStateRunsOnToTheSameDumps) {
    const std::string state = (folder / "midway.state").string();
    std::string secondHalf;
    for (int i = 0; i < 12; ++i)
        secondHalf += "  - click: " + std::string(i % 3 == 0 ? "up" : i % 3 == 1 ? "soft2" : "down") +
                      "\n  - delay: " + std::to_string(1 + i * 7) + "m\n  - dump:\n";
    secondHalf += "  - delay: 3d\n  - dump:\n";
    // Saved with the Up key held down; both runs let it go at its centre.
    const std::string release = "  - ticks: 2\n  - release: {x: 561, y: 210}\n";
    // The house cools and the furnace runs: the room is part of the moment too.
    const ProgramRun whole = Run("", kProgramTheWeek + "  - room: {source: house, outdoor: 10}\n" +
                                         "  - delay: 5h\n  - press: up\n  - ticks: 3\n" +
                                         "  - save-state: " + state + "\n" + release + secondHalf);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const ProgramRun resumed = Run("--load-state " + state, "steps:\n" + release + secondHalf);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(resumed.out, whole.out);
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 13);
}

TEST_F(DeviceMemoryProgram, AStateOfAnotherLayoutOrKindIsRefused) {
    const std::string state = (folder / "other.state").string();
    WriteBytes(state, EncodeDeviceFile(DeviceFileKind::SaveState, StateLayoutId() + 1,
                                       std::string(kStateSize, '\0')));
    const ProgramRun other = Run("--load-state " + state, "steps:\n  - dump:\n");
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find(state + ": was saved by a build whose device layout differs"),
              std::string::npos)
        << other.err;
    EXPECT_EQ(other.out, "");

    ASSERT_EQ(Run("--nvram " + nvram, "steps: []\n").exitCode, 0);
    const ProgramRun image = Run("--load-state " + nvram, "steps:\n  - dump:\n");
    EXPECT_EQ(image.exitCode, 2);
    EXPECT_NE(image.err.find("is a memory image (--nvram), not a save state"), std::string::npos)
        << image.err;
}

// Every file the program writes refuses a path that is not a regular file, and leaves it be.
TEST_F(DeviceMemoryProgram, OutputPathsThatAreNotFilesAreRefused) {
    const std::string sub = (folder / "sub").string();
    fs::create_directory(sub);
    const struct {
        const char* kind;
        std::string options;
        std::string steps;
        int exitCode;
    } cases[] = {
        {"memory image", "--nvram " + sub, "steps: []\n", 2},
        {"memory image on a device", "--nvram /dev/full", "steps: []\n", 2},
        {"save state", "", "steps:\n  - save-state: " + sub + "\n", 1},
        {"segment dump", "--dump-segments " + sub, "steps: []\n", 1},
        {"screenshot", "", "steps:\n  - screenshot: " + sub + "\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ProgramRun r = Run(c.options, c.steps);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.find("is a folder, not a file") != std::string::npos ||
                    r.err.find("/dev/full: is a device, not a file") != std::string::npos)
            << r.err;
        EXPECT_TRUE(fs::is_directory(sub));
        EXPECT_TRUE(fs::is_empty(sub));
    }
    struct stat full {};
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
}

}  // namespace
