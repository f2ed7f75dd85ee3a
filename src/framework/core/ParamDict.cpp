#include "framework/core/ParamDict.h"

#include "framework/core/ModelError.h"
#include "platform/json/Writer.h"

namespace Orlo::Core {

ParamDict::ParamDict(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const auto& entry : entries) {
        Add(entry.first, entry.second);
    }
}

void ParamDict::Add(std::string key, ParamValue value) {
    if (ContainsKey(key)) {
        throw DuplicateKeyError("parameter '" + key + "' is present already");
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

void ParamDict::Set(std::string key, ParamValue value) {
    if (ParamValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool ParamDict::Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

const ParamValue* ParamDict::Find(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

ParamValue* ParamDict::Find(std::string_view key) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::vector<std::string> ParamDict::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::string ToText(const ParamValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Platform::Json::FormatFloat(f); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

Platform::Json::Value ToJson(const ParamValue& value) {
    struct Visitor {
        Platform::Json::Value operator()(std::monostate) const { return {}; }
        Platform::Json::Value operator()(std::int32_t i) const { return Platform::Json::Value(i); }
        Platform::Json::Value operator()(float f) const { return Platform::Json::Value::Float(f); }
        Platform::Json::Value operator()(bool b) const { return Platform::Json::Value(b); }
        Platform::Json::Value operator()(const std::string& s) const { return Platform::Json::Value(s); }
    };
    return std::visit(Visitor{}, value);
}

Platform::Json::Value ToJson(const ParamDict& dict) {
    Platform::Json::Value object = Platform::Json::Value::Object();
    for (const auto& [key, value] : dict) {
        object.Set(key, ToJson(value));
    }
    return object;
}

}  // namespace Orlo::Core
