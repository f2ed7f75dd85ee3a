/*
 * Turns the JSON text of a skeleton asset into an immutable SkeletonData. Parse reads the text and
 * passes the tree to FromJson, which takes bones first, then slots, then animations, because each
 * stage looks up names from the earlier ones and stores them as indices. The small readers at the
 * top check one value each and throw FormatError with the place of the fault; FromJson catches it,
 * so callers see a nullptr and an error text. An asset is therefore returned whole or not at all.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// A structural fault of the asset; caught in FromJson and turned into its error text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An absent or null value gives the fallback, while a value of the wrong kind throws, so a
// mistyped number does not silently become a default.
float Number(const Json::Value& object, std::string_view key, float fallback, std::string_view where) {
    const Json::Value* v = object.Find(key);
    if (v == nullptr || v->IsNull()) {
        return fallback;
    }
    if (!v->IsNumber()) {
        throw FormatError(std::string(where) + ": \"" + std::string(key) + "\" is not a number");
    }
    const double d = v->AsDouble();
    // Infinities and NaN stop here. A NaN time would pass the negative-time check in ReadKeys,
    // since comparisons with NaN are false, and would break the ordering its sort relies on.
    if (!std::isfinite(d)) {
        throw FormatError(std::string(where) + ": \"" + std::string(key) + "\" is not finite");
    }
    return static_cast<float>(d);
}

// For required names: absent, null, not a text and empty all give the same error.
std::string Text(const Json::Value& object, std::string_view key, std::string_view where) {
    const Json::Value* v = object.Find(key);
    if (v == nullptr || !v->IsString() || v->AsString().empty()) {
        throw FormatError(std::string(where) + ": \"" + std::string(key) + "\" must be a non-empty text");
    }
    return v->AsString();
}

// Absent or null: none; otherwise a text.
std::optional<std::string> OptionalText(const Json::Value& object, std::string_view key,
                                        std::string_view where) {
    const Json::Value* v = object.Find(key);
    if (v == nullptr || v->IsNull()) {
        return std::nullopt;
    }
    if (!v->IsString()) {
        throw FormatError(std::string(where) + ": \"" + std::string(key) + "\" is not a text");
    }
    return v->AsString();
}

// Fetches a container that may be left out. The array flag picks the kind demanded, an array or an
// object; absent or null gives nullptr and the other kind throws.
const Json::Value* OptionalOf(const Json::Value& object, std::string_view key, bool array,
                              std::string_view where) {
    const Json::Value* v = object.Find(key);
    if (v == nullptr || v->IsNull()) {
        return nullptr;
    }
    if (array ? !v->IsArray() : !v->IsObject()) {
        throw FormatError(std::string(where) + ": \"" + std::string(key) + "\" must be " +
                          (array ? "an array" : "an object"));
    }
    return v;
}

// Hands the same element back by reference, so a caller can check it and bind it in one line.
const Json::Value& ObjectElement(const Json::Value& element, const std::string& where) {
    if (!element.IsObject()) {
        throw FormatError(where + " is not an object");
    }
    return element;
}

// Reads one list of keys, such as "rotate", into a vector sorted by time; no list gives an empty
// vector. The make callable fills in the values of a key and leaves its time at 0, which is then
// set here, so the time rules are the same for the three key types. Errors name the exact key, for
// example "animations/run/bones/leg/rotate[2]: negative time".
template <typename Key, typename Make>
std::vector<Key> ReadKeys(const Json::Value& timeline, std::string_view kind, const std::string& where,
                          Make make) {
    std::vector<Key> keys;
    const Json::Value* list = OptionalOf(timeline, kind, true, where);
    if (list == nullptr) {
        return keys;
    }
    keys.reserve(list->Size());
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string at = where + "/" + std::string(kind) + "[" + std::to_string(i) + "]";
        const Json::Value& k = ObjectElement(list->At(i), at);
        Key key = make(k, at);
        key.time = Number(k, "time", 0.0f, at);
        if (key.time < 0.0f) {
            throw FormatError(at + ": negative time");
        }
        keys.push_back(std::move(key));
    }
    // Keys may come in any order; equal times keep their order (the later one wins after it).
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// ReadKeys has sorted the keys, so the last key of each list is its latest; empty lists are
// skipped because back() needs an element. With lists ending at 0.5, 0.8 and 0.6 the result is
// 0.8, and with no keys it is 0.
float LastKeyTime(const AnimationData& a) {
    float t = 0.0f;
    for (const auto& b : a.bones) {
        if (!b.rotate.empty()) {
            t = std::max(t, b.rotate.back().time);
        }
        if (!b.translate.empty()) {
            t = std::max(t, b.translate.back().time);
        }
    }
    for (const auto& s : a.slots) {
        if (!s.attachment.empty()) {
            t = std::max(t, s.attachment.back().time);
        }
    }
    return t;
}

}  // namespace

// Only the text-to-tree step can raise a ParseError, so it alone is guarded here; faults of
// structure are reported by FromJson.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string name,
                                                        std::string* error) {
    Json::Value root;
    try {
        root = Json::ParseStrict(text);
    } catch (const Json::ParseError& e) {
        if (error != nullptr) {
            *error = "not valid JSON (" + e.Detail() + ")";
        }
        return nullptr;
    }
    return FromJson(root, std::move(name), error);
}

// Fills a fresh object and returns it as const once everything has been read. A FormatError on the
// way drops the partly filled object. *error is written only on failure, and a null error pointer
// is allowed.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const Json::Value& root, std::string name,
                                                           std::string* error) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = std::move(name);
    try {
        if (!root.IsObject()) {
            throw FormatError("the document is not an object");
        }
        data->width_ = Number(root, "width", 0.0f, "skeleton");
        data->height_ = Number(root, "height", 0.0f, "skeleton");

        const Json::Value* bones = OptionalOf(root, "bones", true, "skeleton");
        if (bones == nullptr || bones->Size() == 0) {
            throw FormatError("the skeleton has no bones");
        }
        for (std::size_t i = 0; i < bones->Size(); ++i) {
            const std::string at = "bones[" + std::to_string(i) + "]";
            const Json::Value& b = ObjectElement(bones->At(i), at);
            BoneData bone;
            bone.name = Text(b, "name", at);
            // Parents, slots and timelines refer to bones by name and FindBone returns the first
            // match, so a second bone of that name could not be reached.
            if (data->FindBone(bone.name) >= 0) {
                throw FormatError(at + ": a second bone named \"" + bone.name + "\"");
            }
            if (auto parent = OptionalText(b, "parent", at)) {
                // The current bone is not in bones_ yet, so the search covers earlier bones only:
                // a bone naming itself or a later one is refused. Each parent index is thus
                // smaller than the bone's own, which rules out cycles and lets a single forward
                // pass meet parents before children. For bones "root", "arm" and "hand", with
                // "hand" on "arm", the stored parent is 1.
                bone.parent = data->FindBone(*parent);
                if (bone.parent < 0) {
                    throw FormatError(at + ": parent \"" + *parent + "\" is not an earlier bone");
                }
            }
            bone.x = Number(b, "x", 0.0f, at);
            bone.y = Number(b, "y", 0.0f, at);
            bone.rotation = Number(b, "rotation", 0.0f, at);
            data->bones_.push_back(std::move(bone));
        }

        if (const Json::Value* slots = OptionalOf(root, "slots", true, "skeleton")) {
            for (std::size_t i = 0; i < slots->Size(); ++i) {
                const std::string at = "slots[" + std::to_string(i) + "]";
                const Json::Value& s = ObjectElement(slots->At(i), at);
                SlotData slot;
                slot.name = Text(s, "name", at);
                const std::string boneName = Text(s, "bone", at);
                slot.bone = data->FindBone(boneName);
                if (slot.bone < 0) {
                    throw FormatError(at + ": unknown bone \"" + boneName + "\"");
                }
                // An empty text is accepted here, unlike for names; SkeletonAnimation::Draw skips
                // a slot whose attachment is empty.
                slot.attachment = OptionalText(s, "attachment", at);
                slot.x = Number(s, "x", 0.0f, at);
                slot.y = Number(s, "y", 0.0f, at);
                slot.rotation = Number(s, "rotation", 0.0f, at);
                slot.width = Number(s, "width", 0.0f, at);
                slot.height = Number(s, "height", 0.0f, at);
                data->slots_.push_back(std::move(slot));
            }
        }

        if (const Json::Value* animations = OptionalOf(root, "animations", false, "skeleton")) {
            // The member's key is the animation's name, and the keys below it name the bones and
            // slots it moves.
            for (const auto& [animName, animValue] : animations->Members()) {
                const std::string at = "animations/" + animName;
                const Json::Value& a = ObjectElement(animValue, at);
                AnimationData anim;
                anim.name = animName;
                if (const Json::Value* bonesOf = OptionalOf(a, "bones", false, at)) {
                    for (const auto& [boneName, timelineValue] : bonesOf->Members()) {
                        const std::string where = at + "/bones/" + boneName;
                        const Json::Value& t = ObjectElement(timelineValue, where);
                        BoneTimeline timeline;
                        // Keys are read before the bone is looked up, so a malformed key rejects
                        // the whole asset even in a timeline that would be left out.
                        timeline.rotate =
                            ReadKeys<RotateKey>(t, "rotate", where, [](const Json::Value& k, auto& w) {
                                // The 0 is a placeholder for the time, which ReadKeys overwrites.
                                return RotateKey{0.0f, Number(k, "angle", 0.0f, w)};
                            });
                        timeline.translate =
                            ReadKeys<TranslateKey>(t, "translate", where, [](const Json::Value& k, auto& w) {
                                return TranslateKey{0.0f, Number(k, "x", 0.0f, w), Number(k, "y", 0.0f, w)};
                            });
                        timeline.bone = data->FindBone(boneName);
                        if (timeline.bone < 0) {
                            Log::Warn("skeleton {}: {} names no bone; that timeline is left out", data->name_,
                                      where);
                            continue;
                        }
                        anim.bones.push_back(std::move(timeline));
                    }
                }
                if (const Json::Value* slotsOf = OptionalOf(a, "slots", false, at)) {
                    for (const auto& [slotName, timelineValue] : slotsOf->Members()) {
                        const std::string where = at + "/slots/" + slotName;
                        const Json::Value& t = ObjectElement(timelineValue, where);
                        SlotTimeline timeline;
                        timeline.attachment = ReadKeys<AttachmentKey>(
                            t, "attachment", where, [](const Json::Value& k, auto& w) {
                                return AttachmentKey{0.0f, OptionalText(k, "name", w)};
                            });
                        // Slots are complete by now, so -1 means that the asset has no such slot.
                        timeline.slot = data->FindSlot(slotName);
                        if (timeline.slot < 0) {
                            Log::Warn("skeleton {}: {} names no slot; that timeline is left out", data->name_,
                                      where);
                            continue;
                        }
                        anim.slots.push_back(std::move(timeline));
                    }
                }
                // Without a duration the animation lasts until its last key.
                anim.duration = Number(a, "duration", LastKeyTime(anim), at);
                // Zero passes: an animation with no keys, or with all of them at time 0, gets that
                // duration.
                if (anim.duration < 0.0f) {
                    throw FormatError(at + ": negative duration");
                }
                data->animations_.push_back(std::move(anim));
            }
        }
    } catch (const FormatError& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return nullptr;
    }
    return data;
}

// A linear scan whose result is an index into Bones(). FromJson also calls it while bones_ is
// still growing and relies on it seeing just the bones added so far.
int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The first match wins, so of two slots sharing a name only the first is reached by name.
int SkeletonData::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into animations_, so it is valid only as long as the caller keeps this
// SkeletonData alive.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace Platform
