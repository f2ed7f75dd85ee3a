/*
 * Signs a message body for one subject and checks it again on arrival. Seal and Open both build
 * the signed text with Signed, so its layout must stay the same for both sides of a connection.
 */
#include "game/live/SignedEnvelope.h"

#include "platform/crypto/Ed25519Key.h"
#include "platform/crypto/Ed25519PublicKey.h"

namespace HornRush::Live {
namespace {

// The newline marks where the subject ends: without it "ab" with "c" and "a" with "bc" would give
// the same text to sign.
std::string Signed(std::string_view subject, std::string_view body) {
    std::string text;
    text.reserve(subject.size() + 1 + body.size());
    text.append(subject).push_back('\n');
    text.append(body);
    return text;
}

}  // namespace

std::string SignedEnvelope::Seal(const Platform::Crypto::Ed25519Key& key, std::string_view subject,
                                 std::string_view body) {
    std::string bytes = key.Sign(Signed(subject, body));
    bytes.append(body);
    return bytes;
}

std::optional<std::string_view> SignedEnvelope::Open(const Platform::Crypto::Ed25519PublicKey& key,
                                                     std::string_view subject, std::string_view bytes) {
    constexpr std::size_t kSize = Platform::Crypto::Ed25519Key::kSignatureSize;
    // substr throws when its start lies past the end. Exactly kSize bytes pass and mean an empty
    // body.
    if (bytes.size() < kSize) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(kSize);
    if (!key.Verify(Signed(subject, body), bytes.substr(0, kSize))) {
        return std::nullopt;
    }
    // A view into the caller's bytes, which must outlive it.
    return body;
}

}  // namespace HornRush::Live
