#pragma once

#include <cstddef>
#include <unordered_map>

namespace Orlo::Core {

// A map of maps: values addressed by two keys. Reading the inner map of an unknown first
// key creates it, so callers can write dict[a][b] = v directly.
template <typename T1, typename T2, typename T3>
class MultiKeyDictionary {
public:
    using Inner = std::unordered_map<T2, T3>;

    Inner& operator[](const T1& key) { return maps_[key]; }

    bool ContainsKey(const T1& key) const { return maps_.contains(key); }
    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto it = maps_.find(key1);
        return it != maps_.end() && it->second.contains(key2);
    }
    bool Remove(const T1& key) { return maps_.erase(key) > 0; }
    void Clear() { maps_.clear(); }
    std::size_t Count() const { return maps_.size(); }

    auto begin() { return maps_.begin(); }
    auto end() { return maps_.end(); }
    auto begin() const { return maps_.begin(); }
    auto end() const { return maps_.end(); }

private:
    std::unordered_map<T1, Inner> maps_;
};

}  // namespace Orlo::Core
