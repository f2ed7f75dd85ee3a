#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/json/Value.h"

namespace Platform::Sdk {

// The events waiting for the upload endpoint, kept in a file so that nothing is lost when the
// game is closed, crashes or stays offline. The file is an append-only journal of JSON lines:
//   {"seq":N,"event":{...}}   an event waiting to be sent
//   {"done":N}                every event up to N is gone (acknowledged, or dropped at the limit)
// and is rewritten in one piece (temporary file, then rename) once enough of it is dead.
class EventOutbox {
public:
    struct Entry {
        std::uint64_t seq;
        std::string json;  // the event's compact JSON text
    };

    // `limit`: most events kept; beyond it the oldest are dropped with a warning.
    EventOutbox(std::filesystem::path file, std::size_t limit);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Reads what earlier runs left. A damaged line (a crash while it was written) is skipped with
    // one log line, and the file is rewritten clean.
    void Load();

    // The sequence number the next Add will give.
    std::uint64_t NextSeq() const { return nextSeq_; }
    std::uint64_t Add(const Json::Value& event);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::deque<Entry>& Entries() const { return entries_; }

    // Removes every event up to and including `seq`.
    void Acknowledge(std::uint64_t seq);

    const std::filesystem::path& File() const { return file_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };

    void AppendLine(const std::string& line);
    void MarkDone(std::uint64_t seq);
    void CompactIfNeeded();
    // The whole journal from memory, atomically; false (old file kept) when it cannot be written.
    bool Rewrite();
    void DropOverLimit();

    std::filesystem::path file_;
    std::size_t limit_;
    std::deque<Entry> entries_;
    std::uint64_t nextSeq_ = 1;
    std::size_t deadLines_ = 0;
    bool dropping_ = false;
    bool broken_ = false;  // the last append failed; rewrite instead of appending
    std::unique_ptr<std::FILE, FileCloser> out_;
    std::string line_;
};

}  // namespace Platform::Sdk
