#include "core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/printable.h"

namespace {

std::string Reason(const std::string& path, int error) {
    return Printable(path) + ": " + std::strerror(error);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The file a write lands on: the path itself, or the regular file a link leads to.
bool ResolveTarget(const std::string& path, std::string& target, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            error = Reason(path, errno);
            return false;
        }
        target = path;
        return true;
    }
    if (S_ISLNK(info.st_mode)) {
        struct stat linked {};
        if (::stat(path.c_str(), &linked) != 0) {
            // A dangling link: writing through it would create a file somewhere unexpected.
            error = Printable(path) + ": is a link to nothing";
            return false;
        }
        if (!S_ISREG(linked.st_mode)) {
            error = Printable(path) + ": is a link to " + KindOf(linked.st_mode) + ", not to a file";
            return false;
        }
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            error = Reason(path, errno);
            return false;
        }
        target = resolved;
        return true;
    }
    if (!S_ISREG(info.st_mode)) {
        error = Printable(path) + ": is " + KindOf(info.st_mode) + ", not a file; give a file name";
        return false;
    }
    target = path;
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool CheckOutputPath(const std::string& path, std::string& error) {
    std::string target;
    return ResolveTarget(path, target, error);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    std::string target;
    if (!ResolveTarget(path, target, error)) return false;

    // The temporary file sits in the same folder, so the rename never crosses file systems.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(path, errno);
        return false;
    }
    // mkstemp makes the file private; give it the usual permissions of a new file, always
    // readable and writable by its owner (the browser build's C library reports a umask
    // that would leave even the owner out).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, (0666 & ~mask) | 0600);

    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = Reason(path, written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    // Tests stop the process here, as a kill at the worst moment would.
    if (std::getenv("CLIMANOVA_TEST_KILL_BEFORE_RENAME") != nullptr) ::raise(SIGKILL);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = Reason(path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
