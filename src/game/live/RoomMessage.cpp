/*
 * Encodes and decodes the messages the two sides of a room exchange, as small JSON objects. "k"
 * names the kind and "n" carries a number of at least 1 in every message; the other fields depend
 * on the kind. Encode writes the fields as they are, while Decode holds each one to its range and
 * returns nullopt at the first mismatch.
 */
#include "game/live/RoomMessage.h"

#include "game/live/LiveSubjects.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

#include <charconv>

namespace HornRush::Live {
namespace {

// A match lasts minutes; no tick or running number comes near this, and it keeps sums exact.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 40;

// The position is the Kind value in both directions. A new kind needs its text at the matching
// place and a higher bound in Decode's search loop.
constexpr std::string_view kKinds[] = {"turn", "hash", "beat", "bye", "need"};

// Writes to out only on success. A missing field arrives as nullptr and fails here, so callers can
// pass the result of Find directly.
bool Count(const Platform::Json::Value* value, std::int64_t min, std::int64_t* out) {
    if (value == nullptr || !value->IsInt() || value->AsInt() < min || value->AsInt() > kMaxCount) {
        return false;
    }
    *out = value->AsInt();
    return true;
}

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right and keeps leading zeros, so 255 becomes "00000000000000ff". Decode
    // insists on all 16 digits, and as text the hash can use the full unsigned 64-bit range.
    for (int i = 15; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    }
    return text;
}

}  // namespace

std::string RoomMessage::Encode() const {
    auto value = Platform::Json::Value::Object();
    value.Set("k", std::string(kKinds[static_cast<int>(kind)]));
    value.Set("n", n);
    switch (kind) {
        case Kind::Turn: {
            value.Set("upto", upto);
            auto list = Platform::Json::Value::Array();
            for (const LiveCommand& c : commands) {
                // Rows have no field names, so the order is the format: a command with tick 120,
                // slot 1, card 7 and lane 2 travels as [120,1,7,2]. Decode must read the same
                // order.
                auto row = Platform::Json::Value::Array();
                row.Push(c.tick);
                row.Push(c.slot);
                row.Push(c.card);
                row.Push(c.lane);
                list.Push(row);
            }
            value.Set("cmds", list);
            break;
        }
        case Kind::Hash:
            value.Set("tick", tick);
            value.Set("h", Hex(hash));
            break;
        case Kind::Beat:
            break;
        case Kind::Bye:
            value.Set("why", why);
            break;
        case Kind::Need:
            value.Set("from", from);
            break;
    }
    return Platform::Json::Write(value);
}

std::optional<RoomMessage> RoomMessage::Decode(std::string_view body) {
    // Checked before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxRoomBytes) {
        return std::nullopt;
    }
    const auto value = Platform::Json::ParseLenient(body);
    const auto* kind = value && value->IsObject() ? value->Find("k") : nullptr;
    if (kind == nullptr || !kind->IsString()) {
        return std::nullopt;
    }
    RoomMessage message;
    int found = -1;
    for (int i = 0; i < 5; ++i) {
        if (kind->AsString() == kKinds[i]) {
            found = i;
        }
    }
    if (found < 0 || !Count(value->Find("n"), 1, &message.n)) {
        return std::nullopt;
    }
    // The cast holds because found is between 0 and 4 here.
    message.kind = static_cast<Kind>(found);
    switch (message.kind) {
        case Kind::Turn: {
            const auto* list = value->Find("cmds");
            // An empty list is accepted, so a turn may carry only its upto value.
            if (!Count(value->Find("upto"), 0, &message.upto) || list == nullptr || !list->IsArray() ||
                list->Size() > kMaxCommands) {
                return std::nullopt;
            }
            for (const auto& row : list->Elements()) {
                if (!row.IsArray() || row.Size() != 4) {
                    return std::nullopt;
                }
                std::int64_t field[4] = {};
                for (std::size_t i = 0; i < 4; ++i) {
                    // The tick may go as high as Count allows, but slot, card and lane stop at
                    // 1000, which also makes the casts to int below lossless. [120,1,1001,0] is
                    // refused for its third field, and with it the whole message.
                    if (!Count(&row.At(i), 0, &field[i]) || (i > 0 && field[i] > 1000)) {
                        return std::nullopt;
                    }
                }
                message.commands.push_back({field[0], static_cast<int>(field[1]), static_cast<int>(field[2]),
                                            static_cast<int>(field[3])});
            }
            return message;
        }
        case Kind::Hash: {
            const auto* hash = value->Find("h");
            if (!Count(value->Find("tick"), 0, &message.tick) || hash == nullptr || !hash->IsString() ||
                hash->AsString().size() != 16) {
                return std::nullopt;
            }
            const std::string& text = hash->AsString();
            for (char c : text) {
                // Upper-case digits are refused although from_chars would take them, so a hash has
                // a single spelling.
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                    return std::nullopt;
                }
            }
            // Sixteen checked hex digits always fit 64 bits, so the conversion cannot fail or stop
            // early.
            std::from_chars(text.data(), text.data() + text.size(), message.hash, 16);
            return message;
        }
        case Kind::Beat:
            return message;
        case Kind::Bye: {
            const auto* why = value->Find("why");
            // The reason is a closed set of two words; any other text drops the message.
            if (why == nullptr || !why->IsString() ||
                (why->AsString() != "leave" && why->AsString() != "end")) {
                return std::nullopt;
            }
            message.why = why->AsString();
            return message;
        }
        case Kind::Need:
            // Starts at 1 like "n", so a request from 0 is malformed.
            if (!Count(value->Find("from"), 1, &message.from)) {
                return std::nullopt;
            }
            return message;
    }
    // Each case above returns, so only a kind without a case gets here.
    return std::nullopt;
}

}  // namespace HornRush::Live
