// A settings file (--settings) through the game's schema and the settings store: checking never
// crashes; a file the schema accepts loads, and every setting in it reads back as its kind, texts
// without control characters (they would reach headers and log lines).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/GameSettings.h"
#include "framework/storage/Settings.h"
#include "platform/json/Reader.h"
#include "platform/json/Utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

// The schema's verdict is taken on its own, then compared with the store's. The comparison runs
// one way: a text the schema accepts must load, while a text it refuses may do either.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orlo::Core::Settings;
    using Orlo::Core::SettingsSchema;
    const std::string_view text = FuzzSupport::Text(data, size);
    const auto& schema = HornRush::App::GameSettings::Schema();
    const auto parsed = Platform::Json::ParseLenient(text);
    const bool accepted = parsed && !schema.Check(*parsed).has_value();
    // The store is shared by the whole process, so values left from the previous input would be
    // read below as if this text had set them.
    Settings::Clear();
    std::string error;
    // Loaded before the verdict is looked at, so that refused texts go through the loader too.
    const bool loaded = Settings::LoadText(text, &error);
    if (!accepted) {
        return 0;
    }
    HR_FUZZ_CHECK(loaded);
    for (const auto& rule : schema.Rules()) {
        if (!Settings::Has(rule.key)) {
            continue;
        }
        switch (rule.kind) {
            case SettingsSchema::Kind::Text: {
                // The fallback is itself a control character: if the key is present but the read
                // falls back, the next check fails.
                const std::string value = Settings::GetString(rule.key, "\x01");
                HR_FUZZ_CHECK(!Platform::Json::HasControlCharacter(value));
                HR_FUZZ_CHECK(Platform::Json::IsValidUtf8(value));
                // For a text, the rule's min and max bound its length in characters, not bytes.
                const auto characters = static_cast<double>(Platform::Json::CountCharacters(value));
                HR_FUZZ_CHECK(characters >= rule.min && characters <= rule.max);
                break;
            }
            case SettingsSchema::Kind::Integer: {
                // The fallback is the lowest 64-bit value, so falling back fails a rule whose min
                // lies above it.
                const auto value = Settings::GetInt(rule.key, INT64_MIN);
                HR_FUZZ_CHECK(static_cast<double>(value) >= rule.min &&
                              static_cast<double>(value) <= rule.max);
                break;
            }
            case SettingsSchema::Kind::Number: {
                const double value = Settings::GetDouble(rule.key, -1e300);
                HR_FUZZ_CHECK(value >= rule.min && value <= rule.max);
                break;
            }
            // Both answers are valid, so the read only has to return.
            case SettingsSchema::Kind::Bool:
                (void)Settings::GetBool(rule.key, false);
                break;
        }
    }
    return 0;
}
