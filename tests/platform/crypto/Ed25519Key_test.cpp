/*
 * Checks Ed25519 signing and verification, both through the free function that takes the public
 * key as bytes and through a key object parsed once and used repeatedly. Most tests make fresh
 * random keys, so they compare relations between keys, messages and signatures; one uses fixed
 * bytes to tie the result to the standard.
 */
#include "platform/crypto/Ed25519Key.h"
#include "platform/crypto/Ed25519PublicKey.h"

#include <gtest/gtest.h>

using Platform::Crypto::Ed25519Key;
using Platform::Crypto::Ed25519PublicKey;
using Platform::Crypto::Ed25519Verify;

TEST(Ed25519Key, SignsWhatOnlyItsPublicKeyVerifies) {
    auto key = Ed25519Key::Generate();
    auto other = Ed25519Key::Generate();
    // Generate can come back empty, so both keys are checked before they are dereferenced.
    ASSERT_TRUE(key && other);
    ASSERT_EQ(key->PublicKey().size(), Ed25519Key::kPublicKeySize);
    EXPECT_NE(key->PublicKey(), other->PublicKey());

    const std::string message = "tick 42 slot 2 lane 3";
    const std::string signature = key->Sign(message);
    ASSERT_EQ(signature.size(), Ed25519Key::kSignatureSize);
    EXPECT_TRUE(Ed25519Verify(key->PublicKey(), message, signature));
    EXPECT_FALSE(Ed25519Verify(other->PublicKey(), message, signature));
    EXPECT_FALSE(Ed25519Verify(key->PublicKey(), "tick 42 slot 2 lane 4", signature));

    std::string flipped = signature;
    // Changing a single bit is enough to make the signature invalid.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(Ed25519Verify(key->PublicKey(), message, flipped));
}

TEST(Ed25519Key, WrongSizesAreNotValid) {
    auto key = Ed25519Key::Generate();
    ASSERT_TRUE(key);
    const std::string signature = key->Sign("x");
    // Inputs one byte short, or empty, must give a plain false.
    EXPECT_FALSE(Ed25519Verify(key->PublicKey().substr(1), "x", signature));
    EXPECT_FALSE(Ed25519Verify(key->PublicKey(), "x", signature.substr(1)));
    EXPECT_FALSE(Ed25519Verify("", "x", ""));
}

// A known answer from the algorithm's published test vectors (the empty message), so a key
// handling slip that is consistent on both ends still fails here.
TEST(Ed25519Key, VerifiesThePublishedVectorForTheEmptyMessage) {
    // Turns each pair of hex digits into one byte, so "d75a" becomes the two bytes 0xd7 and 0x5a.
    // The 64 digits of the key give 32 bytes.
    auto bytes = [](std::string_view hex) {
        std::string out;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        }
        return out;
    };
    const std::string publicKey = bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const std::string signature = bytes(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25b"
        "f5f0595bbe24655141438e7a100b");
    EXPECT_TRUE(Ed25519Verify(publicKey, "", signature));
    EXPECT_FALSE(Ed25519Verify(publicKey, "a", signature));
}

// A public key read once checks each of many signatures on its own: one bad signature between good
// ones leaves the key as it was.
TEST(Ed25519PublicKey, ReadOnceChecksEverySignatureOnItsOwn) {
    auto key = Ed25519Key::Generate();
    auto other = Ed25519Key::Generate();
    ASSERT_TRUE(key && other);
    const auto publicKey = Ed25519PublicKey::FromBytes(key->PublicKey());
    ASSERT_TRUE(publicKey);
    // Each round ends with three refusals, so the valid signature at the start of the next round
    // shows that they left nothing behind in the key.
    for (int i = 0; i < 3; ++i) {
        const std::string message = "turn " + std::to_string(i);
        EXPECT_TRUE(publicKey->Verify(message, key->Sign(message)));
        EXPECT_FALSE(publicKey->Verify(message, other->Sign(message)));
        EXPECT_FALSE(publicKey->Verify(message + "!", key->Sign(message)));
        EXPECT_FALSE(publicKey->Verify(message, key->Sign(message).substr(1)));
    }
    // Lengths 0, 31 and 33: parsing takes exactly 32 bytes and neither pads nor truncates. The
    // failure message prints the size because the bytes themselves are binary.
    for (const std::string& bytes : {std::string(), key->PublicKey().substr(1), key->PublicKey() + "x"}) {
        EXPECT_FALSE(Ed25519PublicKey::FromBytes(bytes)) << bytes.size();
    }
}
