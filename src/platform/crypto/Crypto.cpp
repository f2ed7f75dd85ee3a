#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <array>

namespace Platform::Crypto {

std::string Sha1Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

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
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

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
    if (clean.size() % 4 != 0) {
        return std::nullopt;
    }
    // Padding may only close the text: at most two "=" and nothing after them.
    std::size_t padding = 0;
    while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (padding > 2 || clean.find('=') < clean.size() - padding) {
        return std::nullopt;
    }
    std::string out(clean.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    out.resize(static_cast<std::size_t>(decoded) - padding);
    return out;
}

}  // namespace Platform::Crypto
