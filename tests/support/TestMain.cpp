#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

int main(int argc, char** argv) {
    // Each ctest entry is its own process; give it its own cache and data folders.
    const auto& root = TestSupport::ProcessRoot();
    std::filesystem::create_directories(root / "cache");
    std::filesystem::create_directories(root / "data");
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
