// A simulator worker's result line, as the coordinating process reads it from the worker's pipe:
// never a crash; a line that reads writes back to one that reads as the same result.
#include <cstdint>

#include "FuzzSupport.h"
#include "app/SimMatchResult.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = HornRush::App::SimMatchResult::FromJsonLine(FuzzSupport::Text(data, size));
    if (!result) {
        return 0;
    }
    const auto back = HornRush::App::SimMatchResult::FromJsonLine(result->ToJsonLine());
    HR_FUZZ_CHECK(back.has_value() && *back == *result);
    return 0;
}
