/*
 * Value tuples of two, three or four members that can be printed, compared and used as keys of
 * unordered containers. Each larger size inherits from the one below it, and its text, hash and
 * equality take the base's result and add the new member. The std::hash specialization at the end
 * forwards to GetHashCode, so containers and direct callers get the same value.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "framework/containers/TextForm.h"

namespace Orlo::Core {

// Declared without a definition, so only the sizes specialized below can be created; an object of
// type Tuple<int> does not compile.
template <typename... T>
class Tuple;

// A pair whose text form is "first|second" and whose hash mixes both members. The triple
// and the quadruple extend it one member at a time.
template <typename T1, typename T2>
class Tuple<T1, T2> {
public:
    static constexpr char SEPARATOR = '|';

    Tuple() = default;
    // The parameters hide the members of the same name, so each std::move takes from the
    // parameter.
    Tuple(T1 first, T2 second) : first(std::move(first)), second(std::move(second)) {}
    // A declared destructor suppresses the implicit moves, so the copy and move operations are all
    // spelled out.
    virtual ~Tuple() = default;
    Tuple(const Tuple&) = default;
    Tuple& operator=(const Tuple&) = default;
    Tuple(Tuple&&) = default;
    Tuple& operator=(Tuple&&) = default;

    static Tuple Create(T1 first, T2 second) { return Tuple(std::move(first), std::move(second)); }

    const T1& First() const { return first; }
    void SetFirst(T1 value) { first = std::move(value); }
    const T2& Second() const { return second; }
    void SetSecond(T2 value) { second = std::move(value); }

    // TextOf returns a std::string, so adding the separator char appends it.
    virtual std::string ToString() const { return TextOf(first) + SEPARATOR + TextOf(second); }
    virtual std::size_t GetHashCode() const { return std::hash<T1>{}(first) ^ std::hash<T2>{}(second); }

    // Not virtual: through references to the pair type only the first two members are compared,
    // even when the objects are longer tuples.
    bool operator==(const Tuple& other) const { return first == other.first && second == other.second; }

protected:
    T1 first{};
    T2 second{};
};

template <typename T1, typename T2, typename T3>
class Tuple<T1, T2, T3> : public Tuple<T1, T2> {
public:
    Tuple() = default;
    Tuple(T1 first, T2 second, T3 third)
        : Tuple<T1, T2>(std::move(first), std::move(second)), third(std::move(third)) {}

    static Tuple Creat(T1 one, T2 two, T3 three) {
        return Tuple(std::move(one), std::move(two), std::move(three));
    }

    const T3& Third() const { return third; }
    void SetThird(T3 value) { third = std::move(value); }

    // For the members 7, true and "x" the base call yields "7|True" and the result is "7|True|x".
    std::string ToString() const override {
        return Tuple<T1, T2>::ToString() + Tuple<T1, T2>::SEPARATOR + TextOf(third);
    }
    std::size_t GetHashCode() const override { return Tuple<T1, T2>::GetHashCode() ^ std::hash<T3>{}(third); }

    bool operator==(const Tuple& other) const {
        return Tuple<T1, T2>::operator==(other) && third == other.third;
    }

protected:
    T3 third{};
};

template <typename T1, typename T2, typename T3, typename T4>
class Tuple<T1, T2, T3, T4> : public Tuple<T1, T2, T3> {
public:
    Tuple() = default;
    Tuple(T1 first, T2 second, T3 third, T4 fourth)
        : Tuple<T1, T2, T3>(std::move(first), std::move(second), std::move(third)),
          fourth(std::move(fourth)) {}

    static Tuple Creat(T1 one, T2 two, T3 three, T4 four) {
        return Tuple(std::move(one), std::move(two), std::move(three), std::move(four));
    }

    const T4& Fourth() const { return fourth; }
    void SetFourth(T4 value) { fourth = std::move(value); }

    std::string ToString() const override {
        return Tuple<T1, T2, T3>::ToString() + Tuple<T1, T2>::SEPARATOR + TextOf(fourth);
    }
    std::size_t GetHashCode() const override {
        return Tuple<T1, T2, T3>::GetHashCode() ^ std::hash<T4>{}(fourth);
    }

    // The fourth members are compared only when the first three match.
    bool operator==(const Tuple& other) const {
        return Tuple<T1, T2, T3>::operator==(other) && fourth == other.fourth;
    }

protected:
    T4 fourth{};
};

}  // namespace Orlo::Core

// Tuples serve as keys of unordered containers through their own hash.
template <typename... T>
struct std::hash<Orlo::Core::Tuple<T...>> {
    std::size_t operator()(const Orlo::Core::Tuple<T...>& t) const { return t.GetHashCode(); }
};
