/*
 * Writes a crash report to a file when the process dies of a fatal signal or through
 * std::terminate, and lets a later run find the newest report once. Install prepares the shared
 * crash state and the folder before it registers the handlers, which then read only that state.
 * Both handlers claim one flag, so a single death gives a single report, and then let the process
 * die. Looking up a report works from the folder alone and needs no handler installed. In a web
 * build the same calls do nothing.
 */
#include "platform/log/CrashReporter.h"

#ifdef __EMSCRIPTEN__

// A web page has no signals to catch nor debug information to read: a crash there is the
// browser's, shown in its console; the page keeps no reports.
namespace Platform::Log {

void CrashReporter::Install(const std::filesystem::path&, std::string_view) {}
void CrashReporter::SetScene(std::string_view) {}
std::optional<std::filesystem::path> CrashReporter::TakeUnannouncedReport(const std::filesystem::path&) {
    return std::nullopt;
}

}  // namespace Platform::Log

#else

// Makes backward-cpp read debug information through libdw; it has to be defined before
// backward.hpp is included.
#define BACKWARD_HAS_DW 1
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <backward.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace Platform::Log {
namespace fs = std::filesystem;

namespace {

// The name does not match crash-*.txt, so the marker is neither listed as a report nor pruned with
// them.
constexpr const char* kAnnouncedFile = "announced";
constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr std::size_t kTextBytes = 512;
// Frames kept, innermost first: a crash while a routine started in a fixed step parses JSON is about
// 50 deep in an unoptimised build, and a shorter trace loses the frame loop and main.
constexpr std::size_t kTraceFrames = 128;

// Everything the handler reads is prepared beforehand in fixed buffers.
struct CrashState {
    std::array<char, kTextBytes> folder{};
    std::array<char, 64> version{};
    std::array<char, 128> scene{};
    // Set by whichever handler comes first and not cleared again. A further fatal signal,
    // including the SIGABRT from OnTerminate's own abort, skips the report and goes straight to
    // dying.
    std::atomic<bool> reporting{false};
};

CrashState& TheCrashState() {
    // Allocated and not freed, so a crash in a static destructor at exit still finds it. Install
    // makes the first handler-related call, so the handler itself does not have to allocate it.
    static CrashState& state = *new CrashState;
    return state;
}

void CopyText(std::string_view text, char* out, std::size_t capacity) {
    // Longer text is cut to leave room for the terminator: 200 bytes into the 128-byte scene keep
    // 127. The capacity must be at least 1, or the subtraction wraps.
    const std::size_t size = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), size);
    out[size] = '\0';
}

// Uses write directly, without stdio buffers or allocation, so it can run inside a signal handler.
// It loops because write may take only part of the text, and gives up on an error.
void WriteText(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (segmentation fault)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGABRT:
            return "SIGABRT (abort)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        default:
            return "a fatal signal";
    }
}

// Writes the report and names it on standard error. `what` says what killed the process.
void WriteReport(const char* what, backward::StackTrace& trace) {
    CrashState& s = TheCrashState();
    // The folder takes at most 511 characters. The rest of the name needs at most 43 (7 for
    // "/crash-", 20 for the time, 1 for the dash, 11 for the process id, 4 for ".txt"), so the 64
    // extra bytes are enough.
    std::array<char, kTextBytes + 64> path{};
    std::snprintf(path.data(), path.size(), "%s/crash-%lld-%d.txt", s.folder.data(),
                  static_cast<long long>(std::time(nullptr)), static_cast<int>(::getpid()));
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        WriteText(STDERR_FILENO, "horn-rush: crashed, and the crash report could not be written\n");
        return;
    }
    WriteText(fd, "Horn Rush crash report\nversion: ");
    WriteText(fd, s.version.data());
    WriteText(fd, "\ncause: ");
    WriteText(fd, what);
    WriteText(fd, "\nscene: ");
    WriteText(fd, s.scene[0] != '\0' ? s.scene.data() : "(none yet)");
    WriteText(fd, "\n\nstack trace:\n");
    // The printer needs a FILE, and fclose would close the descriptor under it, so it gets a
    // duplicate. Both share one file offset, and fclose flushes, so the log lines land after the
    // trace. The lines above are already written should the printing itself fail.
    if (FILE* out = ::fdopen(::dup(fd), "w"); out != nullptr) {
        backward::Printer printer;
        printer.snippet = false;
        printer.color_mode = backward::ColorMode::never;
        printer.address = true;
        printer.print(trace, out);
        std::fclose(out);
    }
    WriteText(fd, "\nlast log lines:\n");
    WriteRecentLines(fd);
    ::fsync(fd);
    ::close(fd);
    WriteText(STDERR_FILENO, "horn-rush: crashed; the report is ");
    WriteText(STDERR_FILENO, path.data());
    WriteText(STDERR_FILENO, "\n");
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    CrashState& s = TheCrashState();
    if (!s.reporting.exchange(true)) {
        backward::StackTrace trace;
        auto* uc = static_cast<ucontext_t*>(context);
        // The interrupted instruction's address lets the trace begin at the crash instead of
        // inside this handler. Where it is not known, the trace is taken from here.
        void* at = nullptr;
#if defined(REG_RIP)
        at = reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
        at = reinterpret_cast<void*>(uc->uc_mcontext.pc);
#endif
        if (at != nullptr) {
            trace.load_from(at, kTraceFrames, context, info != nullptr ? info->si_addr : nullptr);
        } else {
            trace.load_here(kTraceFrames, context, info != nullptr ? info->si_addr : nullptr);
        }
        WriteReport(SignalName(signal), trace);
    }
    // Die of the same signal, as without the handler.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void OnTerminate() {
    CrashState& s = TheCrashState();
    if (!s.reporting.exchange(true)) {
        std::string what = "std::terminate without an exception";
        if (std::exception_ptr current = std::current_exception()) {
            // Rethrowing is the way to learn the type of the current exception and reach its
            // message.
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = std::string("uncaught exception: ") + e.what();
            } catch (...) {
                what = "uncaught exception of an unknown type";
            }
        }
        backward::StackTrace trace;
        trace.load_here(kTraceFrames);
        WriteReport(what.c_str(), trace);
    }
    // Raises SIGABRT, which enters OnFatalSignal; the flag is already set, so that handler only
    // restores the default action and lets the process die.
    std::abort();
}

