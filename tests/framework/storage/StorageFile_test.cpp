/*
 * Checks the store's file byte by byte and how it behaves when that file is foreign, damaged,
 * impossible to write or written by another process. The content is compact JSON passed through
 * ROT47, and the helpers rebuild that form independently, so a mistake in the store's own encoder
 * cannot hide itself. Raw bytes are placed on disk before a store is opened, because the store
 * reads its file at that point and then answers from memory. The last tests cover the hash stored
 * among the entries and the encoding functions alone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "framework/storage/ROTSecuredLocalStorage.h"
#include "framework/storage/Settings.h"
#include "framework/storage/StorageConversionError.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

// Handed to posix_spawn below, so the child inherits the environment along with the variable set
// for it.
extern char** environ;

namespace fs = std::filesystem;
using Orlo::Core::LocalStorage;
using Orlo::Core::ROTSecuredLocalStorage;

namespace {

fs::path StoreFile(const std::string& product) {
    return Platform::Files::CacheDir() / product / "f7cd1587-9028-7f79-9750-fab6cbb01912";
}

std::string FileText(const std::string& product) {
    // The placeholder keeps a missing file distinct from an empty one in a failed comparison.
    return Platform::Files::ReadFile(StoreFile(product)).value_or("<missing>");
}

// ROT47 written out independently of the store, as another tool would do it.
std::string OtherToolRot47(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The 94 characters from '!' to '~' move by 47, half their number, so applying it twice
        // restores the text. '{' is 123: 123 - 33 + 47 = 137, which leaves 43 modulo 94, and 33 +
        // 43 is 76, 'L'. Spaces, control characters and bytes above '~' stay as they are.
        out.push_back(c >= '!' && c <= '~' ? static_cast<char>('!' + (c - '!' + 47) % 94)
                                           : static_cast<char>(c));
    }
    return out;
}

void WriteRaw(const std::string& product, const std::string& bytes) {
    // No store has been opened for this product yet, so the folder may not exist.
    fs::create_directories(StoreFile(product).parent_path());
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(StoreFile(product), bytes));
}

}  // namespace

TEST(StoreFile, IsRot47OfTheCompactJson) {
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    store->SetInt("b", 2);
    EXPECT_EQ(FileText("Horn Rush"), "LQ3QiaN");
    store->DeleteKey("b");
    EXPECT_EQ(FileText("Horn Rush"), "LN");

    store->SetInt("a", 3);
    store->SetFloat("f", 2.5f);
    store->SetFloat("w", 1.0f);
    // The file keeps seven significant digits of a float, so a third is written as 0.3333333 and
    // 1.0 as plain 1.
    store->SetFloat("third", 1.0f / 3.0f);
    store->SetLong("l", -1234567890123);
    // Quotes, backslashes and control characters are escaped, while the slash and the two UTF-8
    // bytes of the accented letter go out unchanged. A null text is written as null, not as "".
    store->SetString("s", "q\"\\\b\f\n\r\t/ \xC3\xA9");
    store->SetString("n", std::nullopt);
    const std::string json =
        R"({"a":3,"f":2.5,"w":1,"third":0.3333333,"l":-1234567890123,"s":"q\"\\\b\f\n\r\t/ )"
        "\xC3\xA9"
        R"(","n":null})";
    EXPECT_EQ(FileText("Horn Rush"), OtherToolRot47(json));
    // No byte-order mark, no trailing newline: the file is exactly that text.
    EXPECT_EQ(fs::file_size(StoreFile("Horn Rush")), json.size());
}

TEST(StoreFile, WrittenByAnotherToolIsRead) {
    // Members in any order, a byte-order mark, numbers as any JSON writer gives them.
    const std::string json = R"({ "tutorial_count" : 2, "player_name": "Ana \u00e9", "ratio": 2.50,
        "stamp": 1577836800, "flag": "1", "list": "5,6,,7" })";
    // The byte-order mark goes in front unrotated. Its bytes lie above '~', so ROT47 would leave
    // them alone in any case.
    WriteRaw("Horn Rush", "\xEF\xBB\xBF" + OtherToolRot47(json));
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    EXPECT_EQ(store->GetInt("tutorial_count"), 2);
    EXPECT_EQ(store->GetString("player_name"), "Ana \xC3\xA9");
    EXPECT_EQ(store->GetFloat("ratio"), 2.5f);
    EXPECT_EQ(store->GetLong("stamp"), 1577836800);
    EXPECT_TRUE(store->GetBool("flag"));
    EXPECT_EQ(store->GetStringArray("list"), (std::vector<std::string>{"5", "6", "", "7"}));
    // No copy beside the file means that it was accepted, not replaced by an empty store.
    EXPECT_FALSE(fs::exists(StoreFile("Horn Rush").string() + ".corrupt"));
}

TEST(StoreFile, UnreadableFileStartsEmptyAndIsKeptBeside) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first row is valid JSON but was never rotated: decoding turns its '{' into 'L', so it no
    // longer parses. The list decodes and parses, yet it is not an object.
    const std::vector<Case> cases = {
        {"plain JSON of another tool", R"({"a":1})"},
        {"not JSON", "garbage \x01\x02"},
        {"JSON list", OtherToolRot47("[1,2]")},
        {"truncated", OtherToolRot47(R"({"a":1,"b")")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::ResetInstances();
        // Without this, a copy left by the previous row could satisfy the check on the copy.
        fs::remove(StoreFile("Horn Rush").string() + ".corrupt");
        WriteRaw("Horn Rush", c.bytes);
        Platform::Log::StartCapture();
        auto store = LocalStorage::GetLocalStorage("Horn Rush");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetSerializedData().Size(), 0u);
        EXPECT_TRUE(Platform::Log::CapturedContains("cannot be read"));
        // The damaged file stays until the next write; a copy is kept for good.
        EXPECT_EQ(FileText("Horn Rush"), c.bytes);
        EXPECT_EQ(Platform::Files::ReadFile(StoreFile("Horn Rush").string() + ".corrupt"), c.bytes);
        store->SetInt("a", 5);
        // Only the new key is there; nothing from the damaged file is merged in.
        EXPECT_EQ(FileText("Horn Rush"), OtherToolRot47(R"({"a":5})"));
        EXPECT_EQ(Platform::Files::ReadFile(StoreFile("Horn Rush").string() + ".corrupt"), c.bytes);
    }
    // An empty file is simply an empty store.
    LocalStorage::ResetInstances();
    fs::remove(StoreFile("Horn Rush").string() + ".corrupt");
    WriteRaw("Horn Rush", "");
    EXPECT_EQ(LocalStorage::GetLocalStorage("Horn Rush")->GetSerializedData().Size(), 0u);
    EXPECT_FALSE(fs::exists(StoreFile("Horn Rush").string() + ".corrupt"));
}

TEST(StoreFile, FailedWriteKeepsThePreviousFile) {
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    store->SetInt("crowns", 7);
    const std::string before = FileText("Horn Rush");

    // A file-size limit stands in for a full disk (it holds for root as well as for others).
    struct sigaction ignore {};
    // Going over the limit sends SIGXFSZ, which would end the test process. Ignoring it turns the
    // event into an ordinary write error.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit changes, so the old value can be put back without privileges. The
    // 200-character name needs far more than 16 bytes.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Platform::Log::StartCapture();
    store->SetString("player_name", std::string(200, 'x'));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(FileText("Horn Rush"), before);
    EXPECT_TRUE(Platform::Log::CapturedContains("was not saved"));
    // The folder may hold the store's file and nothing else, so a failed write has to clean up any
    // temporary file it made.
    for (const auto& entry : fs::directory_iterator(StoreFile("Horn Rush").parent_path())) {
        EXPECT_EQ(entry.path().filename(), StoreFile("Horn Rush").filename()) << "left behind";
    }
    // The change is still in memory and reaches the file with the next successful write.
    EXPECT_EQ(store->GetStringOrDefault("player_name").size(), 200u);
    // Setting another key writes the whole map, which is how the unsaved name gets into the file
    // too.
    store->SetInt("crowns", 8);
    LocalStorage::ResetInstances();
    EXPECT_EQ(LocalStorage::GetLocalStorage("Horn Rush")->GetStringOrDefault("player_name").size(), 200u);
}

// Run as a separate process by the next test: writes a store and exits.
TEST(StoreFile, ChildProcessWrites) {
    // The variable is the switch: in an ordinary run it is unset and the test skips itself.
    const char* cacheDir = std::getenv("HR_STORE_CHILD");
    if (cacheDir == nullptr) {
        GTEST_SKIP() << "only run by StoreFile.NextProcessReadsWhatOneProcessWrote";
    }
    // The test main gave this process fresh folders; use the parent's cache folder instead.
    Platform::Files::SetCacheDir(cacheDir);
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    store->SetInt("player_crown", 12);
    store->SetFloat("MulForceValueCDID_6", 2.5f);
    store->SetString("player_name", "Bo");
    // The platform store has its own file, so the parent can check that both files carry over.
    LocalStorage::Instance()->SetLong("install_date", 1577836800);
}

TEST(StoreFile, NextProcessReadsWhatOneProcessWrote) {
    // The link points at the running test binary, so the child is the same program limited by the
    // filter to one test.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--gtest_filter=StoreFile.ChildProcessWrites"};
    std::vector<char*> argv;
    for (auto& a : args) {
        // argv points into the strings in args, which must therefore stay alive and unchanged
        // until the spawn. The null added below marks the end of the list.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // Set only around the spawn: the child gets its own copy of the environment, and the parent's
    // later tests do not see the variable.
    setenv("HR_STORE_CHILD", Platform::Files::CacheDir().c_str(), 1);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    unsetenv("HR_STORE_CHILD");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code is 0 only if its test run succeeded, so a failure there shows up here
    // and not as a missing value below.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The store is opened after the child has ended, so these values can only come from its files.
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    EXPECT_EQ(store->GetInt("player_crown"), 12);
    EXPECT_EQ(store->GetFloat("MulForceValueCDID_6"), 2.5f);
    EXPECT_EQ(store->GetString("player_name"), "Bo");
    EXPECT_EQ(LocalStorage::Instance()->GetLong("install_date"), 1577836800);
}

TEST(StoreFile, HashIsStableOnOneDeviceAndValidates) {
    auto store = LocalStorage::GetLocalStorage("Horn Rush");
    // GetSerializedDataForHashText is reached through the concrete class, so the factory's store
    // must be of that type.
    auto* secured = dynamic_cast<ROTSecuredLocalStorage*>(store.get());
    ASSERT_NE(secured, nullptr);
    store->SetInt("a", 1);
    EXPECT_TRUE(store->GetString("hash_key") == std::nullopt);
    // With no hash saved yet, validation fails; it does not pass for lack of anything to compare.
    EXPECT_FALSE(store->ValidateStorage());

    store->SaveWithHash();
    const std::string first = store->GetStringOrDefault("hash_key");
    // Forty lowercase hex digits are the text form of a SHA-1 digest.
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // No important keys: salt then device id.
    EXPECT_EQ(secured->GetSerializedDataForHashText(),
              ROTSecuredLocalStorage::CB_RANDOM() + Platform::Files::DeviceId());
    EXPECT_EQ(first,
              Platform::Crypto::Sha1Hex(ROTSecuredLocalStorage::CB_RANDOM() + Platform::Files::DeviceId()));
    // "a" is not among the keys that enter the hash, so changing it leaves the saved hash as it
    // was and still valid.
    store->SetInt("a", 2);
    store->SaveWithHash();
    EXPECT_EQ(store->GetStringOrDefault("hash_key"), first);
    EXPECT_TRUE(store->ValidateStorage());
    EXPECT_EQ(ROTSecuredLocalStorage::CB_RANDOM().size(), 31u);

    // The hash is an ordinary entry of the file.
    LocalStorage::ResetInstances();
    store = LocalStorage::GetLocalStorage("Horn Rush");
    EXPECT_TRUE(store->ValidateStorage());
    store->SetString("hash_key", "0000000000000000000000000000000000000000");
    EXPECT_FALSE(store->ValidateStorage());

    // The salt is a setting; one of the wrong length is refused.
    Orlo::Core::Settings::Set("store.salt", "0123456789012345678901234567890");
    store->SaveWithHash();
    EXPECT_NE(store->GetStringOrDefault("hash_key"), first);
    EXPECT_TRUE(store->ValidateStorage());
    // Five characters are refused and a 31-character salt stays in use. It is not the one the last
    // hash was made with, so validation now fails.
    Orlo::Core::Settings::Set("store.salt", "short");
    EXPECT_EQ(ROTSecuredLocalStorage::CB_RANDOM().size(), 31u);
    EXPECT_FALSE(store->ValidateStorage());
}

TEST(StoreFile, Rot47AndEncoding) {
    struct Case {
        std::string plain;
        std::string rotated;
    };
    const std::vector<Case> cases = {
        {"!", "P"},
        {"~", "O"},
        {"abc", "234"},
        {"{\"b\":2}", "LQ3QiaN"},
        {"{}", "LN"},
        {" \t\n", " \t\n"},
        {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
        {"", ""},
    };
    // Each row is checked in both directions, since the same function encodes and decodes.
    for (const Case& c : cases) {
        EXPECT_EQ(ROTSecuredLocalStorage::ROT47(c.plain), c.rotated) << c.plain;
        EXPECT_EQ(ROTSecuredLocalStorage::ROT47(c.rotated), c.plain) << c.plain;
        EXPECT_EQ(ROTSecuredLocalStorage::Decode(ROTSecuredLocalStorage::Encode(c.plain)), c.plain);
    }
    // These values sit on the edges of the rotated range: 33 becomes 80 and 126 becomes 79, while
    // 0, 32, 127 and 200 fall outside it and stay.
    const std::vector<std::uint8_t> bytes = {0, 32, 33, 126, 127, 200};
    EXPECT_EQ(ROTSecuredLocalStorage::ROT47(std::span<const std::uint8_t>(bytes)),
              (std::vector<std::uint8_t>{0, 32, 80, 79, 127, 200}));
    // Encode rotates first and applies Base64 to the result, so Decode has to undo the Base64
    // first.
    EXPECT_EQ(ROTSecuredLocalStorage::Encode("abc"), Platform::Crypto::Base64Encode("234"));
    EXPECT_THROW(ROTSecuredLocalStorage::Decode("not base64!"), Orlo::Core::StorageConversionError);
}
