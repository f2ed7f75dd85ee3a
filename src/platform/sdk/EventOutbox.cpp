#include "platform/sdk/EventOutbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Platform::Sdk {

namespace {

// Rewrite once the dead lines outnumber the live ones (and are more than a handful), so the file
// stays small and each rewrite is paid for by as many cheap appends.
constexpr std::size_t kMinDeadForCompaction = 64;

// Numbers beyond this come from a damaged or edited file, not from counting events; taking one
// would push the next numbers past what the file can hold as integers, and they would be lost.
constexpr std::int64_t kMaxSeq = std::int64_t{1} << 53;

std::optional<std::uint64_t> ReadSeq(const Json::Value& v, std::string_view key) {
    const auto* n = v.Find(key);
    if (n == nullptr || !n->IsInt() || n->AsInt() < 0 || n->AsInt() > kMaxSeq) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(n->AsInt());
}

}  // namespace

EventOutbox::EventOutbox(std::filesystem::path file, std::size_t limit)
    : file_(std::move(file)), limit_(std::max<std::size_t>(limit, 1)) {}

EventOutbox::~EventOutbox() = default;

void EventOutbox::Load() {
    out_.reset();
    entries_.clear();
    deadLines_ = 0;
    const auto read = Files::ReadFile(file_);
    if (!read) {
        return;
    }
    const std::string& text = *read;

    std::uint64_t done = 0;
    std::uint64_t maxSeq = 0;
    std::size_t damaged = 0;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++lineNo;
        if (line.empty()) {
            continue;
        }
        auto parsed = Json::ParseLenient(line);
        std::optional<std::uint64_t> seq;
        std::optional<std::uint64_t> doneSeq;
        const Json::Value* event = nullptr;
        if (parsed && parsed->IsObject()) {
            seq = ReadSeq(*parsed, "seq");
            doneSeq = ReadSeq(*parsed, "done");
            event = parsed->Find("event");
        }
        if (doneSeq) {
            done = std::max(done, *doneSeq);
            maxSeq = std::max(maxSeq, *doneSeq);
        } else if (seq && event != nullptr && event->IsObject()) {
            maxSeq = std::max(maxSeq, *seq);
            entries_.push_back({*seq, Json::Write(*event)});
        } else {
            ++damaged;
            Log::Warn("analytics outbox {}: line {} is damaged and was skipped", file_.string(), lineNo);
        }
    }
    // Drop what a later marker says is gone; keep the rest in sequence order.
    std::erase_if(entries_, [done](const Entry& e) { return e.seq <= done; });
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    // A number seen twice (a damaged or hand-edited journal) is one event, sent once: the first
    // line with it wins.
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.seq == b.seq; }),
                   entries_.end());
    nextSeq_ = maxSeq + 1;
    const bool dirty = damaged > 0 || lineNo != entries_.size() || (!text.empty() && text.back() != '\n');
    DropOverLimit();
    if (dirty) {
        Rewrite();
    }
}

void EventOutbox::AppendLine(const std::string& line) {
    if (broken_) {
        // An earlier append failed part-way (a full disk): the file may end in half a line, and
        // appending after it would glue the next event onto it. Write the whole journal afresh
        // from memory instead, until that works again.
        if (Rewrite()) {
            broken_ = false;
        }
        return;
    }
    if (!out_) {
        Files::CreateDirectories(file_.parent_path());
        out_.reset(std::fopen(file_.c_str(), "ab"));
        if (!out_) {
            Log::WarnOnce(
                "outbox-open-" + file_.string(),
                "analytics outbox " + file_.string() + " cannot be written; events are kept in memory");
            return;
        }
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), out_.get()) == line.size();
    if (std::fflush(out_.get()) != 0 || !written) {
        Log::Error("analytics outbox {} could not be written ({}); events are kept in memory", file_.string(),
                   std::strerror(errno));
        out_.reset();
        broken_ = true;
    }
}

std::uint64_t EventOutbox::Add(const Json::Value& event) {
    if (nextSeq_ > static_cast<std::uint64_t>(kMaxSeq)) {
        // Only a damaged or edited journal gets here (no count of events does): number what is
        // waiting afresh, so that every number written reads back, and write the journal whole.
        Log::Warn("analytics outbox {}: numbering out of range, restarted", file_.string());
        std::uint64_t renumbered = 0;
        for (auto& e : entries_) {
            e.seq = ++renumbered;
        }
        nextSeq_ = renumbered + 1;
        out_.reset();
        broken_ = true;
    }
    const std::uint64_t seq = nextSeq_++;
    Entry entry{seq, Json::Write(event)};
    line_ = "{\"seq\":";
    line_ += std::to_string(seq);
    line_ += ",\"event\":";
    line_ += entry.json;
    line_ += "}\n";
    // In memory first: a journal rewritten instead of appended to must hold this event too.
    entries_.push_back(std::move(entry));
    AppendLine(line_);
    DropOverLimit();
    return seq;
}

void EventOutbox::DropOverLimit() {
    if (entries_.size() <= limit_) {
        dropping_ = false;
        return;
    }
    const std::size_t excess = entries_.size() - limit_;
    if (!dropping_) {
        // One warning per stretch of dropping, not one per event.
        Log::Warn("analytics outbox is full ({} events); dropping the oldest until the endpoint catches up",
                  limit_);
        dropping_ = true;
    }
    const std::uint64_t last = entries_[excess - 1].seq;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(excess));
    deadLines_ += excess;
    MarkDone(last);
}

void EventOutbox::Acknowledge(std::uint64_t seq) {
    std::size_t removed = 0;
    while (!entries_.empty() && entries_.front().seq <= seq) {
        entries_.pop_front();
        ++removed;
    }
    if (removed == 0) {
        return;
    }
    deadLines_ += removed;
    if (entries_.size() < limit_) {
        dropping_ = false;
    }
    MarkDone(seq);
}

void EventOutbox::MarkDone(std::uint64_t seq) {
    line_ = "{\"done\":";
    line_ += std::to_string(seq);
    line_ += "}\n";
    AppendLine(line_);
    ++deadLines_;
    CompactIfNeeded();
}

void EventOutbox::CompactIfNeeded() {
    if (deadLines_ >= kMinDeadForCompaction && deadLines_ > entries_.size()) {
        Rewrite();
    }
}

bool EventOutbox::Rewrite() {
    out_.reset();
    std::string text;
    for (const auto& e : entries_) {
        text += "{\"seq\":";
        text += std::to_string(e.seq);
        text += ",\"event\":";
        text += e.json;
        text += "}\n";
    }
    // Keep the numbering going across runs even when nothing is left.
    const bool marker = entries_.empty() && nextSeq_ > 1;
    if (marker) {
        text += "{\"done\":" + std::to_string(nextSeq_ - 1) + "}\n";
    }
    // On failure the old journal stays as it was, which still reads back correctly.
    if (!Files::WriteFileAtomic(file_, text)) {
        return false;
    }
    deadLines_ = marker ? 1 : 0;
    return true;
}

}  // namespace Platform::Sdk
