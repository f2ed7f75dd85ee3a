// A full disk: writes fail part-way. The file written before stays as it was, the failure is
// logged, the game goes on with what it holds in memory, and once there is room again the next
// write stores all of it. A file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so the write
// fails with EFBIG instead of killing the process) stands in for the full disk; it works the
// same for root.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/storage/JSONLocalStorage.h"
#include "framework/storage/LocalStorage.h"
#include "framework/util/Util.h"
#include "game/shell/LocalStorageKeys.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Value.h"
#include "platform/log/Log.h"
#include "platform/sdk/EventOutbox.h"
#include "platform/sdk/FileCallLog.h"
#include "support/TempDir.h"

namespace {

using HornRush::LocalStorageKeys;
using Orlo::Core::LocalStorage;

// While it lives, no file of this process may grow beyond `bytes`.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, old_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Files::SetCacheDir(dir_.Path());
        LocalStorage::ResetInstances();
    }
    void TearDown() override {
        LocalStorage::ResetInstances();
        Platform::Files::SetCacheDir({});
    }
    TestSupport::TempDir dir_;
};

}  // namespace

TEST_F(FullDisk, TheProfileKeepsItsFileAndCatchesUpWhenThereIsRoomAgain) {
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    store->SetString(LocalStorageKeys::PLAYER_NAME, "Ada");
    store->SetInt(LocalStorageKeys::PLAYER_CROWN, 5);
    const auto file =
        Orlo::Core::JSONLocalStorage::FILE_ROOT_PATH() / "Horn Rush" / Orlo::Core::JSONLocalStorage::FILENAME;
    const std::string before = Slurp(file);
    ASSERT_FALSE(before.empty());

    Platform::Log::StartCapture();
    {
        DiskFull full(before.size() + 16);
        store->SetString("notes", std::string(4096, 'x'));
        store->SetInt(LocalStorageKeys::PLAYER_CROWN, 6);
        // The game goes on with the new values.
        EXPECT_EQ(store->GetInt(LocalStorageKeys::PLAYER_CROWN), 6);
        EXPECT_EQ(store->GetStringOrDefault("notes").size(), 4096u);
    }
    EXPECT_EQ(Slurp(file), before);
    EXPECT_TRUE(Platform::Log::CapturedContains("was not saved"));
    // No half-written temporary file is left beside the profile.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    store->SetInt(LocalStorageKeys::PLAYER_CROWN, 7);
    LocalStorage::ResetInstances();
    auto fresh = LocalStorage::GetLocalStorage("Horn Rush");
    EXPECT_EQ(fresh->GetInt(LocalStorageKeys::PLAYER_CROWN), 7);
    EXPECT_EQ(fresh->GetStringOrDefault(LocalStorageKeys::PLAYER_NAME), "Ada");
    EXPECT_EQ(fresh->GetStringOrDefault("notes").size(), 4096u);
}

namespace {

Platform::Json::Value Event(int n) {
    auto e = Platform::Json::Value::Object();
    e.Set("event_type", "e" + std::to_string(n));
    e.Set("padding", std::string(40, 'p'));
    return e;
}

}  // namespace

TEST_F(FullDisk, AnOutboxAppendCutShortNeverSwallowsTheEventsAfterIt) {
    const auto file = dir_.Path() / "sdk" / "outbox.jsonl";
    Platform::Sdk::EventOutbox box(file, 100);
    box.Load();
    box.Add(Event(1));
    box.Add(Event(2));
    Platform::Log::StartCapture();
    {
        // Room for part of the third event's line only; the fourth finds no room at all.
        DiskFull full(std::filesystem::file_size(file) + 20);
        box.Add(Event(3));
        box.Add(Event(4));
    }
    EXPECT_TRUE(Platform::Log::CapturedContains("could not be written"));
    EXPECT_EQ(box.Size(), 4u);
    // Room again: the next event brings the whole journal back in order.
    box.Add(Event(5));

    Platform::Log::StartCapture();
    Platform::Sdk::EventOutbox next(file, 100);
    next.Load();
    EXPECT_FALSE(Platform::Log::CapturedContains("damaged"));
    ASSERT_EQ(next.Size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(next.Entries()[i].seq, i + 1);
        EXPECT_NE(next.Entries()[i].json.find("\"e" + std::to_string(i + 1) + "\""), std::string::npos);
    }
    EXPECT_EQ(next.NextSeq(), 6u);
}

TEST_F(FullDisk, ADocumentSaveFailsCleanlyAndKeepsTheOldFile) {
    const auto file = dir_.Path() / "HornRush" / "Cards";
    auto doc = Platform::Json::Value::Object();
    doc.Set("Cards", Platform::Json::Value::Array());
    ASSERT_TRUE(Orlo::Util::SerializeJsonDocToFile(file, doc));
    const std::string before = Slurp(file);

    auto big = Platform::Json::Value::Object();
    big.Set("Cards", std::string(8192, 'c'));
    {
        DiskFull full(before.size() + 8);
        EXPECT_FALSE(Orlo::Util::SerializeJsonDocToFile(file, big));
    }
    EXPECT_EQ(Slurp(file), before);
    EXPECT_TRUE(Orlo::Util::SerializeJsonDocToFile(file, big));
    EXPECT_EQ(Slurp(file).size(), std::string(R"({"Cards":""})").size() + 8192);
}

// Half a record glued to the next one made the SDK call log unreadable from there on.
TEST_F(FullDisk, AnSdkCallLogKeepsWholeRecordsOnlyAndSaysSoOnce) {
    const auto dir = dir_.Path() / "sdk";
    Platform::Sdk::FileCallLog log(dir);
    const auto record = [](int n) {
        auto r = Platform::Json::Value::Object();
        r.Set("call", Platform::Json::Value("LogEvent"));
        r.Set("n", Platform::Json::Value(static_cast<std::int64_t>(n)));
        r.Set("padding", Platform::Json::Value(std::string(40, 'p')));
        return r;
    };
    log.Append("analytics", record(0));
    Platform::Log::StartCapture();
    {
        // Room for about two and a half more records.
        const auto used = std::filesystem::file_size(dir / "analytics.jsonl");
        DiskFull full(used * 7 / 2);
        for (int n = 1; n <= 6; ++n) {
            log.Append("analytics", record(n));
        }
    }
    log.Append("analytics", record(7));
    const std::string text = Slurp(dir / "analytics.jsonl");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::int64_t> kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        kept.push_back(Platform::Json::ParseStrict(line).Find("n")->AsInt());
    }
    // The records that fitted, then the one after the disk had room again.
    EXPECT_EQ(kept, (std::vector<std::int64_t>{0, 1, 2, 7}));
    int warnings = 0;
    for (const auto& line : Platform::Log::CapturedLines()) {
        warnings += line.find("a record could not be written") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}
