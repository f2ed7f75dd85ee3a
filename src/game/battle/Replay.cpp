/*
 * Turns a finished match into JSON text and back, refusing text that does not hold together.
 * ToText writes each member under a fixed key, and Parse reads the same keys, so the two must
 * change together. Parse passes its reads through one Fields object, which remembers the first
 * fault and hands back harmless fallbacks, so reading can go on and a single check at the end
 * decides. Load adds a size limit and file errors in front of Parse.
 */
#include "game/battle/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace HornRush {

namespace {

using Platform::Json::Value;

// Stays "unknown" until SetProgramVersion replaces it; ToText writes the replay's own program
// member, not this one.
std::string& VersionText() {
    static std::string version = "unknown";
    return version;
}

// Sixteen digits and the closing zero fill the buffer exactly. The padding matters, since ParseHex
// refuses shorter text: 31 becomes "000000000000001f". Text is used because an unsigned 64-bit
// value can exceed the signed whole numbers the reader takes.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// 16 lower-case hex digits, exactly.
bool ParseHex(const std::string& text, std::uint64_t& out) {
    // Sixteen digits of four bits fill the 64-bit value exactly, so the shifts below never push a
    // digit out.
    if (text.size() != 16) {
        return false;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        // Each digit moves the earlier ones up four bits: "1f" at the end gives 1, then 1 * 16 +
        // 15 = 31.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    // Written only on success, so a refused text leaves the caller's value as it was.
    out = value;
    return true;
}

Value SideValue(const Replay::Side& side) {
    Value v = Value::Object();
    v.Set("name", Value(side.name));
    v.Set("avatar", Value(side.avatar));
    return v;
}

// Reads a replay's members, each checked for kind and range; the first fault names itself.
class Fields {
public:
    const std::string& Fault() const { return fault_; }
    bool Ok() const { return fault_.empty(); }

    // A value that is not an object counts as lacking the key, so callers need not check its kind
    // first. Null always comes with a recorded fault.
    const Value* Member(const Value& object, const char* key, const char* where) {
        const Value* v = object.IsObject() ? object.Find(key) : nullptr;
        if (v == nullptr) {
            Fail(std::string(where) + " has no \"" + key + "\"");
        }
        return v;
    }
    // On a fault the result is the lower bound, a value that looks valid; the caller must consult
    // Ok() before relying on it.
    std::int64_t Int(const Value& object, const char* key, std::int64_t lo, std::int64_t hi,
                     const char* where = "the file") {
        const Value* v = Member(object, key, where);
        if (v == nullptr) {
            return lo;
        }
        if (!v->IsInt() || v->AsInt() < lo || v->AsInt() > hi) {
            Fail(std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
            return lo;
        }
        return v->AsInt();
    }
    double Number(const Value& object, const char* key, double lo, double hi,
                  const char* where = "the file") {
        const Value* v = Member(object, key, where);
        if (v == nullptr) {
            return lo;
        }
        // The finite test is needed besides the bounds, because NaN compares false with both and
        // would pass them.
        if (!v->IsNumber() || !std::isfinite(v->AsDouble()) || v->AsDouble() < lo || v->AsDouble() > hi) {
            Fail(std::string("\"") + key + "\" is not a number in range");
            return lo;
        }
        return v->AsDouble();
    }
    std::string Text(const Value& object, const char* key, const char* where = "the file") {
        const Value* v = Member(object, key, where);
        if (v == nullptr) {
            return {};
        }
        if (!v->IsString() || v->AsString().size() > Replay::kMaxTextLength) {
            Fail(std::string("\"") + key + "\" is not a text of at most " +
                 std::to_string(Replay::kMaxTextLength) + " bytes");
            return {};
        }
        return v->AsString();
    }
    // Null for a missing, wrongly typed or overlong list, so the caller's loop over it is skipped.
    const Value* Array(const Value& object, const char* key, std::size_t most) {
        const Value* v = Member(object, key, "the file");
        if (v != nullptr && (!v->IsArray() || v->Size() > most)) {
            Fail(std::string("\"") + key + "\" is not a list of at most " + std::to_string(most) +
                 " entries");
            return nullptr;
        }
        return v;
    }
    // Keeps the first fault, since later ones may only follow from it. A missing seed reads as
    // empty text, which then fails as hex too, but the message still says the seed is missing.
    void Fail(std::string fault) {
        if (fault_.empty()) {
            fault_ = std::move(fault);
        }
    }

private:
    std::string fault_;
};

// The tolerance grows with the first value but never drops below 1e-9: near 0 it is 1e-9, at 1000
// it is 1e-6. That is wider than the rounding left by 15 significant digits.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

}  // namespace

bool Replay::Result::SameAs(const Result& other) const {
    return result == other.result && Close(blueHealth, other.blueHealth) &&
           Close(redHealth, other.redHealth) && blueCrowns == other.blueCrowns &&
           redCrowns == other.redCrowns && Close(gameSeconds, other.gameSeconds);
}

void Replay::SetProgramVersion(std::string version) {
    VersionText() = std::move(version);
}

const std::string& Replay::ProgramVersion() {
    return VersionText();
}

std::string Replay::ToText() const {
    Value root = Value::Object();
    root.Set("format", Value(format));
    root.Set("program", Value(program));
    root.Set("seed", Value(Hex(seed)));
    root.Set("kind", Value(kind));
    root.Set("match", Value(match));
    root.Set("blue", SideValue(blue));
    root.Set("red", SideValue(red));
    Value edits = Value::Object();
    for (const auto& [key, value] : cardEdits) {
        edits.Set(key, Value(value));
    }
    root.Set("card_edits", edits);
    Value list = Value::Array();
    // A command is a bare list whose positions carry the meaning: [61, 1, 0, "CDID_3", 2] is red
    // playing that card from slot 0 into lane 2 at tick 61. The order must match the one Parse
    // reads.
    for (const MatchCommand& c : commands) {
        Value entry = Value::Array();
        entry.Push(Value(c.tick));
        entry.Push(Value(static_cast<int>(c.side)));
        entry.Push(Value(c.slot));
        entry.Push(Value(c.card));
        entry.Push(Value(c.lane));
        list.Push(entry);
    }
    root.Set("commands", list);
    Value hashList = Value::Array();
    for (const std::uint64_t h : hashes) {
        hashList.Push(Value(Hex(h)));
    }
    root.Set("hashes", hashList);
    root.Set("decided_tick", Value(decidedTick));
    Value r = Value::Object();
    r.Set("result", Value(result.result));
    r.Set("blue_health", Value(result.blueHealth));
    r.Set("red_health", Value(result.redHealth));
    r.Set("blue_crowns", Value(result.blueCrowns));
    r.Set("red_crowns", Value(result.redCrowns));
    r.Set("game_seconds", Value(result.gameSeconds));
    root.Set("result", r);
    return Platform::Json::Write(root) + "\n";
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string* error) {
    // The caller may pass null when it does not want the reason. On success the error text is left
    // untouched.
    auto refuse = [error](const std::string& why) -> std::optional<Replay> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    const std::optional<Value> parsed = Platform::Json::ParseLenient(text);
    if (!parsed || !parsed->IsObject()) {
        return refuse("damaged: not a whole replay (the text is not one JSON object)");
    }
    const Value& root = *parsed;
    Fields f;
    Replay r;
    // The version first: a file of another version is named as such, whatever else it holds.
    const Value* format = root.Find("format");
    if (format == nullptr || !format->IsInt()) {
        return refuse("damaged: no format version");
    }
    // Only the current version gets past here, so the replay's own format member can keep its
    // default.
    if (format->AsInt() != kFormatVersion) {
        return refuse("made in replay format " + Platform::Json::TextForm(*format) +
                      "; this build reads format " + std::to_string(kFormatVersion));
    }
    r.program = f.Text(root, "program");
    if (!ParseHex(f.Text(root, "seed"), r.seed)) {
        f.Fail("\"seed\" is not 16 hex digits");
    }
    r.kind = f.Text(root, "kind");
    if (f.Ok() && r.kind != "vs_bot" && r.kind != "vs_player" && r.kind != "live") {
        f.Fail("\"kind\" is none of vs_bot, vs_player and live");
    }
    r.match = static_cast<std::int32_t>(f.Int(root, "match", 1, 1000000000));
    // The key doubles as the place named in a fault, as in: blue has no "name". The pointers let
    // one loop body fill both sides.
    for (auto [key, side] : {std::pair{"blue", &r.blue}, std::pair{"red", &r.red}}) {
        if (const Value* v = f.Member(root, key, "the file")) {
            side->name = f.Text(*v, "name", key);
            side->avatar = f.Text(*v, "avatar", key);
        }
    }
    if (const Value* edits = f.Member(root, "card_edits", "the file")) {
        if (!edits->IsObject() || edits->Size() > 200) {
            f.Fail("\"card_edits\" is not an object of card-stat edits");
        } else {
            for (const auto& key : edits->Keys()) {
                const double value = f.Number(*edits, key.c_str(), -1e9, 1e9);
                if (key.size() > kMaxTextLength) {
                    f.Fail("a card-stat edit's key is too long");
                }
                r.cardEdits[key] = value;
            }
        }
    }
    // Read before the commands and hashes, because both are checked against it.
    r.decidedTick = f.Int(root, "decided_tick", 1, kMaxTicks);
    if (const Value* list = f.Array(root, "commands", kMaxCommands)) {
        // Starting at 1 refuses tick 0 and below. Equal ticks are allowed, as several plays may
        // share one: 5, 5, 9 passes, 9, 5 does not.
        std::int64_t last = 1;
        for (const Value& entry : list->Elements()) {
            // After an earlier fault the decided tick may be only a fallback, so checking commands
            // against it would mean nothing.
            if (!f.Ok()) {
                break;
            }
            // Every kind is checked before the values are taken out below.
            if (!entry.IsArray() || entry.Size() != 5 || !entry.At(0).IsInt() || !entry.At(1).IsInt() ||
                !entry.At(2).IsInt() || !entry.At(3).IsString() || !entry.At(4).IsInt()) {
                f.Fail("a command is not [tick, side, slot, card, lane]");
                break;
            }
            MatchCommand c;
            c.tick = entry.At(0).AsInt();
            const std::int64_t side = entry.At(1).AsInt();
            const std::int64_t slot = entry.At(2).AsInt();
            const std::int64_t lane = entry.At(4).AsInt();
            c.card = entry.At(3).AsString();
            // The range is tested on the 64-bit values, before the casts below narrow them; a huge
            // number can't wrap into a valid slot or side.
            if (c.tick < last || c.tick > r.decidedTick || side < 0 || side > 1 || slot < 0 || slot > 7 ||
                lane < 1 || lane > 9 || c.card.size() > kMaxTextLength) {
                f.Fail("a command is out of order or out of range (tick " + std::to_string(c.tick) + ")");
                break;
            }
            last = c.tick;
            c.side = static_cast<MatchSide>(side);
            c.slot = static_cast<std::int32_t>(slot);
            c.lane = static_cast<std::int32_t>(lane);
            r.commands.push_back(std::move(c));
        }
    }
    // At most 36000 / 60 = 600 entries. The count must also fit the decision: decided at tick 60
    // means none, at 61 one, at 121 two, because the hash of the deciding tick itself is not kept.
    if (const Value* list = f.Array(root, "hashes", static_cast<std::size_t>(kMaxTicks / 60))) {
        for (const Value& entry : list->Elements()) {
            std::uint64_t h = 0;
            if (!entry.IsString() || !ParseHex(entry.AsString(), h)) {
                f.Fail("a state hash is not 16 hex digits");
                break;
            }
            r.hashes.push_back(h);
        }
        // One hash for every whole second before the decision, no more and no fewer.
        if (f.Ok() && static_cast<std::int64_t>(r.hashes.size()) != (r.decidedTick - 1) / 60) {
            f.Fail("the state hashes do not cover the match (" + std::to_string(r.hashes.size()) + " for " +
                   std::to_string(r.decidedTick) + " ticks)");
        }
    }
    if (const Value* result = f.Member(root, "result", "the file")) {
        r.result.result = f.Text(*result, "result", "result");
        if (f.Ok() && r.result.result != "won" && r.result.result != "lost" && r.result.result != "tie") {
            f.Fail("\"result\" is not won, lost or tie");
        }
        r.result.blueHealth = f.Number(*result, "blue_health", 0.0, 1e6, "result");
        r.result.redHealth = f.Number(*result, "red_health", 0.0, 1e6, "result");
        r.result.blueCrowns = static_cast<std::int32_t>(f.Int(*result, "blue_crowns", 0, 3, "result"));
        r.result.redCrowns = static_cast<std::int32_t>(f.Int(*result, "red_crowns", 0, 3, "result"));
        // The upper bound is the tick limit in seconds, 36000 / 60 = 600.
        r.result.gameSeconds =
            f.Number(*result, "game_seconds", 0.0, static_cast<double>(kMaxTicks) / 60.0, "result");
    }
    // The faults gathered above are acted on here, so a partly filled replay never leaves this
    // function.
    if (!f.Ok()) {
        return refuse("damaged: " + f.Fault());
    }
    return r;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string* error) {
    // A replay is small; anything much larger is not one, and is not read whole into memory.
    constexpr std::uintmax_t kMaxBytes = 4u << 20;
    // With an error code, a missing file becomes a refusal with a reason instead of an exception.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        if (error != nullptr) {
            *error = "cannot be read (" + ec.message() + ")";
        }
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        if (error != nullptr) {
            *error = "damaged: larger than any replay (" + std::to_string(size) + " bytes)";
        }
        return std::nullopt;
    }
    // Reading can still fail after the size was found, for instance when the file is removed in
    // between.
    const std::optional<std::string> text = Platform::Files::ReadFile(file);
    if (!text) {
        if (error != nullptr) {
            *error = "cannot be read";
        }
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace HornRush
