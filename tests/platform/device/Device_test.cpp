/*
 * Checks the language name worked out from the locale environment variables, and that the identity
 * queries give steady, non-empty answers.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Device, LanguageNamesFromTheLocale) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"de_DE.UTF-8", "German"},        {"en_GB", "English"},
        {"pt_BR.utf8", "Portuguese"},     {"C.UTF-8", "English"},
        {"sr_RS@latin", "SerboCroatian"}, {"xx_YY", "Unknown"}};
    // Either variable, if inherited from the shell, could override LANG and hide the value each
    // case sets.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    for (const auto& [locale, name] : cases) {
        setenv("LANG", locale, 1);
        EXPECT_EQ(Platform::Device::SystemLanguage(), name) << locale;
    }
    setenv("LC_ALL", "fr_FR.UTF-8", 1);  // takes precedence
    EXPECT_EQ(Platform::Device::SystemLanguage(), "French");
    unsetenv("LC_ALL");
}

TEST(Device, IdentityAnswersAreStableAndPresent) {
    // Two separate calls are compared, so an identifier made afresh for each call would fail here.
    EXPECT_EQ(Platform::Device::UniqueIdentifier(), Platform::Device::UniqueIdentifier());
    EXPECT_EQ(Platform::Device::UniqueIdentifier().size(), 32u);
    EXPECT_FALSE(Platform::Device::Model().empty());
    EXPECT_FALSE(Platform::Device::Name().empty());
    EXPECT_FALSE(Platform::Device::CanLaunchApplication("com.example.other"));
}
