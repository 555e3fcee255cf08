// Files the simulator reads whole (scenarios, device files), with a limit on their size: a
// file or a pipe that goes on for ever (/dev/zero) is refused once it passes the limit,
// never read into memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

struct InputFile {
    enum class Status {
        Read,
        Missing,   // no such file
        TooLarge,  // more than the limit
        Failed,    // any other reason (a folder, no permission)
    };
    Status status = Status::Failed;
    std::string bytes;
    std::string reason;  // why it was not read ("No such file or directory")
};

// Reads all of `path`, or of `in`.
InputFile ReadInputFile(const std::string& path, size_t maxBytes);
InputFile ReadInputStream(std::istream& in, size_t maxBytes);

// "1 MiB", "16 MiB", "512 bytes": a size limit as messages give it.
std::string SizeText(size_t bytes);
