#pragma once

#include <filesystem>

namespace TestSupport {

// A fresh directory under the system temporary directory, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The per-process root that TestMain made; XDG_CACHE_HOME and XDG_DATA_HOME point inside it.
const std::filesystem::path& ProcessRoot();

}  // namespace TestSupport
