/*
 * Turns a matchmaker's answer into a JSON object and back. Encode writes the kind and just the
 * fields that kind uses. Decode checks the size, then the kind, then those same fields, and gives
 * nullopt for a missing, mistyped or out-of-form one, so a caller never gets a partly filled
 * reply.
 */
#include "game/live/PairingReply.h"

#include "game/live/LiveSubjects.h"
#include "game/live/LiveText.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace HornRush::Live {
namespace {

// Encode indexes this by the enum's value, so the order must follow PairingKind: RoomCode is 1 and
// becomes "code".
constexpr std::string_view kKinds[] = {"waiting", "code", "paired", "refused"};
// Decode refuses any other reason, so a new one has to be added here before clients can receive
// it.
constexpr std::string_view kReasons[] = {"no_room", "version", "invalid"};

}  // namespace

std::string PairingReply::Encode() const {
    auto value = Platform::Json::Value::Object();
    value.Set("kind", std::string(kKinds[static_cast<int>(kind)]));
    switch (kind) {
        case PairingKind::Waiting:
            break;
        case PairingKind::RoomCode:
            value.Set("code", code);
            break;
        case PairingKind::Paired:
            value.Set("room", room);
            value.Set("seed", seed);
            value.Set("side", blue ? "blue" : "red");
            value.Set("other", other.ToJson());
            break;
        case PairingKind::Refused:
            value.Set("reason", reason);
            break;
    }
    return Platform::Json::Write(value);
}

std::optional<PairingReply> PairingReply::Decode(std::string_view bytes) {
    if (bytes.size() > kMaxPairingBytes) {
        return std::nullopt;
    }
    const auto value = Platform::Json::ParseLenient(bytes);
    // Testing value here also covers its later uses, because an empty or non-object result leaves
    // kind null and returns below.
    const auto* kind = value && value->IsObject() ? value->Find("kind") : nullptr;
    if (kind == nullptr || !kind->IsString()) {
        return std::nullopt;
    }
    // Gives nullptr for a field that is missing or not a string. The pointer looks into the parsed
    // value, so the text is copied into the reply before that value goes away.
    auto text = [&](std::string_view key) -> const std::string* {
        const auto* field = value->Find(key);
        return field != nullptr && field->IsString() ? &field->AsString() : nullptr;
    };
    PairingReply reply;
    if (kind->AsString() == "waiting") {
        reply.kind = PairingKind::Waiting;
        return reply;
    }
    if (kind->AsString() == "code") {
        const auto* code = text("code");
        if (code == nullptr || !LiveText::IsRoomCode(*code)) {
            return std::nullopt;
        }
        reply.kind = PairingKind::RoomCode;
        reply.code = *code;
        return reply;
    }
    if (kind->AsString() == "refused") {
        const auto* reason = text("reason");
        if (reason == nullptr) {
            return std::nullopt;
        }
        for (auto known : kReasons) {
            if (*reason == known) {
                reply.kind = PairingKind::Refused;
                reply.reason = *reason;
                return reply;
            }
        }
        return std::nullopt;
    }
    if (kind->AsString() != "paired") {
        return std::nullopt;
    }
    const auto* room = text("room");
    const auto* side = text("side");
    const auto* seed = value->Find("seed");
    const auto* other = value->Find("other");
    // The null tests come first because the later terms dereference these pointers, and IsInt
    // guards AsInt in the same way. The room name becomes part of subjects, hence the exact form.
    if (room == nullptr || side == nullptr || seed == nullptr || other == nullptr ||
        !LiveText::IsHex(*room, 16) || (*side != "blue" && *side != "red") || !seed->IsInt() ||
        seed->AsInt() < 0) {
        return std::nullopt;
    }
    auto player = LivePlayer::FromJson(*other);
    if (!player) {
        return std::nullopt;
    }
    // The reply is filled only now, after the opponent's data has parsed as well.
    reply.kind = PairingKind::Paired;
    reply.room = *room;
    reply.seed = seed->AsInt();
    reply.blue = *side == "blue";
    reply.other = std::move(*player);
    return reply;
}

}  // namespace HornRush::Live
