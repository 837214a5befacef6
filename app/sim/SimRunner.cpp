/*
 * Runs a list of commands as child processes, a limited number at once, and hands back how they
 * ended. RunPool is one loop on the calling thread: it looks for a stop signal, starts workers
 * into free places, waits in poll on their pipes, reads what came, kills those over their time,
 * and reports those whose two streams have ended. A Running has no destructor that cleans up, so a
 * started one must pass through Finish or StopAll. The stop flag is process-wide, so two pools
 * must not run at the same time.
 */
#include "SimRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t g_stopSignal = 0;
int g_interruptedBy = 0;

void OnStopSignal(int sig) { g_stopSignal = sig; }

// SIGINT and SIGTERM set a flag for the pool's loop while it runs (poll wakes with EINTR);
// the old handlers come back after.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in: the other way round, a signal arriving in between
        // would be lost.
        g_stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }

private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
};

// A stream's descriptor is set to -1 once it has ended and been closed; both at -1 means the
// worker can be finished.
struct Running {
    pid_t pid = -1;
    int out = -1, err = -1;  // read ends of the worker's stdout and stderr
    size_t job = 0;
    Clock::time_point started;
    std::string outText, errText;
    std::filesystem::path dataDir;
    bool killed = false;
};

std::filesystem::path MakeDataDir(const std::string& root) {
    std::string base = root;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = (std::filesystem::path(base) / "snooze-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The environment of a worker: ours with its own data folder.
std::vector<std::string> WorkerEnvironment(const std::filesystem::path& dataDir) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + dataDir.string());
    return env;
}

// False when the worker could not be started; `err` is the reason's errno (0: not a shortage).
bool Start(const Job& job, size_t index, const PoolOptions& options, Running& r, int& err) {
    r = Running{};
    r.job = index;
    err = 0;
    if (job.argv.empty()) return false;
    r.dataDir = MakeDataDir(options.tempRoot);
    if (r.dataDir.empty()) {
        err = errno;
        return false;
    }
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps these descriptors out of workers started later: one holding another's
    // write end would delay that stream's end until it exited itself.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        err = errno;
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        err = errno;
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    // Everything the child needs is built before the fork: after it only async-signal-safe calls.
    std::vector<std::string> envText = WorkerEnvironment(r.dataDir);
    std::vector<char*> argv, envp;
    for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // dup2 gives copies without close-on-exec, so stdout and stderr survive execve while the
        // original pipe ends close.
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        setpgid(0, 0);  // its own group: a hung worker is killed with everything it started
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the stdio buffers and exit handlers copied from the parent. The parent sees
        // status 127, so a program that cannot be executed is reported as crashed, not as failed
        // to start.
        _exit(127);
    }
    // Saved now, since the closes below may change errno.
    const int forkErr = errno;
    // The parent must give up its write ends, or its reads would never reach the end of the
    // stream.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        err = forkErr;
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    r.pid = pid;
    r.out = outPipe[0];
    r.err = errPipe[0];
    r.started = Clock::now();
    return true;
}

// Reads what is there; false at the end of the stream.
bool Drain(int fd, std::string& into) {
    // Reads once per call: the pipe is blocking, and a second read could hang the whole pool.
    char buf[8192];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<size_t>(n));
        // Past 1 MiB the text shrinks to its last 512 KiB, so the erase is needed about once per
        // half MiB and not on each read.
        if (into.size() > (1u << 20)) into.erase(0, into.size() - (1u << 19));  // keep the tail
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// Trailing newlines are skipped first: "a\nb\n\n" gives b, and text of nothing but newlines gives
// an empty string.
std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\n");
    if (end == std::string::npos) return {};
    size_t begin = text.rfind('\n', end);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

Outcome Finish(Running& r, const std::vector<Job>& jobs) {
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    Outcome o;
    o.seed = jobs[r.job].seed;
    o.out = std::move(r.outText);
    o.errTail = LastLine(r.errText);
    o.wallSeconds = std::chrono::duration<double>(Clock::now() - r.started).count();
    // Asked first, because a worker killed for its time also ended by a signal and would read as a
    // crash.
    if (r.killed) o.kind = Outcome::Kind::Timeout;
    else if (WIFSIGNALED(status)) {
        o.kind = Outcome::Kind::Crashed;
        o.signal = WTERMSIG(status);
    } else {
        o.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.kind = o.exitStatus == 0 ? Outcome::Kind::Finished : Outcome::Kind::Crashed;
    }
    std::error_code ec;
    std::filesystem::remove_all(r.dataDir, ec);
    return o;
}

// A start that failed for want of descriptors, processes or memory: worth another try once a
// running worker has ended and given its share back.
bool Shortage(int err) { return err == EMFILE || err == ENFILE || err == EAGAIN || err == ENOMEM; }

