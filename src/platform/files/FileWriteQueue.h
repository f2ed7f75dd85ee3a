#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files/Files.h"

namespace Platform::Files {

// Replaces files off the calling thread. Write() hands over a file's new contents and returns at
// once; one thread of the queue's own writes them with WriteFileAtomic, so the file is always the
// old or the new contents, whole. Contents handed over for a file whose previous contents are still
// waiting replace them: a burst of changes costs one or two writes, and the game's frame never waits
// for the disk.
//
// Whoever reads such a file back first calls Flush(path). The shared queue flushes itself when the
// process exits normally; a crash can lose only the contents still waiting (a fraction of a
// millisecond's worth), never damage the file.
class FileWriteQueue {
public:
    // Told whether the write went through; runs on the queue's thread.
    using Done = std::function<void(bool written)>;

    FileWriteQueue() = default;
    // Writes whatever is still waiting, then stops the thread.
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // The process-wide queue. It lives until the process ends and is flushed at exit.
    static FileWriteQueue& Shared();

    // Queues the file's new contents, replacing any contents for it not yet being written (their
    // `done` is not called: nothing was attempted).
    void Write(std::filesystem::path path, std::string bytes, Durability durability, Done done = {});
    // Waits until nothing for this file is waiting or being written.
    void Flush(const std::filesystem::path& path);
    // Waits until the queue is empty and idle.
    void FlushAll();

private:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        Durability durability;
        Done done;
    };

    // The exit handler: flushes, then writes on the caller's thread.
    void WriteOnCallersThreadFromNowOn();
    static void WriteAndReport(const Job& job);
    void Run();
    bool Busy(const std::filesystem::path& path) const;

    std::mutex mutex_;
    std::condition_variable wake_;  // work arrived, or stop
    std::condition_variable idle_;  // a write finished
    std::deque<Job> waiting_;
    std::filesystem::path writing_;  // the file being written now; empty when idle
    bool stop_ = false;
    bool synchronous_ = false;
    std::thread thread_;  // started with the first write
};

}  // namespace Platform::Files
