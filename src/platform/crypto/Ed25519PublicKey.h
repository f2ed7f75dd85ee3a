#pragma once

#include <memory>
#include <optional>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace Platform::Crypto {

// The other side's Ed25519 public key, read once from its 32 raw bytes, for checking many
// signatures: a live room checks twenty a second from the same key.
class Ed25519PublicKey {
public:
    static constexpr std::size_t kSize = 32;

    // Empty for bytes of the wrong size or that are no key.
    static std::optional<Ed25519PublicKey> FromBytes(std::string_view bytes);

    ~Ed25519PublicKey();
    Ed25519PublicKey(Ed25519PublicKey&&) noexcept;
    Ed25519PublicKey& operator=(Ed25519PublicKey&&) noexcept;
    Ed25519PublicKey(const Ed25519PublicKey&) = delete;
    Ed25519PublicKey& operator=(const Ed25519PublicKey&) = delete;

    // True only when the signature (64 bytes) is this key's signature of exactly these bytes.
    bool Verify(std::string_view message, std::string_view signature) const;

private:
    explicit Ed25519PublicKey(EVP_PKEY* key);
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

}  // namespace Platform::Crypto
