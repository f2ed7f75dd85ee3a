#include <gtest/gtest.h>

#include <filesystem>

#include "app/SimWarmUp.h"
#include "game/battle/HR_Util.h"
#include "platform/files/Files.h"
#include "platform/render/FontLibrary.h"

namespace HornRush::App {
namespace {

// The threads of this process: a fork copies only the one that calls it, with whatever locks the
// others hold at that moment.
int ThreadCount() {
    int threads = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec)) {
        ++threads;
    }
    return threads;
}

bool EmptyOrAbsent(const std::filesystem::path& folder) {
    std::error_code ec;
    return !std::filesystem::exists(folder, ec) || std::filesystem::is_empty(folder, ec);
}

// The coordinator forks right after the warm-up: it must leave no thread behind (the font
// configuration is read on one), and it must not touch the stores, which each worker makes in its
// own folder with its own card changes.
TEST(SimWarmUp, ReadsTheSharedAssetsWithoutAStoreAndLeavesOneThread) {
    // Counted rather than assumed to be one: a sanitizer may run a thread of its own.
    const int threads = ThreadCount();
    ASSERT_GE(threads, 1);
    ASSERT_TRUE(HR_Util::BullSkeletons().empty());

    SimWarmUp::Run();

    EXPECT_EQ(ThreadCount(), threads);
    EXPECT_FALSE(Platform::FontLibrary::Instance().FontPath().empty());
    // Both sides' bulls, with their animations, as a bull's first play would cache them.
    for (const char* id : {"blue_bull1", "red_bull5"}) {
        const auto it = HR_Util::BullSkeletons().find(id);
        ASSERT_NE(it, HR_Util::BullSkeletons().end()) << id;
        ASSERT_NE(it->second, nullptr);
        EXPECT_FALSE(it->second->Animations().empty()) << id;
    }
    EXPECT_TRUE(EmptyOrAbsent(Platform::Files::CacheDir()));
    EXPECT_TRUE(EmptyOrAbsent(Platform::Files::DataDir()));
}

}  // namespace
}  // namespace HornRush::App
