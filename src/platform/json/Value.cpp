/*
 * Implements a JSON value as a variant whose container alternatives are shared pointers, so a
 * change made through one handle shows in every copy of it. Each access first resolves the variant
 * through the OrNull or OrThrow helpers: the lenient calls answer with null, zero, false or an
 * empty list on the wrong kind, the strict ones throw TypeError. GetKind casts the variant's
 * index, so the order of the alternatives must match the Kind enumeration. Object lookups go
 * through IndexOf, and code that changes the member list has to keep the key index in step or drop
 * it.
 */
#include "platform/json/Value.h"

#include <limits>

namespace Platform::Json {
namespace {

// Below this many members a linear scan beats hashing the key.
constexpr std::size_t kIndexThreshold = 16;

// Members() returns a reference even for a non-object, so the empty list must outlive the call;
// one static list serves them all.
const std::vector<Value::Member>& NoMembers() {
    static const std::vector<Value::Member> none;
    return none;
}

const std::vector<Value>& NoElements() {
    static const std::vector<Value> none;
    return none;
}

// The return type spells out Value's private Data variant, which a free function cannot name, so
// the two must change together. The largest signed value, 9223372036854775807, stays an integer;
// one more becomes a double. If U has only 32 bits, the cast limit is 4294967295, so the double
// branch is not taken.
template <typename U>
std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<ArrayData>,
             std::shared_ptr<ObjectData>>
FromUnsigned(U i) {
    if (i > static_cast<U>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<double>(i);
    }
    return static_cast<std::int64_t>(i);
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "integer";
        case Kind::Double:
            return "double";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "unknown";
}

// Being noreturn lets the typed reads end with this call instead of a return value.
[[noreturn]] void WrongKind(const char* wanted, Kind actual) {
    throw TypeError(std::string("JSON value is ") + KindName(actual) + ", not " + wanted);
}

}  // namespace

// Gives the position of the key in members, or -1. Small objects are scanned directly; from
// kIndexThreshold members on, the first lookup builds the hash index and later ones reuse it. The
// function is const but may write the mutable index, so a lookup is not a pure read of the shared
// object.
std::ptrdiff_t ObjectData::IndexOf(std::string_view key) const {
    if (members.size() < kIndexThreshold) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == key) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    if (!indexValid) {
        index.clear();
        index.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            // emplace keeps the first entry for a repeated key, which matches the linear scan:
            // both find the earliest member.
            index.emplace(members[i].first, i);
        }
        indexValid = true;
    }
    // The transparent hash and comparison accept the string_view itself, so no temporary string is
    // built.
    auto it = index.find(key);
    return it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

void ObjectData::InvalidateIndex() noexcept {
    indexValid = false;
    index.clear();
}

Value::Value(unsigned long i) noexcept : data_(FromUnsigned(i)) {}
Value::Value(unsigned long long i) noexcept : data_(FromUnsigned(i)) {}

Value Value::Object() {
    Value v;
    v.data_ = std::make_shared<ObjectData>();
    return v;
}

Value Value::Array() {
    Value v;
    v.data_ = std::make_shared<ArrayData>();
    return v;
}

Value Value::Float(float f) noexcept {
    // The argument must still be a float here: that overload sets single_, while the double one
    // would leave it false.
    return Value(f);
}

bool Value::AsBool() const {
    if (const bool* b = std::get_if<bool>(&data_)) {
        return *b;
    }
    WrongKind("bool", GetKind());
}

std::int64_t Value::AsInt() const {
    if (const std::int64_t* i = std::get_if<std::int64_t>(&data_)) {
        return *i;
    }
    WrongKind("integer", GetKind());
}

double Value::AsDouble() const {
    if (const double* d = std::get_if<double>(&data_)) {
        return *d;
    }
    if (const std::int64_t* i = std::get_if<std::int64_t>(&data_)) {
        // Integers beyond 2^53 in magnitude may be rounded here.
        return static_cast<double>(*i);
    }
    WrongKind("number", GetKind());
}

const std::string& Value::AsString() const {
    if (const std::string* s = std::get_if<std::string>(&data_)) {
        return *s;
    }
    WrongKind("string", GetKind());
}

// A const Value still yields a mutable container, because const covers the handle and not the
// shared data behind it.
ArrayData* Value::ArrayOrNull() const noexcept {
    const auto* p = std::get_if<std::shared_ptr<ArrayData>>(&data_);
    return p ? p->get() : nullptr;
}

ObjectData* Value::ObjectOrNull() const noexcept {
    const auto* p = std::get_if<std::shared_ptr<ObjectData>>(&data_);
    return p ? p->get() : nullptr;
}

ArrayData& Value::ArrayOrThrow() const {
    if (ArrayData* a = ArrayOrNull()) {
        return *a;
    }
    WrongKind("array", GetKind());
}

ObjectData& Value::ObjectOrThrow() const {
    if (ObjectData* o = ObjectOrNull()) {
        return *o;
    }
    WrongKind("object", GetKind());
}

std::size_t Value::Size() const noexcept {
    if (const ObjectData* o = ObjectOrNull()) {
        return o->members.size();
    }
    if (const ArrayData* a = ArrayOrNull()) {
        return a->elements.size();
    }
    return 0;
}

const Value* Value::Find(std::string_view key) const {
    const ObjectData* o = ObjectOrNull();
    if (o == nullptr) {
        return nullptr;
    }
    std::ptrdiff_t i = o->IndexOf(key);
    return i < 0 ? nullptr : &o->members[static_cast<std::size_t>(i)].second;
}

