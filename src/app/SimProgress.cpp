/*
 * Reports a run's progress to out_ in one of two styles chosen at construction. Done takes the
 * running total of matches, not an increment, and either redraws the bar or prints a line when a
 * new tenth is reached; Finish closes the output. Rates are averages since construction, so the
 * object should be made when the work starts.
 */
#include "app/SimProgress.h"

#include <unistd.h>

#include <string>

namespace HornRush::App {

namespace {

constexpr int kBarWidth = 30;
// A bar redrawn more often than this only flickers.
constexpr auto kRedraw = std::chrono::milliseconds(100);

std::string Clock(double seconds) {
    // Rounds to the nearest second before splitting, so 59.6 shows as "1:00" and never as "0:60".
    // Minutes do not roll over into hours: 3725 seconds give "62:05".
    const long s = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

SimProgress::SimProgress(int total, std::FILE* out, bool terminal)
    : total_(total),
      out_(out),
      terminal_(terminal),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

bool SimProgress::StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

double SimProgress::ElapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SimProgress::Done(int done) {
    done_ = done;
    if (terminal_) {
        const auto now = std::chrono::steady_clock::now();
        // The final count skips the delay, so a full bar is drawn however soon it follows the last
        // one.
        if (now - lastDraw_ >= kRedraw || done == total_) {
            lastDraw_ = now;
            Draw(done);
        }
        return;
    }
    // Whole tenths, rounded down: of 25 matches, 2 done give 0 and 3 done give 1, which prints. A
    // jump over several tenths prints one line.
    const int tenth = total_ > 0 ? done * 10 / total_ : 10;
    if (tenth > lastTenth_) {
        lastTenth_ = tenth;
        const double elapsed = ElapsedSeconds();
        std::fprintf(out_, "sim: %d/%d matches (%d%%), %.1f matches/s, %s elapsed\n", done, total_,
                     total_ > 0 ? done * 100 / total_ : 100, elapsed > 0 ? done / elapsed : 0.0,
                     Clock(elapsed).c_str());
        std::fflush(out_);
    }
}

void SimProgress::Draw(int done) {
    const double elapsed = ElapsedSeconds();
    const double rate = elapsed > 0 ? done / elapsed : 0.0;
    // With 10 of 40 done, 300 / 40 fills 7 places and leaves 23 dots. `done` must stay within 0
    // and total_, or one of the two lengths turns negative before its cast to size_t.
    const int filled = total_ > 0 ? done * kBarWidth / total_ : kBarWidth;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    const std::string left = rate > 0 ? Clock((total_ - done) / rate) : std::string("?");
    std::fprintf(out_, "\r[%s] %d/%d matches  %.1f/s  %s left ", bar.c_str(), done, total_, rate,
                 left.c_str());
    std::fflush(out_);
}

void SimProgress::Finish() {
    if (terminal_) {
        // Draws the latest count once more, since Done may have held it back.
        Draw(done_);
        std::fprintf(out_, "\n");
    }
    std::fflush(out_);
}

}  // namespace HornRush::App
