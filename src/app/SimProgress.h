#pragma once

#include <chrono>
#include <cstdio>

namespace HornRush::App {

// Progress of a simulation on stderr: on a terminal a bar redrawn in place with the matches done,
// the rate and the time left; otherwise (a log, a pipe) one line at every tenth of the run.
class SimProgress {
public:
    SimProgress(int total, std::FILE* out, bool terminal);
    // Whether stderr is a terminal.
    static bool StderrIsTerminal();

    void Done(int done);
    // The last line (ends the bar's line on a terminal).
    void Finish();
    double ElapsedSeconds() const;

private:
    void Draw(int done);

    int total_;
    std::FILE* out_;
    bool terminal_;
    int lastTenth_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    int done_ = 0;
};

}  // namespace HornRush::App
