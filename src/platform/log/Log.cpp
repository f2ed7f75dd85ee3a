/*
 * Builds one process-wide spdlog logger on first use and hands it to all callers. Standard error
 * and an in-memory tail of recent lines are attached from the start; a rotating file and a test
 * capture buffer join when asked for. Whatever changes a sink's level must then recompute the
 * logger's own level, because the logger drops a message before its sinks see it. OpenFile and
 * StartCapture alter the logger's sink list, which spdlog does not lock, so they belong before
 * other threads log.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "platform/log/RecentLinesSink.h"

namespace Platform::Log {
namespace {

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> stderrSink;
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
    std::shared_ptr<RecentLinesSink> recent;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;
    std::mutex onceMutex;
    std::unordered_set<std::string> onceKeys;
};

State& TheState() {
    static State state;
    static std::once_flag once;
    std::call_once(once, [] {
        // The log goes to standard error so that headless runs keep standard output for results.
        state.stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        state.stderrSink->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        state.stderrSink->set_level(spdlog::level::warn);
        state.recent = std::make_shared<RecentLinesSink>();
        state.recent->set_pattern(kPattern);
        // Off until OpenFile gives it the file's level. Off is the highest level value, so until
        // then it does not pull down the minimum taken in UpdateLoggerLevel.
        state.recent->set_level(spdlog::level::off);
        state.logger = std::make_shared<spdlog::logger>(
            "horn-rush", spdlog::sinks_init_list{state.stderrSink, state.recent});
        state.logger->set_level(spdlog::level::warn);
    });
    return state;
}

// The logger passes what its most talkative sink wants; each sink filters to its own level.
void UpdateLoggerLevel(State& s) {
    // The file sink needs no place here because the recent-lines sink is given the same level:
    // standard error at warn and a file at info give info.
    spdlog::level::level_enum level = std::min(s.stderrSink->level(), s.recent->level());
    if (s.capture) {
        level = spdlog::level::trace;
    }
    s.logger->set_level(level);
}

std::optional<spdlog::level::level_enum> ParseLevel(std::string_view level) {
    auto parsed = spdlog::level::from_str(std::string(level));
    // spdlog answers off for a name it does not know, so off counts as parsed only when it was
    // literally asked for.
    if (parsed == spdlog::level::off && level != "off") {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

spdlog::logger& Get() {
    return *TheState().logger;
}

bool SetLevel(std::string_view level) {
    const auto parsed = ParseLevel(level);
    if (!parsed) {
        return false;
    }
    State& s = TheState();
    s.stderrSink->set_level(*parsed);
    UpdateLoggerLevel(s);
    return true;
}

bool OpenFile(const std::filesystem::path& file, std::string_view level, std::size_t maxBytes,
              std::size_t keep) {
    const auto parsed = ParseLevel(level);
    if (!parsed || maxBytes == 0 || keep == 0) {
        return false;
    }
    State& s = TheState();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    try {
        // spdlog counts the rotated files apart from the current one: keep = 3 passes 2 and leaves
        // name.log, name.1.log and name.2.log. Building the sink before the old one is removed
        // means a failed open leaves the earlier file in use.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keep - 1);
        sink->set_pattern(kPattern);
        sink->set_level(*parsed);
        auto& sinks = s.logger->sinks();
        if (s.fileSink) {
            sinks.erase(std::remove(sinks.begin(), sinks.end(), s.fileSink), sinks.end());
        }
        sinks.push_back(sink);
        s.fileSink = sink;
    } catch (const spdlog::spdlog_ex& e) {
        Get().warn("The log file {} cannot be written: {}", file.string(), e.what());
        return false;
    }
    s.recent->set_level(*parsed);
    // Lines a reader may want after a crash or a kill are on disk at once.
    s.logger->flush_on(spdlog::level::info);
    UpdateLoggerLevel(s);
    return true;
}

void WriteRecentLines(int fd) {
    TheState().recent->WriteTo(fd);
}

void WarnOnce(const std::string& key, const std::string& message) {
    State& s = TheState();
    {
        // The lock covers just the key lookup and is released before the message is logged.
        std::lock_guard lock(s.onceMutex);
        if (!s.onceKeys.insert(key).second) {
            return;
        }
    }
    Get().warn("{}", message);
}

void StartCapture() {
    State& s = TheState();
    // A repeated call keeps the buffer and its lines. Past 4096 messages the oldest are
    // overwritten.
    if (!s.capture) {
        s.capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
        s.capture->set_pattern("[%l] %v");
        s.logger->sinks().push_back(s.capture);
    }
    UpdateLoggerLevel(s);
}

std::vector<std::string> CapturedLines() {
    State& s = TheState();
    if (!s.capture) {
        return {};
    }
    return s.capture->last_formatted();
}

bool CapturedContains(std::string_view text) {
    for (const auto& line : CapturedLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Platform::Log
