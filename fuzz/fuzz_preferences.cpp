// preferences.json as found in the data folder: reading never crashes, every key answers each
// typed read, and after a save a fresh read sees the same values (floats as the file writes them).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/storage/PreferencesFile.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzSupport::Scratch() / "data" / "preferences.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The keys the file may name, from any section.
    std::vector<std::string> keys{"", "volume", "name"};
    if (auto doc = Platform::Json::ParseLenient(FuzzSupport::Text(data, size)); doc && doc->IsObject()) {
        for (const auto& [section, members] : doc->Members()) {
            if (members.IsObject()) {
                for (const auto& [key, value] : members.Members()) {
                    keys.push_back(key);
                }
            }
        }
    }
    Orlo::Core::PreferencesFile first(file);
    struct Seen {
        bool has;
        std::int32_t i;
        float f;
        std::string s;
    };
    std::vector<Seen> seen;
    for (const auto& key : keys) {
        seen.push_back({first.HasKey(key), first.GetInt(key, -7), first.GetFloat(key, -7.5f),
                        first.GetString(key, "none")});
    }
    if (!first.Save()) {
        return 0;
    }
    Orlo::Core::PreferencesFile second(file);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        HR_FUZZ_CHECK(second.HasKey(keys[k]) == seen[k].has);
        HR_FUZZ_CHECK(second.GetInt(keys[k], -7) == seen[k].i);
        // Floats are stored with 7 significant digits, the file's format: equal as written.
        HR_FUZZ_CHECK(Platform::Json::FormatFloat(second.GetFloat(keys[k], -7.5f)) ==
                      Platform::Json::FormatFloat(seen[k].f));
        HR_FUZZ_CHECK(second.GetString(keys[k], "none") == seen[k].s);
    }
    return 0;
}