Value* Value::Find(std::string_view key) {
    ObjectData* o = ObjectOrNull();
    if (o == nullptr) {
        return nullptr;
    }
    std::ptrdiff_t i = o->IndexOf(key);
    return i < 0 ? nullptr : &o->members[static_cast<std::size_t>(i)].second;
}

void Value::Set(std::string key, Value value) {
    ObjectData& o = ObjectOrThrow();
    std::ptrdiff_t i = o.IndexOf(key);
    if (i >= 0) {
        o.members[static_cast<std::size_t>(i)].second = std::move(value);
        return;
    }
    // A valid index is extended rather than rebuilt. The new member's position is the size before
    // the append: with 20 members it gets 20. This has to come before emplace_back, which moves
    // the key away and changes the size.
    if (o.indexValid) {
        o.index.emplace(key, o.members.size());
    }
    o.members.emplace_back(std::move(key), std::move(value));
}

bool Value::Remove(std::string_view key) {
    ObjectData* o = ObjectOrNull();
    if (o == nullptr) {
        return false;
    }
    std::ptrdiff_t i = o->IndexOf(key);
    if (i < 0) {
        return false;
    }
    o->members.erase(o->members.begin() + i);
    // Erasing shifts every later member down by one, so the stored positions are stale: after
    // removing position 3, the key that was at 10 is at 9. The next lookup on a large object
    // rebuilds the index.
    o->InvalidateIndex();
    return true;
}

std::vector<std::string> Value::Keys() const {
    std::vector<std::string> keys;
    if (const ObjectData* o = ObjectOrNull()) {
        keys.reserve(o->members.size());
        for (const auto& m : o->members) {
            keys.push_back(m.first);
        }
    }
    return keys;
}

// The reference points into the shared container, so it lasts only while some Value still holds
// that object.
const std::vector<Value::Member>& Value::Members() const {
    const ObjectData* o = ObjectOrNull();
    return o ? o->members : NoMembers();
}

const Value& Value::At(std::size_t index) const {
    ArrayData& a = ArrayOrThrow();
    if (index >= a.elements.size()) {
        throw TypeError("JSON array index " + std::to_string(index) + " out of range");
    }
    return a.elements[index];
}

Value& Value::At(std::size_t index) {
    ArrayData& a = ArrayOrThrow();
    if (index >= a.elements.size()) {
        throw TypeError("JSON array index " + std::to_string(index) + " out of range");
    }
    return a.elements[index];
}

void Value::Push(Value value) {
    ArrayOrThrow().elements.push_back(std::move(value));
}

void Value::Insert(std::size_t index, Value value) {
    ArrayData& a = ArrayOrThrow();
    // An index equal to the size is accepted and appends, unlike in At and RemoveAt, where it
    // throws.
    if (index > a.elements.size()) {
        throw TypeError("JSON array index " + std::to_string(index) + " out of range");
    }
    a.elements.insert(a.elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Value::RemoveAt(std::size_t index) {
    ArrayData& a = ArrayOrThrow();
    if (index >= a.elements.size()) {
        throw TypeError("JSON array index " + std::to_string(index) + " out of range");
    }
    a.elements.erase(a.elements.begin() + static_cast<std::ptrdiff_t>(index));
}

const std::vector<Value>& Value::Elements() const {
    const ArrayData* a = ArrayOrNull();
    return a ? a->elements : NoElements();
}

void Value::Clear() {
    if (ObjectData* o = ObjectOrNull()) {
        o->members.clear();
        o->InvalidateIndex();
    } else if (ArrayData* a = ArrayOrNull()) {
        a->elements.clear();
    }
}

bool Value::SameAs(const Value& other) const noexcept {
    if (data_.index() != other.data_.index()) {
        return false;
    }
    if (ArrayData* a = ArrayOrNull()) {
        return a == other.ArrayOrNull();
    }
    if (ObjectData* o = ObjectOrNull()) {
        return o == other.ObjectOrNull();
    }
    // Only scalars, texts and null get here. The single_ mark is not compared, and a NaN is not
    // the same as itself.
    return data_ == other.data_;
}

bool Value::operator==(const Value& other) const {
    // Kinds must match before contents are looked at, so the integer 1 and the double 1.0 are
    // unequal.
    if (data_.index() != other.data_.index()) {
        return false;
    }
    if (const ArrayData* a = ArrayOrNull()) {
        const ArrayData* b = other.ArrayOrNull();
        // Shared containers compare equal without a walk through their elements, even if one of
        // them is a NaN.
        return a == b || a->elements == b->elements;
    }
    if (const ObjectData* o = ObjectOrNull()) {
        const ObjectData* p = other.ObjectOrNull();
        return o == p || o->members == p->members;
    }
    return data_ == other.data_;
}

Value Value::DeepCopy() const {
    if (const ArrayData* a = ArrayOrNull()) {
        Value copy = Array();
        auto& out = copy.ArrayOrNull()->elements;
        out.reserve(a->elements.size());
        for (const auto& e : a->elements) {
            out.push_back(e.DeepCopy());
        }
        return copy;
    }
    if (const ObjectData* o = ObjectOrNull()) {
        Value copy = Object();
        // Filling members directly skips Set's key lookup; it is sound because the new object's
        // index is still marked invalid and the source order is kept.
        auto& out = copy.ObjectOrNull()->members;
        out.reserve(o->members.size());
        for (const auto& m : o->members) {
            out.emplace_back(m.first, m.second.DeepCopy());
        }
        return copy;
    }
    // Scalars and texts share nothing, so a plain copy is enough and also carries the single_
    // mark.
    return *this;
}

}  // namespace Platform::Json
