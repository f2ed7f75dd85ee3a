/*
 * Turns 32 raw bytes into an OpenSSL key object and checks signatures against it; the Emscripten
 * branch yields no key and accepts no signature. FromBytes does the parsing once, and Verify can
 * then be called repeatedly, because it leaves the key unchanged and makes its own context for
 * each check.
 */
#include "platform/crypto/Ed25519PublicKey.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Crypto {

// The web build has no public-key library: no key is read there, and nothing verifies.
void Ed25519PublicKey::Free::operator()(EVP_PKEY*) const {}
Ed25519PublicKey::Ed25519PublicKey(EVP_PKEY* key) : key_(key) {}
Ed25519PublicKey::~Ed25519PublicKey() = default;
Ed25519PublicKey::Ed25519PublicKey(Ed25519PublicKey&&) noexcept = default;
Ed25519PublicKey& Ed25519PublicKey::operator=(Ed25519PublicKey&&) noexcept = default;
std::optional<Ed25519PublicKey> Ed25519PublicKey::FromBytes(std::string_view) {
    return std::nullopt;
}
bool Ed25519PublicKey::Verify(std::string_view, std::string_view) const {
    return false;
}

}  // namespace Platform::Crypto

#else

#include "platform/crypto/Ed25519Key.h"

#include <openssl/evp.h>

namespace Platform::Crypto {

void Ed25519PublicKey::Free::operator()(EVP_PKEY* key) const {
    EVP_PKEY_free(key);
}

Ed25519PublicKey::Ed25519PublicKey(EVP_PKEY* key) : key_(key) {}
Ed25519PublicKey::~Ed25519PublicKey() = default;
Ed25519PublicKey::Ed25519PublicKey(Ed25519PublicKey&&) noexcept = default;
Ed25519PublicKey& Ed25519PublicKey::operator=(Ed25519PublicKey&&) noexcept = default;

std::optional<Ed25519PublicKey> Ed25519PublicKey::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize) {
        return std::nullopt;
    }
    // OpenSSL takes the length from the caller, so the size test above has to come first. The
    // returned key belongs to us and passes straight into the object's unique_ptr.
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (key == nullptr) {
        return std::nullopt;
    }
    return Ed25519PublicKey(key);
}

bool Ed25519PublicKey::Verify(std::string_view message, std::string_view signature) const {
    if (signature.size() != Ed25519Key::kSignatureSize) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The null digest is required: Ed25519 fixes its own hash.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1) {
        return false;
    }
    // The result is 1 for a match, 0 for a mismatch and possibly negative for other errors.
    // Compare with 1, since a negative value would count as true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

}  // namespace Platform::Crypto

#endif
