/*
 * Turns a player's name, avatar and public key into JSON and back, and holds the rules a received
 * player must meet. Writing checks nothing; reading checks the field types, then the key, the
 * avatar and the name, and gives up at the first failure, so no partly valid player gets out.
 */
#include "game/live/LivePlayer.h"

#include "game/shell/AvatarManager.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/json/Utf8.h"
#include "platform/ui/TextInput.h"

namespace HornRush::Live {
namespace {

constexpr int kMinNameCharacters = 3;
constexpr int kMaxNameCharacters = 16;

// Well-formed UTF-8 without C0/C1 controls or DEL (they would move or hide the text drawn).
bool IsCleanUtf8(const std::string& text) {
    if (!Platform::Json::IsValidUtf8(text)) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F are encoded as 0xC2 and a byte from 0x80 to 0x9F, so U+0085 (C2 85) is
        // refused while U+00A0 (C2 A0) passes.
        const bool c1 = b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) {
            return false;
        }
    }
    return true;
}

}  // namespace

Platform::Json::Value LivePlayer::ToJson() const {
    auto value = Platform::Json::Value::Object();
    value.Set("name", name);
    value.Set("avatar", avatar);
    value.Set("key", Platform::Crypto::Base64Encode(publicKey));
    return value;
}

std::optional<LivePlayer> LivePlayer::FromJson(const Platform::Json::Value& value) {
    const auto* name = value.Find("name");
    const auto* avatar = value.Find("avatar");
    const auto* key = value.Find("key");
    // A 32-byte key takes 44 Base64 characters, so the cap of 64 leaves room for it and bounds the
    // decoding below.
    if (name == nullptr || avatar == nullptr || key == nullptr || !name->IsString() || !avatar->IsInt() ||
        !key->IsString() || key->AsString().size() > 64) {
        return std::nullopt;
    }
    const auto decoded = Platform::Crypto::Base64Decode(key->AsString());
    if (!decoded || decoded->size() != Platform::Crypto::Ed25519Key::kPublicKeySize) {
        return std::nullopt;
    }
    // Checked before the cast to int, so the narrowing cannot change the value.
    if (avatar->AsInt() < 0 || avatar->AsInt() > 9999) {
        return std::nullopt;
    }
    LivePlayer player{name->AsString(), static_cast<int>(avatar->AsInt()), *decoded};
    if (!IsAcceptableName(player.name) || !IsAcceptableAvatar(player.avatar)) {
        return std::nullopt;
    }
    return player;
}

bool LivePlayer::IsAcceptableName(const std::string& name) {
    // A UTF-8 code point takes at most 4 bytes, so a name over 64 bytes is refused before it is
    // scanned.
    if (name.size() > static_cast<std::size_t>(kMaxNameCharacters) * 4 || !IsCleanUtf8(name)) {
        return false;
    }
    const int characters = Platform::TextInput::CountCharacters(name);
    return characters >= kMinNameCharacters && characters <= kMaxNameCharacters;
}

bool LivePlayer::IsAcceptableAvatar(int avatar) {
    const std::string image = "UserIcon_" + std::to_string(avatar);
    for (const auto& item : AvatarManager::AllVisiblePlayerAvatars()) {
        if (item->Image() == image) {
            return true;
        }
    }
    return false;
}

}  // namespace HornRush::Live
