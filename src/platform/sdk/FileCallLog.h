#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "platform/sdk/CallLog.h"

namespace Platform::Sdk {

// Appends each record as one JSON line to <dir>/<kind>.jsonl. Files are opened on first use and
// kept open; every line goes to the file in one write, so a crash loses nothing already recorded.
// A write that fails part-way (a full disk) is cut off again: the file holds whole lines only,
// and the loss is logged once per file. A file past `maxBytes` becomes <kind>.1.jsonl (replacing
// the one before) and a new one starts, so the records of a long-played game stay bounded.
class FileCallLog : public CallLog {
public:
    static constexpr std::size_t kDefaultMaxBytes = 1 << 20;

    explicit FileCallLog(std::filesystem::path dir, std::size_t maxBytes = kDefaultMaxBytes);
    ~FileCallLog() override;
    FileCallLog(const FileCallLog&) = delete;
    FileCallLog& operator=(const FileCallLog&) = delete;

    void Append(std::string_view kind, const Json::Value& record) override;

    const std::filesystem::path& Dir() const { return dir_; }

private:
    struct OpenFile {
        int fd = -1;
        std::size_t size = 0;  // bytes of whole lines in it
    };

    std::filesystem::path PathOf(std::string_view kind, bool older = false) const;
    OpenFile* FileFor(std::string_view kind);
    bool Open(std::string_view kind, OpenFile& file);
    void Rotate(std::string_view kind, OpenFile& file);

    std::filesystem::path dir_;
    std::size_t maxBytes_;
    std::map<std::string, OpenFile, std::less<>> files_;
    std::string line_;
};

}  // namespace Platform::Sdk
