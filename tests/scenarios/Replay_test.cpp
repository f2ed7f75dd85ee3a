// Matches as values: every match outside the tutorial is saved as its seed and its commands, and
// replaying the file plays the same match, whatever the frame rate, with the looks drawing as many
// random numbers as they like; a file that was tampered with is refused with one line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameScenes.h"
#include "app/HeadlessPilot.h"
#include "app/PilotWidgets.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/MatchRandom.h"
#include "game/battle/Replay.h"
#include "game/shell/PlayerProfile.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/scene/System.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using HornRush::HR_MatchCommands;
using HornRush::Replay;
using TestSupport::Lines;
using TestSupport::ReadAll;

// What one run of the game program left behind. An exit code of -1 means that it did not end by a
// normal exit, for example because a signal stopped it.
struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real executable through the shell and waits for it. Both output streams go to files in
// a temporary folder and are read back before that folder goes out of scope. The arguments are
// pasted in as they are, so a path among them has to go through Quoted first.
GameRun Game(const std::string& args) {
    TestSupport::TempDir io;
    const fs::path out = io.Path() / "out.txt";
    const fs::path err = io.Path() / "err.txt";
    const std::string command = "'" + std::string(HR_GAME_EXECUTABLE) + "' --log-level off " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

// Single quotes keep spaces and shell characters in a path literal; the path itself must not
// contain a single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The replays a run saved, oldest first (their names start with the time they were played).
std::vector<fs::path> Replays(const fs::path& cache) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache / "replays")) {
        files.push_back(entry.path());
    }
    // A directory iterator gives no fixed order, so the sort is what lets callers match files[i]
    // with the i-th match. A missing replays folder makes the iterator throw.
    std::sort(files.begin(), files.end());
    return files;
}

// A file that does not load fails the test without stopping it: the caller gets an empty Replay,
// and its later comparisons run against that.
Replay LoadOrFail(const fs::path& file) {
    std::string error;
    auto replay = Replay::Load(file, &error);
    EXPECT_TRUE(replay.has_value()) << error;
    return replay.value_or(Replay{});
}

// One recorded match against the computer, as the game saved it.
struct Recording {
    // Owns the folder that holds the file, so the recording has to outlive every use of its path.
    TestSupport::TempDir cache;
    std::string line;
    fs::path file;
};

// Fills a reference instead of returning a value because the ASSERT macros need a void function.
// They leave only this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void Record(Recording& r, std::uint64_t seed) {
    const GameRun run = Game("--headless --scene HR_InGame --skip-tutorial --matches 1 --seed " +
                             std::to_string(seed) + " --cache-dir " + Quoted(r.cache.Path()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto files = Replays(r.cache.Path());
    ASSERT_EQ(files.size(), 1u);
    r.file = files[0];
    r.line = run.out;
}

// Plays two matches per case in a separate process, then replays each saved file in another one.
// The printed line is the measure: it has to come out the same, character for character.
TEST(Replay, EveryMatchReplaysHeadlessToTheSameLineInBothModes) {
    struct Case {
        const char* mode;
        std::uint64_t seed;
    };
    const std::vector<Case> cases = {{"vs-bot", 4}, {"vs-bot", 11}, {"vs-player", 4}, {"vs-player", 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " seed " + std::to_string(c.seed));
        TestSupport::TempDir cache;
        const GameRun run =
            Game(std::string("--headless --skip-tutorial --matches 2 --mode ") + c.mode + " --seed " +
                 std::to_string(c.seed) + " --cache-dir " + Quoted(cache.Path()));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.out);
        const auto files = Replays(cache.Path());
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(files.size(), 2u);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const Replay replay = LoadOrFail(files[i]);
            EXPECT_EQ(replay.kind, std::string(c.mode) == "vs-bot" ? "vs_bot" : "vs_player");
            EXPECT_FALSE(replay.commands.empty());
            // One hash for every 60 ticks completed before the deciding tick. A match decided at
            // tick 120 has 119 / 60 = 1 hash, one decided at tick 121 has 2.
            EXPECT_EQ(static_cast<std::int64_t>(replay.hashes.size()), (replay.decidedTick - 1) / 60);
            // A fresh cache folder, so that a replay saved by the second run could not be mistaken
            // for one from the first.
            TestSupport::TempDir elsewhere;
            const GameRun again =
                Game("--headless --replay " + Quoted(files[i]) + " --cache-dir " + Quoted(elsewhere.Path()));
            EXPECT_EQ(again.exitCode, 0) << again.err;
            // Lines has split the output, so the line end is put back before comparing it with the
            // raw text.
            EXPECT_EQ(again.out, lines[i] + "\n");
            // Watching a replay saves none of its own.
            EXPECT_FALSE(fs::exists(elsewhere.Path() / "replays"));
        }
    }
}

