/*
 * Checks the settings lookup: a JSON file can override built-in values, and callers read by dotted
 * key with a fallback of the type they want. Loaded values live in state shared by the whole
 * process, so the first test clears them at the end and compares with the built-in value it saved
 * at the start. The second test shows that a file is taken whole or not at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/storage/Settings.h"
#include "framework/storage/VLConstants.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

using Orlo::Core::Settings;

TEST(Settings, FileValuesReplaceBuiltInDefaultsByDottedKey) {
    const std::string builtIn = Velmora::VLConstants::AMPLITUDE_API_KEY();
    EXPECT_EQ(builtIn.size(), 32u);
    EXPECT_EQ(Settings::GetString("store.salt", "fallback"), "fallback");

    TestSupport::TempDir dir;
    const auto file = dir.Path() / "settings.json";
    // Both spellings must work: "analytics.batch" is found by walking into the nested object,
    // "push.app_id" as one flat key with a dot in it.
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(file, R"({
        "analytics": {"amplitude_api_key": "0123456789abcdef0123456789abcdef", "batch": 20},
        "push.app_id": "flat-key",
        "volume": 0.5, "debug": true })"));
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(file, &error)) << error;
    EXPECT_EQ(Velmora::VLConstants::AMPLITUDE_API_KEY(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Settings::GetString("push.app_id", "x"), "flat-key");
    EXPECT_EQ(Settings::GetInt("analytics.batch", 1), 20);
    EXPECT_EQ(Settings::GetDouble("volume", 1.0), 0.5);
    EXPECT_TRUE(Settings::GetBool("debug", false));
    EXPECT_EQ(Settings::GetString("analytics.missing", "d"), "d");
    // The path goes on past a text value, where there is nothing to walk into, so the fallback is
    // returned.
    EXPECT_EQ(Settings::GetString("analytics.amplitude_api_key.deeper", "d"), "d");

    // A value of the wrong kind falls back, and the report names the key but never the value.
    Platform::Log::StartCapture();
    EXPECT_EQ(Settings::GetString("analytics.batch", "d"), "d");
    EXPECT_EQ(Settings::GetInt("analytics.amplitude_api_key", 3), 3);
    EXPECT_TRUE(Platform::Log::CapturedContains("analytics.amplitude_api_key"));
    EXPECT_FALSE(Platform::Log::CapturedContains("0123456789abcdef"));

    Settings::Clear();
    EXPECT_EQ(Velmora::VLConstants::AMPLITUDE_API_KEY(), builtIn);
}

TEST(Settings, BadFilesAreRefusedAndChangeNothing) {
    Settings::Set("kept", "yes");
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
    };
    // The invalid text has a readable "kept" before it breaks off, so a load that applied entries
    // as it parsed would be caught. "[1]" is valid JSON but not an object.
    for (const Case& c :
         {Case{"missing", nullptr}, Case{"invalid", "{\"kept\": \"no\""}, Case{"a list", "[1]"}}) {
        const auto file = dir.Path() / c.name;
        if (c.text != nullptr) {
            ASSERT_TRUE(Platform::Files::WriteFileAtomic(file, c.text));
        }
        std::string error;
        EXPECT_FALSE(Settings::LoadFile(file, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(Settings::GetString("kept", "?"), "yes") << c.name;
    }
}
