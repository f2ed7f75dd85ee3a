// Reads every #include under src/ and fails when a layer reaches up: app → game → analytics →
// framework → platform, and only platform includes the third-party libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Lowest first: a file may include its own layer and the ones below.
constexpr std::array<std::string_view, 5> kLayers = {"platform", "framework", "analytics", "game", "app"};

// The rank is the index in kLayers, so "platform" is 0 and "app" is 4. Any other name, such as
// "fmt", gives nullopt, which LayerViolations uses to tell library headers from the project's own.
std::optional<int> LayerRank(std::string_view name) {
    auto it = std::find(kLayers.begin(), kLayers.end(), name);
    if (it == kLayers.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - kLayers.begin());
}

// Library headers any layer may use: the standard library (no extension), the operating system's
// C interface, and fmt (the formatting the one logger speaks). CLI11 belongs to the program.
bool AllowedAbove(const std::string& header, int rank) {
    // The whole string is searched for a dot, so <vector> passes here while <sys/stat.h> goes on
    // to the checks below.
    if (header.find('.') == std::string::npos) {
        return true;  // <vector>, <cstdio>, ...
    }
    static const std::array<std::string_view, 9> kSystem = {
        "unistd.h", "spawn.h", "signal.h", "sched.h", "poll.h", "fcntl.h", "locale.h", "errno.h", "time.h"};
    if (std::find(kSystem.begin(), kSystem.end(), header) != kSystem.end() || header.starts_with("sys/") ||
        header.starts_with("fmt/")) {
        return true;
    }
    // Only rank 4 may use CLI/ headers. The dereference relies on "app" staying in kLayers.
    return header.starts_with("CLI/") && rank == *LayerRank("app");
}

// One line per include that breaks the layer order, "file: includes header (reason)".
std::vector<std::string> LayerViolations(const fs::path& srcRoot) {
    // Group 1 is the opening delimiter and group 2 the header. The anchor skips an include behind
    // //, while "#  include" still matches.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
            continue;
        }
        const fs::path relative = fs::relative(path, srcRoot);
        // The first folder below srcRoot names the layer. A file lying directly in srcRoot yields
        // its own file name here, so it is reported as outside every layer.
        const std::optional<int> rank = LayerRank(relative.begin()->string());
        if (!rank) {
            found.push_back(relative.string() + ": outside every layer");
            continue;
        }
        std::ifstream in(path);
        std::string line;
        // The groups point into line, so they must be read before the next getline overwrites it.
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, kInclude)) {
                continue;
            }
            const std::string header = match[2];
            const std::string firstPart = fs::path(header).begin()->string();
            // A layer name settles the matter whichever delimiters are used: game (3) including
            // "analytics/x/X.h" (2) passes, while analytics (2) including "game/battle/G.h" (3) is
            // reported.
            if (const std::optional<int> target = LayerRank(firstPart)) {
                if (*target > *rank) {
                    found.push_back(relative.string() + ": includes " + header + " (a layer above)");
                }
                continue;
            }
            // Only the quoted form is looked up beside the including file. If nothing exists
            // there, the header falls through to the library rule.
            if (match[1] == "\"" && fs::exists(path.parent_path() / header)) {
                continue;  // a neighbour in the same folder
            }
            if (*rank != *LayerRank("platform") && !AllowedAbove(header, *rank)) {
                found.push_back(relative.string() + ": includes " + header +
                                " (a library only platform may use)");
            }
        }
    }
    // Directory iteration has no specified order; sorting keeps the report stable between runs.
    std::sort(found.begin(), found.end());
    return found;
}

void WriteFile(const fs::path& path, const std::string& text) {
    // An ofstream does not create missing folders. The temporary stream closes at the end of its
    // statement, so the text is written out before the scan reads it.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The first folder of file sets the layer under test; violates says whether the report must hold
// at least one line for that file.
struct FixtureCase {
    const char* file;
    const char* text;
    bool violates;
};

TEST(IncludeLayers, FindsEveryKindOfBreakAndPassesTheAllowedOnes) {
    const FixtureCase cases[] = {
        {"platform/a/A.cpp", "#include <SDL.h>\n#include \"platform/b/B.h\"\n", false},
        {"platform/a/Up.cpp", "#include \"framework/core/C.h\"\n", true},
        {"framework/core/C.cpp", "#include \"platform/a/A.h\"\n#include <fmt/format.h>\n#include <vector>\n",
         false},
        {"framework/core/Sdl.cpp", "#  include <SDL2/SDL.h>\n", true},
        {"analytics/x/X.cpp", "#include \"game/battle/G.h\"\n", true},
        {"game/battle/G.cpp", "#include \"analytics/x/X.h\"\n#include <sys/stat.h>\n", false},
        {"game/battle/Json.cpp", "#include <nlohmann/json.hpp>\n", true},
        {"game/battle/Cli.cpp", "#include <CLI/CLI.hpp>\n", true},
        {"app/Main.cpp", "#include <CLI/CLI.hpp>\n#include \"game/battle/G.h\"\n#include <unistd.h>\n",
         false},
        {"app/Near.cpp", "#include \"Near.h\"\n", false},
        {"game/shell/Box.cpp", "#include <box2d/box2d.h>\n", true},
        {"tools/T.cpp", "#include <vector>\n", true},
    };
    TestSupport::TempDir dir;
    // app/Near.cpp passes only through the neighbour check, so this header must exist before the
    // scan.
    WriteFile(dir.Path() / "app/Near.h", "#pragma once\n");
    for (const auto& c : cases) {
        WriteFile(dir.Path() / c.file, c.text);
    }
    const std::vector<std::string> found = LayerViolations(dir.Path());
    for (const auto& c : cases) {
        const bool reported = std::any_of(found.begin(), found.end(), [&](const std::string& line) {
            // The colon ends the path, so a longer path with the same beginning cannot match.
            return line.starts_with(std::string(c.file) + ":");
        });
        EXPECT_EQ(reported, c.violates) << c.file;
    }
}

TEST(IncludeLayers, TheSourceTreeKeepsTheOrder) {
    const fs::path src = HR_SOURCE_TREE;
    // Stops the test on a wrong path; an existing folder without sources would otherwise give no
    // violations and pass.
    ASSERT_TRUE(fs::is_directory(src / "platform")) << src;
    const std::vector<std::string> found = LayerViolations(src);
    std::string report;
    for (const auto& line : found) {
        report += line + "\n";
    }
    EXPECT_TRUE(found.empty()) << report;
}

}  // namespace