// A replay stepped from real time at other refresh rates, and a match whose looks draw a lot more
// random numbers: in each the same match as the file's, tick by tick.
HornRush::App::CommandLine ReplayOptions(const fs::path& file, const fs::path& cache) {
    HornRush::App::CommandLine options;
    options.mode = HornRush::App::RunMode::Headless;
    options.cacheDir = cache.string();
    options.replayFile = file.string();
    return options;
}

TEST(Replay, TheSameCommandsPlayTheSameMatchAtAnyFrameRate) {
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(Record(recording, 6));
    // A fixed seed gives the same uneven frame times in every run, so a failure can be repeated.
    Platform::Random random(3);
    std::vector<double> jitter;
    for (int i = 0; i < 997; ++i) {
        jitter.push_back(random.Range(0.001f, 0.05f));
    }
    const std::vector<std::pair<const char*, std::vector<double>>> series = {
        {"30 Hz", {1.0 / 30.0}}, {"60 Hz", {1.0 / 60.0}}, {"144 Hz", {1.0 / 144.0}}, {"jittered", jitter}};
    for (const auto& [name, frames] : series) {
        SCOPED_TRACE(name);
        TestSupport::TempDir cache;
        std::ostringstream out;
        HornRush::App::GameApp app(ReplayOptions(recording.file, cache.Path()), out);
        ASSERT_EQ(app.Prepare(), 0);
        // The cap ends the test if the match never finishes. At 144 Hz, 400000 frames are about
        // 2778 seconds of play.
        for (std::size_t i = 0; i < 400000 && !app.Pilot()->Finished(); ++i) {
            // Hands over elapsed time instead of stepping one frame, so the engine has to turn
            // frames of any length into the same ticks. Short series start over through the
            // remainder.
            app.Engine().AdvanceRealTime(frames[i % frames.size()]);
        }
        ASSERT_TRUE(app.Pilot()->Finished());
        const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        ASSERT_NE(commands, nullptr);
        // Agreement is checked from several sides: the replay's own verdict, the full list of
        // hashes against the file, and the printed line against the recorded one.
        EXPECT_TRUE(commands->ReplayAgreed());
        EXPECT_FALSE(commands->Disagreement().has_value());
        EXPECT_EQ(commands->Hashes(), LoadOrFail(recording.file).hashes);
        EXPECT_EQ(out.str(), recording.line);
    }
}

// Draws from one of the match's streams every frame, as much more busy looks (or a careless rule)
// would.
class ExtraDraws : public Platform::System {
public:
    // The flag picks the stream and perFrame the number of values drawn and thrown away, which
    // moves the stream on for whoever draws next.
    ExtraDraws(bool gameplay, int perFrame) : gameplay_(gameplay), perFrame_(perFrame) {}
    void EndFrame(Platform::World& /*world*/) override {
        Platform::Random& stream =
            gameplay_ ? HornRush::MatchRandom::Gameplay() : HornRush::MatchRandom::Cosmetic();
        for (int i = 0; i < perFrame_; ++i) {
            stream.NextU64();
        }
    }

private:
    bool gameplay_;
    int perFrame_;
};