// Every worker killed with its group, waited for, and its data folder removed.
void StopAll(std::vector<Running>& running) {
    // Kills the whole lot before waiting for the first, so the waits do not add up.
    for (Running& r : running) {
        kill(-r.pid, SIGKILL);
        // Reaches a child that has not yet made its own group, for which the call above finds
        // nothing.
        kill(r.pid, SIGKILL);
    }
    for (Running& r : running) {
        int status = 0;
        while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (r.out >= 0) close(r.out);
        if (r.err >= 0) close(r.err);
        std::error_code ec;
        std::filesystem::remove_all(r.dataDir, ec);
    }
    running.clear();
}

}  // namespace

int InterruptedBy() { return g_interruptedBy; }

bool RunPool(const std::vector<Job>& jobs, const PoolOptions& options,
             const std::function<void(const Outcome&)>& done) {
    const StopSignals signals;
    g_interruptedBy = 0;
    const size_t width = static_cast<size_t>(std::max(1, options.jobs));
    std::vector<Running> running;
    size_t next = 0;
    bool startedAny = jobs.empty();
    while (next < jobs.size() || !running.empty()) {
        if (g_stopSignal) {
            // Workers stopped here get no call to `done`, nor do jobs not yet started.
            g_interruptedBy = g_stopSignal;
            StopAll(running);
            return startedAny;
        }
        while (running.size() < width && next < jobs.size()) {
            Running r;
            int err = 0;
            if (Start(jobs[next], next, options, r, err)) {
                running.push_back(std::move(r));
                startedAny = true;
            } else if (Shortage(err) && !running.empty()) {
                std::error_code ec;
                if (!r.dataDir.empty()) std::filesystem::remove_all(r.dataDir, ec);
                break;  // this job again once a running one has ended
            } else {
                // Either the failure is no shortage or nothing is running that could free
                // anything, so the job is reported as crashed and passed over.
                Outcome o;
                o.seed = jobs[next].seed;
                o.kind = Outcome::Kind::Crashed;
                o.exitStatus = -1;
                o.errTail = std::string("the worker could not be started") + (err ? ": " : "") +
                            (err ? std::strerror(err) : "");
                std::error_code ec;
                if (!r.dataDir.empty()) std::filesystem::remove_all(r.dataDir, ec);
                done(o);
            }
            ++next;
        }
        if (running.empty()) continue;
        // Two entries per worker, in the order of `running`: worker i has 2i for stdout and 2i+1
        // for stderr, so the list must not change before the loop below is through. poll ignores
        // an entry whose descriptor is -1.
        std::vector<pollfd> fds;
        for (Running& r : running) {
            fds.push_back({r.out, POLLIN, 0});
            fds.push_back({r.err, POLLIN, 0});
        }
        // The 100 ms limit lets overdue workers be noticed even when none prints. If a signal
        // interrupts the wait, revents keep their zeros and nothing is read.
        poll(fds.data(), fds.size(), 100);
        const auto now = Clock::now();
        for (size_t i = 0; i < running.size();) {
            Running& r = running[i];
            if (r.out >= 0 && (fds[2 * i].revents & (POLLIN | POLLHUP | POLLERR)) && !Drain(r.out, r.outText)) {
                close(r.out);
                r.out = -1;
            }
            if (r.err >= 0 && (fds[2 * i + 1].revents & (POLLIN | POLLHUP | POLLERR)) && !Drain(r.err, r.errText)) {
                close(r.err);
                r.err = -1;
            }
            // A killed worker stays in the list until its pipes end and Finish collects it; the
            // flag keeps the kill from being repeated.
            if (!r.killed && std::chrono::duration<double>(now - r.started).count() > options.timeoutSeconds) {
                kill(-r.pid, SIGKILL);
                kill(r.pid, SIGKILL);
                r.killed = true;
            }
            ++i;
        }
        // A worker is done once both its streams ended (a killed one ends them too).
        std::vector<Running> still;
        for (size_t i = 0; i < running.size(); ++i) {
            Running& r = running[i];
            if (r.out < 0 && r.err < 0) done(Finish(r, jobs));
            else still.push_back(std::move(r));
        }
        running = std::move(still);
    }
    return startedAny;
}

// Steps through the offsets by `shards`: first 100, count 10, shard 2 of 4 gives 101, 105 and 109.
// Shards 1 to M together cover the seeds once; a shard number outside that range gives none.
std::vector<uint64_t> ShardSeeds(uint64_t first, int count, int shard, int shards) {
    std::vector<uint64_t> seeds;
    if (shards < 1 || shard < 1 || shard > shards) return seeds;
    for (int i = shard - 1; i < count; i += shards) seeds.push_back(first + static_cast<uint64_t>(i));
    return seeds;
}

}  // namespace sim
