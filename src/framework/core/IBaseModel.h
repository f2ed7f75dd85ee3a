#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Util.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

using Document = Orlo::Document;

// The model interface: typed reads of one document by text keys. The generic reads (Get<T>,
// GetEnum<T>, GetModel<T>, GetModelListFromArray) are templates on BaseModel, as C++ templates
// cannot be overridden.
class IBaseModel {
public:
    virtual ~IBaseModel() = default;

    virtual void UpdateDoc(Document document) = 0;
    virtual std::int32_t GetInt(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual double GetDouble(std::string_view key) const = 0;
    virtual bool GetBool(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::string GetAsString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::vector<std::string> GetStringList(std::string_view key) const = 0;
    virtual std::uint32_t GetUInt(std::string_view key) const = 0;
    virtual void Set(std::string key, Platform::Json::Value value) = 0;
    virtual Document GetRaw() const = 0;
};

}  // namespace Orlo::Core
