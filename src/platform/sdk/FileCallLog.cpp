#include "platform/sdk/FileCallLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Files.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Platform::Sdk {
namespace {

// The size up to and including the last line break: what a crash in the middle of a write left
// of the file, minus its unfinished line.
std::size_t WholeLinesSize(int fd, std::size_t size) {
    char buffer[4096];
    std::size_t end = size;
    while (end > 0) {
        const std::size_t chunk = end < sizeof buffer ? end : sizeof buffer;
        const ssize_t got = ::pread(fd, buffer, chunk, static_cast<off_t>(end - chunk));
        if (got != static_cast<ssize_t>(chunk)) {
            return size;  // unreadable: leave it as it is
        }
        for (std::size_t i = chunk; i > 0; --i) {
            if (buffer[i - 1] == '\n') {
                return end - chunk + i;
            }
        }
        end -= chunk;
    }
    return 0;
}

}  // namespace

FileCallLog::FileCallLog(std::filesystem::path dir, std::size_t maxBytes)
    : dir_(std::move(dir)), maxBytes_(maxBytes) {}

FileCallLog::~FileCallLog() {
    for (auto& [kind, file] : files_) {
        if (file.fd >= 0) {
            ::close(file.fd);
        }
    }
}

std::filesystem::path FileCallLog::PathOf(std::string_view kind, bool older) const {
    return dir_ / (std::string(kind) + (older ? ".1.jsonl" : ".jsonl"));
}

bool FileCallLog::Open(std::string_view kind, OpenFile& file) {
    Files::CreateDirectories(dir_);
    const auto path = PathOf(kind);
    file.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file.fd < 0) {
        return false;
    }
    // O_APPEND writes need no read access; a second descriptor reads the tail.
    struct stat st {};
    file.size = ::fstat(file.fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader >= 0) {
        const std::size_t whole = WholeLinesSize(reader, file.size);
        ::close(reader);
        if (whole < file.size && ::ftruncate(file.fd, static_cast<off_t>(whole)) == 0) {
            file.size = whole;
        }
    }
    return true;
}

FileCallLog::OpenFile* FileCallLog::FileFor(std::string_view kind) {
    auto it = files_.find(kind);
    if (it == files_.end()) {
        it = files_.emplace(std::string(kind), OpenFile{}).first;
        if (!Open(kind, it->second)) {
            Log::WarnOnce(
                "sdk-log-" + PathOf(kind).string(),
                "SDK call log " + PathOf(kind).string() + " cannot be opened; calls are not recorded");
        }
    }
    return it->second.fd >= 0 ? &it->second : nullptr;
}

void FileCallLog::Rotate(std::string_view kind, OpenFile& file) {
    ::close(file.fd);
    file.fd = -1;
    std::error_code ec;
    std::filesystem::rename(PathOf(kind), PathOf(kind, true), ec);
    if (ec) {
        // Not renamed: start the file again rather than let it grow without end.
        std::filesystem::remove(PathOf(kind), ec);
    }
    if (!Open(kind, file)) {
        Log::WarnOnce("sdk-log-" + PathOf(kind).string(),
                      "SDK call log " + PathOf(kind).string() + " cannot be opened; calls are not recorded");
    }
}

void FileCallLog::Append(std::string_view kind, const Json::Value& record) {
    OpenFile* file = FileFor(kind);
    if (file == nullptr) {
        return;
    }
    line_.clear();
    Json::WriteTo(record, line_);
    line_ += '\n';
    if (file->size > 0 && file->size + line_.size() > maxBytes_) {
        Rotate(kind, *file);
        if (file->fd < 0) {
            return;
        }
    }
    if (Platform::Files::WriteAll(file->fd, line_)) {
        file->size += line_.size();
        return;
    }
    const int err = errno;
    // Part of the line may be in the file: cut it off, or the next record would be glued to it.
    const bool cut = ::ftruncate(file->fd, static_cast<off_t>(file->size)) == 0;
    Log::WarnOnce("sdk-log-write-" + PathOf(kind).string(),
                  "SDK call log " + PathOf(kind).string() + ": a record could not be written (" +
                      std::strerror(err) + ")" +
                      (cut ? "; the file keeps whole records only" : " and the file may end in part of one"));
}

}  // namespace Platform::Sdk
