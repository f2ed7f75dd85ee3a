/*
 * Turns the sim command line into a finished balance run. AddTo binds the options to an Arguments,
 * and after parsing Finish makes SimOptions of it. Run then forks a pool whose workers each
 * execute RunWorker, reading an index and a seed per match from standard input and answering with
 * one JSON line per match. Run gathers the results as they arrive, sorts them by index and writes
 * the table and the optional files. Progress, timing and errors go to standard error, so
 * redirected output holds only the table.
 */
#include "app/SimCommand.h"

#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <thread>

#include "app/SimChart.h"
#include "app/SimMatchRunner.h"
#include "app/SimProgress.h"
#include "app/SimReport.h"
#include "app/SimWarmUp.h"
#include "app/SimWorkerPool.h"
#include "game/battle/CardManager.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace HornRush::App {

namespace {

// The stream is tested only after close, because buffered text may reach the disk no earlier than
// that; a full disk would otherwise pass unnoticed. An existing file is replaced, and `what` only
// words the message.
bool WriteTextFile(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "horn-rush sim: the " << what << " '" << path << "' could not be written\n";
        return false;
    }
    return true;
}

// A result line to the coordinator, whole or not at all as far as a reader of lines is concerned.
void SendLine(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so `done` moves on by what was taken: if 100 of
        // 250 bytes go out, the next call offers the remaining 150. A signal that arrives before
        // anything is written just repeats the call.
        const ssize_t n = ::write(SimWorkerPool::kResultFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // the coordinator is gone; the next read of the tasks ends this worker
        }
        done += static_cast<std::size_t>(n);
    }
}

// With the defaults this gives "Horn Rush balance: 200 matches against the computer, seed 1,
// packaged cards". With overrides, the ending lists each one's description, separated by commas.
// Run uses the same title for the table and the chart.
std::string Title(const SimOptions& o) {
    std::string title = "Horn Rush balance: " + std::to_string(o.matches) +
                        (o.vsPlayer ? " matches of two built-in players" : " matches against the computer") +
                        ", seed " + std::to_string(o.seed);
    if (o.overrides.empty()) {
        return title + ", packaged cards";
    }
    title += ", with";
    for (std::size_t i = 0; i < o.overrides.size(); ++i) {
        title += (i == 0 ? " " : ", ") + o.overrides[i].Describe();
    }
    return title;
}

}  // namespace

// The options are bound to `a` by reference and filled during parsing, so `a` must outlive the
// parse. The range check keeps matches at 1 or more, which Run relies on when it limits the
// workers and divides by their number.
CLI::App* SimCommand::AddTo(CLI::App& app, Arguments& a) {
    CLI::App* sim = app.add_subcommand(
        "sim",
        "balance simulator: play many matches headless in worker processes and print the balance table");
    sim->add_option("--matches", a.options.matches, "matches to play (default 200)")
        ->check(CLI::Range(1, 1000000));
    sim->add_option("--jobs", a.options.jobs, "worker processes (default: one per core)")
        ->check(CLI::Range(1, 1024));
    // Digits only: CLI11 would read "-1" as the largest seed.
    sim->add_option("--seed", a.options.seed,
                    "seed of the run: match i plays with a seed made of it and i (default 1)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The largest 64-bit seed, 18446744073709551615, has 20 digits, so longer text is
                // refused here. An empty string returned means the text is accepted; anything else
                // is the message shown.
                const bool digits = !text.empty() && text.size() <= 20 &&
                                    text.find_first_not_of("0123456789") == std::string::npos;
                return digits ? std::string() : "Value " + text + " is not a whole number";
            },
            "N"));
    sim->add_option("--mode", a.mode, "vs-bot (default) or vs-player: two built-in players")
        ->check(CLI::IsMember({"vs-bot", "vs-player"}));
    sim->add_option("--set", a.sets,
                    "a card-stat change for every match, e.g. --set Mana CDID_2=3 (repeatable)")
        ->type_name("STAT CARD=VALUE");
    sim->add_option("--csv", a.options.csvFile, "write one row per match to FILE")->type_name("FILE");
    sim->add_option("--chart", a.options.chartFile, "write the per-card table as an SVG bar chart to FILE")
        ->type_name("FILE.svg");
    sim->add_option("--keep-replays", a.options.keepReplaysDir,
                    "keep each match's replay in DIR (made if missing)")
        ->type_name("DIR");
    return sim;
}

// Works on a copy, so the parsed arguments stay as they were. The first change that does not parse
// ends it with nullopt. Whether the named card exists is left to Run, since that needs the
// catalogue.
std::optional<SimOptions> SimCommand::Finish(const Arguments& a, std::string* error) {
    SimOptions o = a.options;
    o.vsPlayer = a.mode == "vs-player";
    for (const auto& [stat, assignment] : a.sets) {
        auto parsed = SimOverride::Parse(stat, assignment, error);
        if (!parsed) {
            return std::nullopt;
        }
        o.overrides.push_back(std::move(*parsed));
    }
    return o;
}

int SimCommand::CoreCount() {
#ifndef __EMSCRIPTEN__  // a page has no processor affinity
    // The affinity mask counts only the cores this process is allowed to use: limited to 2 cores
    // of 16, it gets 2 workers.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
#endif
    // hardware_concurrency may return 0 when the number is unknown, and at least one worker is
    // needed.
    return std::max(1u, std::thread::hardware_concurrency());
}

