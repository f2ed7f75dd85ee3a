#include "platform/sdk/FileCallLog.h"

#include <system_error>

#include "platform/files/Files.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Platform::Sdk {

FileCallLog::FileCallLog(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::FILE* FileCallLog::FileFor(std::string_view kind) {
    if (auto it = files_.find(kind); it != files_.end()) {
        return it->second.get();
    }
    Files::CreateDirectories(dir_);
    const auto path = dir_ / (std::string(kind) + ".jsonl");
    File file(std::fopen(path.c_str(), "ab"));
    if (!file) {
        Log::WarnOnce("sdk-log-" + path.string(),
                      "SDK call log " + path.string() + " cannot be opened; calls are not recorded");
    }
    auto* raw = file.get();
    files_.emplace(std::string(kind), std::move(file));
    return raw;
}

void FileCallLog::Append(std::string_view kind, const Json::Value& record) {
    std::FILE* f = FileFor(kind);
    if (f == nullptr) {
        return;
    }
    line_.clear();
    Json::WriteTo(record, line_);
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), f);
    std::fflush(f);
}

}  // namespace Platform::Sdk
