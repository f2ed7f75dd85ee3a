// The game program itself, run the way a tester runs it: headless matches, screenshots and the
// errors a command line can meet.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

using TestSupport::Lines;
using TestSupport::ReadAll;

namespace fs = std::filesystem;

// What one finished run left behind; exitCode stays -1 unless the shell exited normally.
struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the game with the arguments (and an environment prefix such as "env -u DISPLAY").
GameRun Game(const std::string& args, const std::string& environment = "") {
    TestSupport::TempDir io;
    const fs::path out = io.Path() / "out.txt";
    const fs::path err = io.Path() / "err.txt";
    // The shell puts this together from plain text: environment comes first and may be a prefix or
    // whole statements ending in a semicolon, and args is not quoted here, so callers quote their
    // own paths. The redirections belong to the game's command alone, and the empty input keeps it
    // from waiting on a terminal.
    const std::string command = environment + " '" + std::string(HR_GAME_EXECUTABLE) + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    GameRun run;
    // std::system returns a wait status, not an exit code, so it has to be unpacked; a shell ended
    // by a signal gives -1, which matches no expected code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

TEST(HeadlessRun, AMatchAgainstTheComputerIsOneLineAndTheSameSeedPlaysItAgain) {
    // Each run gets an empty cache folder, so that the seed is all they share and nothing saved by
    // the first can change the second.
    TestSupport::TempDir first;
    TestSupport::TempDir second;
    const std::string args =
        "--headless --scene HR_InGame --skip-tutorial --matches 1 --seed 4 --log-level off";
    const GameRun a = Game(args + " --cache-dir '" + first.Path().string() + "'");
    const GameRun b = Game(args + " --cache-dir '" + second.Path().string() + "'");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const auto lines = Lines(a.out);
    ASSERT_EQ(lines.size(), 1u) << a.out;
    EXPECT_EQ(a.out, b.out) << "same seed, fresh cache, different match";

    const auto line = Platform::Json::ParseStrict(lines[0]);
    EXPECT_EQ(line.Find("match")->AsInt(), 1);
    EXPECT_EQ(line.Find("kind")->AsString(), "vs_bot");
    const std::string result = line.Find("result")->AsString();
    const double blue = line.Find("blue_health")->AsDouble();
    const double red = line.Find("red_health")->AsDouble();
    // The result is told from blue's side: blue 40 and red 25 is "won", the reverse is "lost", and
    // equal healths are a "tie".
    EXPECT_EQ(result, blue > red ? "won" : (blue < red ? "lost" : "tie"));
    // A knock-out takes all three crowns; the side left standing keeps what it earned.
    if (red == 0.0) {
        EXPECT_EQ(line.Find("blue_crowns")->AsInt(), 3);
    }
    if (blue == 0.0) {
        EXPECT_EQ(line.Find("red_crowns")->AsInt(), 3);
    }
    EXPECT_GT(line.Find("game_seconds")->AsDouble(), 0.0);
    EXPECT_LE(line.Find("game_seconds")->AsDouble(), 107.0);
}

TEST(HeadlessRun, FromTheSplashThroughMenuPickerAndPlayAgainEveryMatchIsReported) {
    struct Case {
        const char* what;
        std::string args;
        std::string kind;
    };
    // The first case names no mode and so also pins down that a match against the computer is the
    // default.
    const std::vector<Case> cases = {
        {"against the computer", "--headless --skip-tutorial --matches 2 --seed 11 --name Tester", "vs_bot"},
        {"two players", "--headless --skip-tutorial --matches 2 --seed 12 --mode vs-player", "vs_player"},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir cache;
        const GameRun run = Game(c.args + " --log-level off --cache-dir '" + cache.Path().string() + "'");
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 2u) << c.what << ": " << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto line = Platform::Json::ParseStrict(lines[i]);
            // Matches are numbered from 1 and the number runs on through play again: the second
            // line, i = 1, must say 2.
            EXPECT_EQ(line.Find("match")->AsInt(), static_cast<std::int64_t>(i + 1)) << c.what;
            EXPECT_EQ(line.Find("kind")->AsString(), c.kind) << c.what;
        }
    }
}