// Plays the recorded seed afresh, not from the file, with a system added that uses up random
// numbers. The cosmetic stream may be drained freely; one extra gameplay draw per frame has to
// show in the hashes.
TEST(Replay, CosmeticDrawsLeaveTheOutcomeAloneAndGameplayDrawsDoNot) {
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(Record(recording, 8));
    const Replay recorded = LoadOrFail(recording.file);
    for (const bool gameplay : {false, true}) {
        SCOPED_TRACE(gameplay ? "gameplay draws" : "cosmetic draws");
        TestSupport::TempDir cache;
        HornRush::App::CommandLine options;
        options.mode = HornRush::App::RunMode::Headless;
        options.cacheDir = cache.Path().string();
        options.scene = HornRush::App::GameScenes::kInGame;
        options.skipTutorial = true;
        options.matches = 1;
        // Has to be the seed given to Record above, or the hashes would differ even without extra
        // draws.
        options.seed = 8;
        std::ostringstream out;
        HornRush::App::GameApp app(options, out);
        ASSERT_EQ(app.Prepare(), 0);
        // Added between Prepare and Run, when the world exists but the match has not been run yet.
        app.World().AddSystem<ExtraDraws>(gameplay, gameplay ? 1 : 25);
        ASSERT_EQ(app.Run(), 0);
        const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        ASSERT_NE(commands, nullptr);
        if (gameplay) {
            // The control: a stream the rules draw from does change the match.
            EXPECT_NE(commands->Hashes(), recorded.hashes);
        } else {
            EXPECT_EQ(commands->Hashes(), recorded.hashes);
            EXPECT_EQ(commands->Applied(), recorded.commands);
            EXPECT_EQ(out.str(), recording.line);
        }
    }
}

