// The game program on a new player's profile: from the splash through both tutorial matches, the
// nickname picker and on to the matches of the chosen mode, and on from wherever a profile stands.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

using TestSupport::ReadAll;

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::vector<Platform::Json::Value> lines;
    std::string out;
    std::string err;
};

GameRun Game(const std::string& args, const fs::path& cache) {
    TestSupport::TempDir io;
    const fs::path out = io.Path() / "out.txt";
    const fs::path err = io.Path() / "err.txt";
    const std::string command = "'" + std::string(HR_GAME_EXECUTABLE) + "' " + args +
                                " --log-level off --cache-dir '" + cache.string() + "' >'" + out.string() +
                                "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::stringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            run.lines.push_back(Platform::Json::ParseStrict(line));
        }
    }
    return run;
}

std::vector<std::string> Kinds(const GameRun& run) {
    std::vector<std::string> kinds;
    for (const auto& line : run.lines) {
        kinds.push_back(line.Find("kind")->AsString());
    }
    return kinds;
}

int BlueCrowns(const GameRun& run) {
    int crowns = 0;
    for (const auto& line : run.lines) {
        crowns += static_cast<int>(line.Find("blue_crowns")->AsInt());
    }
    return crowns;
}

// The tutorial steps the analytics service was sent, in order, with their names.
std::vector<std::pair<std::int64_t, std::string>> StepsSent(const fs::path& cache) {
    std::vector<std::pair<std::int64_t, std::string>> steps;
    std::stringstream in(ReadAll(cache / "sdk" / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const auto call = Platform::Json::ParseLenient(line);
        const auto* name = call ? call->Find("name") : nullptr;
        if (name == nullptr || !name->IsString() || name->AsString() != "ftue") {
            continue;
        }
        const auto* properties = call->Find("properties");
        steps.emplace_back(properties->Find("ftue_step_no")->AsInt(),
                           properties->Find("ftue_step_name")->AsString());
    }
    return steps;
}

// The game store of a cache folder, read as the next start of the game reads it.
std::shared_ptr<Orlo::Core::LocalStorage> StoreOf(const fs::path& cache) {
    Platform::Files::SetCacheDir(cache);
    Orlo::Core::LocalStorage::ResetInstances();
    return Orlo::Core::LocalStorage::GetLocalStorage("Horn Rush");
}

TEST(FirstRun, ANewPlayerPlaysBothLessonsThenTheMatchesOfTheMode) {
    struct Case {
        std::string mode;
        std::string kind;
    };
    for (const Case& c : {Case{"vs-bot", "vs_bot"}, Case{"vs-player", "vs_player"}}) {
        TestSupport::TempDir cache;
        const GameRun run = Game("--headless --matches 3 --seed 7 --mode " + c.mode, cache.Path());
        ASSERT_EQ(run.exitCode, 0) << c.mode << ": " << run.err;
        EXPECT_EQ(Kinds(run), std::vector<std::string>({"tutorial_1", "tutorial_2", c.kind})) << run.out;
        ASSERT_EQ(run.lines.size(), 3u);
        EXPECT_EQ(run.lines[0].Find("result")->AsString(), "won") << "red never plays in the first lesson";
        EXPECT_EQ(run.lines[0].Find("red_health")->AsDouble(), 0.0);

        const auto store = StoreOf(cache.Path());
        EXPECT_FALSE(store->GetBool("is_tutorial")) << c.mode;
        EXPECT_EQ(store->GetInt("tutorial_count"), 2) << c.mode;
        EXPECT_TRUE(store->GetBool("is_profile_init_v1")) << c.mode;
        const auto name = store->GetString("player_name");
        ASSERT_TRUE(name.has_value());
        EXPECT_GE(name->size(), 3u);
        EXPECT_NE(*name, "null");
        EXPECT_EQ(store->GetInt("player_crown"), BlueCrowns(run)) << c.mode;

        // Every step of the tutorial was reported once, in order (the intro twice), under its name.
        const auto steps = StepsSent(cache.Path());
        std::vector<std::int64_t> numbers;
        for (const auto& [k, name] : steps) {
            numbers.push_back(k);
            EXPECT_EQ(name.substr(0, 7), "qhr_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "_")
                << k;
        }
        EXPECT_EQ(numbers, std::vector<std::int64_t>({1, 1, 4, 5, 6, 7, 8, 9, 10})) << c.mode;
    }
}

TEST(FirstRun, TheSameSeedPlaysTheSameFirstRun) {
    TestSupport::TempDir first;
    TestSupport::TempDir second;
    const GameRun a = Game("--headless --matches 3 --seed 7", first.Path());
    const GameRun b = Game("--headless --matches 3 --seed 7", second.Path());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.lines.size(), 3u);
    EXPECT_EQ(a.out, b.out);
}

TEST(FirstRun, AProfileGoesOnFromWhereItStands) {
    TestSupport::TempDir cache;
    // One run a match: the first lesson, then (typing the name the picker asks for once the
    // menu is reached) the second, then the game proper.
    const std::vector<std::string> expected = {"tutorial_1", "tutorial_2", "vs_bot"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GameRun run = Game("--headless --matches 1 --seed 5 --name Robin", cache.Path());
        ASSERT_EQ(run.exitCode, 0) << i << ": " << run.err;
        EXPECT_EQ(Kinds(run), std::vector<std::string>({expected[i]})) << i;
        const auto store = StoreOf(cache.Path());
        EXPECT_EQ(store->GetInt("tutorial_count"), static_cast<std::int32_t>(std::min<std::size_t>(i + 1, 2)))
            << i;
    }
    EXPECT_EQ(StoreOf(cache.Path())->GetString("player_name"), "Robin");
}

TEST(FirstRun, AScreenshotPicturesTheFirstLesson) {
    TestSupport::TempDir dir;
    const fs::path picture = dir.Path() / "lesson.png";
    const GameRun run =
        Game("--screenshot '" + picture.string() + "' --after 9 --seed 7", dir.Path() / "cache");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadAll(picture);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The picture is of the first lesson: the profile has not moved on yet.
    EXPECT_EQ(StoreOf(dir.Path() / "cache")->GetInt("tutorial_count"), 0);
}

}  // namespace
