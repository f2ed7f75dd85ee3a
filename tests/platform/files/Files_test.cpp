/*
 * Covers where the cache, data and resource folders are found, and how files are read, replaced
 * and deleted in them. Several tests change environment variables or the overrides, which belong
 * to the whole process, so the order of steps inside a test matters and an override is lifted
 * again by passing an empty path. Tests that touch the disk work in a temporary folder and count
 * its entries to show that no temporary file stays behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
namespace Files = Platform::Files;

TEST(Files, FoldersFollowTheXdgVariablesAndTheOverride) {
    const fs::path root = TestSupport::ProcessRoot();
    // These two checks need XDG_CACHE_HOME and XDG_DATA_HOME to point below the process root
    // already, since this test has not set them yet.
    EXPECT_EQ(Files::CacheDir(), root / "cache" / "horn-rush");
    EXPECT_EQ(Files::DataDir(), root / "data" / "horn-rush");

    // Unset or relative variables fall back to the home folder.
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::CacheDir(), root / ".cache" / "horn-rush");
    EXPECT_EQ(Files::DataDir(), root / ".local" / "share" / "horn-rush");

    Files::SetCacheDir("/tmp/somewhere");
    EXPECT_EQ(Files::CacheDir(), fs::path("/tmp/somewhere"));
    // An empty path lifts the override, and the lookup goes back to the variables as they now
    // stand, which means the home folder.
    Files::SetCacheDir({});
    EXPECT_EQ(Files::CacheDir(), root / ".cache" / "horn-rush");
}

TEST(Files, ResourcesAreFoundByPathLikeNames) {
    TestSupport::TempDir dir;
    fs::create_directories(dir.Path() / "HornRush");
    // The three bytes in front are a UTF-8 byte order mark; the text read back below comes without
    // them.
    ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "HornRush" / "Cards.json", "\xEF\xBB\xBF{\"Cards\":[]}"));
    ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "Notes.txt", "plain"));

    // The environment variable wins over the build tree.
    setenv("HORN_RUSH_RESOURCES", dir.Path().c_str(), 1);
    EXPECT_EQ(Files::ResourcesRoot(), dir.Path());
    // Names carry no extension: "HornRush/Cards" finds a .json file and "Notes" a .txt file.
    EXPECT_EQ(Files::ReadTextResource("HornRush/Cards").value_or("?"), "{\"Cards\":[]}");
    EXPECT_EQ(Files::ReadTextResource("Notes").value_or("?"), "plain");
    // Besides a plain miss, these are an empty name, an absolute path, two ways of climbing out of
    // the root, and a folder. Each must give no value.
    for (const char* missing :
         {"HornRush/Nope", "", "/etc/passwd", "../outside", "HornRush/../../x", "HornRush"}) {
        EXPECT_FALSE(Files::ReadTextResource(missing).has_value()) << missing;
    }

    TestSupport::TempDir other;
    Files::SetResourcesRoot(other.Path());
    EXPECT_EQ(Files::ResourcesRoot(), other.Path());
    EXPECT_FALSE(Files::ReadTextResource("Notes").has_value());
    Files::SetResourcesRoot({});
    // The environment variable is still set, so it decides again once the explicit root is gone.
    EXPECT_EQ(Files::ResourcesRoot(), dir.Path());
}

TEST(Files, ProgramsFindResourcesBesideThemElseUnderTheirPrefix) {
    struct Case {
        bool beside;
        bool share;
        const char* expected;  // relative to the prefix; "" = none
    };
    // The four cases cover each combination of the two folders. With both present, "bin/resources"
    // wins; "share/horn-rush" counts only when nothing lies beside the program.
    for (const Case& c : {Case{true, true, "bin/resources"}, Case{false, true, "share/horn-rush"},
                          Case{true, false, "bin/resources"}, Case{false, false, ""}}) {
        TestSupport::TempDir prefix;
        fs::create_directories(prefix.Path() / "bin");
        if (c.beside) {
            fs::create_directories(prefix.Path() / "bin" / "resources");
        }
        if (c.share) {
            fs::create_directories(prefix.Path() / "share" / "horn-rush");
        }
        const auto found = Files::ResourcesNear(prefix.Path() / "bin");
        if (*c.expected == '\0') {
            EXPECT_FALSE(found.has_value());
        } else {
            EXPECT_EQ(found.value_or("?"), prefix.Path() / c.expected) << c.beside << c.share;
        }
    }
}

TEST(Files, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
    TestSupport::TempDir dir;
    const fs::path file = dir.Path() / "sub" / "store";
    EXPECT_FALSE(Files::ReadFile(file).has_value());
    ASSERT_TRUE(Files::WriteFileAtomic(file, "first, and longer"));
    // The length is given because the text ends in a zero byte, which a plain literal would lose.
    // The text is also shorter than the first, so leftover bytes of the old contents would show.
    ASSERT_TRUE(Files::WriteFileAtomic(file, std::string("two\0", 4)));
    EXPECT_EQ(Files::ReadFile(file).value_or("?"), std::string("two\0", 4));
    ASSERT_TRUE(Files::WriteFileAtomic(file, ""));
    EXPECT_EQ(Files::ReadFile(file).value_or("?"), "");
    std::vector<fs::path> entries(fs::directory_iterator(dir.Path() / "sub"), fs::directory_iterator{});
    EXPECT_EQ(entries.size(), 1u);

    // A folder is not a file.
    EXPECT_FALSE(Files::ReadFile(dir.Path() / "sub").has_value());
    EXPECT_TRUE(Files::DeleteFile(file));
    // Deleting a file that is already gone still counts as success.
    EXPECT_TRUE(Files::DeleteFile(file));
    EXPECT_FALSE(Files::Exists(file));
}

TEST(Files, FailedWriteReportsFalseAndLeavesNoTemporaries) {
    TestSupport::TempDir dir;
    const fs::path file = dir.Path() / "store";
    ASSERT_TRUE(Files::WriteFileAtomic(file, "old"));
    Platform::Log::StartCapture();
    // A folder in the way cannot be replaced by the rename.
    const fs::path busy = dir.Path() / "busy";
    // The inner folder keeps "busy" from being empty, and finding it afterwards shows that the
    // failed write removed nothing.
    fs::create_directories(busy / "inside");
    EXPECT_FALSE(Files::WriteFileAtomic(busy, "new"));
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
    // A parent that is a file cannot become a folder.
    EXPECT_FALSE(Files::WriteFileAtomic(file / "child", "x"));
    EXPECT_EQ(Files::ReadFile(file).value_or("?"), "old");
    EXPECT_TRUE(Platform::Log::CapturedContains("cannot write"));
    std::vector<fs::path> entries(fs::directory_iterator(dir.Path()), fs::directory_iterator{});
    EXPECT_EQ(entries.size(), 2u);  // store and busy, no temporary left behind

    if (geteuid() != 0) {  // root ignores folder permissions
        // Mode 0500 lets the folder be listed and entered but allows no new entry, so neither a
        // temporary file nor a rename can succeed. Write permission must return afterwards, or
        // nothing in the folder could be removed.
        chmod(dir.Path().c_str(), 0500);
        EXPECT_FALSE(Files::WriteFileAtomic(file, "new"));
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(Files::ReadFile(file).value_or("?"), "old");
    }
}

TEST(Files, DeviceIdIsMadeOnceAndKept) {
    const std::string id = Files::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Files::DeviceId(), id);
    auto stored = Files::ReadText(Files::DataDir() / "device-id");
    ASSERT_TRUE(stored.has_value());
    // The stored form has a line end that the returned id lacks: 33 bytes on disk for 32
    // characters.
    EXPECT_EQ(*stored, id + "\n");
}

TEST(Files, WithoutAHomeThereIsNoFolderUnlessOneIsGiven) {
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        unsetenv(name);
    }
    // Never the shared temporary folder, where another user could read or plant a profile.
    EXPECT_EQ(Files::CacheDir(), fs::path());
    EXPECT_EQ(Files::DataDir(), fs::path());
    EXPECT_FALSE(Files::FoldersKnown());

    Files::SetCacheDir("/srv/game-cache");
    EXPECT_EQ(Files::CacheDir(), fs::path("/srv/game-cache"));
    // With no home to fall back on, the data folder is placed inside the given cache folder.
    EXPECT_EQ(Files::DataDir(), fs::path("/srv/game-cache/data"));
    EXPECT_TRUE(Files::FoldersKnown());
    Files::SetCacheDir({});

    // A relative HOME is treated like a missing one, since it would depend on the current folder.
    setenv("HOME", "relative-home", 1);
    EXPECT_FALSE(Files::FoldersKnown());
    setenv("HOME", TestSupport::ProcessRoot().c_str(), 1);
    EXPECT_TRUE(Files::FoldersKnown());
}

TEST(Files, NewFoldersAreForThisUserOnlyAndOldOnesKeepTheirMode) {
    TestSupport::TempDir dir;
    const fs::path shared = dir.Path() / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    // mkdir applies the umask, so the mode is set again to be exactly 0755.
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    // Under umask 022 a folder requested with 0777 comes out as 0755. Finding 0700 below therefore
    // shows that the narrow mode was asked for. The old umask is put back before the assertion,
    // which would leave the test early on failure.
    const mode_t previous = ::umask(022);
    const bool made = Files::CreateDirectories(shared / "a" / "b");
    ::umask(previous);
    ASSERT_TRUE(made);
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        // The mask drops the file type bits, so 040755 becomes 0755. A failed stat gives 01, which
        // matches none of the expected modes.
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 01;
    };
    EXPECT_EQ(mode(shared), 0755u);
    EXPECT_EQ(mode(shared / "a"), 0700u);
    EXPECT_EQ(mode(shared / "a" / "b"), 0700u);
    EXPECT_TRUE(Files::CreateDirectories(shared / "a"));  // already there
    // An empty path names no folder and is refused.
    EXPECT_FALSE(Files::CreateDirectories({}));
}

TEST(Files, BoundedReadsTakeSmallRegularFilesOnly) {
    TestSupport::TempDir dir;
    const fs::path fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The unnamed stream closes at the end of this statement, so all ten bytes are in the file
    // before it is read.
    std::ofstream(dir.Path() / "ten", std::ios::binary) << "0123456789";
    struct Case {
        fs::path path;
        std::size_t limit;
        bool read;
        const char* why;
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. /dev/zero has no
    // end, so it has to be turned away by its type, not by reading until the limit.
    const std::vector<Case> cases = {
        {dir.Path() / "ten", 10, true, ""},
        {dir.Path() / "ten", 9, false, "is larger than 9 bytes"},
        {dir.Path(), 100, false, "is not a regular file"},
        {fifo, 100, false, "is not a regular file"},  // and does not wait for a writer
        {"/dev/zero", 100, false, "is not a regular file"},
        {dir.Path() / "missing", 100, false, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string why;
        const auto bytes = Files::ReadBoundedFile(c.path, c.limit, &why);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (bytes) {
            EXPECT_EQ(*bytes, "0123456789");
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}
