// The game program on a cache folder holding one hostile value: a store value of the wrong kind,
// or a cache copy of a catalogue whose items hold another kind than the packaged ones. The run
// must play its match to the end, keep tracking sessions, report the value once by its key
// (never the value) and, where the game writes the key, repair it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/storage/ROTSecuredLocalStorage.h"
#include "platform/json/Json.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using Platform::Json::Value;

const std::string kStoreFile = "f7cd1587-9028-7f79-9750-fab6cbb01912";

// What a first headless run past the tutorial leaves in the two stores.
const char* const kGameStore =
    R"({"is_tutorial":0,"tutorial_count":2,"InstalledDateKey":1704067203,"last_round_result":"won",)"
    R"("first_launch":1704067203,"game_start_dt":0,"prev_sess_date":0,"last_sess_date":1704067203,)"
    R"("total_sess":1,"rounds_in_session":1,"days_played":1,)"
    R"("total_lk_7d_sess":"{\"sess_map\":[{\"01/01/2024\":1}]}","player_crown":2,"music":1,)"
    R"("avatar_index":5,"player_name":"Ada","is_profile_init_v1":1,"sound_fx":1,"qhr_total_rounds":2,)"
    R"("total_rounds":1})";
const char* const kPlatformStore =
    R"({"timestamp_app_in_bg":0,"first_launch":1704067203,"install_date":1704067203,"prev_sess_date":0,)"
    R"("game_start_dt":0,"last_sess_date":1704067203,"total_sess":1,"rounds_in_session":1,)"
    R"("days_played":1,"total_lk_7d_sess":"{\"sess_map\":[{\"01/01/2024\":1}]}","total_rounds":1,)"
    R"("games_played":1})";

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

GameRun RunGame(const fs::path& cache, const std::string& flags = "--seed 3") {
    TestSupport::TempDir io;
    const fs::path out = io.Path() / "out.txt";
    const fs::path err = io.Path() / "err.txt";
    const std::string command =
        "'" + std::string(HR_GAME_EXECUTABLE) + "' --headless --matches 1 --log-level warn " + flags +
        " --cache-dir '" + cache.string() + "' >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TestSupport::ReadAll(out),
            TestSupport::ReadAll(err)};
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The two stores, one of them with `key` set to the JSON value `raw`.
void WriteStores(const fs::path& cache, const std::string& product, const std::string& key,
                 const std::string& raw) {
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"Horn Rush", kGameStore},
                                     std::pair<std::string, std::string>{"Velmora", kPlatformStore}}) {
        Value store = Platform::Json::ParseStrict(text);
        if (name == product) {
            store.Set(key, Platform::Json::ParseStrict(raw));
        }
        WriteFile(cache / name / kStoreFile,
                  Orlo::Core::ROTSecuredLocalStorage::ROT47(Platform::Json::Write(store)));
    }
}

std::optional<Value> StoredValue(const fs::path& cache, const std::string& product, const std::string& key) {
    const std::string text =
        Orlo::Core::ROTSecuredLocalStorage::ROT47(TestSupport::ReadAll(cache / product / kStoreFile));
    const auto store = Platform::Json::ParseLenient(text);
    if (!store || store->Find(key) == nullptr) {
        return std::nullopt;
    }
    return *store->Find(key);
}

// The run played its match and kept counting sessions (one session start per product).
void ExpectAWholeRun(const GameRun& run, const fs::path& cache) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TestSupport::Lines(run.out).size(), 1u) << run.out;
    EXPECT_EQ(Count(run.err, "threw"), 0) << run.err;
    EXPECT_EQ(Count(run.err, "ended by an exception"), 0) << run.err;
    EXPECT_EQ(Count(TestSupport::ReadAll(cache / "sdk" / "analytics.jsonl"), R"("session_start")"), 2);
}

struct HostileValue {
    const char* product;
    const char* key;
    const char* raw;    // the JSON value written
    const char* shown;  // a piece of it that must not reach the log
    bool rewritten;     // the run writes the key, so it holds a whole number afterwards
};

class HostileStoreValue : public ::testing::TestWithParam<HostileValue> {};

