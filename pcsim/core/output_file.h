// Files the simulator writes for its user (screenshots, dumps, recordings, reports, saved
// devices). Two rules for all of them: a path that exists and is not a regular file (a
// folder, a device such as /dev/full, a pipe) is refused, never replaced; and a file written
// as a whole replaces the old one in one step, so a reader, a crash or a kill at any moment
// finds the old file or the new one, never half of one.
#pragma once

#include <string>
#include <string_view>

// Whether `path` may be written: it does not exist, or it is a regular file (or a link to
// one). Otherwise false, with the reason in `error` ("FILE: is a folder, not a file").
bool CheckOutputPath(const std::string& path, std::string& error);

// Writes `bytes` as the whole of `path`: into a temporary file beside it, flushed to disk,
// then renamed over it. A link to a regular file is followed, so the link stays. On failure
// the old file is untouched, nothing is left behind, and `error` says why. With the
// environment variable CLIMANOVA_TEST_KILL_BEFORE_RENAME set, the process kills itself
// between the write and the rename (for tests of what a kill leaves).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
