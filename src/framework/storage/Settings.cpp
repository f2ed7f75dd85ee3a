/*
 * Holds one process-wide JSON object of settings and answers typed lookups from it. LoadFile reads
 * a file and hands its text to LoadText, which copies the top-level members into that object; Set
 * adds single entries and Clear empties it. The typed getters all go through Find and return the
 * caller's default when the value is absent or of another kind.
 */
#include "framework/storage/Settings.h"

#include <utility>

#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/log/Log.h"

namespace Orlo::Core {
namespace {

using Platform::Json::Value;

// Created on first use, so settings can be read or set from another file's static initializer
// without depending on initialization order.
Value& Root() {
    static Value root = Value::Object();
    return root;
}

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

void ReportWrongKind(std::string_view key, const char* expected) {
    Platform::Log::WarnOnce("settings-kind:" + std::string(key),
                            fmt::format("Setting '{}' is not {}; the built-in value is used", key, expected));
}

}  // namespace

// Both checks come before the first Set, so a refused text leaves the settings untouched. Only
// top-level members are laid over: an object such as "store" is handed over whole, and its members
// are not merged one by one with those of an earlier "store".
bool Settings::LoadText(std::string_view json, std::string* error) {
    auto parsed = Platform::Json::ParseLenient(json);
    if (!parsed) {
        return Fail(error, "the settings are not valid JSON");
    }
    if (!parsed->IsObject()) {
        return Fail(error, "the settings must be a JSON object");
    }
    for (const auto& [key, value] : parsed->Members()) {
        Root().Set(key, value);
    }
    return true;
}

bool Settings::LoadFile(const std::filesystem::path& file, std::string* error) {
    std::string reason;
    const auto text = Platform::Files::ReadBoundedFile(file, kMaxFileBytes, &reason);
    if (!text) {
        return Fail(error, "the settings file " + file.string() + " " + reason);
    }
    if (!LoadText(*text, &reason)) {
        return Fail(error, file.string() + ": " + reason);
    }
    return true;
}

// The whole key is tried as a top-level name first, so a literal "store.salt" wins over "salt"
// inside "store". Otherwise each turn cuts off one part: "store.salt" steps into "store", then
// looks up "salt" there. The result points into the shared object, so don't keep it across Set,
// LoadText or Clear.
const Value* Settings::Find(std::string_view key) {
    const Value& root = Root();
    if (const Value* flat = root.Find(key)) {
        return flat;
    }
    const Value* node = &root;
    while (node != nullptr) {
        const auto dot = key.find('.');
        if (dot == std::string_view::npos) {
            return node->Find(key);
        }
        // A missing step makes node null, which ends the loop and reports the setting as absent.
        node = node->Find(key.substr(0, dot));
        key.remove_prefix(dot + 1);
    }
    return nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    if (!value->IsString()) {
        ReportWrongKind(key, "a text");
        return std::string(defaultValue);
    }
    return value->AsString();
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t defaultValue) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // There is no conversion between kinds: the text "5" is refused here and the default is
    // returned.
    if (!value->IsInt()) {
        ReportWrongKind(key, "an integer");
        return defaultValue;
    }
    return value->AsInt();
}

double Settings::GetDouble(std::string_view key, double defaultValue) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (!value->IsNumber()) {
        ReportWrongKind(key, "a number");
        return defaultValue;
    }
    return value->AsDouble();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (!value->IsBool()) {
        ReportWrongKind(key, "true or false");
        return defaultValue;
    }
    return value->AsBool();
}

void Settings::Set(std::string key, Value value) {
    Root().Set(std::move(key), std::move(value));
}

void Settings::Clear() {
    Root() = Value::Object();
}

}  // namespace Orlo::Core
