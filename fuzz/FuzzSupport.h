#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

// What every fuzz target shares: a private scratch folder standing in for the cache and data
// folders (so a run never touches a real profile), and a silent log (millions of warnings about
// bad input would only slow the search down).
namespace FuzzSupport {

inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        // Memory-backed when the machine has it: the readers under test write files too, and a
        // disk's fsync would make every run wait for it.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
            base = "/dev/shm";
        }
        std::string tmpl = (base / "hr-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(tmpl.data());
        if (made == nullptr) {
            std::abort();
        }
        std::filesystem::path root(made);
        std::filesystem::create_directories(root / "cache");
        std::filesystem::create_directories(root / "data");
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        Platform::Files::SetCacheDir(root / "cache");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return root;
    }();
    return dir;
}

inline void Init() {
    Scratch();
    Platform::Log::SetLevel("off");
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message when an invariant of a reader does not hold; libFuzzer keeps the
// input that got here.
#define HR_FUZZ_CHECK(cond)                                                                     \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

}  // namespace FuzzSupport
