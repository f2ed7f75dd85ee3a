/*
 * Keeps a JSON store whose text is passed through ROT47 on its way to and from the base class, and
 * which carries a SHA-1 hash of selected values. A change goes to JSONLocalStorage first; if the
 * key is listed in IMPORTANT_KEYS, SaveWithHash then recomputes the hash from the stored values
 * and stores it under HASH_KEY. The hash also covers the salt and the device id, so a change in
 * either makes ValidateStorage return false until the hash is saved again. Encode and Decode apply
 * the same ROT47 step to single texts, with Base64 around it.
 */
#include "framework/storage/ROTSecuredLocalStorage.h"

#include <algorithm>
#include <utility>

#include "framework/storage/LocalStorageKeys.h"
#include "framework/storage/Settings.h"
#include "framework/storage/StorageConversionError.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/json/Utf8.h"
#include "platform/log/Log.h"

namespace Orlo::Core {
namespace {

constexpr std::size_t kSaltLength = 31;
// Built-in salt of our own; a deployment may set "store.salt".
constexpr const char* kDefaultSalt = "hR7#kq2Lw9!zVb4Tn8@xPd3Fm6Yc1Gs";
// CB_RANDOM returns the built-in salt without measuring it, so its length is checked here at
// compile time.
static_assert(std::char_traits<char>::length(kDefaultSalt) == kSaltLength);

// The 94 codes from 33 to 126 form a ring, and c + 14 is (c - 33) + 47. "A" (65) gives 79 % 94 =
// 79 and becomes "p" (112); "p" gives 126 % 94 = 32 and becomes "A" again. Two steps of 47 make
// one full turn, so the same function encodes and decodes.
std::uint8_t Rot47Byte(std::uint8_t c) {
    return (c >= 33 && c <= 126) ? static_cast<std::uint8_t>(33 + ((c + 14) % 94)) : c;
}

// The hash input is hashed as ASCII: every non-ASCII character counts as one "?".
std::string ToAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else if (c >= 0xC0) {
            out.push_back('?');
        }
        // Continuation bytes belong to the character already written as "?".
    }
    return out;
}

}  // namespace

// The base constructor is told not to initialize, because virtual calls made while it runs would
// reach JSONLocalStorage's own Deserialize and skip ROT47. Called from this body, Initialize
// dispatches to the overrides of this class.
ROTSecuredLocalStorage::ROTSecuredLocalStorage(const std::string& productName)
    : JSONLocalStorage(DeferInitialize{}) {
    Initialize(productName);
}

// Despite the name, nothing here is random: the salt is read from the settings on each call.
// Changing "store.salt" therefore changes every hash computed afterwards, and a hash stored
// earlier no longer matches.
std::string ROTSecuredLocalStorage::CB_RANDOM() {
    std::string salt = Settings::GetString(kSaltSetting, kDefaultSalt);
    // Counted as the settings check counts it, in characters.
    if (Platform::Json::CountCharacters(salt) != kSaltLength) {
        Platform::Log::WarnOnce("store-salt-length",
                                "Setting 'store.salt' must be 31 characters; the built-in salt is used");
        return kDefaultSalt;
    }
    return salt;
}

// An absent text is passed on as absent, so the base class decides what a store without a file
// holds.
std::optional<StorageMap> ROTSecuredLocalStorage::Deserialize(const std::optional<std::string>& text) {
    if (!text) {
        return JSONLocalStorage::Deserialize(std::nullopt);
    }
    return JSONLocalStorage::Deserialize(ROT47(*text));
}

std::optional<std::string> ROTSecuredLocalStorage::Serialize(const StorageMap& data) {
    std::optional<std::string> json = JSONLocalStorage::Serialize(data);
    if (!json) {
        return std::nullopt;
    }
    return ROT47(*json);
}

bool ROTSecuredLocalStorage::IsImportant(std::string_view key) const {
    const auto& keys = Velmora::LocalStorageKeys::IMPORTANT_KEYS;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The base call comes first because the hash is computed from the stored values; hashing earlier
// would cover the old value. Other keys are not part of the hash input, so changing them leaves
// the stored hash valid.
void ROTSecuredLocalStorage::SetString(std::string_view key, std::optional<std::string> value) {
    JSONLocalStorage::SetString(key, std::move(value));
    if (IsImportant(key)) {
        SaveWithHash();
    }
}

void ROTSecuredLocalStorage::SetInt(std::string_view key, std::int32_t value) {
    JSONLocalStorage::SetInt(key, value);
    if (IsImportant(key)) {
        SaveWithHash();
    }
}

void ROTSecuredLocalStorage::SetLong(std::string_view key, std::int64_t value) {
    JSONLocalStorage::SetLong(key, value);
    if (IsImportant(key)) {
        SaveWithHash();
    }
}

// Deleting an important key changes the hash input just as setting it does, so the hash is renewed
// here too.
void ROTSecuredLocalStorage::DeleteKey(std::string_view key) {
    JSONLocalStorage::DeleteKey(key);
    if (IsImportant(key)) {
        SaveWithHash();
    }
}

// The order of IMPORTANT_KEYS is part of the result. A key without a value adds an empty text but
// keeps its comma, so the values "a", none and "c" give "a,,c", followed directly by the salt and
// the device id.
std::string ROTSecuredLocalStorage::GetSerializedDataForHashText() const {
    std::string input;
    bool first = true;
    for (const std::string& key : Velmora::LocalStorageKeys::IMPORTANT_KEYS) {
        if (!first) {
            input.push_back(',');
        }
        first = false;
        input += GetString(key).value_or(std::string());
    }
    input += CB_RANDOM();
    input += Platform::Files::DeviceId();
    return input;
}

std::string ROTSecuredLocalStorage::ComputeHash() const {
    return Platform::Crypto::Sha1Hex(ToAscii(GetSerializedDataForHashText()));
}

// GetString returns an optional, and an empty optional never equals a text, so a store without a
// hash entry is reported as not valid.
bool ROTSecuredLocalStorage::ValidateStorage() {
    return GetString(HASH_KEY) == ComputeHash();
}

void ROTSecuredLocalStorage::SaveWithHash() {
    // The plain JSON-store form: storing the hash must not start another hash save.
    JSONLocalStorage::SetString(HASH_KEY, ComputeHash());
}

std::string ROTSecuredLocalStorage::ROT47(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        ch = static_cast<char>(Rot47Byte(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

std::vector<std::uint8_t> ROTSecuredLocalStorage::ROT47(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (std::uint8_t& b : out) {
        b = Rot47Byte(b);
    }
    return out;
}

std::string ROTSecuredLocalStorage::Encode(std::string_view text) {
    return Platform::Crypto::Base64Encode(ROT47(text));
}

// Undoes Encode in reverse order: Base64 first, then ROT47. The UTF-8 repair comes last, because
// decoded bytes can be any sequence and ROT47 leaves those above 126 as they are.
std::string ROTSecuredLocalStorage::Decode(std::string_view text) {
    std::optional<std::string> bytes = Platform::Crypto::Base64Decode(text);
    if (!bytes) {
        throw StorageConversionError("The text is not Base64");
    }
    return Platform::Json::RepairUtf8(ROT47(*bytes));
}

}  // namespace Orlo::Core
