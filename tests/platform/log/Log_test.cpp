#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/RecentLinesSink.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

TEST(Log, WarnOnceLogsAKeyOnlyTheFirstTime) {
    Platform::Log::StartCapture();
    Platform::Log::WarnOnce("sprite:Missing", "sprite Missing not found");
    Platform::Log::WarnOnce("sprite:Missing", "sprite Missing not found");
    int count = 0;
    for (const auto& line : Platform::Log::CapturedLines()) {
        count += line.find("sprite Missing not found") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
}

TEST(Log, SetLevelRejectsUnknownNames) {
    EXPECT_TRUE(Platform::Log::SetLevel("debug"));
    EXPECT_TRUE(Platform::Log::SetLevel("off"));
    EXPECT_FALSE(Platform::Log::SetLevel("loud"));
}

TEST(Log, TheFileRotatesAtItsSizeAndKeepsItsOwnLevel) {
    namespace fs = std::filesystem;
    TestSupport::TempDir dir;
    const fs::path file = dir.Path() / "logs" / "game.log";
    EXPECT_FALSE(Platform::Log::OpenFile(file, "loud", 4000, 3));
    EXPECT_FALSE(Platform::Log::OpenFile(file, "info", 0, 3));
    ASSERT_TRUE(Platform::Log::OpenFile(file, "info", 4000, 3));
    Platform::Log::SetLevel("error");  // standard error's level leaves the file's alone
    Platform::Log::Debug("not in the file");
    for (int i = 0; i < 400; ++i) {
        Platform::Log::Info("line {:03} of the rotation test", i);
    }
    for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
        ASSERT_TRUE(fs::exists(dir.Path() / "logs" / name)) << name;
        EXPECT_LE(fs::file_size(dir.Path() / "logs" / name), 4000u) << name;
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "logs" / "game.3.log"));
    const std::string current = TestSupport::ReadAll(file);
    EXPECT_NE(current.find("[info] line 399 of the rotation test"), std::string::npos);
    EXPECT_EQ(current.find("not in the file"), std::string::npos);

    // The crash report's tail: the newest lines, oldest first, whole.
    const fs::path tail = dir.Path() / "tail.txt";
    const int fd = ::open(tail.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    Platform::Log::WriteRecentLines(fd);
    ::close(fd);
    const std::vector<std::string> lines = TestSupport::Lines(TestSupport::ReadAll(tail));
    ASSERT_EQ(lines.size(), Platform::Log::RecentLinesSink::kLines);
    EXPECT_NE(lines.front().find("line 360 of"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("line 399 of"), std::string::npos) << lines.back();
}
