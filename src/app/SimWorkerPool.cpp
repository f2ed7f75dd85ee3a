#include "app/SimWorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <iostream>
#include <optional>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace HornRush::App {

namespace {

// Matches a worker holds at once: one playing, one waiting, so it never idles for the next line.
constexpr int kInFlight = 2;

// A file descriptor closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() { Close(); }
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// Writes to a worker that has gone must fail with EPIPE, not end the coordinator.
class IgnoreBrokenPipes {
public:
    IgnoreBrokenPipes() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~IgnoreBrokenPipes() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    IgnoreBrokenPipes(const IgnoreBrokenPipes&) = delete;
    IgnoreBrokenPipes& operator=(const IgnoreBrokenPipes&) = delete;

private:
    struct sigaction previous_ {};
};

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("signal ") + ::strsignal(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

// Pipe ends above the standard descriptors, so the child's dup2 onto 0 and 3 never overwrites one of
// them (as it could if this process was started with a standard descriptor closed).
int AboveStandard(int fd) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (moved < 0) {
        return fd;
    }
    ::close(fd);
    return moved;
}

// Where the workers' folders go: under TMPDIR when it is set, else on a memory file system where
// there is one. Their stores write the whole file through to disk on every change, as a player's
// must; for throwaway folders a memory file system makes that free.
std::filesystem::path ScratchRoot() {
    std::error_code ec;
    if (const char* tmp = std::getenv("TMPDIR");
        tmp != nullptr && *tmp != '\0' && std::filesystem::is_directory(tmp, ec)) {
        return tmp;
    }
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path(ec);
}

// Set by SIGINT or SIGTERM while the workers play: the run stops, its workers and folders go.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int /*signal*/) {
    gInterrupted = 1;
}

