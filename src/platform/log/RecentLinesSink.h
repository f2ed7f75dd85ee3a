#pragma once

#include <spdlog/sinks/base_sink.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace Platform::Log {

// Keeps the last lines logged in fixed slots, so a crash handler can copy them out without taking
// a lock or allocating (a torn line at the moment of a crash is the price).
class RecentLinesSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    static constexpr std::size_t kLines = 40;
    static constexpr std::size_t kLineBytes = 240;

    // Writes the kept lines, oldest first, one per line, to the file descriptor.
    void WriteTo(int fd) const;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    struct Line {
        std::array<char, kLineBytes> text{};
        std::size_t size = 0;
    };
    std::array<Line, kLines> lines_{};
    std::atomic<std::size_t> written_{0};
};

}  // namespace Platform::Log
