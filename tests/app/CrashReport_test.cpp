// The game program's log file and crash reports, seen from outside as a player's support request
// would: the program is killed with SIGSEGV mid-run, the report names the frames it was in, and
// the next start names the report once.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Reports(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with("crash-")) {
            found.push_back(it->path());
        }
    }
    return found;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

class CrashReport : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is the test's own; the secret settings must reach neither file.
        setenv("XDG_DATA_HOME", (dir_.Path() / "data").c_str(), 1);
        settings_ = dir_.Path() / "settings.json";
        std::ofstream(settings_) << R"({"analytics.amplitude_api_key": ")" << kSecret
                                 << R"(", "store.salt": ")" << kSalt << R"("})";
    }

    std::vector<std::string> Game(std::vector<std::string> flags) const {
        std::vector<std::string> args = {HR_GAME_PROGRAM,
                                         "--headless",
                                         "--skip-tutorial",
                                         "--cache-dir",
                                         (dir_.Path() / "cache").string(),
                                         "--settings",
                                         settings_.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        return args;
    }

    fs::path DataFolder() const { return dir_.Path() / "data" / "horn-rush"; }

    static constexpr const char* kSecret = "SecretKeyNotForLogs0042";
    static constexpr const char* kSalt = "SaltThatMustStayPrivate00000007";
    TestSupport::TempDir dir_;
    fs::path settings_;
};

TEST_F(CrashReport, AKilledRunLeavesAReportThatTheNextStartNamesOnce) {
    // The handler names the frames with the debug-information reader while the process dies, and
    // that reader allocates: ThreadSanitizer would report the allocation in place of the crash.
    if (const char* tsan = std::getenv("TSAN_OPTIONS"); tsan != nullptr) {
        setenv("TSAN_OPTIONS", (std::string(tsan) + ":report_signal_unsafe=0").c_str(), 1);
    }
    {
        TestSupport::ChildProcess game(Game({"--log-level", "trace"}));
        // Kill it once it plays: the match scene is in the log file.
        const fs::path log = DataFolder() / "logs" / "horn-rush.log";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (TestSupport::ReadAll(log).find("Scene HR_InGame") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run never reached a match";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(kill(game.Pid(), SIGSEGV), 0);
        EXPECT_EQ(game.AwaitExit(60000), 128 + SIGSEGV) << "it dies of the signal it got";
        EXPECT_NE(game.Errors().find("the report is " + DataFolder().string() + "/crash/crash-"),
                  std::string::npos)
            << game.Errors();
    }
    const std::vector<fs::path> reports = Reports(DataFolder() / "crash");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = TestSupport::ReadAll(reports[0]);
    for (const char* part : {"Horn Rush crash report\nversion: ", "cause: SIGSEGV", "scene: HR_InGame",
                             "stack trace:", "last log lines:", "Scene HR_InGame"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    }
    // The frames are named by function: the program's entry and the frame loop it was in.
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(#\d+ .* in main \[)"))) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(#\d+ .*Engine\.cpp.* in \w+)"))) << report;

    // Two more starts: the first names the report, the second does not again.
    const std::string mention = "its report is " + reports[0].string();
    for (int run = 0; run < 2; ++run) {
        TestSupport::ChildProcess game(Game({"--matches", "1", "--seed", "2"}));
        ASSERT_EQ(game.AwaitExit(120000), 0) << game.Errors();
        EXPECT_EQ(Count(game.Errors(), mention), run == 0 ? 1u : 0u) << game.Errors();
    }
    const std::string log = TestSupport::ReadAll(DataFolder() / "logs" / "horn-rush.log");
    EXPECT_EQ(Count(log, mention), 1u) << log;
    EXPECT_EQ(Count(log, "] Horn Rush "), 3u) << "three starts in one file";

    for (const std::string& text : {report, log}) {
        EXPECT_EQ(text.find(kSecret), std::string::npos);
        EXPECT_EQ(text.find(kSalt), std::string::npos);
    }
}

TEST_F(CrashReport, TheLogFileTakesTheGivenLevelElseInfo) {
    struct Case {
        std::vector<std::string> flags;
        bool hasInfo;
        bool hasDebug;
    };
    const Case cases[] = {
        {{}, true, false}, {{"--log-level", "debug"}, true, true}, {{"--log-level", "error"}, false, false}};
    for (const Case& c : cases) {
        fs::remove_all(DataFolder());
        std::vector<std::string> flags = {"--matches", "1", "--seed", "5"};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        TestSupport::ChildProcess game(Game(flags));
        ASSERT_EQ(game.AwaitExit(120000), 0) << game.Errors();
        const std::string log = TestSupport::ReadAll(DataFolder() / "logs" / "horn-rush.log");
        EXPECT_EQ(log.find("[info] Scene HR_InGame") != std::string::npos, c.hasInfo) << log;
        EXPECT_EQ(log.find("[debug]") != std::string::npos, c.hasDebug) << log;
        // Standard error keeps its own level: info lines reach it only when asked for.
        EXPECT_EQ(game.Errors().find("Scene HR_InGame") != std::string::npos, !c.flags.empty() && c.hasInfo);
    }
}

}  // namespace
