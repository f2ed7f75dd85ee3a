/*
 * Formats each log message into a ring of fixed slots and writes the ring out from the oldest
 * line.
 */
#include "platform/log/RecentLinesSink.h"

#include <unistd.h>

#include <algorithm>

namespace Platform::Log {

void RecentLinesSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    const std::size_t index = written_.load(std::memory_order_relaxed);
    Line& line = lines_[index % kLines];
    std::size_t size = std::min(formatted.size(), kLineBytes);
    std::copy_n(formatted.data(), size, line.text.data());
    while (size > 0 && (line.text[size - 1] == '\n' || line.text[size - 1] == '\r')) {
        --size;
    }
    line.size = size;
    // Published after the slot is filled, so a reader that acquires this count also sees the
    // line's text and size.
    written_.store(index + 1, std::memory_order_release);
}

void RecentLinesSink::WriteTo(int fd) const {
    const std::size_t written = written_.load(std::memory_order_acquire);
    // After 45 lines, indices 5 to 44 remain, starting in slot 5.
    const std::size_t first = written > kLines ? written - kLines : 0;
    for (std::size_t i = first; i < written; ++i) {
        const Line& line = lines_[i % kLines];
        if (::write(fd, line.text.data(), line.size) < 0 || ::write(fd, "\n", 1) < 0) {
            return;
        }
    }
}

}  // namespace Platform::Log
