// The game is killed at a random moment while it writes (SIGKILL: no destructor, no flush, the
// way a crash, the OS or a flat battery ends it). The next run must find either the state before
// the interrupted write or the one after it: never a truncated or empty profile, never an
// analytics event lost after it was accepted, repeated, or out of order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ChildProcess.h"
#include "framework/storage/JSONLocalStorage.h"
#include "framework/storage/LocalStorage.h"
#include "game/shell/LocalStorageKeys.h"
#include "platform/files/Files.h"
#include "platform/json/Value.h"
#include "platform/log/Log.h"
#include "platform/sdk/EventOutbox.h"
#include "support/TempDir.h"

namespace {

using Hardening::Report;
using Hardening::RunChild;
using HornRush::LocalStorageKeys;
using Orlo::Core::LocalStorage;

const std::string kProduct = "Horn Rush";
const std::string kPayload = "hardening_payload";
const std::string kCounter = "hardening_counter";

int Iterations() {
    if (const char* text = std::getenv("HR_KILL_ITERATIONS"); text != nullptr && *text != '\0') {
        return std::max(1, std::atoi(text));
    }
    return 200;
}

// The planned number of kills, then more while a busy machine has not yet given the kills a test
// needs to mean something (up to five times the plan).
bool KeepKilling(int round, int iterations, bool enough) {
    constexpr int kMostRounds = 5;
    return round < iterations || (!enough && round < kMostRounds * iterations);
}

// Kill moments spread over a few complete rounds of writes, so most kills land mid-write and
// every iteration stays short.
std::chrono::microseconds KillDelay(std::mt19937& rng) {
    return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(rng));
}

// A few kilobytes, so a write takes long enough to be cut in the middle; the number at its
// start says which round wrote it and the rest must match it.
std::string Payload(std::int32_t n) {
    std::string text = std::to_string(n) + "|";
    for (int i = 0; text.size() < 3000; ++i) {
        text += static_cast<char>('a' + (n + i) % 26);
    }
    return text;
}

std::optional<std::int32_t> PayloadNumber(const std::string& text) {
    const auto bar = text.find('|');
    if (bar == std::string::npos) {
        return std::nullopt;
    }
    const std::int32_t n = std::atoi(text.substr(0, bar).c_str());
    return text == Payload(n) ? std::optional(n) : std::nullopt;
}

// Stray files beside a store or journal: temporary files of interrupted writes, copies of
// unreadable files.
std::vector<std::string> StrayFiles(const std::filesystem::path& dir, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != keep) {
            out.push_back(entry.path().filename().string());
        }
    }
    return out;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override { Platform::Files::SetCacheDir(dir_.Path()); }
    void TearDown() override { Platform::Files::SetCacheDir({}); }
    TestSupport::TempDir dir_;
};

// The profile as a fresh run reads it, one line: crowns tutorial payload-round counter name.
void ReadProfile(int fd) {
    auto store = LocalStorage::GetLocalStorage(kProduct);
    const auto payload = store->GetStringOrDefault(kPayload);
    const auto number = PayloadNumber(payload);
    std::ostringstream line;
    line << store->GetInt(LocalStorageKeys::PLAYER_CROWN) << ' '
         << store->GetInt(LocalStorageKeys::TUTORIAL_COUNT) << ' ' << (number ? *number : -1) << ' '
         << store->GetInt(kCounter) << ' ' << store->GetStringOrDefault(LocalStorageKeys::PLAYER_NAME)
         << '\n';
    Report(fd, line.str());
}

}  // namespace

// A set that returned is on disk: the child ends with _exit right after it, which runs no exit
// handler and no destructor, so nothing could write the file later.
TEST_F(CrashSafety, AReturnedSetIsOnDiskWithNothingToFlush) {
    auto writer = RunChild([](int fd) {
        auto store = LocalStorage::GetLocalStorage(kProduct);
        store->SetString(LocalStorageKeys::PLAYER_NAME, "Ada");
        for (std::int32_t n = 1; n <= 20; ++n) {
            store->SetInt(LocalStorageKeys::PLAYER_CROWN, n);
        }
        Report(fd, "done\n");
    });
    ASSERT_EQ(writer.exitCode, 0);
    ASSERT_EQ(writer.report, "done\n");
    auto reader = RunChild(ReadProfile);
    ASSERT_EQ(reader.exitCode, 0);
    std::istringstream fields(reader.report);
    std::int32_t crowns = -1;
    fields >> crowns;
    EXPECT_EQ(crowns, 20) << reader.report;
    EXPECT_NE(reader.report.find("Ada"), std::string::npos) << reader.report;
}

