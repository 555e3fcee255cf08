// Worker processes for a suite: each is a fork of the program with every scenario already
// read, runs one item after another and reports each as a line; one that crashes or runs
// past the time limit is ended and replaced, and only its item is lost. POSIX only: the
// browser's build never sees this folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

struct WorkerOutcome {
    size_t item = 0;
    bool finished = false;  // the worker reported the item
    std::string report;     // finished: the line the work gave
    std::string kind;       // not finished: "crash" or "timeout"
    std::string why;        // not finished: "crashed with signal 11 (Segmentation fault)"
    double seconds = 0;     // wall time from handing the item out
};

// Runs items 0..count-1 in up to `jobs` workers. `work` runs in a worker and returns the
// item's report (one line, no newline); `done` runs in this process as each item ends, in
// the order they end.
void RunInWorkers(size_t count, unsigned jobs, std::chrono::milliseconds timeLimit,
                  const std::function<std::string(size_t item)>& work,
                  const std::function<void(const WorkerOutcome&)>& done);
