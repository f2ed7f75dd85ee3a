#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace Platform::Crypto {

// An Ed25519 signing key held in memory only (a live match makes a fresh one per match and
// never stores it). Keys and signatures are raw bytes: 32 for a public key, 64 for a signature.
class Ed25519Key {
public:
    static constexpr std::size_t kPublicKeySize = 32;
    static constexpr std::size_t kSignatureSize = 64;

    // A fresh key from the system's random source; empty only if that source fails.
    static std::optional<Ed25519Key> Generate();

    ~Ed25519Key();
    Ed25519Key(Ed25519Key&&) noexcept;
    Ed25519Key& operator=(Ed25519Key&&) noexcept;
    Ed25519Key(const Ed25519Key&) = delete;
    Ed25519Key& operator=(const Ed25519Key&) = delete;

    const std::string& PublicKey() const { return publicKey_; }
    std::string Sign(std::string_view message) const;

private:
    explicit Ed25519Key(EVP_PKEY* key, std::string publicKey);
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
    std::string publicKey_;
};

// True only when the signature is the public key's signature of exactly these bytes. Keys or
// signatures of the wrong size are simply not valid.
bool Ed25519Verify(std::string_view publicKey, std::string_view message, std::string_view signature);

}  // namespace Platform::Crypto
