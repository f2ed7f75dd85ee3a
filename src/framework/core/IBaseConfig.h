#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IBaseModel.h"

namespace Orlo::Core {

class BaseModel;

// A catalogue as the registry sees it.
class IBaseConfig {
public:
    virtual ~IBaseConfig() = default;

    virtual std::string ResourceName() const = 0;
    // The document key holding the item array; an empty optional when the catalogue names none.
    virtual std::optional<std::string> RootKey() const = 0;
    // The items as plain models; an empty optional when the catalogue has no item list.
    virtual std::optional<std::vector<std::shared_ptr<BaseModel>>> ConfigItems() = 0;
    virtual Document GetRaw() const = 0;
};

}  // namespace Orlo::Core
