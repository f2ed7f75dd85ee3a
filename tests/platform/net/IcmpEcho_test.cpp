#include "platform/net/IcmpEcho.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Platform::Net::IcmpEcho;

TEST(IcmpEcho, LoopbackAnswers) {
    IcmpEcho echo("127.0.0.1");
    if (!echo.Sent()) {
        GTEST_SKIP() << "ICMP sockets not permitted here: " << echo.Error();
    }
    for (int i = 0; i < 2000 && !echo.Poll(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(echo.Answered());
}

TEST(IcmpEcho, TwoEchoesToLoopbackEachSeeTheirOwnReply) {
    IcmpEcho first("127.0.0.1");
    IcmpEcho second("127.0.0.1");
    if (!first.Sent() || !second.Sent()) {
        GTEST_SKIP() << "ICMP sockets not permitted here: " << first.Error();
    }
    for (int i = 0; i < 2000 && !(first.Poll() && second.Poll()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(first.Answered());
    EXPECT_TRUE(second.Answered());
}

TEST(IcmpEcho, AnAddressThatIsNotDottedIPv4IsNeverSent) {
    for (const char* address : {"", "localhost", "256.1.1.1", "::1", "1.2.3"}) {
        IcmpEcho echo(address);
        EXPECT_FALSE(echo.Sent()) << address;
        EXPECT_FALSE(echo.Poll()) << address;
        EXPECT_FALSE(echo.Error().empty()) << address;
    }
}
