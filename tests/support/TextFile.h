#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// The whole file as bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& file);

// The non-empty lines of a text (a JSON-lines record, a program's output).
std::vector<std::string> Lines(const std::string& text);

}  // namespace TestSupport
