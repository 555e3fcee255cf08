/*
 * Reads a whole file or stream into memory 64 KiB at a time, refusing with TooLarge as soon as the
 * total would pass maxBytes, so an endless source stops at the limit. Refused builds every failed
 * result, with an empty body and the reason text.
 */
#include "core/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

namespace {

InputFile Refused(InputFile::Status status, const std::string& why) {
    InputFile file;
    file.status = status;
    file.reason = why;
    return file;
}

InputFile TooLarge(size_t maxBytes) {
    return Refused(InputFile::Status::TooLarge, "is larger than " + SizeText(maxBytes));
}

}  // namespace

std::string SizeText(size_t bytes) {
    constexpr size_t kMiB = size_t{1} << 20;
    // Only whole mebibytes use MiB: 16777216 gives "16 MiB", but 1572864 gives "1572864 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

InputFile ReadInputFile(const std::string& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only ENOENT counts as Missing; every other open error is Failed, with errno's text as the
    // reason.
    if (fd < 0)
        return Refused(errno == ENOENT ? InputFile::Status::Missing : InputFile::Status::Failed,
                       std::strerror(errno));
    InputFile file;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file = Refused(InputFile::Status::Failed, std::strerror(errno));
            break;
        }
        if (n == 0) {
            file.status = InputFile::Status::Read;
            break;
        }
        // Checked before appending, so a file of exactly maxBytes is still read.
        if (file.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            file = TooLarge(maxBytes);
            break;
        }
        file.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return file;
}

InputFile ReadInputStream(std::istream& in, size_t maxBytes) {
    InputFile file;
    char buffer[65536];
    // The last short read sets eof, but gcount still counts its bytes, so they are appended before
    // the loop ends.
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<size_t>(in.gcount());
        if (file.bytes.size() + n > maxBytes) return TooLarge(maxBytes);
        file.bytes.append(buffer, n);
    }
    // bad tells a failed read apart from the plain end of input, which also leaves the stream
    // failed.
    if (in.bad()) return Refused(InputFile::Status::Failed, "a read failed");
    file.status = InputFile::Status::Read;
    return file;
}
