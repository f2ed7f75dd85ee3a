/*
 * Turns a file into one string and a string into its non-empty lines; neither reports failure, so
 * an unreadable file simply ends up as no text.
 */
#include "support/TextFile.h"

#include <fstream>
#include <sstream>

namespace TestSupport {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace TestSupport
