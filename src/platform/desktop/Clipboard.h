#pragma once

#include <string>

namespace Platform {

// The system clipboard. Without a display (headless runs, tests) the text is kept in the process
// instead, so a share still has somewhere to go and can be read back.
class Clipboard {
public:
    Clipboard() = delete;

    // True when the system clipboard took the text; false when only the process copy holds it.
    static bool SetText(const std::string& utf8);
    // The system clipboard's text when there is one, else the process copy.
    static std::string Text();
};

}  // namespace Platform
