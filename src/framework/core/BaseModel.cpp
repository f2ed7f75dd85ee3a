#include "framework/core/BaseModel.h"

#include "framework/storage/LocalStorage.h"
#include "platform/json/Writer.h"

namespace Orlo::Core {

BaseModel::BaseModel(Document document) {
    BaseModel::UpdateDoc(std::move(document));
}

void BaseModel::UpdateDoc(Document document) {
    _Record = std::move(document);
}

const Document& BaseModel::RequireDocument() const {
    if (!HasDocument()) {
        throw NoDocumentError();
    }
    return _Record;
}

const BaseModel::Value* BaseModel::FindValue(std::string_view key) const {
    return RequireDocument().Find(key);
}

std::int64_t BaseModel::ToInteger(const Value& value, std::int64_t min, std::int64_t max) {
    if (value.IsNull()) {
        throw FormatError("an empty value is not an integer");
    }
    if (value.IsInt()) {
        // Same answer as parsing its digits, without the detour.
        const std::int64_t i = value.AsInt();
        if (i < min || i > max) {
            throw OverflowError(std::to_string(i) + " is outside the integer range");
        }
        return i;
    }
    return TextNumbers::ParseInteger(Platform::Json::TextForm(value), min, max);
}

std::int32_t BaseModel::GetInt(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(
        ToInteger(*v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t BaseModel::GetLong(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return 0;
    }
    return ToInteger(*v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

std::uint32_t BaseModel::GetUInt(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return 0;
    }
    return static_cast<std::uint32_t>(ToInteger(*v, 0, std::numeric_limits<std::uint32_t>::max()));
}

float BaseModel::GetFloat(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return 0.0f;
    }
    if (v->IsNull()) {
        throw FormatError("an empty value is not a number");
    }
    return TextNumbers::ParseFloat(Platform::Json::TextForm(*v));
}

double BaseModel::GetDouble(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return 0.0;
    }
    if (v->IsNull()) {
        throw FormatError("an empty value is not a number");
    }
    return TextNumbers::ParseDouble(Platform::Json::TextForm(*v));
}

bool BaseModel::GetBool(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return false;
    }
    if (!v->IsBool()) {
        throw InvalidCastError("value of '" + std::string(key) + "' is not a boolean");
    }
    return v->AsBool();
}

std::optional<std::string> BaseModel::GetString(std::string_view key) const {
    const Value* v = HasDocument() ? _Record.Find(key) : nullptr;
    if (v == nullptr || !v->IsString()) {
        return std::nullopt;
    }
    return v->AsString();
}

std::string BaseModel::GetAsString(std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        return {};
    }
    if (v->IsNull()) {
        throw NullValueError("value of '" + std::string(key) + "' is empty");
    }
    return Platform::Json::TextForm(*v);
}

bool BaseModel::HasKey(std::string_view key) const {
    return HasDocument() && _Record.Contains(key);
}

std::vector<std::string> BaseModel::GetStringList(std::string_view key) const {
    std::vector<std::string> out;
    const Value list = GetList(key);
    for (const Value& element : list.Elements()) {
        if (element.IsString()) {
            out.push_back(element.AsString());
        }
    }
    return out;
}

void BaseModel::Set(std::string key, Value value) {
    if (HasDocument()) {
        _Record.Set(std::move(key), std::move(value));
    }
}

Document BaseModel::GetRaw() const {
    return _Record;
}

BaseModel::Value BaseModel::operator[](std::string_view key) const {
    const Value* v = FindValue(key);
    if (v == nullptr) {
        throw KeyNotFoundError("key '" + std::string(key) + "' is not in the document");
    }
    return *v;
}

void BaseModel::SetItem(std::string key, Value value) {
    RequireDocument();
    _Record.Set(std::move(key), std::move(value));
}

Document BaseModel::GetDocument(std::string_view key) const {
    const Value* v = HasDocument() ? _Record.Find(key) : nullptr;
    return v && v->IsObject() ? *v : Document();
}

BaseModel::Value BaseModel::GetList(std::string_view key) const {
    const Value* v = HasDocument() ? _Record.Find(key) : nullptr;
    return v && v->IsArray() ? *v : Value();
}

std::optional<std::string> BaseModel::Id() const {
    return GetString("id");
}

void BaseModel::Save(std::string_view key) const {
    LocalStorage::Instance()->SetString(key, Platform::Json::Write(_Record));
}

}  // namespace Orlo::Core
