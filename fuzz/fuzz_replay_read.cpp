// The replay reader: any file either reads or is refused with a reason, never a crash; what it
// reads writes back to a text that reads to the same replay.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/battle/Replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using HornRush::Replay;
    std::string error;
    const auto replay = Replay::Parse(FuzzSupport::Text(data, size), &error);
    if (!replay) {
        HR_FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string again;
    const auto reread = Replay::Parse(replay->ToText(), &again);
    HR_FUZZ_CHECK(reread.has_value());
    HR_FUZZ_CHECK(reread->seed == replay->seed && reread->kind == replay->kind);
    HR_FUZZ_CHECK(reread->commands == replay->commands && reread->hashes == replay->hashes);
    HR_FUZZ_CHECK(reread->decidedTick == replay->decidedTick && reread->result.SameAs(replay->result));
    HR_FUZZ_CHECK(reread->blue == replay->blue && reread->red == replay->red);
    return 0;
}
