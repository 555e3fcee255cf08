// The device's memory in a file and whole devices in save states, on a real disk: what a
// run starts from, what it writes back, and what a damaged or foreign file is told.
#include "core/device_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/store.h"
#include "core/device_file.h"
#include "core/record_layout.h"
#include "core/simulator_core.h"
#include "core/state_dump.h"
#include "pcsim/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The file with its checksum made to match its bytes again.
std::string Resealed(std::string file) {
    // Clear the 4 checksum bytes at offset 24, take the CRC of the whole file, and store it back
    // little-endian.
    for (size_t i = 24; i < 28; ++i) file[i] = 0;
    const uint32_t crc = Crc32(file);
    for (size_t i = 0; i < 4; ++i) file[24 + i] = static_cast<char>(crc >> (8 * i));
    return file;
}

// The file with its payload byte `at` changed: damage inside the image, which the file's
// own check cannot see.
std::string DamagedInside(std::string file, size_t at) {
    // XOR with 0x5A always changes the byte. Resealing hides the damage from the file check, so
    // only the device's own block checksums can find it.
    file[kDeviceFileHeaderSize + at] ^= 0x5A;
    return Resealed(file);
}

// True when both copies, a and b, of each of the three records end in a 16-bit checksum that
// matches BlockChecksum of their data.
bool CopiesValid(const NonVolatileStore& store) {
    const auto valid = [](const uint8_t* copy, int n) { return BlockChecksum(copy, n) == LoadU16(copy + n); };
    return valid(store.parameters.a, kParameterBlockSize) && valid(store.parameters.b, kParameterBlockSize) &&
           valid(store.userSettings.a, kUserSettingsSize) && valid(store.userSettings.b, kUserSettingsSize) &&
           valid(store.week.a, kWeekScheduleSize) && valid(store.week.b, kWeekScheduleSize);
}

class DeviceKeeperTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Every run in one test uses the same image path, so a later run starts from what an
        // earlier one wrote.
        nvram = folder / "device.nv";
    }

    // One run with --nvram: starts, runs `use` on the device, ends.
    template <typename Use>
    bool RunWithNvram(Use use) {
        SimulatorCore core;
        // Reported lines are collected in `reports` so that tests can count them.
        DeviceKeeper keeper(core, {nvram, ""}, [this](const std::string& line) { reports.push_back(line); });
        // A refused or unreadable file stops here: `use` never runs, and the file stays as it was.
        if (!keeper.Start(error)) return false;
        core.Repaint();
        use(core);
        // Finish's result is the run's result, so a save that failed during the run makes the run
        // fail here.
        return keeper.Finish(error);
    }

    std::string nvram;
    std::string error;
    std::vector<std::string> reports;
};

TEST_F(DeviceKeeperTest, AMissingFileStartsANewDeviceAndIsWrittenAtOnce) {
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        // notSet 1 means the clock was never set, as on a new device.
        EXPECT_EQ(core.device().clock.notSet, 1);  // a first start
        std::string image;
        bool missing = true;
        // The image is already on disk while the run goes on, before any Tick.
        ASSERT_TRUE(ReadNvramFile(nvram, image, missing, error)) << error;
        EXPECT_FALSE(missing);
        EXPECT_EQ(image, core.NvramImage());
    })) << error;
}

TEST_F(DeviceKeeperTest, EverySaveReachesTheFileAndTheNextRunStartsFromIt) {
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        const std::string before = ReadBytes(nvram);
        // SetParameter changes memory only; the store writes on the next Tick, and that is when
        // the file must change.
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 6), kParamOk);
        core.Tick();  // the store saves
        EXPECT_NE(ReadBytes(nvram), before);
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 7), kParamOk);
        core.Tick();
        // Not saved by the device before the end: lost, as in a power cut.
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 8), kParamOk);
    })) << error;
    // The second run starts from the file: Deadband is 7, the last value saved, not 8.
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        EXPECT_EQ(GetParameter(core.device(), param::Deadband), 7);
        EXPECT_EQ(core.device().clock.notSet, 0);  // the stored date is kept
    })) << error;
    // Neither run reported anything, because every write succeeded.
    EXPECT_TRUE(reports.empty());
}

