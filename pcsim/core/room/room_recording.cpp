/*
 * Turns room samples into CSV text and writes it to a file. RowWriter lays one row into a fixed
 * 512-byte stack buffer. FormatRecordingRow fills that buffer in the column order RecordingHeader
 * names, and RecordingRow wraps the result as a string. RoomRecorder truncates the file and writes
 * the header. It then collects rows in waiting_ and passes them to WriteAll in batches: when 100
 * ms of wall time have passed since lastWrite_, or when 64 KiB wait. Flush and the destructor
 * write whatever is left.
 */
#include "core/room/room_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/output_file.h"

namespace {

// A row is built in a fixed buffer with to_chars: no locale, the same text everywhere.
class RowWriter {
public:
    // Writes from the start of the caller's buffer; every method stops at kRecordingRowSize, so
    // text that does not fit is cut short rather than written past the end.
    explicit RowWriter(char (&buffer)[kRecordingRowSize]) : buffer_(buffer) {}

    void Text(const char* text) {
        Separate();
        while (*text != '\0' && length_ < kRecordingRowSize) buffer_[length_++] = *text++;
    }
    void Whole(int64_t value) {
        Separate();
        Number(value);
    }
    // Degrees F to hundredths, from 1/256 F; NoValue (no reading) as an empty field.
    void Temperature(int16_t reading) {
        Separate();
        // An empty field still gets its comma from Separate, so later columns keep their places.
        if (reading == NoValue) return;
        const int32_t scaled = reading * 100;
        // Rounds to the nearest hundredth, halves upward. Reading 2 gives 200, then 328/256 = 1,
        // printed 0.01. Reading -2 gives -200, then -327/256 = -1 (division truncates toward
        // zero), printed -0.01.
        int32_t hundredths = (scaled >= 0 ? scaled + 128 : scaled - 127) / 256;  // nearest
        // The sign is written once and the digits come from the magnitude, so -1 hundredths prints
        // -0.01 and not 0.-1.
        if (hundredths < 0) {
            Put('-');
            hundredths = -hundredths;
        }
        Number(hundredths / 100);
        Put('.');
        Put(static_cast<char>('0' + hundredths % 100 / 10));
        Put(static_cast<char>('0' + hundredths % 10));
    }
    // Always two digits, zero-padded: 7 gives 07, and only the last two digits of a larger value
    // appear (123 gives 23).
    void Digits2(int value) {
        Put(static_cast<char>('0' + value / 10 % 10));
        Put(static_cast<char>('0' + value % 10));
    }
    void Put(char c) {
        if (length_ < kRecordingRowSize) buffer_[length_++] = c;
    }
    // The first field of a row gets no comma before it.
    void Separate() {
        if (length_ > 0) Put(',');
    }
    void Number(int64_t value) {
        // When the number does not fit, to_chars returns the buffer end, which marks the row as
        // full.
        const auto result = std::to_chars(buffer_ + length_, buffer_ + kRecordingRowSize, value);
        length_ = static_cast<size_t>(result.ptr - buffer_);
    }
    size_t Line() {
        Put('\n');
        return length_;
    }

private:
    char* buffer_;
    size_t length_ = 0;
};

}  // namespace

std::string RecordingHeader() {
    std::string header =
        "date,time,outdoor_f,air_f,mass_f,sensor_f,room_f,heat_setpoint_f,cool_setpoint_f,"
        "heat_target_f,cool_target_f,demand_percent,stages_on,wait,aux,heating,cooling,fan";
    // One column per relay, relay0 first, matching the relay values written last in each row.
    for (int r = 0; r < kRelayCount; ++r) header += ",relay" + std::to_string(r);
    return header + "\n";
}

std::string RecordingRow(const RoomSample& sample) {
    char buffer[kRecordingRowSize];
    return std::string(buffer, FormatRecordingRow(sample, buffer));
}

size_t FormatRecordingRow(const RoomSample& s, char (&buffer)[kRecordingRowSize]) {
    RowWriter w(buffer);
    const CalendarDate date = DayCountToCalendarDate(s.dayCount);
    // The year comes from century and year with no padding; month and day follow as two digits
    // each.
    w.Number(date.century * 100 + date.year);
    w.Put('-');
    w.Digits2(date.month);
    w.Put('-');
    w.Digits2(date.day);
    w.Separate();
    w.Digits2(s.hour);
    w.Put(':');
    w.Digits2(s.minute);
    w.Put(':');
    w.Digits2(s.second);
    // This order must match the header: reading fills room_f, and activeHeat and activeCool fill
    // the two setpoint columns.
    for (const int16_t t : {s.outdoor, s.air, s.mass, s.sensor, s.reading, s.activeHeat,
                            s.activeCool, s.heatTarget, s.coolTarget})
        w.Temperature(t);
    for (const int value : {int{s.demandPercent}, int{s.stagesOn}, int{s.wait}, int{s.aux},
                            int{s.heating}, int{s.cooling}, int{s.fan}})
        w.Whole(value);
    for (const uint8_t relay : s.relays) w.Whole(relay);
    return w.Line();
}

std::unique_ptr<RoomRecorder> RoomRecorder::Open(const std::string& path, uint64_t startTick,
                                                 std::string& error) {
    if (!CheckOutputPath(path, error)) return nullptr;
    // O_TRUNC empties an existing file, so each recording starts with only its header.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<RoomRecorder> recorder(new RoomRecorder(file, path, startTick));
    const std::string header = RecordingHeader();
    // On a failed header write the recorder is destroyed here, which closes the file; the caller
    // gets nullptr and the reason.
    if (!recorder->WriteAll(header.data(), header.size(), error)) return nullptr;
    return recorder;
}

RoomRecorder::~RoomRecorder() {
    std::string ignored;  // the owner flushes first when it wants to know
    Flush(ignored);
    close(file_);
}

bool RoomRecorder::Write(const RoomSample& sample, std::string& error) {
    char row[kRecordingRowSize];
    waiting_.append(row, FormatRecordingRow(sample, row));
    constexpr auto kLongestWait = std::chrono::milliseconds(100);
    constexpr size_t kMostWaiting = 64 * 1024;
    // The row waits while under 64 KiB are held and the last write was under 100 ms ago. For
    // example, rows made every 10 ms go out about ten at a time.
    if (waiting_.size() < kMostWaiting && std::chrono::steady_clock::now() - lastWrite_ < kLongestWait)
        return true;
    return Flush(error);
}

bool RoomRecorder::Flush(std::string& error) {
    // The clock restarts even when nothing waits, so a row made more than 100 ms after the last
    // flush goes out at once.
    lastWrite_ = std::chrono::steady_clock::now();
    if (waiting_.empty()) return true;
    const bool written = WriteAll(waiting_.data(), waiting_.size(), error);
    // Cleared even after a failed write: those rows are dropped, not retried.
    waiting_.clear();
    return written;
}

bool RoomRecorder::WriteAll(const char* data, size_t size, std::string& error) {
    while (size > 0) {
        const ssize_t written = write(file_, data, size);
        // A write interrupted by a signal before writing anything is simply tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes no bytes is reported as no space left on the device.
            error = path_ + ": " + std::strerror(written < 0 ? errno : ENOSPC);
            return false;
        }
        // A short write moves past what was taken, and the loop writes the rest.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
