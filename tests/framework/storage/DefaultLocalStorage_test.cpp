/*
 * Checks a key-value store kept in a JSON preferences file, the reader and writer of that file,
 * and the data folder lookup. The store puts typed values into a PreferencesFile and records each
 * key with its kind in one text entry, "__KEYS". A second PreferencesFile over the same path plays
 * the part of the next process, so those checks depend on what reached the disk. The last two
 * tests hand the file class odd JSON directly, without a store on top.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/storage/DefaultLocalStorage.h"
#include "framework/storage/PathHolder.h"
#include "framework/storage/PreferenceError.h"
#include "framework/storage/StorageConversionError.h"
#include "platform/files/Files.h"

using Orlo::Core::DefaultLocalStorage;
using Orlo::Core::PreferencesFile;

TEST(DefaultLocalStorage, KeepsValuesAndTheirRegistryInThePreferencesFile) {
    {
        DefaultLocalStorage store("Old Game");
        store.SetInt("i", 4);
        store.SetFloat("f", 1.0f);
        store.SetString("s", "text");
        store.SetLong("l", 77);
        // Setting a key again must neither add a second registry entry nor move the first: "i:int"
        // still leads the list below.
        store.SetInt("i", 5);
        // This value is stored without a registry entry. It can still be read by name, and
        // DeleteAll removes it too.
        store.SetStringWithoutKey("loose", "x");
        EXPECT_EQ(store.GetString("absent"), "");
        // 1LL << 40 does not fit in 32 bits. The refusal must leave nothing behind, neither a
        // value nor a key.
        EXPECT_THROW(store.SetLong("big", 1LL << 40), Orlo::Core::StorageConversionError);
        EXPECT_FALSE(store.HasKey("big"));
    }
    // Another process over the same file.
    PreferencesFile reread(Platform::Files::DataDir() / "preferences.json");
    EXPECT_EQ(reread.GetString("__KEYS"), "i:int,f:float,s:string,l:long");
    DefaultLocalStorage store("Old Game", reread);
    EXPECT_EQ(store.GetInt("i"), 5);
    EXPECT_EQ(store.GetFloat("f"), 1.0f);
    EXPECT_EQ(store.GetInt("f"), 0);  // a float preference is not an integer one
    EXPECT_EQ(store.GetString("s"), "text");
    EXPECT_EQ(store.GetLong("l"), 77);
    EXPECT_EQ(store.GetString("loose"), "x");

    const auto data = store.GetSerializedData();
    ASSERT_EQ(data.Size(), 3u);  // longs are left out
    EXPECT_EQ(data.Members()[0].first, "i");
    EXPECT_TRUE(data.IsInt32("i"));
    // No key counts towards the hash here, so the data for it is empty even with values stored.
    EXPECT_EQ(store.GetSerializedDataForHash().Size(), 0u);
    EXPECT_TRUE(store.ValidateStorage());

    store.DeleteKey("s");
    EXPECT_FALSE(store.HasKey("s"));
    // The store works on this same PreferencesFile object, so the shortened registry shows here
    // without reading the file again.
    EXPECT_EQ(reread.GetString("__KEYS"), "i:int,f:float,l:long");
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("i"));
    EXPECT_FALSE(store.HasKey("loose"));
}

TEST(DefaultLocalStorage, RefusedValuesRaise) {
    PreferencesFile preferences(Platform::Files::DataDir() / "other.json");
    DefaultLocalStorage store("Old Game", preferences);
    // One byte over the limit, the smallest text that must be refused.
    const std::string huge(PreferencesFile::kMaxTextBytes + 1, 'x');
    try {
        store.SetString("s", huge);
        FAIL() << "no error";
    } catch (const Orlo::Core::PreferenceError& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
    EXPECT_FALSE(preferences.HasKey("s"));
}

TEST(PathHolder, AnswersTheDataFolderOnce) {
    const std::string local = Orlo::Core::PathHolder::androidLocalDirPath();
    // The expected path is made canonical as well, so a data folder reached through a symbolic
    // link still compares equal.
    EXPECT_EQ(local, std::filesystem::weakly_canonical(Platform::Files::DataDir()).string());
    EXPECT_TRUE(std::filesystem::is_directory(local));
    EXPECT_EQ(Orlo::Core::PathHolder::androidExternalDirPath(), local);
    EXPECT_EQ(Orlo::Core::PathHolder::SavePath(), local);
}

// fuzz_preferences (AddressSanitizer): a section that is not an object was read through a
// temporary that was already gone.
TEST(PreferencesFileReading, SectionsOfTheWrongKindAreSkippedAndTheRestRead) {
    const auto file = Platform::Files::DataDir() / "odd-preferences.json";
    // Three oddities in one file: text inside the int section, a list where the float section
    // should be, and a null string. The sound entries "a" and "s" must survive them.
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(
        file, R"({"int":{"x":"7","a":3},"float":[1],"string":{"n":null,"s":"t"}})"));
    PreferencesFile preferences(file);
    EXPECT_EQ(preferences.GetInt("a", -1), 3);
    EXPECT_FALSE(preferences.HasKey("x"));
    EXPECT_FALSE(preferences.HasKey("n"));
    EXPECT_EQ(preferences.GetString("s"), "t");
    // "0" would be the list element's index. Getting the default back shows that the list was not
    // read as if it were an object.
    EXPECT_EQ(preferences.GetFloat("0", -2.0f), -2.0f);
}

// fuzz_preferences: a float past a float's range was kept as infinity and saved as "Infinity",
// which made the whole file unreadable on the next start: every preference lost.
TEST(PreferencesFileReading, NumbersPastAFloatNeverMakeTheFileUnreadable) {
    const auto file = Platform::Files::DataDir() / "big-preferences.json";
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(file, R"({"int":{"a":3},"float":{"huge":1e308,"ok":0.5}})"));
    PreferencesFile preferences(file);
    // 1e308 fits a double but is far past the largest float, about 3.4e38, so the entry is dropped
    // on load.
    EXPECT_FALSE(preferences.HasKey("huge"));
    // JSON has no number form for infinity or NaN, so both are refused when set and never get as
    // far as Save.
    EXPECT_FALSE(preferences.SetFloat("inf", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(preferences.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(preferences.Save());
    PreferencesFile reread(file);
    EXPECT_EQ(reread.GetInt("a", -1), 3);
    EXPECT_EQ(reread.GetFloat("ok", -1.0f), 0.5f);
    EXPECT_FALSE(reread.HasKey("inf"));
}
