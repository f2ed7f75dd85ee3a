#include <gtest/gtest.h>

#include "platform/log/Log.h"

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