TEST_F(DeviceKeeperTest, OneDamagedCopyInTheImageIsRepairedByTheDevice) {
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 6), kParamOk);
        SetFanMode(core.device(), 1);
        core.Tick();
    })) << error;
    // Copy b starts after copy a's data and its 2-byte checksum.
    const size_t parametersB = offsetof(NonVolatileStore, parameters) + kParameterBlockSize + 2;
    const size_t settingsB = offsetof(NonVolatileStore, userSettings) + kUserSettingsSize + 2;
    // First one byte of the b parameter copy is damaged, then the fan-mode byte of the b settings
    // copy; each round damages the file that the previous run wrote back.
    for (size_t at : {parametersB + 9, settingsB + usersetting::FanMode}) {
        SCOPED_TRACE(at);
        WriteBytes(nvram, DamagedInside(ReadBytes(nvram), at));
        ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
            EXPECT_EQ(GetParameter(core.device(), param::Deadband), 6);
            EXPECT_EQ(StoredFanMode(core.device()), 1);
            // At start the device restored the damaged copy from the good one.
            EXPECT_TRUE(CopiesValid(core.device().config.store));
        })) << error;
        std::string image;
        bool missing = false;
        ASSERT_TRUE(ReadNvramFile(nvram, image, missing, error)) << error;
        NonVolatileStore written;
        // The payload begins with the NonVolatileStore, so its bytes are copied back into one.
        std::memcpy(&written, image.data(), sizeof written);
        EXPECT_TRUE(CopiesValid(written)) << "the repair is written back";
    }
}

TEST_F(DeviceKeeperTest, ARefusedFileIsNeverWritten) {
    ASSERT_TRUE(RunWithNvram([](SimulatorCore&) {})) << error;
    const std::string good = ReadBytes(nvram);
    std::string foreign = good;
    // Flipping one bit of the layout id and resealing gives a file that passes the checksum but
    // belongs to another layout.
    foreign[16] ^= 1;  // the layout id
    foreign = Resealed(foreign);
    // Byte 10 changed without resealing fails on the checksum. Dropping the last byte leaves the
    // header announcing 626 payload bytes when only 625 follow.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"damaged header", good.substr(0, 10) + "\x7f" + good.substr(11), "is damaged"},
        {"cut short", good.substr(0, good.size() - 1), "is damaged: its header announces 626 bytes"},
        {"not ours", "week: mon 06:30 72\n", "is not a ClimaNOVA device file"},
        {"other layout", foreign, "was saved by a build whose device layout differs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(nvram, c.bytes);
        // A refused file must end the run before the device runs.
        EXPECT_FALSE(RunWithNvram([](SimulatorCore&) { ADD_FAILURE() << "the device ran"; }));
        // rfind at position 0 returns 0 only if the message starts with the path and a colon.
        EXPECT_EQ(error.rfind(nvram + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The refused bytes are still there: nothing was written over them.
        EXPECT_EQ(ReadBytes(nvram), c.bytes);
    }
}

TEST_F(DeviceKeeperTest, AFileThatCannotBeWrittenIsReportedOnceAndAtTheEnd) {
    EXPECT_FALSE(RunWithNvram([&](SimulatorCore& core) {
        // Removing the folder makes every later save fail.
        fs::remove_all(folder);  // the folder goes away while the device runs
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 6), kParamOk);
        core.Tick();
        ASSERT_EQ(SetParameter(core.device(), param::Deadband, 7), kParamOk);
        core.Tick();
    }));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // Two saves failed, yet only one line is reported.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("climanova: cannot keep the device's memory: " + nvram, 0), 0u);
}

// ---- Save states ----