class CatchInterrupts {
public:
    CatchInterrupts() {
        gInterrupted = 0;
        struct sigaction catchIt {};
        catchIt.sa_handler = OnInterrupt;
        ::sigemptyset(&catchIt.sa_mask);
        ::sigaction(SIGINT, &catchIt, &previousInt_);
        ::sigaction(SIGTERM, &catchIt, &previousTerm_);
    }
    ~CatchInterrupts() {
        ::sigaction(SIGINT, &previousInt_, nullptr);
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    CatchInterrupts(const CatchInterrupts&) = delete;
    CatchInterrupts& operator=(const CatchInterrupts&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

std::string MatchName(const SimWorkerPool::Task& task) {
    return "match " + std::to_string(task.index + 1) + " (seed " + std::to_string(task.seed) + ")";
}

}  // namespace

struct SimWorkerPool::Guards {
    IgnoreBrokenPipes pipes;
    CatchInterrupts interrupts;
};

struct SimWorkerPool::Worker {
    pid_t pid = -1;
    Fd tasks;    // our end of its standard input
    Fd results;  // our end of its result descriptor
    std::string buffer;
    std::deque<Task> inFlight;
    bool ended = false;
};

SimWorkerPool::SimWorkerPool(WorkerMain workerMain, int jobs)
    : workerMain_(std::move(workerMain)), jobs_(jobs < 1 ? 1 : jobs) {}

SimWorkerPool::~SimWorkerPool() {
    StopAll();
}

bool SimWorkerPool::StartOne(Worker& worker, int number, std::string* error) {
    const std::filesystem::path dir = root_ / ("worker-" + std::to_string(number));
    std::error_code ec;
    std::filesystem::create_directories(CacheDirOf(dir), ec);
    std::filesystem::create_directories(DataDirOf(dir), ec);
    if (ec) {
        *error = "cannot create the worker folder " + dir.string() + ": " + ec.message();
        return false;
    }
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    Fd inRead(AboveStandard(in[0]));
    worker.tasks = Fd(AboveStandard(in[1]));
    if (::pipe2(out, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    worker.results = Fd(AboveStandard(out[0]));
    Fd outWrite(AboveStandard(out[1]));

    // Whatever this process has buffered must not be written a second time by the child.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = std::string("cannot start a worker: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        RunInChild(dir, inRead.Get(), outWrite.Get());
    }
    worker.pid = pid;
    return true;
}

void SimWorkerPool::RunInChild(const std::filesystem::path& dir, int tasksFd, int resultsFd) {
    // A fork runs no exec, so nothing closes on exec: the other workers' pipe ends must go here, or
    // their workers would never see the end of their input.
    for (Worker& w : workers_) {
        if (w.tasks.Get() >= 0) {
            ::close(w.tasks.Get());
        }
        if (w.results.Get() >= 0) {
            ::close(w.results.Get());
        }
    }
    // Only result lines count; anything else a worker prints is dropped, its log goes to stderr.
    // (Above the standard descriptors, so the dup2 onto 3 cannot overwrite it.)
    const int devNull = AboveStandard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (devNull < 0 || ::dup2(tasksFd, 0) < 0 || ::dup2(resultsFd, kResultFd) < 0 || ::dup2(devNull, 1) < 0) {
        ::_exit(127);
    }
    ::close(tasksFd);
    ::close(resultsFd);
    ::close(devNull);
    // The coordinator's handlers stay with it: an interrupt ends a worker at once.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::setenv("XDG_CACHE_HOME", CacheDirOf(dir).c_str(), 1);
    ::setenv("XDG_DATA_HOME", DataDirOf(dir).c_str(), 1);
    int code = 1;
    try {
        code = workerMain_(dir);
    } catch (const std::exception& e) {
        Platform::Log::Error("A simulator worker stopped: {}", e.what());
    }
    // The coordinator's exit handlers and static objects are its own: a worker leaves without them.
    std::cout.flush();
    std::fflush(nullptr);
    Platform::Log::Get().flush();
    ::_exit(code);
}

bool SimWorkerPool::Start(std::vector<Task> tasks, std::string* error) {
    StopAll();
    guards_ = std::make_unique<Guards>();
    interrupted_ = false;
    tasks_ = std::move(tasks);
    next_ = 0;
    std::string pattern = (ScratchRoot() / "horn-rush-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = std::string("cannot create a folder for the workers: ") + std::strerror(errno);
        return false;
    }
    root_ = pattern;
    const int count = std::max(1, std::min(jobs_, static_cast<int>(tasks_.size())));
    workers_ = std::vector<Worker>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Worker& worker = workers_[static_cast<std::size_t>(i)];
        if (!StartOne(worker, i + 1, error)) {
            StopAll();
            return false;
        }
        HandOut(worker);  // a worker that failed at once says why when its results close
    }
    return true;
}

bool SimWorkerPool::HandOut(Worker& w) {
    // Near the end a match waiting behind another on one worker could be played at once by a
    // worker with nothing left: the last ones go one at a time, to whoever is free.
    const int depth = tasks_.size() - next_ > workers_.size() ? kInFlight : 1;
    while (next_ < tasks_.size() && static_cast<int>(w.inFlight.size()) < depth) {
        const Task& t = tasks_[next_];
        if (!Platform::Files::WriteAll(w.tasks.Get(),
                                       std::to_string(t.index) + " " + std::to_string(t.seed) + "\n")) {
            return false;
        }
        ++next_;
        w.inFlight.push_back(t);
    }
    if (next_ == tasks_.size() && w.inFlight.empty()) {
        w.tasks.Close();  // no more work: the worker ends at the end of its input
    }
    return true;
}

void SimWorkerPool::StopAll() {
    for (Worker& w : workers_) {
        w.tasks.Close();
        if (w.pid > 0 && !w.ended) {
            ::kill(w.pid, SIGTERM);
        }
        if (w.pid > 0) {
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            w.pid = -1;
        }
    }
    workers_.clear();
    if (!root_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        root_.clear();
    }
    guards_.reset();
}

bool SimWorkerPool::Run(const ResultHandler& onResult, std::string* error) {
    if (tasks_.empty()) {
        StopAll();
        return true;
    }
    if (workers_.empty()) {
        *error = "no workers were started";
        return false;
    }
    auto fail = [&](std::string reason) {
        // An interrupt from the terminal reaches the workers too: their ends are its doing.
        interrupted_ = gInterrupted != 0;
        *error = interrupted_ ? std::string("interrupted") : std::move(reason);
        StopAll();
        return false;
    };

    std::size_t done = 0;
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    char chunk[4096];
    while (done < tasks_.size()) {
        if (gInterrupted != 0) {
            return fail("interrupted");
        }
        fds.clear();
        polled.clear();
        for (Worker& w : workers_) {
            if (!w.ended) {
                fds.push_back({w.results.Get(), POLLIN, 0});
                polled.push_back(&w);
            }
        }
        if (fds.empty()) {
            return fail("every worker ended before the matches were played");
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(std::string("poll: ") + std::strerror(errno));
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0) {
                continue;
            }
            Worker& w = *polled[k];
            const ssize_t n = ::read(w.results.Get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                int status = 0;
                while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
                }
                w.pid = -1;
                w.ended = true;
                if (!w.inFlight.empty()) {
                    return fail("a worker ended (" + DescribeStatus(status) + ") while playing " +
                                MatchName(w.inFlight.front()));
                }
                if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                    return fail("a worker ended with " + DescribeStatus(status));
                }
                continue;
            }
            w.buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t end; (end = w.buffer.find('\n', start)) != std::string::npos; start = end + 1) {
                const std::string_view line(w.buffer.data() + start, end - start);
                if (w.inFlight.empty()) {
                    return fail("a worker sent a result it was not asked for");
                }
                const Task task = w.inFlight.front();
                w.inFlight.pop_front();
                auto result = SimMatchResult::FromJsonLine(line);
                if (!result || result->index != task.index) {
                    const auto parsed = Platform::Json::ParseLenient(line);
                    const Platform::Json::Value* reason = parsed ? parsed->Find("error") : nullptr;
                    return fail(MatchName(task) + " failed: " +
                                (reason != nullptr && reason->IsString() ? reason->AsString()
                                                                         : std::string("unreadable result")));
                }
                ++done;
                onResult(*result);
            }
            w.buffer.erase(0, start);
            HandOut(w);  // a worker that cannot take more says why when its results close
        }
    }
    // Every match is in; the workers end at the end of their input.
    for (Worker& w : workers_) {
        w.tasks.Close();
    }
    for (Worker& w : workers_) {
        if (w.pid > 0) {
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            w.pid = -1;
            w.ended = true;
        }
    }
    StopAll();
    return true;
}

}  // namespace HornRush::App
