/*
 * Keeps typed preferences in memory as three JSON objects, for integers, floats and texts, and
 * stores them together in one file. The constructor loads the file, the setters and deletes change
 * memory only, and nothing reaches the disk until Save is called. A setter first removes the key
 * from all three objects, so a key set again with another type does not keep its old value.
 * textBytes_ follows the total size of the stored texts and must change with strings_.
 */
#include "framework/storage/PreferencesFile.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

using Platform::Json::Value;

namespace {

// A copy: the loops over its members need it to outlive the loop's start (a range over the members
// of a temporary would read freed memory).
Value Section(const Value& root, std::string_view name) {
    const Value* section = root.Find(name);
    return section != nullptr && section->IsObject() ? *section : Value::Object();
}

}  // namespace

// The three objects start empty, so each early return leaves a usable, empty set of preferences. A
// file that gives no text is passed over silently; only a text that is not a JSON object is warned
// about.
PreferencesFile::PreferencesFile(std::filesystem::path file)
    : file_(std::move(file)), ints_(Value::Object()), floats_(Value::Object()), strings_(Value::Object()) {
    const auto text = Platform::Files::ReadText(file_);
    if (!text) {
        return;
    }
    const auto root = Platform::Json::ParseLenient(*text);
    if (!root || !root->IsObject()) {
        Platform::Log::Warn("Preferences file '{}' cannot be read; starting with empty preferences",
                            file_.string());
        return;
    }
    const Value intSection = Section(*root, "int");
    for (const auto& [key, value] : intSection.Members()) {
        // An entry of the wrong type is skipped, and so it is gone from the file after the next
        // Save.
        if (value.IsInt()) {
            ints_.Set(key, value);
        }
    }
    const Value floatSection = Section(*root, "float");
    for (const auto& [key, value] : floatSection.Members()) {
        // Within a float's range only: the conversion of a larger number is undefined, and what it
        // gave could not be written back.
        if (value.IsNumber() && std::isfinite(value.AsDouble()) &&
            std::fabs(value.AsDouble()) <= std::numeric_limits<float>::max()) {
            floats_.Set(key, Value::Float(static_cast<float>(value.AsDouble())));
        }
    }
    const Value stringSection = Section(*root, "string");
    for (const auto& [key, value] : stringSection.Members()) {
        if (value.IsString()) {
            // Counted here as well, so that the limit in SetString includes the texts loaded from
            // the file.
            textBytes_ += value.AsString().size();
            strings_.Set(key, value);
        }
    }
}

// Created on the first call and shared by all later callers, who therefore see each other's
// unsaved changes.
PreferencesFile& PreferencesFile::Default() {
    static PreferencesFile preferences(Platform::Files::DataDir() / "preferences.json");
    return preferences;
}

bool PreferencesFile::HasKey(std::string_view key) const {
    return ints_.Contains(key) || floats_.Contains(key) || strings_.Contains(key);
}

// Only the integers are searched: a key held as a float or a text gives defaultValue, although
// HasKey says true.
std::int32_t PreferencesFile::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = ints_.Find(key);
    return value != nullptr ? static_cast<std::int32_t>(value->AsInt()) : defaultValue;
}

float PreferencesFile::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = floats_.Find(key);
    return value != nullptr ? static_cast<float>(value->AsDouble()) : defaultValue;
}

std::string PreferencesFile::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = strings_.Find(key);
    return value != nullptr ? value->AsString() : std::string(defaultValue);
}

void PreferencesFile::Remove(std::string_view key) {
    ints_.Remove(key);
    floats_.Remove(key);
    if (const Value* old = strings_.Find(key)) {
        // The size has to be taken off before the removal, because old points into strings_.
        textBytes_ -= old->AsString().size();
        strings_.Remove(key);
    }
}

bool PreferencesFile::SetInt(std::string_view key, std::int32_t value) {
    Remove(key);
    ints_.Set(std::string(key), Value(value));
    return true;
}

bool PreferencesFile::SetFloat(std::string_view key, float value) {
    // Written as "Infinity" or "NaN", it would make the whole file unreadable on the next start.
    if (!std::isfinite(value)) {
        return false;
    }
    Remove(key);
    floats_.Set(std::string(key), Value::Float(value));
    return true;
}

// The limit covers the texts' bytes, not the keys. The old text is left out of the sum first: with
// 100 bytes in all, replacing 10 by 15 is checked as 90 + 15 = 105.
bool PreferencesFile::SetString(std::string_view key, std::string_view value) {
    const Value* old = strings_.Find(key);
    const std::size_t without = textBytes_ - (old != nullptr ? old->AsString().size() : 0);
    if (without + value.size() > kMaxTextBytes) {
        // Refused before anything is removed, so the key keeps its earlier value.
        return false;
    }
    Remove(key);
    strings_.Set(std::string(key), Value(value));
    // Remove has already taken off the old text's size, so this adds just the new one; old must
    // not be used after that call.
    textBytes_ = without + value.size();
    return true;
}

void PreferencesFile::DeleteKey(std::string_view key) {
    Remove(key);
}

void PreferencesFile::DeleteAll() {
    ints_ = Value::Object();
    floats_ = Value::Object();
    strings_ = Value::Object();
    textBytes_ = 0;
}

// The section names must match those the constructor reads. The result is false when the file
// could not be written, and the values in memory stay as they are.
bool PreferencesFile::Save() {
    Value root = Value::Object();
    root.Set("int", ints_);
    root.Set("float", floats_);
    root.Set("string", strings_);
    return Platform::Files::WriteFileAtomic(file_, Platform::Json::Write(root));
}

}  // namespace Orlo::Core
