/*
 * Implements RunInWorkers with forked processes, each tied to this one by two pipes. The parent
 * writes item numbers down one pipe as decimal lines, and the worker answers each with one report
 * line on the other. The parent's loop gives a pending item to each idle worker, then polls the
 * busy workers' report pipes until the nearest deadline. A report line calls done as finished. A
 * closed report pipe gets the worker reaped and reported as a crash; a worker past the limit is
 * killed and reported as a timeout. In both cases a new worker is forked while items remain.
 * Everything, done included, runs on the caller's thread.
 */
#include "frontends/suite/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A pid of -1 means no process. `item` is set only while the worker is busy, and `started` is when
// that item was handed out.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;    // items go down this pipe
    int fromWorker = -1;  // reports come up this one
    std::string buffer;   // a report not yet whole
    std::optional<size_t> item;
    Clock::time_point started;
};

// Keeps writing across partial writes and retries on EINTR. Any other error, or a write of zero
// bytes, returns false.
bool WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// One line from `fd`, without its newline; nothing at the end of the input.
std::optional<std::string> ReadLine(int fd, std::string& buffer) {
    // Bytes after the newline stay in `buffer` for the next call. A last line with no newline
    // before the end of input is dropped.
    while (true) {
        const size_t newline = buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// Runs items until the parent closes the item pipe. If a report cannot be written, for example
// because the parent is gone, the worker stops and exits with 0. A malformed item line makes stoul
// throw, which ends in exit 70.
[[noreturn]] void WorkerLoop(int items, int reports,
                             const std::function<std::string(size_t)>& work) {
    // Nothing may leave this loop but _exit: the rest of the stack is the suite's, copied.
    try {
        std::string buffer;
        while (const std::optional<std::string> line = ReadLine(items, buffer)) {
            const size_t item = std::stoul(*line);
            if (!WriteAll(reports, work(item) + "\n")) break;
        }
    } catch (...) {
        _exit(70);  // reported as the item's worker ending with this status
    }
    _exit(0);  // no destructors or exit handlers of the parent's copy
}

std::string SignalText(int sig) {
    const char* name = strsignal(sig);
    // When strsignal returns null, only the number is given, with no name in brackets.
    return "signal " + std::to_string(sig) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

// Holds references to the caller's work and done functions, so they must outlive the pool.
// RunInWorkers keeps them alive for the pool's whole life.
class Pool {
public:
    Pool(const std::function<std::string(size_t)>& work,
         const std::function<void(const WorkerOutcome&)>& done)
        : work_(work), done_(done) {}

    // Closes each worker's pipes without killing it and waits for it to exit. An idle worker then
    // reads the end of its input and exits.
    ~Pool() {
        for (Worker& w : workers_) Stop(w, false);
    }

    void Run(size_t count, unsigned jobs, std::chrono::milliseconds timeLimit) {
        for (size_t i = 0; i < count; ++i) pending_.push_back(i);
        // A job count of 0 becomes 1, and no more workers are made than there are items: 8 jobs
        // and 3 items give 3 workers.
        const size_t wanted = std::min<size_t>(jobs == 0 ? 1 : jobs, count);
        workers_.resize(wanted);
        for (Worker& w : workers_) Spawn(w);
        // The loop ends only when no item is queued and no worker holds one.
        while (!pending_.empty() || Busy() > 0) {
            for (Worker& w : workers_)
                if (!w.item && !pending_.empty()) HandOut(w);
            Wait(timeLimit);
        }
    }

private:
    size_t Busy() const {
        size_t n = 0;
        for (const Worker& w : workers_) n += w.item.has_value();
        return n;
    }

    void Spawn(Worker& w) {
        int items[2];
        int reports[2];
        if (pipe(items) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
        if (pipe(reports) != 0) {
            close(items[0]);
            close(items[1]);
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
        }
        const pid_t pid = fork();
        // Once forked, the child never returns from this branch, because WorkerLoop ends in _exit.
        if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        if (pid == 0) {
            // The other workers' pipes stay with the suite, so their ends close when it does.
            for (const Worker& other : workers_) {
                if (other.toWorker >= 0) close(other.toWorker);
                if (other.fromWorker >= 0) close(other.fromWorker);
            }
            // The child closes the parent's end of the item pipe. Otherwise its own copy would
            // keep that pipe open, and the worker would never see the end of its input.
            close(items[1]);
            close(reports[0]);
            // The ignored SIGPIPE is inherited through fork. Restoring the default means a worker
            // writing to a closed report pipe dies by the signal.
            signal(SIGPIPE, SIG_DFL);
            WorkerLoop(items[0], reports[1], work_);
        }
        // The parent closes the child's ends, so the report pipe reads as ended once the worker
        // dies.
        close(items[0]);
        close(reports[1]);
        // Keeps these ends out of any program started by exec.
        fcntl(items[1], F_SETFD, FD_CLOEXEC);
        fcntl(reports[0], F_SETFD, FD_CLOEXEC);
        // Resetting the whole Worker also clears the buffer and item a replaced worker left.
        w = Worker{};
        w.pid = pid;
        w.toWorker = items[1];
        w.fromWorker = reports[0];
    }

    void HandOut(Worker& w) {
        const size_t item = pending_.front();
        pending_.pop_front();
        w.item = item;
        w.started = Clock::now();
        // A worker that died meanwhile is noticed when its report pipe closes.
        WriteAll(w.toWorker, std::to_string(item) + "\n");
    }

    // Ends a worker; `kill` when it must not finish what it does.
    void Stop(Worker& w, bool kill) {
        // A stopped worker has pid -1, so stopping it again, as the destructor may, does nothing.
        if (w.pid < 0) return;
        // The kill comes before the wait, so waitpid does not block until a stuck worker finishes
        // its item.
        if (kill) ::kill(w.pid, SIGKILL);
        close(w.toWorker);
        close(w.fromWorker);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        w.pid = -1;
        w.toWorker = w.fromWorker = -1;
        // Wait reads this straight after Stop to describe how the worker ended.
        lastStatus_ = status;
    }

    // Frees the worker's item slot and reports the item as unfinished, with the time since it was
    // handed out.
    void Lost(Worker& w, const std::string& kind, const std::string& why) {
        WorkerOutcome outcome;
        outcome.item = *w.item;
        outcome.kind = kind;
        outcome.why = why;
        outcome.seconds = std::chrono::duration<double>(Clock::now() - w.started).count();
        w.item.reset();
        done_(outcome);
    }

    // When nothing is pending, the stopped worker is left with pid -1. Run never gives it an item,
    // because it hands items out only while some are pending.
    void Replace(Worker& w) {
        if (!pending_.empty()) Spawn(w);
    }

    // Poll waits for the smallest time any busy worker has left, never below zero, plus 1 ms so
    // that deadline has passed when poll returns. With a 60000 ms limit and a worker started 59990
    // ms ago, poll waits 11 ms.
    void Wait(std::chrono::milliseconds timeLimit) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        auto wait = timeLimit;
        const auto now = Clock::now();
        for (Worker& w : workers_) {
            if (!w.item) continue;
            fds.push_back({w.fromWorker, POLLIN, 0});
            owners.push_back(&w);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(w.started + timeLimit - now);
            wait = std::min(wait, std::max(left, std::chrono::milliseconds(0)));
        }
        if (fds.empty()) return;
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(wait.count()) + 1);
        // When EINTR interrupts the poll, ready is negative, so no pipe is read and only the
        // deadline check below runs.
        if (ready < 0 && errno != EINTR) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            char chunk[65536];
            // Each ready pipe is read once per call. A report that arrives in pieces waits in the
            // buffer until its newline comes in.
            const ssize_t n = read(w.fromWorker, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.buffer.append(chunk, static_cast<size_t>(n));
                const size_t newline = w.buffer.find('\n');
                if (newline == std::string::npos) continue;
                WorkerOutcome outcome;
                outcome.item = *w.item;
                outcome.finished = true;
                outcome.report = w.buffer.substr(0, newline);
                outcome.seconds = std::chrono::duration<double>(Clock::now() - w.started).count();
                w.buffer.erase(0, newline + 1);
                w.item.reset();
                done_(outcome);
                continue;
            }
            // The report pipe closed: the worker is gone with its item.
            Stop(w, true);
            std::string why = "the scenario's worker ";
            // A worker ending through WorkerLoop's catch shows up here as exit status 70.
            if (WIFSIGNALED(lastStatus_))
                why += "crashed with " + SignalText(WTERMSIG(lastStatus_));
            else
                why += "ended with exit status " + std::to_string(WEXITSTATUS(lastStatus_));
            Lost(w, "crash", why);
            Replace(w);
        }
        // Deadlines are checked after the reads, so a worker whose report arrived in this poll is
        // no longer busy and is not killed.
        const auto later = Clock::now();
        for (Worker& w : workers_) {
            if (!w.item || later - w.started < timeLimit) continue;
            Stop(w, true);
            Lost(w, "timeout", "did not finish within " +
                                   std::to_string(timeLimit.count() / 1000) + " s and was stopped");
            Replace(w);
        }
    }

    const std::function<std::string(size_t)>& work_;
    const std::function<void(const WorkerOutcome&)>& done_;
    std::vector<Worker> workers_;
    std::deque<size_t> pending_;
    int lastStatus_ = 0;
};

}  // namespace

void RunInWorkers(size_t count, unsigned jobs, std::chrono::milliseconds timeLimit,
                  const std::function<std::string(size_t item)>& work,
                  const std::function<void(const WorkerOutcome&)>& done) {
    // With no items, nothing is forked and the signal setup is left as it was.
    if (count == 0) return;
    // A worker that died leaves a pipe that would end the suite with SIGPIPE on the next write.
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    // The previous SIGPIPE action is saved and put back on both the normal and the exception path.
    sigaction(SIGPIPE, &ignore, &previous);
    try {
        // The temporary pool is destroyed inside the try, so its workers are stopped while SIGPIPE
        // is still ignored.
        Pool(work, done).Run(count, jobs, timeLimit);
    } catch (...) {
        sigaction(SIGPIPE, &previous, nullptr);
        throw;
    }
    sigaction(SIGPIPE, &previous, nullptr);
}
