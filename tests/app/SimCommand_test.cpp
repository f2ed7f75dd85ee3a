/*
 * Runs the game's sim command as a real process and checks its exit code, its two output streams
 * and the files it leaves. Most tests go through one helper that spawns the program, waits for its
 * end and reads back the captured streams; CSV helpers then turn the tables into cells and play
 * counts. The interruption test spawns by hand, because it has to signal the process while it is
 * still running. Each test works in a temporary folder of its own, and runs within a test come one
 * after another since they share the capture files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/TextFile.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using TestSupport::ReadAll;

// The exit code stays -1 when the program could not be spawned at all.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// This process's environment with `changes` ("NAME=value") in place of the variables they name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const std::string& c) {
            // The name is compared with its equals sign, so a change to "HOME=/a" replaces
            // "HOME=/b" but leaves "HOMEPAGE=c" alone. An entry with no equals sign gives an empty
            // name here, which matches no change, and is kept.
            return entry.substr(0, entry.find('=') + 1) == c.substr(0, c.find('=') + 1);
        });
        if (!replaced) {
            env.emplace_back(entry);
        }
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// Builds the null-terminated array that posix_spawn expects for arguments and environment. The
// pointers lead into the given strings, so the vector must outlive the array and must not be
// changed or resized after this call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) {
        pointers.push_back(t.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// `horn-rush ARGS…` with the environment changes, its standard output and error kept in files of
// `dir`.
Outcome RunGame(const TestSupport::TempDir& dir, std::vector<std::string> args,
                const std::vector<std::string>& envChanges = {}) {
    // The program's name has to go in before the pointers are taken, since inserting moves the
    // strings.
    args.insert(args.begin(), HR_GAME_PROGRAM);
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = EnvironmentWith(envChanges);
    std::vector<char*> envp = Pointers(env);
    const auto out = dir.Path() / "stdout";
    const auto err = dir.Path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child as descriptors 1 and 2, so the test's own output is
    // untouched. Truncating matters because a second run in the same folder reuses the same two
    // files.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    Outcome outcome;
    if (posix_spawn(&pid, HR_GAME_PROGRAM, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is reported the way a shell does it: SIGTERM, number 15, gives 143,
        // which can't be taken for a plain success.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    return outcome;
}

// The cells of one CSV line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    // An empty cell in the middle is kept, but one after a final comma is not: "1,,2" gives three
    // cells and "1,2," gives two. Quotes have no special meaning.
    for (std::string cell; std::getline(row, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

// The plays of one card by both sides, per CSV row.
std::vector<int> PlaysOf(const std::string& csv, const std::string& card) {
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    const auto names = Cells(header);
    std::vector<int> plays;
    for (std::string line; std::getline(lines, line);) {
        const auto cells = Cells(line);
        int sum = 0;
        // Columns are found by their header names, so their position doesn't matter. With 2 in the
        // blue column and 1 in the red one the row counts 3; a card without columns counts 0. The
        // second bound covers a row shorter than the header.
        for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) {
            if (names[i] == "blue_plays_" + card || names[i] == "red_plays_" + card) {
                sum += std::stoi(cells[i]);
            }
        }
        plays.push_back(sum);
    }
    return plays;
}

TEST(SimCommand, SameSeedSameTableWhateverTheNumberOfWorkers) {
    TestSupport::TempDir dir;
    const auto csv1 = (dir.Path() / "one.csv").string();
    const auto csv3 = (dir.Path() / "three.csv").string();
    const auto chart = (dir.Path() / "cards.svg").string();
    // The two runs differ in the number of jobs and in the files they write; only this one draws a
    // chart, which must not show in the standard output compared below.
    const Outcome one = RunGame(
        dir, {"sim", "--matches", "6", "--jobs", "1", "--seed", "9", "--csv", csv1, "--chart", chart});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const Outcome three =
        RunGame(dir, {"sim", "--matches", "6", "--jobs", "3", "--seed", "9", "--csv", csv3});
    ASSERT_EQ(three.exitCode, 0) << three.err;

    EXPECT_EQ(one.out, three.out);
    EXPECT_EQ(ReadAll(csv1), ReadAll(csv3));
    EXPECT_NE(one.out.find("6 matches against the computer, seed 9, packaged cards"), std::string::npos)
        << one.out;
    EXPECT_EQ(PlaysOf(ReadAll(csv1), "CDID_1").size(), 6u);
    // Not a terminal: a line per tenth, the last at the end.
    EXPECT_NE(one.err.find("sim: 6/6 matches (100%)"), std::string::npos) << one.err;
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(ReadAll(chart).rfind("<svg ", 0), 0u);

    // Another seed, other matches.
    const Outcome other = RunGame(dir, {"sim", "--matches", "6", "--jobs", "3", "--seed", "10"});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    // The first lines are left out, so a difference found only there would not be enough to pass.
    EXPECT_NE(other.out.substr(other.out.find('\n')), one.out.substr(one.out.find('\n')));
}

// The workers are forked after the coordinator has read what every match shares (fonts,
// skeletons): each match, a worker's first or a later one, still ends as in a freshly started game
// playing that match's seed alone.
TEST(SimCommand, EveryMatchIsTheOneAFreshGamePlaysWithItsSeed) {
    TestSupport::TempDir dir;
    const auto csv = (dir.Path() / "runs.csv").string();
    const Outcome sim = RunGame(dir, {"sim", "--matches", "3", "--jobs", "2", "--seed", "4", "--csv", csv});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    std::istringstream lines(ReadAll(csv));
    std::string line;
    std::getline(lines, line);
    // The loop below picks cells by number, so this fixes the order: 1 is the seed, 2 the result,
    // 4 the game time, 5 and 6 the health, 7 and 8 the crowns.
    ASSERT_EQ(
        line.rfind("match,seed,result,end,game_seconds,blue_health,red_health,blue_crowns,red_crowns,", 0),
        0u)
        << line;
    int rows = 0;
    while (std::getline(lines, line)) {
        const auto c = Cells(line);
        ASSERT_GE(c.size(), 9u) << line;
        ++rows;
        // A new cache folder for each row keeps one game's stored data from reaching the next.
        TestSupport::TempDir cache;
        const Outcome alone =
            RunGame(dir, {"--headless", "--skip-tutorial", "--scene", "HR_InGame", "--matches", "1", "--seed",
                          c[1], "--cache-dir", cache.Path().string()});
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        // The closing quote or comma belongs to the searched text: without it, a value of 1 would
        // also be found in 12.
        for (const std::string& part :
             {"\"result\":\"" + c[2] + "\"", "\"blue_health\":" + c[5] + ",", "\"red_health\":" + c[6] + ",",
              "\"blue_crowns\":" + c[7] + ",", "\"red_crowns\":" + c[8] + ","}) {
            EXPECT_NE(alone.out.find(part), std::string::npos)
                << "match " << c[0] << ": " << part << " in " << alone.out;
        }
        // The CSV keeps two decimals of the game time, the match line one.
        const auto at = alone.out.find("\"game_seconds\":");
        ASSERT_NE(at, std::string::npos) << alone.out;
        // The 15 skips the key with its quotes and colon. Rounding to one decimal moves a
        // two-decimal figure by at most 0.05, as from 12.25 to 12.3; the extra 0.001 absorbs
        // floating-point error.
        EXPECT_NEAR(std::stod(alone.out.substr(at + 15)), std::stod(c[4]), 0.051) << "match " << c[0];
    }
    // Without this count, a table holding nothing but its header would pass.
    EXPECT_EQ(rows, 3);
}

TEST(SimCommand, CardChangesReachEveryWorkersStore) {
    TestSupport::TempDir dir;
    const auto plain = (dir.Path() / "plain.csv").string();
    const auto changed = (dir.Path() / "changed.csv").string();
    // Neither run names a seed, so both use the command's default.
    ASSERT_EQ(RunGame(dir, {"sim", "--matches", "4", "--jobs", "2", "--csv", plain}).exitCode, 0);
    // A power card dearer than a full mana bar can never be played.
    const Outcome run = RunGame(
        dir, {"sim", "--matches", "4", "--jobs", "2", "--set", "Mana", "CDID_6=11", "--csv", changed});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("with Mana CDID_6=11"), std::string::npos) << run.out;

    int plainPlays = 0;
    for (int p : PlaysOf(ReadAll(plain), "CDID_6")) {
        plainPlays += p;
    }
    // The card must be played in the plain run, or its absence from the changed one would prove
    // nothing.
    EXPECT_GT(plainPlays, 0);
    // Comparing whole vectors checks the number of rows too: four matches, each with no play of
    // the card.
    EXPECT_EQ(PlaysOf(ReadAll(changed), "CDID_6"), std::vector<int>(4, 0));
}

TEST(SimCommand, RefusesWhatItCannotRun) {
    TestSupport::TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"sim", "--set", "Weight", "CDID_1=0"},
        {"sim", "--set", "Mana", "CDID_77=3"},
        {"sim", "--set", "Power", "CDID_1=3"},
        {"sim", "--set", "Mana"},
        {"sim", "--jobs", "0"},
        {"sim", "--matches", "0"},
        {"sim", "--mode", "solo"},
        {"sim", "--seed", "-1"},
    };
    for (const auto& args : cases) {
        const Outcome o = RunGame(dir, args);
        // A refusal means exit code 2, a single line on standard error that starts with the
        // program's name, and nothing on standard output.
        EXPECT_EQ(o.exitCode, 2) << args[1] << " " << args.back();
        EXPECT_EQ(o.err.rfind("horn-rush", 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
}

// The workers are forks of the coordinator: each keeps its cache, data and log in its own
// throwaway folder, never the player's, and the folders go at the end.
TEST(SimCommand, WorkersKeepToTheirOwnFolders) {
    TestSupport::TempDir dir;
    const auto home = dir.Path() / "home";
    const auto cache = dir.Path() / "player-cache";
    const auto data = dir.Path() / "player-data";
    const auto scratch = dir.Path() / "scratch";
    // The folders must exist beforehand, because asking whether a missing folder is empty throws.
    // The captured output lies beside them in the parent folder and so doesn't count as content.
    for (const auto& folder : {home, cache, data, scratch}) {
        std::filesystem::create_directories(folder);
    }
    const Outcome run = RunGame(dir, {"sim", "--matches", "3", "--jobs", "3", "--set", "Mana", "CDID_2=2"},
                                {"HOME=" + home.string(), "XDG_CACHE_HOME=" + cache.string(),
                                 "XDG_DATA_HOME=" + data.string(), "TMPDIR=" + scratch.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("3 matches against the computer"), std::string::npos) << run.out;
    // For the first three folders, empty means nothing was left there; for the temporary one, that
    // the workers' folders were removed again.
    for (const auto& folder : {home, cache, data, scratch}) {
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << folder;
    }
}

// Stopped part-way (SIGTERM, as a Ctrl-C reaches it too): the workers go, their throwaway folders
// with them, and the exit code says it was interrupted.
TEST(SimCommand, AnInterruptedRunLeavesNothingBehind) {
    TestSupport::TempDir dir;
    const auto scratch = dir.Path() / "scratch";
    std::filesystem::create_directories(scratch);
    std::vector<std::string> env = EnvironmentWith({"TMPDIR=" + scratch.string()});
    std::vector<char*> envp = Pointers(env);
    // So many matches that the run is still going when the signal comes.
    std::vector<std::string> args = {HR_GAME_PROGRAM, "sim", "--matches", "100000", "--jobs", "2"};
    std::vector<char*> argv = Pointers(args);
    const auto err = dir.Path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, HR_GAME_PROGRAM, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait until the workers play: the first one's game store is written.
    auto playing = [&] {
        // With an error code passed in, a folder that can't be opened gives an empty loop, and the
        // answer is simply "not yet".
        std::error_code ec;
        for (const auto& run : std::filesystem::directory_iterator(scratch, ec)) {
            if (std::filesystem::exists(run.path() / "worker-1" / "cache" / "Horn Rush", ec)) {
                return true;
            }
        }
        return false;
    };
    // Waits at most 200 times 50 ms, about ten seconds, and stops as soon as a worker's store
    // appears.
    for (int i = 0; i < 200 && !playing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Not an assertion that leaves the test: the process must still be signalled and waited for
    // below.
    EXPECT_TRUE(playing());
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The program has to handle the signal and exit by itself; being killed by it would fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(ReadAll(err).find("interrupted"), std::string::npos);
    // Checked only after the coordinator has been waited for, as the folders may still be there
    // while it shuts down.
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

}  // namespace
