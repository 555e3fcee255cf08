// A recording of the room: a CSV file with a header row naming the columns, then one row per
// device minute. Rows reach the file at most a tenth of a second (of wall time) after they
// are made, and at every Flush, so the file can be read while it grows; a run of many device
// minutes a second (headless) writes many rows at once instead of one system call each.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

#include "core/room/room_history.h"

// The header row and a row, each with its line end.
std::string RecordingHeader();
std::string RecordingRow(const RoomSample& sample);
// The row into `buffer`; its length.
constexpr size_t kRecordingRowSize = 512;
size_t FormatRecordingRow(const RoomSample& sample, char (&buffer)[kRecordingRowSize]);

class RoomRecorder {
public:
    // Opens `path` for a new recording and writes the header; nullptr with the reason in
    // `error` when it cannot (the path is checked with CheckOutputPath first).
    static std::unique_ptr<RoomRecorder> Open(const std::string& path, uint64_t startTick,
                                              std::string& error);
    ~RoomRecorder();
    RoomRecorder(const RoomRecorder&) = delete;
    RoomRecorder& operator=(const RoomRecorder&) = delete;

    // Adds one row, writing what waits when a tenth of a second has passed since the last
    // write; false with the reason when the file takes no more.
    bool Write(const RoomSample& sample, std::string& error);
    // Writes every row that waits; false with the reason when the file takes no more.
    bool Flush(std::string& error);

    const std::string& path() const { return path_; }
    uint64_t startTick() const { return startTick_; }

private:
    RoomRecorder(int file, std::string path, uint64_t startTick)
        : file_(file), path_(std::move(path)), startTick_(startTick) {}
    // Writes all of it, in one system call when it can: a reader finds whole rows.
    bool WriteAll(const char* data, size_t size, std::string& error);

    int file_;
    std::string waiting_;  // rows not yet written
    std::chrono::steady_clock::time_point lastWrite_ = std::chrono::steady_clock::now();
    std::string path_;
    uint64_t startTick_;
};