TEST_F(CrashSafety, TheProfileSurvivesBeingKilledMidWrite) {
    // A profile from an earlier run: round 0 everywhere and a name that is never written again.
    auto seeded = RunChild([](int) {
        auto store = LocalStorage::GetLocalStorage(kProduct);
        store->SetString(LocalStorageKeys::PLAYER_NAME, "Ada");
        store->SetInt(LocalStorageKeys::PLAYER_CROWN, 0);
        store->SetInt(LocalStorageKeys::TUTORIAL_COUNT, 0);
        store->SetString(kPayload, Payload(0));
        store->SetInt(kCounter, 0);
    });
    ASSERT_EQ(seeded.exitCode, 0);

    std::mt19937 rng(20240611);
    std::int32_t acknowledged = 0;  // the last round the writer finished
    int killedMidWay = 0;
    const int iterations = Iterations();
    // On a busy machine fewer kills land mid-round; more rounds make up for it.
    for (int i = 0; KeepKilling(i, iterations, killedMidWay > iterations / 10); ++i) {
        // Each round writes crowns, tutorial progress, a large text and the round counter, in that
        // order, each through the store (one file write each, done when the set returns), and
        // reports the round once it is on disk.
        auto writer = RunChild(
            [](int fd) {
                auto store = LocalStorage::GetLocalStorage(kProduct);
                std::int32_t n = store->GetInt(kCounter);
                for (;;) {
                    ++n;
                    store->SetInt(LocalStorageKeys::PLAYER_CROWN, n);
                    store->SetInt(LocalStorageKeys::TUTORIAL_COUNT, n);
                    store->SetString(kPayload, Payload(n));
                    store->SetInt(kCounter, n);
                    Report(fd, std::to_string(n) + "\n");
                }
            },
            KillDelay(rng));
        ASSERT_TRUE(writer.killed) << "iteration " << i;
        std::istringstream reports(writer.report);
        for (std::int32_t n; reports >> n;) {
            acknowledged = std::max(acknowledged, n);
        }

        auto reader = RunChild(ReadProfile);
        ASSERT_EQ(reader.exitCode, 0) << "iteration " << i;
        std::istringstream fields(reader.report);
        std::int32_t crowns = -1, tutorial = -1, payload = -1, counter = -1;
        std::string name;
        fields >> crowns >> tutorial >> payload >> counter >> name;
        SCOPED_TRACE("iteration " + std::to_string(i) + ": " + reader.report);
        // The values are a prefix of one round's writes: the keys written first may be one round
        // ahead of the later ones, never behind them, never from older rounds.
        ASSERT_EQ(name, "Ada");
        ASSERT_GE(counter, acknowledged);
        ASSERT_LE(counter, acknowledged + 1);
        ASSERT_GE(crowns, tutorial);
        ASSERT_GE(tutorial, payload);
        ASSERT_GE(payload, counter);
        ASSERT_LE(crowns, counter + 1);
        if (crowns != counter) {
            ++killedMidWay;
        }
        acknowledged = counter;
    }
    // Most kills should have caught a round half-way; otherwise the test tests little.
    EXPECT_GT(killedMidWay, iterations / 10);
    // Interrupted writes leave no pile of temporary files beside the profile (at most the one of
    // the very last kill), and no file was ever found unreadable.
    const auto dir = Orlo::Core::JSONLocalStorage::FILE_ROOT_PATH() / kProduct;
    EXPECT_LE(StrayFiles(dir, Orlo::Core::JSONLocalStorage::FILENAME).size(), 1u);
}

namespace {

Platform::Json::Value Event(std::uint64_t seq) {
    auto properties = Platform::Json::Value::Object();
    properties.Set("n", static_cast<std::int64_t>(seq));
    auto event = Platform::Json::Value::Object();
    event.Set("event_type", "hardening");
    event.Set("event_properties", properties);
    return event;
}

std::string EventText(std::uint64_t seq) {
    return R"({"event_type":"hardening","event_properties":{"n":)" + std::to_string(seq) + "}}";
}

}  // namespace

