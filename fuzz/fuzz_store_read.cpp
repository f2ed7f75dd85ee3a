// A store file as the game finds it on disk (damaged, hand-edited, written by something else):
// the store opens it without crashing, every read either answers or raises the store's own
// conversion error, and after one write the file on disk holds exactly what the store holds.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/storage/JSONLocalStorage.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/StorageConversionError.h"
#include "platform/json/Value.h"

namespace {

using Orlo::Core::LocalStorage;

const std::string kProduct = "Horn Rush";

// Every typed read of a key; a conversion error is the store's documented answer.
void ReadEverything(LocalStorage& store, const std::string& key) {
    const auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const Orlo::Core::StorageConversionError&) {
        }
    };
    attempt([&] { (void)store.GetInt(key); });
    attempt([&] { (void)store.GetLong(key); });
    attempt([&] { (void)store.GetFloat(key); });
    attempt([&] { (void)store.GetBool(key); });
    attempt([&] { (void)store.GetIntOrDefault(key); });
    attempt([&] { (void)store.GetFloatOrDefault(key, 5.0f); });
    attempt([&] { (void)store.GetString(key); });
    attempt([&] { (void)store.GetStringArray(key); });
    attempt([&] { (void)store.GetStringOrDefault(key); });
    HR_FUZZ_CHECK(store.HasKey(key));
}

std::vector<std::pair<std::string, std::optional<std::string>>> Snapshot(LocalStorage& store) {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    const auto map = store.GetSerializedData();
    for (const auto& [key, value] : map.Members()) {
        std::optional<std::string> text;
        try {
            text = store.GetString(key);
        } catch (const Orlo::Core::StorageConversionError&) {
            text = "<unreadable>";
        }
        out.emplace_back(key, std::move(text));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = Orlo::Core::JSONLocalStorage::FILE_ROOT_PATH() / kProduct;
    std::filesystem::create_directories(dir);
    const auto file = dir / Orlo::Core::JSONLocalStorage::FILENAME;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    LocalStorage::ResetInstances();
    auto store = LocalStorage::GetLocalStorage(kProduct);
    HR_FUZZ_CHECK(store != nullptr);
    std::vector<std::string> keys;
    const auto map = store->GetSerializedData();
    for (const auto& member : map.Members()) {
        keys.push_back(member.first);
    }
    for (const auto& key : keys) {
        ReadEverything(*store, key);
    }

    // One write, then a fresh read of the file: nothing the store held is lost or changed.
    store->SetInt("fuzz_probe", 7);
    const auto before = Snapshot(*store);
    LocalStorage::ResetInstances();
    auto reread = LocalStorage::GetLocalStorage(kProduct);
    HR_FUZZ_CHECK(reread->GetInt("fuzz_probe") == 7);
    HR_FUZZ_CHECK(Snapshot(*reread) == before);
    LocalStorage::ResetInstances();
    return 0;
}
