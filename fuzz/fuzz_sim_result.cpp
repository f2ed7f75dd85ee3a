// A simulator worker's result line, as the coordinating process reads it from the worker's pipe:
// never a crash; a line that reads writes back to one that reads as the same result (numbers to
// the 15 significant digits every JSON text of the game keeps, and exactly from then on).
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/SimMatchResult.h"

namespace {

bool Close(double a, double b) {
    return std::abs(a - b) <= 1e-14 * std::abs(a);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using HornRush::App::SimMatchResult;
    const auto result = SimMatchResult::FromJsonLine(FuzzSupport::Text(data, size));
    if (!result) {
        return 0;
    }
    const auto back = SimMatchResult::FromJsonLine(result->ToJsonLine());
    HR_FUZZ_CHECK(back.has_value());
    HR_FUZZ_CHECK(Close(result->gameSeconds, back->gameSeconds) &&
                  Close(result->blueHealth, back->blueHealth) && Close(result->redHealth, back->redHealth));
    SimMatchResult rounded = *result;
    rounded.gameSeconds = back->gameSeconds;
    rounded.blueHealth = back->blueHealth;
    rounded.redHealth = back->redHealth;
    HR_FUZZ_CHECK(*back == rounded);
    const auto again = SimMatchResult::FromJsonLine(back->ToJsonLine());
    HR_FUZZ_CHECK(again.has_value() && *again == *back);
    return 0;
}
