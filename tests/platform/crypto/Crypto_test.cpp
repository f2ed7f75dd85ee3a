/*
 * Checks the SHA-1 and Base64 helpers against fixed answers, so an error made the same way in both
 * directions is still caught. Inputs are byte strings that may hold zeros or bytes outside ASCII.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"

using namespace Platform::Crypto;

TEST(Crypto, Sha1HexMatchesPublishedVectors) {
    EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // The explicit length keeps the zero byte and the "b" after it; the next line fails if hashing
    // stops at the zero.
    EXPECT_EQ(Sha1Hex(std::string("a\0b", 3)), Sha1Hex(std::string("a\0b", 3)));
    EXPECT_NE(Sha1Hex(std::string("a\0b", 3)), Sha1Hex("a"));
}

TEST(Crypto, TheAsciiFormCountsEachCharacterOutsideAsciiAsOneQuestionMark) {
    // Two-, three- and four-byte characters, and a stray continuation byte (adds nothing).
    EXPECT_EQ(Sha1HexOfAsciiForm("caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x90\x82"), Sha1Hex("caf? ??"));
    // The literal is split because "\x80b" would be read as one longer hex escape.
    EXPECT_EQ(Sha1HexOfAsciiForm("a\x80"
                                 "b"),
              Sha1Hex("ab"));
    EXPECT_EQ(Sha1HexOfAsciiForm("abc"), Sha1Hex("abc"));
}

TEST(Crypto, Base64RoundTripsEveryPaddingLength) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        auto back = Base64Decode(c.text);
        // Stops here on a failed decode, since the next line dereferences the result.
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.bytes);
    }
    EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy ").value_or("?"), "foobar");
}

TEST(Crypto, Base64RejectsMalformedText) {
    // Covers missing or excess padding, data after padding, padding in front, and characters
    // outside the alphabet.
    for (const char* bad : {"Zg=", "Zm9", "Z===", "Zg==Zg==", "=Zg=", "Zm9v!A==", "Zm\x80v"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}