// Hand edits of a good file, each refused with one line on stderr and no match line.
TEST(Replay, AnEditedDamagedOrForeignFileIsRefusedWithOneLine) {
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(Record(recording, 4));
    const std::string text = ReadAll(recording.file);
    const Replay good = LoadOrFail(recording.file);
    // The edits below index the second command and the middle hash, so a recording that is too
    // short stops the test here.
    ASSERT_GE(good.commands.size(), 3u);
    ASSERT_GE(good.hashes.size(), 3u);

    Replay moved = good;
    moved.commands[1].tick += 1;
    Replay rehashed = good;
    // Flips the lowest bit of the middle hash, the smallest change there is, and leaves the
    // commands alone.
    rehashed.hashes[good.hashes.size() / 2] ^= 1;
    Replay otherLane = good;
    // Gives another lane that is still within 1 to 5: 3 becomes 4 and 5 wraps round to 1. The file
    // stays well formed and only the play can show the difference.
    otherLane.commands[0].lane = otherLane.commands[0].lane % 5 + 1;
    Replay otherResult = good;
    otherResult.result.result = good.result.result == "won" ? "lost" : "won";
    Replay future = good;
    future.format = Replay::kFormatVersion + 1;

    struct Case {
        const char* what;
        std::string text;
        int exitCode;
        const char* says;
    };
    // The exit code tells the two kinds of refusal apart. With 1 the file could be read but the
    // match played from it disagreed; with 2 the file was turned down for its form, being damaged
    // or of an unknown format.
    const std::vector<Case> cases = {
        {"a command one tick later", moved.ToText(), 1, "differs from the file's"},
        {"a state hash changed", rehashed.ToText(), 1, "differs from the file's"},
        {"a command on another lane", otherLane.ToText(), 1, "differs from the file's"},
        {"another result", otherResult.ToText(), 1, "ended otherwise"},
        {"cut short", text.substr(0, text.size() / 2), 2, "damaged"},
        {"a future format", future.ToText(), 2, "format"},
        {"not a replay", "{\"format\":1}", 2, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const fs::path file = dir.Path() / "edited.json";
        std::ofstream(file, std::ios::binary) << c.text;
        const GameRun run =
            Game("--headless --replay " + Quoted(file) + " --cache-dir " + Quoted(dir.Path() / "c"));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, "") << "a refused replay prints no match line";
        const auto lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
    // The untouched file still verifies.
    const GameRun run = Game("--headless --replay " + Quoted(recording.file));
    // Shows that the refusals above come from the edits and not from the recording itself.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, recording.line);
}

// Plays a match in this process, taps the replay button on its result screen and follows the
// second match to its end. The profile is read between the two, so any award made for watching
// would show.
TEST(Replay, TheResultScreensReplayButtonPlaysTheMatchAgainAndAwardsNothing) {
    TestSupport::TempDir cache;
    HornRush::App::CommandLine options;
    options.mode = HornRush::App::RunMode::Headless;
    options.cacheDir = cache.Path().string();
    options.scene = HornRush::App::GameScenes::kInGame;
    options.skipTutorial = true;
    options.matches = 1;
    options.seed = 12;
    std::ostringstream out;
    HornRush::App::GameApp app(options, out);
    ASSERT_EQ(app.Prepare(), 0);
    // At most 18000 frames, five minutes at 60 a second, so a match that hangs fails the assertion
    // below instead of running on.
    for (int i = 0; i < 60 * 300 && !app.Pilot()->Finished(); ++i) {
        app.Engine().StepFrame();
    }
    ASSERT_TRUE(app.Pilot()->Finished());
    const HR_MatchCommands* played = HR_MatchCommands::Instance();
    ASSERT_NE(played, nullptr);
    ASSERT_TRUE(played->SavedReplay().has_value());
    // Loaded into a value of its own, because the comparisons come after the replay has taken the
    // place of the played match.
    const Replay saved = LoadOrFail(*played->SavedReplay());
    const std::int32_t crowns = HornRush::PlayerProfile::Crown();
    const std::int32_t rounds = HornRush::PlayerProfile::iTotalRounds();

    Platform::Node* button = app.World().Find("btn_WatchReplay");
    // The tap is aimed at a point on the screen, so the button has to be reachable there for the
    // tap to mean anything.
    ASSERT_TRUE(HornRush::App::PilotWidgets::Reachable(app.World(), button));
    Platform::Input::Instance().QueueTap(HornRush::App::PilotWidgets::ScreenPointOf(*button));
    const HR_MatchCommands* replayed = nullptr;
    for (int i = 0; i < 60 * 300; ++i) {
        app.Engine().StepFrame();
        // Asked for again on every frame, since the instance changes when the replay starts. Until
        // then it is still the played match, which IsReplay rules out.
        replayed = HR_MatchCommands::Instance();
        if (replayed != nullptr && replayed->IsReplay() && replayed->DecidedTick() &&
            app.World().Find("btn_PlayAgain") &&
            HornRush::App::PilotWidgets::Shown(app.World().Find("btn_PlayAgain"))) {
            break;
        }
    }
    ASSERT_NE(replayed, nullptr);
    ASSERT_TRUE(replayed->IsReplay());
    EXPECT_EQ(replayed->Seed(), saved.seed);
    EXPECT_TRUE(replayed->ReplayAgreed());
    EXPECT_EQ(replayed->Applied(), saved.commands);
    // Watching is no match of the player's: no crowns, no round, no second replay.
    for (int i = 0; i < 5 * 60; ++i) {
        app.Engine().StepFrame();
    }
    EXPECT_EQ(HornRush::PlayerProfile::Crown(), crowns);
    EXPECT_EQ(HornRush::PlayerProfile::iTotalRounds(), rounds);
    EXPECT_FALSE(replayed->SavedReplay().has_value());
    // The one file is the replay of the match that was really played.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.Path() / "replays"), fs::directory_iterator{}), 1);
}

// Drives the viewer by injected keys and reads the effect from the badge, the play speed and the
// tick count. The order matters: the speed is still 4 when the restart is pressed, so finding 1
// afterwards shows that it was reset.
TEST(Replay, TheViewersKeysPauseSpeedUpAndRestart) {
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(Record(recording, 3));
    TestSupport::TempDir cache;
    std::ostringstream out;
    HornRush::App::GameApp app(ReplayOptions(recording.file, cache.Path()), out);
    ASSERT_EQ(app.Prepare(), 0);
    auto steps = [&app](int n) {
        for (int i = 0; i < n; ++i) {
            app.Engine().StepFrame();
        }
    };
    auto badge = [&app] {
        // Looked up on each call, because a restart replaces the scene and a kept pointer would
        // not survive it.
        Platform::Node* node = app.World().Find("lbl_Replay");
        return node != nullptr ? node->GetComponent<Platform::Label>()->Text() : std::string("(none)");
    };
    auto& input = Platform::Input::Instance();
    steps(600);
    const HR_MatchCommands* first = HR_MatchCommands::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(badge(), "REPLAY 1x");

    input.InjectKey(Platform::Input::Digit4);
    steps(2);
    EXPECT_EQ(Platform::Time::PlaySpeed(), 4);
    EXPECT_EQ(badge(), "REPLAY 4x");

    input.InjectKey(Platform::Input::Space);
    steps(2);
    const std::int64_t pausedAt = first->Tick();
    // Plenty of frames, so that even a slow advance during the pause would move the tick.
    steps(120);
    EXPECT_EQ(first->Tick(), pausedAt) << "a paused replay takes no ticks";
    EXPECT_EQ(badge(), "PAUSED");
    input.InjectKey(Platform::Input::Space);
    steps(30);
    EXPECT_GT(first->Tick(), pausedAt);

    input.InjectKey(Platform::Input::LetterR);
    steps(3);
    // The restart brings a new instance, so the earlier pointer is not used from here on. A low
    // tick together with the recorded seed shows the same match beginning again.
    const HR_MatchCommands* again = HR_MatchCommands::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsReplay());
    EXPECT_LT(again->Tick(), 10);
    EXPECT_EQ(again->Seed(), LoadOrFail(recording.file).seed);
    // The speed is the window's: the scene it was set in takes it along when it goes.
    EXPECT_EQ(Platform::Time::PlaySpeed(), 1);
}

