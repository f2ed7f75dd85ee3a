#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(SharedLibrary, BindsAFunctionThatWorks) {
    std::string error;
    const auto math = SharedLibrary::Open("libm.so.6", &error);
    ASSERT_TRUE(math.has_value()) << error;
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math->Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(3.141592653589793), -1.0);
}

TEST(SharedLibrary, MissingLibraryAndMissingFunctionAreRefused) {
    std::string error;
    EXPECT_FALSE(SharedLibrary::Open("libhorn-rush-no-such-library.so.9", &error).has_value());
    EXPECT_NE(error.find("libhorn-rush-no-such-library.so.9"), std::string::npos) << error;

    const auto math = SharedLibrary::Open("libm.so.6", &error);
    ASSERT_TRUE(math.has_value()) << error;
    double (*missing)(double) = [](double x) { return x; };
    EXPECT_FALSE(math->Bind(missing, "horn_rush_no_such_function"));
    EXPECT_EQ(missing, nullptr);
}

}  // namespace
}  // namespace Platform
