/*
 * Collects frame costs in milliseconds, logs a summary when the tick count completes a stretch,
 * then starts again from empty.
 */
#include "platform/app/FrameWorkLog.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform {

void FrameWorkLog::Add(double seconds, std::int64_t ticks) {
    if (kept_ < samples_.size()) {
        samples_[kept_++] = static_cast<float>(seconds * 1000.0);
    }
    ++frames_;
    total_ += seconds * 1000.0;
    if (ticks >= fromTick_ + kTicksPerReport) {
        // The end is rounded down to a multiple of 600: a jump from tick 590 to 1234 reports up to
        // 1200, and the next report is due at 1800.
        Report(ticks - ticks % kTicksPerReport);
    }
}

void FrameWorkLog::Report(std::int64_t toTick) {
    const auto begin = samples_.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(kept_);
    const auto at = [&](double share) {
        // The index is cut down to a whole one: of 5 samples, 0.95 gives 3.8, so index 3.
        auto nth = begin + static_cast<std::ptrdiff_t>(share * static_cast<double>(kept_ - 1));
        std::nth_element(begin, nth, end);
        return *nth;
    };
    const float median = at(0.5);
    const float p95 = at(0.95);
    const float worst = *std::max_element(begin, end);
    Log::Debug("frame work, ticks {}-{}: {} frames, mean {:.2f} ms, median {:.2f}, 95th {:.2f}, worst {:.2f}",
               fromTick_, toTick, frames_, total_ / static_cast<double>(frames_), median, p95, worst);
    fromTick_ = toTick;
    kept_ = 0;
    frames_ = 0;
    total_ = 0.0;
}

}  // namespace Platform