int SimCommand::RunWorker(const SimOptions& options, const std::filesystem::path& dir) {
    const std::filesystem::path cache = SimWorkerPool::CacheDirOf(dir);
    // The changes go into this worker's own game store before its first match, as the editor
    // writes them; every match it plays then reads them.
    Platform::Files::SetCacheDir(cache);
    for (const SimOverride& o : options.overrides) {
        o.Apply();
    }
    int index = 0;
    std::uint64_t seed = 0;
    // Each task is an index and a seed separated by white space. The loop ends, and the worker
    // with it, when the input closes or no longer reads as two numbers.
    while (std::cin >> index >> seed) {
        std::string error;
        const auto keep = options.keepReplaysDir
                              ? std::optional<std::filesystem::path>(*options.keepReplaysDir)
                              : std::nullopt;
        if (auto result = SimMatchRunner::Play(index, seed, options.vsPlayer, cache, &error, keep)) {
            SendLine(result->ToJsonLine());
        } else {
            // A match that fails is answered too, and the worker goes on to its next task. The
            // line has no seed or result, so SimMatchResult::FromJsonLine does not take it for a
            // played match.
            auto failure = Platform::Json::Value::Object();
            failure.Set("index", Platform::Json::Value(index));
            failure.Set("error", Platform::Json::Value(error));
            SendLine(Platform::Json::Write(failure));
        }
    }
    return 0;
}

int SimCommand::Run(const SimOptions& options) {
    // The workers are forked first, before this process reads the catalogue or any store, so each
    // starts from the state of a freshly started program, as its own matches need; only what no
    // match changes is read before, once for all of them.
    const int jobs = std::min(options.jobs > 0 ? options.jobs : CoreCount(), options.matches);
    SimOptions workerOptions = options;
    if (options.keepReplaysDir) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(*options.keepReplaysDir, ec);
        if (ec) {
            std::cerr << "horn-rush sim: --keep-replays: the folder " << *options.keepReplaysDir
                      << " cannot be made\n";
            return 2;
        }
        workerOptions.keepReplaysDir = absolute.string();
    }
    // The workers play in folders of their own: they get the folder by its whole path, made before
    // they start playing.
    if (workerOptions.keepReplaysDir && !Platform::Files::CreateDirectories(*workerOptions.keepReplaysDir)) {
        std::cerr << "horn-rush sim: --keep-replays: the folder " << *options.keepReplaysDir
                  << " cannot be made\n";
        return 2;
    }
    std::vector<SimWorkerPool::Task> tasks;
    tasks.reserve(static_cast<std::size_t>(options.matches));
    for (int i = 0; i < options.matches; ++i) {
        // The seed is fixed here from the index alone, so neither the number of workers nor the
        // one that picks up the task changes how a match is seeded.
        tasks.push_back({i, SimMatchRunner::SeedFor(options.seed, i)});
    }
    SimWarmUp::Run();
    // Timed from the first fork: the workers play from then on.
    SimProgress progress(options.matches, stderr, SimProgress::StderrIsTerminal());
    // The lambda holds `workerOptions` by reference. It is declared before the pool and so
    // outlives it.
    SimWorkerPool pool(
        [&workerOptions](const std::filesystem::path& dir) { return RunWorker(workerOptions, dir); }, jobs);
    std::string error;
    if (!pool.Start(std::move(tasks), &error)) {
        std::cerr << "horn-rush sim: " << error << "\n";
        return 1;
    }

    // This check and the card list below read the catalogue, so they must stay after Start. An
    // unknown card ends the run before any result is collected.
    for (const SimOverride& o : options.overrides) {
        if (!o.CheckCard(&error)) {
            std::cerr << "horn-rush sim: " << error << "\n";
            return 2;
        }
    }
    std::vector<SimReport::CardInfo> cards;
    for (const auto& card : *CardManager::AllCards()) {
        cards.push_back({card->CardId().value_or("?"), card->Type().value_or("?")});
    }

    std::vector<SimMatchResult> results;
    results.reserve(static_cast<std::size_t>(options.matches));
    // Results are added in the order they finish, so the size of the list is also the number of
    // matches done.
    const bool played = pool.Run(
        [&](const SimMatchResult& r) {
            results.push_back(r);
            progress.Done(static_cast<int>(results.size()));
        },
        &error);
    progress.Finish();
    if (!played) {
        std::cerr << "horn-rush sim: " << error << "\n";
        // 130 is the shell's convention for a program ended by Ctrl-C: 128 plus signal number 2.
        return pool.Interrupted() ? 130 : 1;
    }
    const double seconds = progress.ElapsedSeconds();
    // For example, 200 matches in 50 s with 4 workers read as 4.0 matches/s and 1.0 per worker.
    std::fprintf(stderr, "sim: %d matches in %.1f s with %d worker%s: %.1f matches/s, %.1f per worker\n",
                 options.matches, seconds, jobs, jobs == 1 ? "" : "s", options.matches / seconds,
                 options.matches / seconds / jobs);

    // Match order, whatever order they finished in: the table depends on the seed alone.
    std::sort(results.begin(), results.end(),
              [](const SimMatchResult& a, const SimMatchResult& b) { return a.index < b.index; });
    const SimReport::Summary summary = SimReport::Summarise(results, cards);
    const std::string title = Title(options);
    std::cout << SimReport::Table(summary, title) << std::flush;

    bool written = true;
    if (options.csvFile) {
        // The write stands before `&& written`, here and for the chart, so a failed CSV file does
        // not keep the chart from being written, yet still makes the exit code 1. The table is
        // already printed by then.
        written = WriteTextFile(*options.csvFile, SimReport::Csv(results, summary), "CSV file") && written;
    }
    if (options.chartFile) {
        written = WriteTextFile(*options.chartFile, SimChart::Svg(summary, title), "chart") && written;
    }
    return written ? 0 : 1;
}

}  // namespace HornRush::App