// Two jobs share three matches, so this also checks that each row still names its own file when
// matches run side by side.
TEST(Replay, TheSimulatorKeepsEachMatchsReplayNamedInItsRow) {
    TestSupport::TempDir dir;
    const fs::path kept = dir.Path() / "kept";
    const fs::path csv = dir.Path() / "runs.csv";
    const GameRun run =
        Game("sim --matches 3 --jobs 2 --seed 5 --keep-replays " + Quoted(kept) + " --csv " + Quoted(csv));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = Lines(ReadAll(csv));
    // A header and one row for each of the three matches.
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_NE(rows[0].find(",replay"), std::string::npos) << rows[0];
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        std::stringstream row(rows[i]);
        // A plain split at commas, enough as long as no cell contains one. The cells used are 1
        // for the run seed, 2 for the result and 9 for the replay's file name.
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        ASSERT_GE(cells.size(), 10u);
        const fs::path file = kept / cells[9];
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const Replay replay = LoadOrFail(file);
        // Named after the row's run seed (the match's own seed is drawn from it).
        EXPECT_NE(cells[9].find("-" + cells[1] + ".json"), std::string::npos) << cells[9];
        // Row i belongs to match i, counted from 1 because row 0 is the header.
        EXPECT_EQ(replay.match, static_cast<int>(i));
        EXPECT_EQ(replay.result.result, cells[2]);
        const GameRun check = Game("--headless --replay " + Quoted(file));
        EXPECT_EQ(check.exitCode, 0) << check.err;
    }
}

}  // namespace