TEST(HeadlessRun, AScreenshotOfABattleInProgressIsAPicture) {
    TestSupport::TempDir dir;
    const fs::path picture = dir.Path() / "battle.png";
    const GameRun run =
        Game("--screenshot '" + picture.string() +
             "' --scene HR_InGame --skip-tutorial --after 25 --seed 4 --log-level off --cache-dir '" +
             (dir.Path() / "cache").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadAll(picture);
    // A PNG file starts with a signature of 8 bytes whose second to fourth are the letters PNG,
    // hence the offset of 1 below.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_TRUE(run.out.empty()) << "a screenshot run reports no matches";
}

// A picture that cannot be written whole is not written at all, and the run says so and fails.
TEST(HeadlessRun, AScreenshotThatCannotBeWrittenFailsInOneLineAndLeavesNothing) {
    TestSupport::TempDir dir;
    // The pictures get a folder apart from the cache, so the emptiness check at the end does not
    // trip over the game's own saved files.
    const fs::path shots = dir.Path() / "shots";
    fs::create_directories(shots);
    const std::string cache =
        " --after 1 --log-level off --cache-dir '" + (dir.Path() / "cache").string() + "'";
    struct Case {
        const char* what;
        fs::path file;
        std::string environment;
        const char* says;
    };
    const std::vector<Case> cases = {
        // A device is never replaced by the rename, and a write to it would "succeed" in part.
        {"a device", "/dev/full", "", "it is not a regular file"},
        // A full disk stands in as a file size limit far below the picture's size (the shell's
        // blocks: 512 or 1024 bytes), with SIGXFSZ ignored so that the write fails instead.
        {"a full disk", shots / "battle.png", "trap '' XFSZ; ulimit -f 32;", "File too large"},
    };
    for (const Case& c : cases) {
        // Each run has its own shell, so the file size limit of the second case (32 blocks, 16 or
        // 32 KB) reaches the game started from it but not this test program. The ignored signal is
        // inherited by the game as well.
        const GameRun run = Game("--screenshot '" + c.file.string() + "'" + cache, c.environment);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.err;
        const auto lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << run.err;
        EXPECT_NE(lines[0].find("was not written: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
    // Had a picture been renamed over the device, the path would now name a regular file and the
    // check for a character device would fail.
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_TRUE(fs::is_empty(shots)) << "no partial picture, no temporary file";
}

TEST(HeadlessRun, RunsThatCannotGoOnSayWhyInOneLine) {
    TestSupport::TempDir dir;
    const fs::path badSettings = dir.Path() / "settings.json";
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the game is started.
    std::ofstream(badSettings) << "{ not json";
    struct Case {
        const char* what;
        std::string args;
        std::string environment;
        int exitCode;
        const char* says;
    };
    const std::string cache = " --cache-dir '" + (dir.Path() / "cache").string() + "'";
    // SDL_VIDEODRIVER is removed along with the displays because a value such as dummy would let a
    // window open without one. The last case leaves out the cache folder on purpose: the game must
    // then look for a home, and all three variables that could lead to one are unset.
    const std::vector<Case> cases = {
        {"play mode without a display", cache, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1,
         "--headless"},
        {"unreadable settings", "--headless --settings '" + badSettings.string() + "'" + cache, "", 2,
         "settings"},
        {"a scene with nothing to play", "--headless --scene EngineShowcase --log-level off" + cache, "", 1,
         "stuck on EngineShowcase"},
        {"no home to keep the profile in", "--headless --matches 1 --log-level off",
         "env -u HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME", 1, "no home folder"},
    };
    for (const Case& c : cases) {
        const GameRun run = Game(c.args, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        const auto lines = Lines(run.err);
        // This has to stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.what;
        // Only the last line has to give the reason; earlier ones are allowed, as two of the cases
        // run without turning the log off.
        EXPECT_NE(lines.back().find(c.says), std::string::npos) << c.what << ": " << lines.back();
        EXPECT_TRUE(run.out.empty()) << c.what;
    }
}

}  // namespace
