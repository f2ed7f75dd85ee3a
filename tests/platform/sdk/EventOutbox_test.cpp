/*
 * These tests cover a queue of events that is kept in a journal file. A box is loaded from the
 * file, events are added and acknowledged, and then a second box on the same path shows what a
 * later run would find. Events carry rising sequence numbers, and acknowledging a number removes
 * everything up to and including it. Load comes before any other call on a box.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/Value.h"
#include "platform/log/Log.h"
#include "platform/sdk/EventOutbox.h"
#include "support/TempDir.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

Json::Value Event(int n) {
    auto e = Json::Value::Object();
    e.Set("event_type", "e" + std::to_string(n));
    return e;
}

// Returns the whole JSON text of each entry, oldest first, not just the event type.
std::vector<std::string> Names(const EventOutbox& box) {
    std::vector<std::string> out;
    for (const auto& e : box.Entries()) {
        out.push_back(e.json);
    }
    return out;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(EventOutbox, KeepsEventsAcrossRunsUntilAcknowledged) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    {
        EventOutbox box(file, 100);
        box.Load();
        for (int i = 1; i <= 5; ++i) {
            box.Add(Event(i));
        }
        // Removes events 1 and 2, so that 3, 4 and 5 are left for the next box.
        box.Acknowledge(2);
    }
    EventOutbox again(file, 100);
    again.Load();
    ASSERT_EQ(again.Size(), 3u);
    EXPECT_EQ(again.Entries().front().seq, 3u);
    EXPECT_EQ(again.Entries().front().json, R"({"event_type":"e3"})");
    // Numbering goes on after the last event of the earlier run.
    EXPECT_EQ(again.NextSeq(), 6u);
    again.Acknowledge(5);
    EXPECT_TRUE(again.Empty());

    EventOutbox third(file, 100);
    third.Load();
    EXPECT_TRUE(third.Empty());
    // With no event left to count from, the file must still preserve the numbering, or new events
    // would reuse old numbers.
    EXPECT_EQ(third.NextSeq(), 6u);
}

TEST(EventOutbox, ALineCutOffMidWayIsSkippedWithOneLogLineAndTheFileHealed) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    {
        std::ofstream out(file, std::ios::binary);
        out << R"({"seq":1,"event":{"event_type":"a"}})"
            << "\n"
            << R"({"seq":2,"event":{"event_type":"b"}})"
            << "\n"
            << R"({"seq":3,"event":{"event_ty)";
    }
    Log::StartCapture();
    EventOutbox box(file, 100);
    box.Load();
    EXPECT_EQ(box.Size(), 2u);
    std::size_t warnings = 0;
    for (const auto& line : Log::CapturedLines()) {
        warnings += line.find("damaged") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    // The next event must land on a line of its own, not glued to the broken one.
    box.Add(Event(9));
    EventOutbox reread(file, 100);
    reread.Load();
    ASSERT_EQ(reread.Size(), 3u);
    EXPECT_EQ(reread.Entries().back().json, R"({"event_type":"e9"})");
    // The broken third line was never loaded as an event, so its number 3 is free and goes to the
    // new one.
    EXPECT_EQ(reread.Entries().back().seq, 3u);
}

TEST(EventOutbox, DropsTheOldestBeyondTheLimitWithOneWarning) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    Log::StartCapture();
    EventOutbox box(file, 3);
    box.Load();
    // Events 4, 5 and 6 each push out an older one. That makes three drops, yet the log may hold
    // only one warning.
    for (int i = 1; i <= 6; ++i) {
        box.Add(Event(i));
    }
    EXPECT_EQ(Names(box), (std::vector<std::string>{R"({"event_type":"e4"})", R"({"event_type":"e5"})",
                                                    R"({"event_type":"e6"})"}));
    std::size_t warnings = 0;
    for (const auto& line : Log::CapturedLines()) {
        warnings += line.find("outbox is full") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    EventOutbox reread(file, 3);
    reread.Load();
    EXPECT_EQ(Names(reread), Names(box));
}

TEST(EventOutbox, CompactsTheJournalOnceMostOfItIsDead) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "outbox.jsonl";
    EventOutbox box(file, 1000);
    box.Load();
    for (int i = 1; i <= 500; ++i) {
        box.Add(Event(i));
        // NextSeq is one past the newest event, so this acknowledges the event just added and the
        // box is empty after each round.
        box.Acknowledge(box.NextSeq() - 1);
    }
    // One live event has to survive whatever compaction did, and still carry number 501 after
    // rereading.
    box.Add(Event(501));
    // 500 acknowledged events leave only a few lines, not a thousand.
    const std::string text = Slurp(file);
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 200);
    EventOutbox reread(file, 1000);
    reread.Load();
    ASSERT_EQ(reread.Size(), 1u);
    EXPECT_EQ(reread.Entries().front().seq, 501u);
}
