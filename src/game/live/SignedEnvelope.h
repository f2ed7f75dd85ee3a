#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Crypto {
class Ed25519Key;
class Ed25519PublicKey;
}  // namespace Platform::Crypto

namespace HornRush::Live {

// A room message on the wire: the sender's signature (64 bytes) followed by the body. The
// signature covers the subject too, so a message lifted from one room or side and replayed on
// another does not verify.
class SignedEnvelope {
public:
    static std::string Seal(const Platform::Crypto::Ed25519Key& key, std::string_view subject,
                            std::string_view body);
    // The body, when the bytes are a signature by the key over this subject and body.
    static std::optional<std::string_view> Open(const Platform::Crypto::Ed25519PublicKey& key,
                                                std::string_view subject, std::string_view bytes);
};

}  // namespace HornRush::Live