std::vector<std::string> Dumps(SimulatorCore& core, int count) {
    std::vector<std::string> dumps;
    for (int i = 0; i < count; ++i) {
        // Each round is 97 ticks, then a press on Up at (560, 210) and one more tick.
        for (int t = 0; t < 97; ++t) core.Tick();
        core.PointerDown(560, 210);  // Up, held across ticks now and then
        core.Tick();
        // The key is released only when i is not a multiple of 3, so at i = 0, 3, 6 it stays down
        // through the next round's ticks and its next press.
        if (i % 3 != 0) core.PointerUp(560, 210);
        // Each round records the whole device as a JSON dump, so two runs compare equal only if
        // every round does.
        dumps.push_back(BuildStateDump(core.device()).dump());
    }
    return dumps;
}

TEST_F(DeviceKeeperTest, AStateRunsOnExactlyAsTheDeviceItWasSavedFrom) {
    SimulatorCore original;
    original.Start();
    original.Repaint();
    SetTime(original.device(), 6, 58, 0);
    Dumps(original, 5);
    // The state is saved while a key is held, so it must carry the pressed key as well.
    original.PointerDown(560, 210);  // saved with the key down
    const std::string path = folder / "monday.state";
    ASSERT_TRUE(WriteStateFile(path, original, error)) << error;

    SimulatorCore copy;
    copy.Start();
    copy.Repaint();
    ASSERT_TRUE(LoadStateFile(path, copy, error)) << error;
    // Right after loading, the copy's state and its LCD picture equal the original's.
    EXPECT_EQ(copy.SaveState(), original.SaveState());
    EXPECT_EQ(copy.frame(), original.frame());
    original.PointerUp(560, 210);
    copy.PointerUp(560, 210);
    // Both devices get the same inputs for 20 more rounds; equal dumps show that the loaded state
    // runs on the same way.
    EXPECT_EQ(Dumps(copy, 20), Dumps(original, 20));
}

TEST_F(DeviceKeeperTest, AStateThatDoesNotFitIsRefusedAndChangesNothing) {
    SimulatorCore core;
    core.Start();
    const std::string path = folder / "other.state";
    const std::string before = core.SaveState();
    // A save state whose layout id differs from this build's only in its lowest bit.
    WriteBytes(path, EncodeDeviceFile(DeviceFileKind::SaveState, StateLayoutId() ^ 1, before));
    EXPECT_FALSE(LoadStateFile(path, core, error));
    EXPECT_NE(error.find("was saved by a build whose device layout differs"), std::string::npos) << error;
    EXPECT_FALSE(LoadStateFile(folder / "none.state", core, error));
    EXPECT_NE(error.find("No such file or directory (no save state there)"), std::string::npos) << error;
    ASSERT_TRUE(RunWithNvram([](SimulatorCore&) {})) << error;
    // The --nvram image is a device file of the other kind, and it is refused for that reason.
    EXPECT_FALSE(LoadStateFile(nvram, core, error));
    EXPECT_NE(error.find("is a memory image (--nvram), not a save state"), std::string::npos) << error;
    // None of the three refusals changed the running device.
    EXPECT_EQ(core.SaveState(), before);
}

TEST_F(DeviceKeeperTest, ALoadedStatesMemoryIsKeptInTheImageFile) {
    SimulatorCore configured;
    configured.Start();
    ASSERT_EQ(SetParameter(configured.device(), param::Deadband, 8), kParamOk);
    configured.Tick();
    const std::string state = folder / "configured.state";
    ASSERT_TRUE(WriteStateFile(state, configured, error)) << error;
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        // Loading a state inside a --nvram run replaces the device's memory, and Finish keeps that
        // memory in the image.
        ASSERT_TRUE(LoadStateFile(state, core, error)) << error;
    })) << error;
    ASSERT_TRUE(RunWithNvram([&](SimulatorCore& core) {
        // The next run reads the loaded state's Deadband of 8 from the image.
        EXPECT_EQ(GetParameter(core.device(), param::Deadband), 8);
    })) << error;
}

}  // namespace
