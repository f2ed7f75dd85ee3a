#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWorkLog.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {

std::vector<std::string> Reports() {
    std::vector<std::string> found;
    for (const auto& line : Log::CapturedLines()) {
        if (line.find("frame work") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace

// One report per stretch of 600 ticks, named by the ticks it covers, however many ticks a drawn
// frame stepped; its figures are the frames of that stretch only.
TEST(FrameWorkLogTest, ReportsEachStretchOfTicksWithItsOwnFrames) {
    Log::StartCapture();
    FrameWorkLog log;
    std::int64_t ticks = 0;
    // 300 frames of 2 ticks: 1 ms each, but one of 9 ms.
    for (int i = 0; i < 300; ++i) {
        ticks += 2;
        log.Add(i == 100 ? 0.009 : 0.001, ticks);
    }
    ASSERT_EQ(Reports().size(), 1u);
    {
        const std::string first = Reports()[0];
        EXPECT_NE(first.find("ticks 0-600: 300 frames, mean 1.03 ms, median 1.00, 95th 1.00, worst 9.00"),
                  std::string::npos)
            << first;
    }
    // A slower stretch steps 7 ticks a frame and passes 1200 without landing on it.
    for (int i = 0; i < 100; ++i) {
        ticks += 7;
        log.Add(0.004, ticks);
    }
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_NE(
        Reports()[1].find("ticks 600-1200: 86 frames, mean 4.00 ms, median 4.00, 95th 4.00, worst 4.00"),
        std::string::npos)
        << Reports()[1];
}
