#pragma once

namespace Orlo::Core {

// Key names shared by documents.
struct BaseSchema {
    static constexpr const char* Id = "id";
    static constexpr const char* CreatedTimeStamp = "cts";
    static constexpr const char* LastModifiedTimeStamp = "lts";
};

}  // namespace Orlo::Core
