#include "platform/log/Log.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <unordered_set>

namespace Platform::Log {
namespace {

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;
    std::mutex onceMutex;
    std::unordered_set<std::string> onceKeys;
};

State& TheState() {
    static State state;
    static std::once_flag once;
    std::call_once(once, [] {
        // The log goes to standard error so that headless runs keep standard output for results.
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        state.logger = std::make_shared<spdlog::logger>("horn-rush", sink);
        state.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        state.logger->set_level(spdlog::level::warn);
    });
    return state;
}

}  // namespace

spdlog::logger& Get() { return *TheState().logger; }

bool SetLevel(std::string_view level) {
    auto parsed = spdlog::level::from_str(std::string(level));
    if (parsed == spdlog::level::off && level != "off") {
        return false;
    }
    Get().set_level(parsed);
    return true;
}

void WarnOnce(const std::string& key, const std::string& message) {
    State& s = TheState();
    {
        std::lock_guard lock(s.onceMutex);
        if (!s.onceKeys.insert(key).second) {
            return;
        }
    }
    Get().warn("{}", message);
}

void StartCapture() {
    State& s = TheState();
    if (!s.capture) {
        s.capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
        s.capture->set_pattern("[%l] %v");
        s.logger->sinks().push_back(s.capture);
    }
    s.logger->set_level(spdlog::level::trace);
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
