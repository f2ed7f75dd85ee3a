/*
 * Computes SHA-1 digests as hex text and converts bytes to and from Base64, with a different
 * library on each platform behind the same functions. Input checks and hex output are shared, so
 * just the library calls differ. The functions keep no state between calls.
 */
#include "platform/crypto/Crypto.h"

// libcrypto on the desktop; nettle in the web page, where libcrypto is not built.
#ifdef __EMSCRIPTEN__
#include <nettle/base64.h>
#include <nettle/sha1.h>
#else
#include <openssl/evp.h>
#endif

#include <array>
#include <cstdint>

namespace Platform::Crypto {

// Returns 40 lowercase digits, two for each of the 20 digest bytes, or an empty string if
// libcrypto reports a failure.
std::string Sha1Hex(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    std::array<unsigned char, SHA1_DIGEST_SIZE> digest{};
    const unsigned int length = SHA1_DIGEST_SIZE;
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    sha1_digest(&context, digest.size(), digest.data());
#else
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
        return {};
    }
#endif
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF is written as "af".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

// Hashes the text with each non-ASCII character of valid UTF-8 replaced by one "?". A lead byte
// gives the "?" and the continuation bytes (10xxxxxx) are dropped, so the two bytes C3 A9 become a
// single "?".
std::string Sha1HexOfAsciiForm(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ascii.push_back(c);
        } else if ((byte & 0xC0) != 0x80) {
            ascii.push_back('?');
        }
    }
    return Sha1Hex(ascii);
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
#ifdef __EMSCRIPTEN__
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(),
                      reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return out;
#else
    // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a terminating
    // zero, hence the extra one. 5 bytes need 8 + 1 = 9; the resize below cuts the zero off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
#endif
}

// Ignores spaces, tabs and line breaks. Empty text decodes to an empty string, while malformed
// text gives nullopt, so callers can tell them apart.
std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            clean.push_back(c);
        }
    }
    if (clean.empty()) {
        return std::string();
    }
    // Text without its padding is refused here.
    if (clean.size() % 4 != 0) {
        return std::nullopt;
    }
    // Padding may only close the text: at most two "=" and nothing after them.
    std::size_t padding = 0;
    while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') {
        ++padding;
    }
    // The first "=" must be where the closing run starts: "Q=I=" has one at 1, before 4 - 1 = 3,
    // and is refused. Without any "=", find returns npos, which is never smaller.
    if (padding > 2 || clean.find('=') < clean.size() - padding) {
        return std::nullopt;
    }
#ifdef __EMSCRIPTEN__
    std::string out(BASE64_DECODE_LENGTH(clean.size()), '\0');
    base64_decode_ctx context;
    base64_decode_init(&context);
    // Holds the room available going in and the number of bytes decoded coming out.
    std::size_t length = out.size();
    if (base64_decode_update(&context, &length, reinterpret_cast<std::uint8_t*>(out.data()), clean.size(),
                             clean.data()) != 1 ||
        base64_decode_final(&context) != 1) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
#else
    std::string out(clean.size() / 4 * 3, '\0');
    // "QQ==" decodes to 3 bytes here; taking off its padding of 2 leaves the one real byte, "A".
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    out.resize(static_cast<std::size_t>(decoded) - padding);
    return out;
#endif
}

}  // namespace Platform::Crypto
