/*
 * Creates a uniquely named folder under the system's temporary path and deletes it with its
 * contents when the owner goes. ProcessRoot shares one such folder, made on first use and kept
 * until the process exits.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TestSupport {

namespace {
std::filesystem::path MakeUniqueDir(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return pattern;
}
}  // namespace

TempDir::TempDir() : path_(MakeUniqueDir("hr-test-")) {}

TempDir::~TempDir() {
    // Taking the error code keeps remove_all from throwing filesystem errors out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::filesystem::path& ProcessRoot() {
    static TempDir root;
    return root.Path();
}

}  // namespace TestSupport
