#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/CallLog.h"

namespace Platform::Sdk {

// Appends each record as one JSON line to <dir>/<kind>.jsonl. Files are opened on first use and
// kept open; every line is flushed, so a crash loses nothing that was already recorded.
class FileCallLog : public CallLog {
public:
    explicit FileCallLog(std::filesystem::path dir);

    void Append(std::string_view kind, const Json::Value& record) override;

    const std::filesystem::path& Dir() const { return dir_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

    std::FILE* FileFor(std::string_view kind);

    std::filesystem::path dir_;
    std::map<std::string, File, std::less<>> files_;
    std::string line_;
};

}  // namespace Platform::Sdk