std::vector<fs::path> ReportsNewestFirst(const fs::path& folder) {
    std::vector<std::pair<fs::file_time_type, fs::path> > found;
    std::error_code ec;
    // A missing or unreadable folder sets ec and gives an empty list. A failure on a single entry
    // does not end the scan, because increment sets ec anew before the condition is tested.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt") && it->is_regular_file(ec)) {
            found.emplace_back(it->last_write_time(ec), it->path());
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to the path in descending order, so the result does not depend on
        // the order of the directory listing.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<fs::path> paths;
    for (auto& [time, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

void CrashReporter::Install(const fs::path& folder, std::string_view version) {
    CrashState& s = TheCrashState();
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    // Copied as given: a relative folder would be resolved against the working directory at the
    // time of the crash.
    CopyText(folder.string(), s.folder.data(), s.folder.size());
    CopyText(version, s.version.data(), s.version.size());

    const std::vector<fs::path> reports = ReportsNewestFirst(folder);
    // The list is newest first, so everything from index kKeptReports on is old. If that were 5
    // with 7 reports present, entries 5 and 6 would go.
    for (std::size_t i = kKeptReports; i < reports.size(); ++i) {
        fs::remove(reports[i], ec);
    }

    // The handler runs on its own stack, so a stack overflow can be reported too.
    static std::vector<char> altStack(std::max<std::size_t>(SIGSTKSZ, 256 * 1024));
    stack_t stack{};
    // The buffer is static because the kernel keeps using it after Install returns. An alternate
    // stack belongs to the thread that sets it, here the caller of Install.
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_SIGINFO selects the three-argument handler, which needs the fault address and context;
    // without SA_ONSTACK the alternate stack would not be used.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // No other signals are blocked, but the one being handled is, as SA_NODEFER is not set. The
    // signal raised again at the end of the handler therefore takes effect when the handler
    // returns.
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    std::set_terminate(&OnTerminate);
}

void CrashReporter::SetScene(std::string_view name) {
    CrashState& s = TheCrashState();
    CopyText(name, s.scene.data(), s.scene.size());
}

// Returns the newest report unless the marker file already names it, and updates the marker before
// returning. Older reports that were not announced are passed over: after two crashes in a row
// only the later one is returned.
std::optional<fs::path> CrashReporter::TakeUnannouncedReport(const fs::path& folder) {
    const std::vector<fs::path> reports = ReportsNewestFirst(folder);
    if (reports.empty()) {
        return std::nullopt;
    }
    const fs::path marker = folder / kAnnouncedFile;
    const std::string newest = reports.front().filename().string();
    std::string announced;
    if (FILE* in = std::fopen(marker.c_str(), "r"); in != nullptr) {
        std::array<char, 256> line{};
        if (std::fgets(line.data(), line.size(), in) != nullptr) {
            announced = line.data();
        }
        std::fclose(in);
    }
    // An exact comparison works because the name is written without a newline, which fgets would
    // have kept. With no marker, announced is empty and differs from every report name.
    if (announced == newest) {
        return std::nullopt;
    }
    // If the marker cannot be written, the report is still returned and will come up again on the
    // next call.
    if (FILE* out = std::fopen(marker.c_str(), "w"); out != nullptr) {
        std::fputs(newest.c_str(), out);
        std::fclose(out);
    }
    return reports.front();
}

}  // namespace Platform::Log

#endif
