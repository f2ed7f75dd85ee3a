/*
 * Turns matchmaking requests and their withdrawals into JSON text and back. Encoding writes the
 * struct's fields unchecked, while decoding checks the fields one after another and gives either a
 * complete value or nothing. Both decoders share ParseObject for the size and shape check and
 * TextField for the string fields. The key prefixes built by WaitingKey are the ones IsWaitingKey
 * accepts in a cancel, so the two must change together.
 */
#include "game/live/SeekRequest.h"

#include "game/live/LiveSubjects.h"
#include "game/live/LiveText.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace HornRush::Live {
namespace {

// Indexed by the SeekMode value when encoding and searched when decoding, so the order must follow
// the enum: JoinRoom is 2 and gives "join". A new mode also needs the loop bound in Decode raised.
constexpr std::string_view kModes[] = {"quick", "create", "join"};

// The pointer leads into the parsed value and is good only while that value lives. Null stands for
// a missing key and for a field that is not a string.
const std::string* TextField(const Platform::Json::Value& value, std::string_view key) {
    const auto* field = value.Find(key);
    return field != nullptr && field->IsString() ? &field->AsString() : nullptr;
}

std::optional<Platform::Json::Value> ParseObject(std::string_view bytes) {
    // Checked before parsing, so an oversized body never reaches the parser.
    if (bytes.size() > kMaxPairingBytes) {
        return std::nullopt;
    }
    auto value = Platform::Json::ParseLenient(bytes);
    if (!value || !value->IsObject()) {
        return std::nullopt;
    }
    return value;
}

// The offsets are the prefix lengths: "quick." has 6 characters, "room." has 5.
bool IsWaitingKey(std::string_view key) {
    if (key.starts_with("quick.")) {
        return LiveText::IsVersion(key.substr(6));
    }
    return key.starts_with("room.") && LiveText::IsRoomCode(key.substr(5));
}

}  // namespace

std::string SeekRequest::Encode() const {
    auto value = Platform::Json::Value::Object();
    value.Set("version", version);
    value.Set("mode", std::string(kModes[static_cast<int>(mode)]));
    // Decode asks for the code in this mode only.
    if (mode == SeekMode::JoinRoom) {
        value.Set("code", code);
    }
    value.Set("ticket", ticket);
    value.Set("player", player.ToJson());
    return Platform::Json::Write(value);
}

std::optional<SeekRequest> SeekRequest::Decode(std::string_view bytes) {
    const auto value = ParseObject(bytes);
    if (!value) {
        return std::nullopt;
    }
    const auto* version = TextField(*value, "version");
    const auto* mode = TextField(*value, "mode");
    const auto* ticket = TextField(*value, "ticket");
    const auto* player = value->Find("player");
    if (version == nullptr || mode == nullptr || ticket == nullptr || player == nullptr ||
        !LiveText::IsVersion(*version) || !LiveText::IsHex(*ticket, 16)) {
        return std::nullopt;
    }
    SeekRequest request;
    request.version = *version;
    request.ticket = *ticket;
    bool known = false;
    for (int i = 0; i < 3; ++i) {
        if (*mode == kModes[i]) {
            request.mode = static_cast<SeekMode>(i);
            known = true;
        }
    }
    // Without this an unknown mode would pass as Quick, the default that request.mode still holds
    // here.
    if (!known) {
        return std::nullopt;
    }
    if (request.mode == SeekMode::JoinRoom) {
        const auto* code = TextField(*value, "code");
        if (code == nullptr || !LiveText::IsRoomCode(*code)) {
            return std::nullopt;
        }
        request.code = *code;
    }
    auto checked = LivePlayer::FromJson(*player);
    if (!checked) {
        return std::nullopt;
    }
    request.player = std::move(*checked);
    return request;
}

std::string SeekRequest::WaitingKey() const {
    return mode == SeekMode::Quick ? "quick." + version : "room." + code;
}

std::string SeekCancel::Encode() const {
    auto value = Platform::Json::Value::Object();
    value.Set("key", key);
    value.Set("ticket", ticket);
    return Platform::Json::Write(value);
}

std::optional<SeekCancel> SeekCancel::Decode(std::string_view bytes) {
    const auto value = ParseObject(bytes);
    if (!value) {
        return std::nullopt;
    }
    const auto* key = TextField(*value, "key");
    const auto* ticket = TextField(*value, "ticket");
    if (key == nullptr || ticket == nullptr || !IsWaitingKey(*key) || !LiveText::IsHex(*ticket, 16)) {
        return std::nullopt;
    }
    return SeekCancel{*key, *ticket};
}

}  // namespace HornRush::Live