TEST_P(HostileStoreValue, CountsAsAbsentIsReportedOnceByKeyAndIsRepaired) {
    const HostileValue& c = GetParam();
    TestSupport::TempDir cache;
    WriteStores(cache.Path(), c.product, c.key, c.raw);
    const GameRun run = RunGame(cache.Path());
    ExpectAWholeRun(run, cache.Path());
    EXPECT_LE(Count(run.err, "'" + std::string(c.key) + "'"), 1) << run.err;
    EXPECT_EQ(Count(run.err, c.shown), 0) << run.err;
    if (c.rewritten) {
        const auto stored = StoredValue(cache.Path(), c.product, c.key);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->IsInt()) << Platform::Json::Write(*stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, HostileStoreValue,
    ::testing::Values(HostileValue{"Horn Rush", "player_crown", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "player_crown", "1099511627776", "1099511627776", true},
                      HostileValue{"Horn Rush", "player_crown", "[1,2]", "[1,2]", true},
                      HostileValue{"Horn Rush", "player_crown", R"({"a":1})", R"("a")", true},
                      HostileValue{"Horn Rush", "is_tutorial", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "avatar_index", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "music", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "sound_fx", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "is_profile_init_v1", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "total_sess", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "last_sess_date", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "total_rounds", R"("abc")", "abc", true},
                      HostileValue{"Horn Rush", "ManaCDID_1", R"("abc")", "abc", false},
                      HostileValue{"Velmora", "first_launch", R"("abc")", "abc", true},
                      HostileValue{"Velmora", "install_date", R"("abc")", "abc", true},
                      HostileValue{"Velmora", "total_sess", R"("abc")", "abc", true},
                      HostileValue{"Velmora", "last_sess_date", R"("abc")", "abc", true},
                      HostileValue{"Velmora", "games_played", R"("abc")", "abc", true},
                      // Damaged session-day lists: counted anew.
                      HostileValue{"Horn Rush", "total_lk_7d_sess",
                                   R"("{\"sess_map\":[{\"01/01/2024\":\"x\"}]}")", "\"x\"", false},
                      HostileValue{"Velmora", "total_lk_7d_sess", R"("{\"sess_map\":[{}]}")", "[{}]",
                                   false}));

// A profile at the top of the crown count keeps it after a won match instead of wrapping round.
TEST(HostileStoreValue, CrownsAtTheLimitStayThere) {
    // The first of a few seeds whose match blue wins (two built-in players).
    for (int seed = 1; seed <= 12; ++seed) {
        TestSupport::TempDir cache;
        WriteStores(cache.Path(), "Horn Rush", "player_crown", "2147483647");
        const GameRun run = RunGame(cache.Path(), "--mode vs-player --seed " + std::to_string(seed));
        ExpectAWholeRun(run, cache.Path());
        if (Count(run.out, R"("result":"won")") != 1) {
            continue;
        }
        const auto stored = StoredValue(cache.Path(), "Horn Rush", "player_crown");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(Platform::Json::Write(*stored), "2147483647") << run.out;
        return;
    }
    FAIL() << "blue won none of the matches";
}

struct HostileCopy {
    const char* resource;  // the catalogue, e.g. "HornRush/Cards"
    const char* list;      // the member holding its items
    const char* member;    // changed in its first item
    const char* raw;       // to this JSON value
};

class HostileCatalogueCopy : public ::testing::TestWithParam<HostileCopy> {};

TEST_P(HostileCatalogueCopy, ThePackagedCatalogueIsPlayedWithOneWarning) {
    const HostileCopy& c = GetParam();
    TestSupport::TempDir cache;
    WriteStores(cache.Path(), "", "", "null");
    Value catalogue = Platform::Json::ParseStrict(
        TestSupport::ReadAll(fs::path(HR_SOURCE_RESOURCES) / (std::string(c.resource) + ".json")));
    catalogue.Find(c.list)->At(0).Set(c.member, Platform::Json::ParseStrict(c.raw));
    WriteFile(cache.Path() / c.resource, Platform::Json::Write(catalogue));

    const GameRun run = RunGame(cache.Path());
    ExpectAWholeRun(run, cache.Path());
    EXPECT_EQ(Count(run.err, "does not read as the packaged catalogue"), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Catalogues, HostileCatalogueCopy,
                         ::testing::Values(HostileCopy{"HornRush/Cards", "Cards", "ispc", "1"},
                                           HostileCopy{"HornRush/Cards", "Cards", "mana", R"("three")"},
                                           HostileCopy{"HornRush/Cards", "Cards", "weight", "2.5"},
                                           HostileCopy{"HornRush/Avatar", "avataritems", "isv", R"("no")"},
                                           HostileCopy{"Velmora/jsons/analytics", "analytics", "isact",
                                                       R"("yes")"}));

}  // namespace
