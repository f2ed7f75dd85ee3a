#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Json {

// Raised when a value is read as a kind it does not hold (AsInt on a text, At past the end, ...).
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Kind { Null, Bool, Int, Double, String, Array, Object };

struct ArrayData;
struct ObjectData;

// A JSON value with reference semantics for containers: copying a Value that holds an object or an
// array copies the handle, so every copy sees the same members. Scalars and texts are plain values.
// Objects keep their members in insertion order. Integers are 64-bit; every other number is a
// double (a double may be marked as coming from a 32-bit float, which only changes how it is written).
class Value {
public:
    using Member = std::pair<std::string, Value>;

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : data_(b) {}
    Value(int i) noexcept : data_(static_cast<std::int64_t>(i)) {}
    Value(long i) noexcept : data_(static_cast<std::int64_t>(i)) {}
    Value(long long i) noexcept : data_(static_cast<std::int64_t>(i)) {}
    Value(unsigned int i) noexcept : data_(static_cast<std::int64_t>(i)) {}
    // Unsigned counts above the 64-bit signed range become doubles.
    Value(unsigned long i) noexcept;
    Value(unsigned long long i) noexcept;
    Value(double d) noexcept : data_(d) {}
    // A 32-bit float stays marked as one (see Float()).
    Value(float f) noexcept : data_(static_cast<double>(f)), single_(true) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) noexcept : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}

    // A new, empty object or array (each call makes a new shared container).
    static Value Object();
    static Value Array();
    // A number that came from a 32-bit float: it reads as a double and is written with the
    // float's 7 significant digits.
    static Value Float(float f) noexcept;

    Kind GetKind() const noexcept { return static_cast<Kind>(data_.index()); }
    bool IsNull() const noexcept { return GetKind() == Kind::Null; }
    bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
    bool IsInt() const noexcept { return GetKind() == Kind::Int; }
    bool IsDouble() const noexcept { return GetKind() == Kind::Double; }
    bool IsNumber() const noexcept { return IsInt() || IsDouble(); }
    bool IsString() const noexcept { return GetKind() == Kind::String; }
    bool IsArray() const noexcept { return GetKind() == Kind::Array; }
    bool IsObject() const noexcept { return GetKind() == Kind::Object; }
    // True for a double made with Float().
    bool IsSingle() const noexcept { return IsDouble() && single_; }

    // Typed reads; each throws TypeError when the value holds another kind.
    bool AsBool() const;
    std::int64_t AsInt() const;
    // An integer reads as a double too.
    double AsDouble() const;
    const std::string& AsString() const;

    // Members of an object or elements of an array; 0 for every other kind.
    std::size_t Size() const noexcept;
    bool Empty() const noexcept { return Size() == 0; }

    // Object access. Find gives nullptr when the key is absent or this is not an object; the
    // pointer stays valid until the object gains or loses members.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the value of an existing key in place or appends the key. Throws TypeError on a
    // non-object.
    void Set(std::string key, Value value);
    // Removes the key; false when it was absent (or this is not an object).
    bool Remove(std::string_view key);
    std::vector<std::string> Keys() const;
    // The members in order; an empty list for a non-object.
    const std::vector<Member>& Members() const;

    // Array access. At throws TypeError on a non-array or an index past the end.
    const Value& At(std::size_t index) const;
    Value& At(std::size_t index);
    void Push(Value value);
    void Insert(std::size_t index, Value value);
    void RemoveAt(std::size_t index);
    // The elements in order; an empty list for a non-array.
    const std::vector<Value>& Elements() const;

    // Empties an object or an array in place (every sharer sees it); no effect on other kinds.
    void Clear();

    // True when both hold the very same object or array (reference identity); for scalars and
    // texts, plain equality.
    bool SameAs(const Value& other) const noexcept;
    // Deep equality: same kinds, same scalars, same members in the same order.
    bool operator==(const Value& other) const;
    // A copy that shares nothing with this value.
    Value DeepCopy() const;

private:
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                              std::shared_ptr<ArrayData>, std::shared_ptr<ObjectData>>;
    ArrayData* ArrayOrNull() const noexcept;
    ObjectData* ObjectOrNull() const noexcept;
    ArrayData& ArrayOrThrow() const;
    ObjectData& ObjectOrThrow() const;

    Data data_;
    bool single_ = false;
};

struct ArrayData {
    std::vector<Value> elements;
};

// Members in insertion order. Large objects get a key index, built on demand, so lookups in
// catalogue documents stay fast while small objects (most of them) pay nothing for it.
struct ObjectData {
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::vector<Value::Member> members;
    mutable std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
    mutable bool indexValid = false;

    std::ptrdiff_t IndexOf(std::string_view key) const;
    void InvalidateIndex() noexcept;
};

}  // namespace Platform::Json
