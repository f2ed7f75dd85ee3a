#include "platform/files/FileWriteQueue.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/log/Log.h"

namespace Platform::Files {

FileWriteQueue::~FileWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

FileWriteQueue& FileWriteQueue::Shared() {
    // Never destroyed: stores held by static objects may still hand over contents while the process
    // shuts down. The exit handler writes what is waiting; from then on writes happen on the caller's
    // thread, so the queue's thread never runs while static objects are being destroyed. The log is
    // set up first so that it outlives the handler (exit runs handlers and destructors newest first).
    static FileWriteQueue* const queue = [] {
        Log::Get();
        auto* created = new FileWriteQueue;
        std::atexit([] { Shared().WriteOnCallersThreadFromNowOn(); });
        return created;
    }();
    return *queue;
}

void FileWriteQueue::WriteOnCallersThreadFromNowOn() {
    FlushAll();
    std::lock_guard lock(mutex_);
    synchronous_ = true;
}

void FileWriteQueue::Write(std::filesystem::path path, std::string bytes, Durability durability, Done done) {
    {
        std::unique_lock lock(mutex_);
        if (synchronous_) {
            lock.unlock();
            WriteAndReport({std::move(path), std::move(bytes), durability, std::move(done)});
            return;
        }
        const auto same =
            std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& job) { return job.path == path; });
        if (same != waiting_.end()) {
            same->bytes = std::move(bytes);
            same->durability = durability;
            same->done = std::move(done);
        } else {
            waiting_.push_back({std::move(path), std::move(bytes), durability, std::move(done)});
        }
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

bool FileWriteQueue::Busy(const std::filesystem::path& path) const {
    return writing_ == path ||
           std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& job) { return job.path == path; });
}

void FileWriteQueue::Flush(const std::filesystem::path& path) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !Busy(path); });
}

void FileWriteQueue::FlushAll() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return waiting_.empty() && writing_.empty(); });
}

void FileWriteQueue::WriteAndReport(const Job& job) {
    // Nothing may escape: an exception on the queue's thread would end the game.
    bool written = false;
    try {
        written = WriteFileAtomic(job.path, job.bytes, job.durability);
    } catch (const std::exception& error) {
        Log::Error("cannot write {}: {}", job.path.string(), error.what());
    }
    if (job.done) {
        try {
            job.done(written);
        } catch (const std::exception& error) {
            Log::Error("after writing {}: {}", job.path.string(), error.what());
        }
    }
}

void FileWriteQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;  // stopping, and everything handed over is written
        }
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = job.path;
        lock.unlock();
        WriteAndReport(job);
        lock.lock();
        writing_.clear();
        idle_.notify_all();
    }
}

}  // namespace Platform::Files
