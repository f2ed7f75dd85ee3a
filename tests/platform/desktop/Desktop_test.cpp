/*
 * Checks which addresses LinkOpener passes on, using a handler that records instead of opening,
 * and how the clipboard behaves with no display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/Clipboard.h"
#include "platform/desktop/LinkOpener.h"

namespace {

TEST(LinkOpener, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    Platform::LinkOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://store.example.com/apps/horn-rush", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Platform::LinkOpener::Open(c.url), c.opens) << c.url;
        // A refused address must not reach the handler at all, whatever Open returns.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // The handler refers to the local vector, so it has to be removed before that vector goes
    // away.
    Platform::LinkOpener::SetHandler({});
}

TEST(Clipboard, WithoutADisplayTheProcessKeepsTheText) {
    // False tells that the system clipboard was not reached, yet the text can still be read back.
    EXPECT_FALSE(Platform::Clipboard::SetText("Hey!\n\nline"));
    EXPECT_EQ(Platform::Clipboard::Text(), "Hey!\n\nline");
    Platform::Clipboard::SetText("second");
    EXPECT_EQ(Platform::Clipboard::Text(), "second");
}

}  // namespace
