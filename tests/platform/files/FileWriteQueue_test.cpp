/*
 * Hands bursts of writes to the queue and compares what ends up on disk with what the completion
 * callbacks report. The callbacks write to locals of the test, behind a mutex or in atomics, so
 * they may run on another thread. A flush comes before a file is read back, except in the last
 * test, where the queue's destruction has to finish the work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/FileWriteQueue.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
namespace Files = Platform::Files;

TEST(FileWriteQueue, EachFileEndsWithTheLastContentsHandedOver) {
    TestSupport::TempDir dir;
    Files::FileWriteQueue queue;
    std::mutex mutex;
    std::vector<std::string> written;  // what each finished write reported, in order
    for (int i = 1; i <= 200; ++i) {
        for (const char* name : {"a", "b"}) {
            const std::string text = std::string(name) + std::to_string(i);
            // The text is captured by value, because the loop's string may be gone by the time the
            // write finishes.
            queue.Write(dir.Path() / name, text, Files::Durability::Contents, [&, text](bool ok) {
                std::lock_guard lock(mutex);
                written.push_back(ok ? text : "failed " + text);
            });
        }
    }
    // This waits for "a" only; "b" may still be queued, so it is checked after FlushAll.
    queue.Flush(dir.Path() / "a");
    EXPECT_EQ(Files::ReadFile(dir.Path() / "a"), "a200");
    queue.FlushAll();
    EXPECT_EQ(Files::ReadFile(dir.Path() / "b"), "b200");

    std::lock_guard lock(mutex);
    // Waiting contents are replaced, never written after newer ones.
    EXPECT_LE(written.size(), 400u);
    int lastA = 0;
    int lastB = 0;
    for (const std::string& entry : written) {
        ASSERT_TRUE(entry[0] == 'a' || entry[0] == 'b') << entry;
        // Order is checked per file: a1, a5, a200 is fine because skipped numbers were replaced
        // while waiting, but a5 followed by a4 is not.
        int& last = entry[0] == 'a' ? lastA : lastB;
        const int n = std::stoi(entry.substr(1));
        EXPECT_GT(n, last) << entry;
        last = n;
    }
    EXPECT_EQ(lastA, 200);
    EXPECT_EQ(lastB, 200);
}

TEST(FileWriteQueue, AFailedWriteIsReportedAndTheNextOneStillHappens) {
    TestSupport::TempDir dir;
    ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "plain", "a file, not a folder"));
    Files::FileWriteQueue queue;
    std::atomic<int> failures = 0;
    std::atomic<int> successes = 0;
    auto count = [&](bool ok) { ++(ok ? successes : failures); };

    Platform::Log::StartCapture();
    // "plain" is a file, so no folder can be made to hold "inside" and the write has to fail.
    queue.Write(dir.Path() / "plain" / "inside", "x", Files::Durability::Contents, count);
    queue.FlushAll();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Platform::Log::CapturedContains("cannot write"));

    queue.Write(dir.Path() / "fine", "y", Files::Durability::Contents, count);
    queue.FlushAll();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Files::ReadFile(dir.Path() / "fine"), "y");
}

TEST(FileWriteQueue, GoingAwayWritesWhatIsStillWaiting) {
    TestSupport::TempDir dir;
    {
        // The inner scope destroys the queue before the checks, with no flush.
        Files::FileWriteQueue queue;
        for (int i = 0; i < 50; ++i) {
            queue.Write(dir.Path() / "sub" / "file", "round " + std::to_string(i),
                        Files::Durability::Contents);
        }
    }
    EXPECT_EQ(Files::ReadFile(dir.Path() / "sub" / "file"), "round 49");
    // Nothing is left beside it: no temporary file of a write cut short.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "sub"), fs::directory_iterator()), 1);
}