TEST_F(CrashSafety, TheAnalyticsOutboxSurvivesBeingKilledMidWrite) {
    const auto file = dir_.Path() / "sdk" / "outbox.jsonl";
    std::mt19937 rng(7);
    // What the killed runs confirmed: events added, acknowledgements begun and finished.
    std::uint64_t added = 0, ackBegun = 0, ackDone = 0;
    const int iterations = Iterations();
    // On a busy machine a killed run may accept fewer events; more runs make up for it.
    for (int i = 0; KeepKilling(i, iterations, added > static_cast<std::uint64_t>(iterations)); ++i) {
        auto writer = RunChild(
            [&file, i](int fd) {
                Platform::Sdk::EventOutbox box(file, 1000000);
                box.Load();
                std::mt19937 local(static_cast<unsigned>(i));
                for (;;) {
                    const std::uint64_t seq = box.NextSeq();
                    box.Add(Event(seq));
                    Report(fd, "A " + std::to_string(seq) + "\n");
                    // Now and then the endpoint answers a batch: all but the newest two go.
                    if (local() % 4 == 0 && box.Size() > 2) {
                        const std::uint64_t upTo = box.Entries()[box.Size() - 3].seq;
                        Report(fd, "k " + std::to_string(upTo) + "\n");
                        box.Acknowledge(upTo);
                        Report(fd, "K " + std::to_string(upTo) + "\n");
                    }
                }
            },
            KillDelay(rng));
        ASSERT_TRUE(writer.killed) << "iteration " << i;
        std::istringstream reports(writer.report);
        std::string kind;
        for (std::uint64_t seq; reports >> kind >> seq;) {
            auto& slot = kind == "A" ? added : kind == "k" ? ackBegun : ackDone;
            slot = std::max(slot, seq);
        }

        auto reader = RunChild([&file](int fd) {
            Platform::Sdk::EventOutbox box(file, 1000000);
            box.Load();
            std::string text = "next " + std::to_string(box.NextSeq()) + "\n";
            for (const auto& e : box.Entries()) {
                text += std::to_string(e.seq) + " " + e.json + "\n";
            }
            Report(fd, text);
        });
        ASSERT_EQ(reader.exitCode, 0) << "iteration " << i;
        std::istringstream lines(reader.report);
        std::string word;
        std::uint64_t next = 0;
        lines >> word >> next;
        std::vector<std::uint64_t> seqs;
        for (std::uint64_t seq; lines >> seq;) {
            std::string json;
            lines >> json;
            ASSERT_EQ(json, EventText(seq)) << "iteration " << i;
            seqs.push_back(seq);
        }
        SCOPED_TRACE("iteration " + std::to_string(i) + ": added " + std::to_string(added) +
                     ", acknowledged " + std::to_string(ackDone) + " (begun " + std::to_string(ackBegun) +
                     "), next " + std::to_string(next));
        // Numbers are never given twice: the next event comes after everything accepted.
        ASSERT_GT(next, added);
        if (seqs.empty()) {
            // Everything accepted was acknowledged.
            ASSERT_GE(ackBegun, added);
            added = ackBegun = ackDone = next - 1;
            continue;
        }
        // One unbroken run of events: nothing repeated, nothing missing in the middle...
        for (std::size_t k = 1; k < seqs.size(); ++k) {
            ASSERT_EQ(seqs[k], seqs[k - 1] + 1);
        }
        // ...starting right after the last acknowledgement (or the one the kill cut short)...
        ASSERT_GT(seqs.front(), ackDone);
        ASSERT_LE(seqs.front(), ackBegun + 1);
        // ...and ending with the last accepted event (or the one accepted as the kill came).
        ASSERT_GE(seqs.back(), added);
        ASSERT_LE(seqs.back(), added + 1);
        ASSERT_EQ(next, seqs.back() + 1);
        added = seqs.back();
        ackBegun = ackDone = seqs.front() - 1;
    }
    EXPECT_GT(added, static_cast<std::uint64_t>(iterations));
    EXPECT_LE(StrayFiles(file.parent_path(), file.filename().string()).size(), 1u);
}
