/*
 * Makes Ed25519 key pairs, signs with them and checks signatures through OpenSSL; the Emscripten
 * branch has bodies that report failure instead. Generate is the source of new keys, since the
 * constructor is private, and it reads the public half out once so that later use needs no library
 * call. Sign works with the private half, while Ed25519Verify takes raw bytes and goes through
 * Ed25519PublicKey.
 */
#include "platform/crypto/Ed25519Key.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Crypto {

// The web build has no public-key library: no key is made there, and nothing verifies.
void Ed25519Key::Free::operator()(EVP_PKEY*) const {}
Ed25519Key::Ed25519Key(EVP_PKEY* key, std::string publicKey) : key_(key), publicKey_(std::move(publicKey)) {}
Ed25519Key::~Ed25519Key() = default;
Ed25519Key::Ed25519Key(Ed25519Key&&) noexcept = default;
Ed25519Key& Ed25519Key::operator=(Ed25519Key&&) noexcept = default;
std::optional<Ed25519Key> Ed25519Key::Generate() {
    return std::nullopt;
}
std::string Ed25519Key::Sign(std::string_view) const {
    return {};
}
bool Ed25519Verify(std::string_view, std::string_view, std::string_view) {
    return false;
}

}  // namespace Platform::Crypto

#else

#include "platform/crypto/Ed25519PublicKey.h"

#include <openssl/evp.h>

namespace Platform::Crypto {
namespace {

struct MdContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextFree>;

}  // namespace

void Ed25519Key::Free::operator()(EVP_PKEY* key) const {
    EVP_PKEY_free(key);
}

Ed25519Key::Ed25519Key(EVP_PKEY* key, std::string publicKey) : key_(key), publicKey_(std::move(publicKey)) {}
Ed25519Key::~Ed25519Key() = default;
Ed25519Key::Ed25519Key(Ed25519Key&&) noexcept = default;
Ed25519Key& Ed25519Key::operator=(Ed25519Key&&) noexcept = default;

std::optional<Ed25519Key> Ed25519Key::Generate() {
    EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (raw == nullptr) {
        return std::nullopt;
    }
    // Owns the key from here on, so the early return below frees it.
    std::unique_ptr<EVP_PKEY, Free> key(raw);
    std::string publicKey(kPublicKeySize, '\0');
    // Goes in as the room in the buffer and comes back as the bytes written.
    std::size_t length = publicKey.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &length) !=
            1 ||
        length != kPublicKeySize) {
        return std::nullopt;
    }
    return Ed25519Key(key.release(), std::move(publicKey));
}

std::string Ed25519Key::Sign(std::string_view message) const {
    MdContext context(EVP_MD_CTX_new());
    std::string signature(kSignatureSize, '\0');
    std::size_t length = signature.size();
    // Ed25519 does its own hashing, so the digest argument stays null and the whole message goes
    // in with one call. A failure at any step gives an empty string, never a partial signature.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        length != kSignatureSize) {
        return {};
    }
    return signature;
}

// Parses the key again on each call; to check many signatures from one key, keep an
// Ed25519PublicKey.
bool Ed25519Verify(std::string_view publicKey, std::string_view message, std::string_view signature) {
    const auto key = Ed25519PublicKey::FromBytes(publicKey);
    return key && key->Verify(message, signature);
}

}  // namespace Platform::Crypto

#endif
