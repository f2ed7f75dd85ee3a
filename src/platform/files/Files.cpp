#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/Log.h"

namespace Platform::Files {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "horn-rush";
constexpr const char* kDeviceIdFile = "device-id";
// The data folder inside a --cache-dir when there is no home to hold it.
constexpr const char* kDataBesideCache = "data";
// Only this user may read what the game keeps: the profile, the device id, the call logs.
constexpr mode_t kFolderMode = 0700;

struct State {
    std::mutex mutex;
    fs::path resourcesOverride;
    fs::path cacheOverride;
    std::string deviceId;
};

// Never destroyed: stores held by static objects may still write while the process shuts down.
State& TheState() {
    static State& state = *new State;
    return state;
}

// A write killed between making its temporary file and the rename (a crash, SIGKILL, power)
// leaves that file behind, and every such kill would add one more. The first write of a path in
// a process removes those leftovers of earlier runs; later writes of this process clean up after
// themselves.
void RemoveLeftoverTemps(const fs::path& dir, const std::string& prefix) {
    // Never destroyed, like the state above.
    static std::mutex& mutex = *new std::mutex;
    static std::unordered_set<std::string>& swept = *new std::unordered_set<std::string>;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert((dir / prefix).string()).second) {
            return;
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp's pattern: the prefix and six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    fs::path p(value);
    if (!p.is_absolute()) {
        return std::nullopt;
    }
    return p;
}

// No home, no folder: the system's temporary folder is shared by every user, who could read the
// profile there or put one in place before the game does.
std::optional<fs::path> HomeDir() {
    return AbsoluteEnv("HOME");
}

fs::path CacheOverride() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.cacheOverride;
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool LooksLikeDeviceId(const std::string& id) {
    if (id.size() < 8 || id.size() > 128) {
        return false;
    }
    for (char c : id) {
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        id.push_back(kHex[device() & 0xF]);
    }
    return id;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

fs::path ResourcesRoot() {
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        if (!s.resourcesOverride.empty()) {
            return s.resourcesOverride;
        }
    }
    if (const char* env = std::getenv("HORN_RUSH_RESOURCES"); env != nullptr && IsDir(env)) {
        return fs::path(env);
    }
    const fs::path exeDir = ExecutableDir();
    return ResourcesNear(exeDir).value_or(exeDir / "resources");
}

std::optional<fs::path> ResourcesNear(const fs::path& executableDir) {
    // The build tree links its source resources in beside the program; an installed program
    // finds them under <prefix>/share, wherever the prefix (or a package's root) is.
    for (fs::path candidate :
         {executableDir / "resources", executableDir.parent_path() / "share" / kAppFolder}) {
        if (IsDir(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

void SetResourcesRoot(fs::path root) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.resourcesOverride = std::move(root);
}

std::optional<fs::path> ResourcePath(std::string_view name, std::string_view extension) {
    if (name.empty()) {
        return std::nullopt;
    }
    fs::path relative(std::string(name) + std::string(extension));
    if (relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    fs::path full = ResourcesRoot() / relative;
    if (!IsFile(full)) {
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> ReadTextResource(std::string_view name) {
    for (const char* ext : {".json", ".txt"}) {
        if (auto path = ResourcePath(name, ext)) {
            return ReadText(*path);
        }
    }
    return std::nullopt;
}

fs::path CacheDir() {
    if (fs::path chosen = CacheOverride(); !chosen.empty()) {
        return chosen;
    }
    if (auto xdg = AbsoluteEnv("XDG_CACHE_HOME")) {
        return *xdg / kAppFolder;
    }
    if (auto home = HomeDir()) {
        return *home / ".cache" / kAppFolder;
    }
    return {};
}

void SetCacheDir(fs::path dir) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.cacheOverride = std::move(dir);
}

fs::path DataDir() {
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        return *xdg / kAppFolder;
    }
    if (auto home = HomeDir()) {
        return *home / ".local" / "share" / kAppFolder;
    }
    if (fs::path chosen = CacheOverride(); !chosen.empty()) {
        return chosen / kDataBesideCache;
    }
    return {};
}

bool FoldersKnown() {
    return !CacheDir().empty() && !DataDir().empty();
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadFile(const fs::path& path) {
    if (!IsFile(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(buffer).str();
}

std::optional<std::string> ReadBoundedFile(const fs::path& path, std::size_t maxBytes, std::string* why) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return fail("is not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            return fail("is larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<std::string> ReadText(const fs::path& path) {
    auto bytes = ReadFile(path);
    if (bytes && bytes->rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes->erase(0, 3);
    }
    return bytes;
}

bool CreateDirectories(const fs::path& path) {
    if (path.empty()) {
        return false;
    }
    // Made from the outermost missing folder inwards, each with the private mode; folders that
    // exist already keep theirs.
    std::vector<fs::path> missing;
    for (fs::path at = path; !at.empty() && !IsDir(at); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return IsDir(path);
}

#ifdef __EMSCRIPTEN__
// A web page's folders live in memory, copied from and to the browser's IndexedDB by the page
// (Module.hrPersist): every change is handed on at once, so a closed tab loses nothing.
EM_JS(void, PersistSoon, (), {
    if (Module.hrPersist) {
        Module.hrPersist();
    }
});
#else
namespace {
void PersistSoon() {}
}  // namespace
#endif

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, Durability durability,
                     std::string* error) {
    const auto report = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = reason;
        } else {
            Log::Error("cannot write {}: {}", path.string(), reason);
        }
        return false;
    };
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!CreateDirectories(dir)) {
        return report("cannot create its folder");
    }
    // The rename would put a regular file in place of a device or a link's target folder.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return report("it is not a regular file");
    }
    const std::string prefix = "." + path.filename().string() + ".";
    RemoveLeftoverTemps(dir, prefix);
    std::string tmpl = (dir / (prefix + "XXXXXX")).string();
    Fd fd(::mkstemp(tmpl.data()));
    if (fd.Get() < 0) {
        return report(std::strerror(errno));
    }
    auto fail = [&](const char* what) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return report(std::string(what) + " (" + std::strerror(err) + ")");
    };
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd.Get(), mode) != 0) {
        return fail("fchmod");
    }
    if (!WriteAll(fd.Get(), bytes)) {
        return fail("write");
    }
    // The data and the size it needs to be read back; the file's times may follow later.
    if (durability != Durability::Nothing && ::fdatasync(fd.Get()) != 0) {
        return fail("fdatasync");
    }
    if (::close(fd.Release()) != 0) {
        return fail("close");
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        return fail("rename");
    }
    if (durability == Durability::ContentsAndName) {
        // Make the rename itself durable; a failure here no longer endangers the data.
        Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY));
        if (dirFd.Get() >= 0) {
            ::fsync(dirFd.Get());
        }
    }
    PersistSoon();
    return true;
}

bool DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Warn("cannot delete {}: {}", path.string(), ec.message());
    }
    PersistSoon();
    return !Exists(path);
}

std::string DeviceId() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.deviceId.empty()) {
        return s.deviceId;
    }
    const fs::path file = DataDir() / kDeviceIdFile;
    if (auto stored = ReadText(file)) {
        std::string id = *stored;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) {
            id.pop_back();
        }
        if (LooksLikeDeviceId(id)) {
            s.deviceId = id;
            return s.deviceId;
        }
        Log::Warn("device id file {} is damaged; making a new one", file.string());
    }
    s.deviceId = NewDeviceId();
    if (!WriteFileAtomic(file, s.deviceId + "\n")) {
        Log::Warn("device id could not be stored; it holds for this run only");
    }
    return s.deviceId;
}

}  // namespace Platform::Files
