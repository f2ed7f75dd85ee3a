/*
 * Pins down how the game's key-value store converts, saves and reloads its values. Stores come
 * from a factory that hands out shared instances, so most tests take one through GameStore, change
 * it, and call Restarted to drop the instances and read the file again. The store writes on each
 * change, which is why no test calls a save before restarting. Typed reads raise on a value they
 * cannot convert, the tolerant reads return nothing instead, and the OrDefault reads decide by
 * whether the key exists. The remaining tests cover the text export, the import, and when a write
 * is skipped or repeated.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "framework/storage/ROTSecuredLocalStorage.h"
#include "framework/storage/StorageConversionError.h"
#include "framework/storage/VLConstants.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

using Orlo::Core::LocalStorage;
using Orlo::Core::StorageConversionError;
using Orlo::Core::StorageMap;

namespace {

// Repeated calls give the same instance until another game name is asked for or the instances are
// reset, so tests can call this freely in place of keeping a pointer.
std::shared_ptr<LocalStorage> GameStore() {
    return LocalStorage::GetLocalStorage("Horn Rush");
}

// A new process as far as the stores are concerned: the next request reads the files again.
std::shared_ptr<LocalStorage> Restarted() {
    // Only the factory lets go here. A shared_ptr a test still holds keeps the old store and its
    // old values, so later checks must use the returned pointer.
    LocalStorage::ResetInstances();
    return GameStore();
}

}  // namespace

TEST(LocalStorage, FreshInstallGivesTheFixedDefaultsAndNoFile) {
    auto store = GameStore();
    EXPECT_EQ(store->GetInt("k"), 0);
    EXPECT_EQ(store->GetLong("k"), 0);
    EXPECT_EQ(store->GetFloat("k"), 0.0f);
    // Absent text reads as no value here, while GetStringOrDefault below turns the same absence
    // into "".
    EXPECT_FALSE(store->GetString("k").has_value());
    EXPECT_FALSE(store->GetStringArray("k").has_value());
    EXPECT_EQ(store->GetStringOrDefault("k"), "");
    EXPECT_FALSE(store->GetBool("k"));
    EXPECT_FALSE(store->GetBoolOrDefault("k"));
    EXPECT_EQ(store->GetIntOrDefault("k"), 0);
    EXPECT_EQ(store->GetLongOrDefault("k"), 0);
    EXPECT_EQ(store->GetFloatOrDefault("k", 5.0f), 5.0f);
    EXPECT_FALSE(store->HasKey("k"));
    // Reading and deleting absent keys write nothing.
    store->DeleteKey("k");
    const auto file = Platform::Files::CacheDir() / "Horn Rush" / "f7cd1587-9028-7f79-9750-fab6cbb01912";
    // Opening the store is enough to have the folder; the file itself appears with the first set.
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(file));
    store->SetInt("a", 3);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(LocalStorage, FactoryKeepsOnePlatformStoreAndTheLastGameStore) {
    EXPECT_EQ(LocalStorage::GetLocalStorage("Velmora"), LocalStorage::Instance());
    EXPECT_EQ(LocalStorage::Instance()->ProductName(), Velmora::VLConstants::PlatformAppName);
    auto game = GameStore();
    // These compare pointers, not contents: the factory must return the very same object.
    EXPECT_EQ(GameStore(), game);
    EXPECT_NE(game, LocalStorage::Instance());
    game->SetInt("rounds", 4);

    // A third name replaces the game store; asking for the old name again reads its file anew.
    auto other = LocalStorage::GetLocalStorage("Other Game");
    EXPECT_EQ(other->ProductName(), "Other Game");
    // Each product has a file of its own, so the rounds saved under the first name are not visible
    // here.
    EXPECT_EQ(other->GetInt("rounds"), 0);
    auto again = GameStore();
    // The variable game still holds the old object, so its address cannot be reused and the
    // inequality really means a new store.
    EXPECT_NE(again, game);
    EXPECT_EQ(again->GetInt("rounds"), 4);
    // Product names compare exactly.
    EXPECT_NE(LocalStorage::GetLocalStorage("velmora"), LocalStorage::Instance());
}

// One row: how a value is stored, which read is asked for, and what it gives (or that it raises).
struct ConversionCase {
    const char* name;
    // The setter carries its value inside the closure, so a row needs no separate field for each
    // kind of value.
    std::function<void(LocalStorage&)> set;
    std::function<std::string(const LocalStorage&)> get;
    std::optional<std::string> expected;  // empty: the read raises StorageConversionError
    bool afterRestart = false;            // read from a fresh store over the written file
};

std::string Text(std::int32_t i) {
    return std::to_string(i);
}
std::string Text(std::int64_t i) {
    return std::to_string(i);
}
// Nine significant digits tell any two different finite floats apart, so comparing these texts is
// as strict as comparing the values. For example, 0.1f gives 0.100000001.
std::string Text(float f) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(f));
    return buffer;
}

TEST(LocalStorage, ConversionsFollowTheStoreRules) {
    // All rows use the one key "v", so any setter can be paired with any getter.
    const auto getInt = [](const LocalStorage& s) { return Text(s.GetInt("v")); };
    const auto getLong = [](const LocalStorage& s) { return Text(s.GetLong("v")); };
    const auto getFloat = [](const LocalStorage& s) { return Text(s.GetFloat("v")); };
    const auto getString = [](const LocalStorage& s) { return s.GetString("v").value_or("<none>"); };
    const auto getBool = [](const LocalStorage& s) { return std::string(s.GetBool("v") ? "true" : "false"); };
    // Each of these takes the value first and returns the setter with a copy captured, so it stays
    // valid after the argument is gone.
    const auto setInt = [](std::int32_t i) { return [i](LocalStorage& s) { s.SetInt("v", i); }; };
    const auto setLong = [](std::int64_t i) { return [i](LocalStorage& s) { s.SetLong("v", i); }; };
    const auto setFloat = [](float f) { return [f](LocalStorage& s) { s.SetFloat("v", f); }; };
    const auto setString = [](std::optional<std::string> t) {
        return [t](LocalStorage& s) { s.SetString("v", t); };
    };

    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Whatever
    // falls outside the target's range raises instead of being cut off, so 2147483647 reads as an
    // int and 1 << 31, one more, does not. Text converts only if the whole of it is a number of
    // the kind asked for: " 42 " and "+42" are ints, "2.5" is only a float, and "" is neither. A
    // bool is stored as 1 or 0, and 2 reads false, so the test is for one and not for non-zero.
    const std::vector<ConversionCase> cases = {
        {"int as int", setInt(3), getInt, "3"},
        {"int as text", setInt(-17), getString, "-17"},
        {"int as text after restart", setInt(3), getString, "3", true},
        {"int as float", setInt(7), getFloat, "7"},
        {"float half down to even", setFloat(2.5f), getInt, "2"},
        {"float half up to even", setFloat(3.5f), getInt, "4"},
        {"negative half to even", setFloat(-2.5f), getInt, "-2"},
        {"float as long", setFloat(3.5f), getLong, "4"},
        {"float as text", setFloat(2.1f), getString, "2.1"},
        {"whole float as text", setFloat(1.0f), getString, "1"},
        {"whole float after restart", setFloat(1.0f), getFloat, "1", true},
        {"float after restart", setFloat(0.1f), getFloat, Text(0.1f), true},
        {"float after restart as text", setFloat(0.1f), getString, "0.1", true},
        {"float too large for int", setFloat(3e9f), getInt, std::nullopt},
        {"long as long", setLong(1234567890123), getLong, "1234567890123"},
        {"long after restart", setLong(-1234567890123), getLong, "-1234567890123", true},
        {"long out of int range", setLong(std::int64_t{1} << 31), getInt, std::nullopt},
        {"long at int max", setLong(2147483647), getInt, "2147483647"},
        {"numeric text as int", setString(" 42 "), getInt, "42"},
        {"signed text as int", setString("+42"), getInt, "42"},
        {"fraction text as int", setString("2.5"), getInt, std::nullopt},
        {"fraction text as float", setString("2.5"), getFloat, "2.5"},
        {"exponent text as float", setString("1e3"), getFloat, "1000"},
        {"word as int", setString("x"), getInt, std::nullopt},
        {"word as long", setString("x"), getLong, std::nullopt},
        {"word as float", setString("x"), getFloat, std::nullopt},
        {"empty text as int", setString(""), getInt, std::nullopt},
        {"text too long for int", setString("99999999999"), getInt, std::nullopt},
        {"text as long", setString("99999999999"), getLong, "99999999999"},
        {"text unchanged", setString("a \"b\"\n"), getString, "a \"b\"\n"},
        {"null text", setString(std::nullopt), getString, "<none>"},
        {"null after restart", setString(std::nullopt), getString, "<none>", true},
        {"bool true", [](LocalStorage& s) { s.SetBool("v", true); }, getInt, "1"},
        {"bool false", [](LocalStorage& s) { s.SetBool("v", false); }, getInt, "0"},
        {"one reads true", setInt(1), getBool, "true"},
        {"two reads false", setInt(2), getBool, "false"},
        {"text one reads true", setString("1"), getBool, "true"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset drops the previous row's instance, and DeleteAll then clears what that row
        // left in the file. Both are needed for a row to start from nothing.
        LocalStorage::ResetInstances();
        auto store = GameStore();
        store->DeleteAll();
        c.set(*store);
        if (c.afterRestart) {
            // The pointer must be replaced, since the old store would answer from memory with the
            // kind that was set and not the one parsed from the file.
            store = Restarted();
        }
        if (c.expected) {
            EXPECT_EQ(c.get(*store), *c.expected);
        } else {
            EXPECT_THROW(c.get(*store), StorageConversionError);
        }
    }
}

TEST(LocalStorage, OrDefaultReadsAskForTheKeyFirst) {
    auto store = GameStore();
    // A null text is still an entry: HasKey says yes, and the OrDefault read turns the null into
    // "".
    store->SetString("s", std::nullopt);
    EXPECT_TRUE(store->HasKey("s"));
    EXPECT_EQ(store->GetStringOrDefault("s"), "");
    store->SetFloat("f", 0.0f);
    // The stored 0 wins over the default 5, because the key's presence decides and not its value.
    EXPECT_EQ(store->GetFloatOrDefault("f", 5.0f), 0.0f);
    store->SetLong("l", 1LL << 40);
    EXPECT_EQ(store->GetLongOrDefault("l"), 1LL << 40);
    store->SetInt("b", 1);
    EXPECT_TRUE(store->GetBoolOrDefault("b"));
    store->SetString("word", "x");
    // A default stands in only for an absent key. A key that exists with an unusable value still
    // raises.
    EXPECT_THROW(store->GetIntOrDefault("word"), StorageConversionError);
}

// The tolerant reads take a value of the wrong kind as absent and name only its key, once; the
// typed reads still raise; the next write of the key repairs it.
TEST(LocalStorage, TolerantReadsTakeAValueOfTheWrongKindAsAbsent) {
    auto store = GameStore();
    store->SetString("word", "abc");
    // Too wide for 32 bits but a valid long: ReadInt must treat it as absent while ReadLong still
    // returns it.
    store->SetLong("wide", 1LL << 40);
    store->SetInt("n", 7);
    store->SetFloat("f", 2.5f);
    Platform::Log::StartCapture();
    // The count taken here lets the check below look only at lines logged by the reads, whatever
    // was captured earlier.
    const std::size_t before = Platform::Log::CapturedLines().size();
    EXPECT_FALSE(store->ReadInt("word").has_value());
    EXPECT_FALSE(store->ReadInt("word").has_value());
    EXPECT_FALSE(store->ReadLong("word").has_value());
    EXPECT_FALSE(store->ReadFloat("word").has_value());
    EXPECT_FALSE(store->ReadInt("wide").has_value());
    EXPECT_EQ(store->ReadLong("wide"), 1LL << 40);
    EXPECT_EQ(store->ReadInt("n"), 7);
    EXPECT_EQ(store->ReadFloat("f"), 2.5f);
    EXPECT_FALSE(store->ReadInt("absent").has_value());
    std::vector<std::string> lines = Platform::Log::CapturedLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_EQ(lines.size(), 2u);  // once for "word" (whatever kind was asked), once for "wide"
    for (const std::string& line : lines) {
        // The stored text must not reach the log; the line may name the key alone.
        EXPECT_EQ(line.find("abc"), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find("'word'"), std::string::npos) << lines[0];
    EXPECT_THROW(store->GetInt("word"), StorageConversionError);
    store->SetInt("word", 4);
    // Reading after a restart shows that the repaired value replaced the bad one in the file as
    // well as in memory.
    EXPECT_EQ(Restarted()->ReadInt("word"), 4);
}

TEST(LocalStorage, StringArraysKeepEmptyPiecesAndSplitAtEveryComma) {
    struct Case {
        std::vector<std::string> stored;
        std::optional<std::vector<std::string>> read;
    };
    // Pieces are joined with commas and split again at each one, so a comma inside a piece is not
    // kept apart: {"a,b", "c"} is stored as "a,b,c" and comes back as three pieces. {"", ""}
    // becomes "," and returns as two empty pieces. {""} joins to empty text, which reads as no
    // array at all, and an empty list reads the same way.
    const std::vector<Case> cases = {
        {{"a", "", "b"}, std::vector<std::string>{"a", "", "b"}},
        {{"a,b", "c"}, std::vector<std::string>{"a", "b", "c"}},
        {{"", ""}, std::vector<std::string>{"", ""}},
        {{"one"}, std::vector<std::string>{"one"}},
        {{}, std::nullopt},
        {{""}, std::nullopt},
    };
    auto store = GameStore();
    for (const Case& c : cases) {
        store->SetStringArray("list", c.stored);
        EXPECT_EQ(store->GetStringArray("list"), c.read) << store->GetStringOrDefault("list");
    }
    store->SetStringArray("list", {"a", "", "b"});
    EXPECT_EQ(store->GetString("list"), "a,,b");
}

TEST(LocalStorage, IncrementAndDecrementWriteThrough) {
    auto store = GameStore();
    // An absent key counts from 0, so two increments give 2 and the single decrement of "m" gives
    // -1.
    store->Increment("n");
    store->Increment("n");
    store->Decrement("m");
    EXPECT_EQ(Restarted()->GetInt("n"), 2);
    EXPECT_EQ(GameStore()->GetInt("m"), -1);
    GameStore()->SetInt("top", std::numeric_limits<std::int32_t>::max());
    // At the top of the range the value wraps without raising: 2147483647 becomes -2147483648.
    GameStore()->Increment("top");
    EXPECT_EQ(GameStore()->GetInt("top"), std::numeric_limits<std::int32_t>::min());
}

TEST(LocalStorage, SetReplacesInPlaceAndDeleteRemoves) {
    auto store = GameStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // The new value has another kind, yet the key keeps its first place in the order checked
    // below.
    store->SetString("a", "x");
    const StorageMap data = store->GetSerializedData();
    ASSERT_EQ(data.Size(), 2u);
    EXPECT_EQ(data.Members()[0].first, "a");
    EXPECT_EQ(data.Members()[1].first, "b");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(Restarted()->HasKey("a"));
    // Restarted has already put a freshly loaded store in the factory, so this also reads what the
    // file held.
    EXPECT_EQ(GameStore()->GetInt("b"), 2);
    // The copy handed out earlier is not the store's map.
    EXPECT_EQ(data.Size(), 2u);
}

TEST(LocalStorage, DeleteAllEmptiesTheFileAndRemovesTheOpponentsFile) {
    // This file lies in the data folder, outside the store's own cache folder, and DeleteAll has
    // to remove it as well.
    const auto leftover = Platform::Files::DataDir() / "someFileName";
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(leftover, "old"));
    auto store = GameStore();
    store->SetInt("a", 1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    // "LN" is the encoded form of "{}": the store's file is emptied, not deleted.
    EXPECT_EQ(Platform::Files::ReadFile(Platform::Files::CacheDir() / "Horn Rush" /
                                        "f7cd1587-9028-7f79-9750-fab6cbb01912"),
              "LN");
}

TEST(LocalStorage, SerializedDataTextWritesNumbersBareAndTheRestQuoted) {
    auto store = GameStore();
    EXPECT_EQ(store->GetSerializedDataJSON(), "{  }");
    // Only a 32-bit int and a single-precision float are written bare. The long 4 comes out as
    // "4", and the null text as "".
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);
    store->SetLong("l", 4);
    store->SetString("s", "a\"b");
    store->SetString("n", std::nullopt);
    const std::string expected = R"({ "i":3, "f":2.5, "l":"4", "s":"a"b", "n":"" })";
    EXPECT_EQ(store->GetSerializedDataJSON(), expected);
    EXPECT_EQ(store->GetSerializeDataForHashJSON(), expected);
    // Reloaded numbers are 64-bit integers and doubles: quoted.
    EXPECT_EQ(Restarted()->GetSerializedDataJSON(), R"({ "i":"3", "f":"2.5", "l":"4", "s":"a"b", "n":"" })");
}

TEST(LocalStorage, DeserializeDataImportsByTextFormSkippingMigrationKeys) {
    auto source = LocalStorage::GetLocalStorage("Source");
    source->SetString("count", "12");
    source->SetString("ratio", "2.5");
    source->SetString("big", "1e300");
    source->SetString("name", "Ann");
    source->SetLong("stamp", 1LL << 40);
    source->SetString("facebook_user_id", "secret-id");
    source->SetString("push_notification_token", "tok");
    // A copy, taken before GameStore below replaces "Source" as the factory's current game store.
    const StorageMap data = source->GetSerializedData();

    auto store = GameStore();
    // Each value is judged by its text, not by the kind it had in the source. "12" becomes a
    // 32-bit int, "2.5" a float, and "Ann" stays text. The long 1099511627776 is too big for an
    // int and so ends up as a float.
    EXPECT_TRUE(store->DeserializeData(data));
    const StorageMap imported = store->GetSerializedData();
    EXPECT_TRUE(imported.IsInt32("count"));
    EXPECT_EQ(store->GetInt("count"), 12);
    EXPECT_TRUE(imported.Find("ratio")->IsSingle());
    EXPECT_EQ(store->GetFloat("ratio"), 2.5f);
    // "1e300" is numeric but beyond a float's range of about 3.4e38, so the import yields
    // infinity.
    EXPECT_TRUE(std::isinf(store->GetFloat("big")));
    EXPECT_EQ(store->GetString("name"), "Ann");
    // Too large for 32 bits: it becomes a float.
    EXPECT_TRUE(imported.Find("stamp")->IsSingle());
    EXPECT_FALSE(store->HasKey("facebook_user_id"));
    EXPECT_FALSE(store->HasKey("push_notification_token"));
    // The import reaches the file without a separate save.
    EXPECT_EQ(Restarted()->GetInt("count"), 12);
}

TEST(LocalStorage, GenericGetReadsOnlyWhenTheCachedValueIsUnset) {
    auto store = GameStore();
    store->SetInt("i", 9);
    store->SetFloat("f", 1.5f);
    // Zero means not read yet, so the store is asked and gives 9. Once the cached value is 4 it is
    // returned as it is, although the store still holds 9.
    std::int32_t cachedInt = 0;
    EXPECT_EQ(LocalStorage::GenericGet("i", cachedInt, *store), 9);
    cachedInt = 4;
    EXPECT_EQ(LocalStorage::GenericGet("i", cachedInt, *store), 4);
    float cachedFloat = 0.0f;
    EXPECT_EQ(LocalStorage::GenericGet("f", cachedFloat, *store), 1.5f);
    // A negative value counts as set; only zero sends the call to the store.
    cachedFloat = -1.0f;
    EXPECT_EQ(LocalStorage::GenericGet("f", cachedFloat, *store), -1.0f);
}

// Setting a key to the value it already holds writes nothing (the file says it already); a change
// of kind is a change; and after a write that failed, the next set writes whatever it sets, so the
// file catches up.
TEST(LocalStorage, SettingTheValueAKeyHoldsWritesOnlyWhenTheFileLagsBehind) {
    auto store = GameStore();
    const auto file = Platform::Files::CacheDir() / "Horn Rush" / "f7cd1587-9028-7f79-9750-fab6cbb01912";
    // Every write replaces the file: a new inode.
    auto inode = [&] {
        struct stat st {};
        // A missing file gives 0, so the lambda can be called whether or not the file exists.
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    store->SetInt("crowns", 3);
    store->SetString("name", "Ada");
    const auto first = inode();
    store->SetInt("crowns", 3);
    store->SetString("name", "Ada");
    EXPECT_EQ(inode(), first);
    store->SetLong("crowns", 3);  // the same number, not the same kind
    EXPECT_NE(inode(), first);

    const auto beforeFull = inode();
    {
        // A full disk: no file may grow past a few bytes.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // A write past the size limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the store can handle.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 16 bytes. The hard limit stays, because an unprivileged
        // process could not raise it again afterwards.
        rlimit limit{16, old.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // This write fails, so memory now says "Grace" while the file still says "Ada".
        store->SetString("name", "Grace");
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    }
    // The same inode means that the failed attempt did not replace the good file.
    EXPECT_EQ(inode(), beforeFull);
    store->SetString("name", "Grace");  // held already, but not yet in the file
    EXPECT_NE(inode(), beforeFull);
    EXPECT_EQ(Restarted()->GetStringOrDefault("name"), "Grace");
}
