/*
 * Carries one match result between processes as a single line of JSON. ToJsonLine runs in the
 * worker and FromJsonLine reads the line back into an equal struct. The two must agree on every
 * member name, because a required member that is missing or of the wrong type makes the whole line
 * no result.
 */
#include "app/SimMatchResult.h"

#include "platform/json/Json.h"

namespace HornRush::App {

namespace Json = Platform::Json;

namespace {

// Gives one object per card, keyed by its id, such as {"CDID_2":{"plays":3,"damage":4}}. A side
// that played nothing gives an empty object, which reads back as an empty map.
Json::Value CountsToJson(const SimCardCounts& counts) {
    auto object = Json::Value::Object();
    for (const auto& [id, count] : counts) {
        auto entry = Json::Value::Object();
        entry.Set("plays", Json::Value(count.plays));
        entry.Set("damage", Json::Value(count.damage));
        object.Set(id, entry);
    }
    return object;
}

// Turns an absent member into the same kind of failure as a mistyped one, so the readers need no
// check per field; FromJsonLine catches both. The reference points into `object` and is valid only
// as long as that is.
const Json::Value& Member(const Json::Value& object, std::string_view key) {
    const Json::Value* value = object.Find(key);
    if (value == nullptr) {
        throw Json::TypeError("missing member");
    }
    return *value;
}

// A worker's line may be cut or damaged: a count without its members is no result.
SimCardCounts CountsFromJson(const Json::Value& object) {
    SimCardCounts counts;
    for (const auto& [id, entry] : object.Members()) {
        counts[id] = SimCardCount{static_cast<int>(Member(entry, "plays").AsInt()),
                                  static_cast<int>(Member(entry, "damage").AsInt())};
    }
    return counts;
}

}  // namespace

std::string SimMatchResult::ToJsonLine() const {
    auto line = Json::Value::Object();
    line.Set("index", Json::Value(index));
    // As text: a 64-bit seed does not fit a JSON integer everywhere.
    line.Set("seed", Json::Value(std::to_string(seed)));
    line.Set("result", Json::Value(result));
    line.Set("knock_out", Json::Value(knockOut));
    line.Set("game_seconds", Json::Value(gameSeconds));
    line.Set("blue_health", Json::Value(blueHealth));
    line.Set("red_health", Json::Value(redHealth));
    line.Set("blue_crowns", Json::Value(blueCrowns));
    line.Set("red_crowns", Json::Value(redCrowns));
    line.Set("blue", CountsToJson(blue));
    line.Set("red", CountsToJson(red));
    // The member is left out when no replay was kept, and its absence reads back as the empty
    // string.
    if (!replay.empty()) {
        line.Set("replay", Json::Value(replay));
    }
    return Json::Write(line);
}

std::optional<SimMatchResult> SimMatchResult::FromJsonLine(std::string_view line) {
    const auto parsed = Json::ParseLenient(line);
    if (!parsed || !parsed->IsObject()) {
        return std::nullopt;
    }
    try {
        SimMatchResult r;
        r.index = static_cast<int>(Member(*parsed, "index").AsInt());
        // stoull throws when the text does not start with a number or exceeds 64 bits, and the
        // catch below turns that into nullopt as well.
        r.seed = std::stoull(Member(*parsed, "seed").AsString());
        r.result = Member(*parsed, "result").AsString();
        r.knockOut = Member(*parsed, "knock_out").AsBool();
        r.gameSeconds = Member(*parsed, "game_seconds").AsDouble();
        r.blueHealth = Member(*parsed, "blue_health").AsDouble();
        r.redHealth = Member(*parsed, "red_health").AsDouble();
        r.blueCrowns = static_cast<int>(Member(*parsed, "blue_crowns").AsInt());
        r.redCrowns = static_cast<int>(Member(*parsed, "red_crowns").AsInt());
        r.blue = CountsFromJson(Member(*parsed, "blue"));
        r.red = CountsFromJson(Member(*parsed, "red"));
        // The one optional member: if it is missing or not a string, the result still counts, just
        // without a replay name.
        if (const Json::Value* replay = parsed->Find("replay"); replay != nullptr && replay->IsString()) {
            r.replay = replay->AsString();
        }
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace HornRush::App
