// The nickname catalogue: whatever the document holds, a suggestion is always made (a listed name
// or the stand-in, then a number), never a crash.
#include <cstdint>

#include "FuzzSupport.h"
#include "game/battle/NicknameGenerator.h"
#include "platform/json/Reader.h"
#include "platform/random/Random.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = Platform::Json::ParseLenient(FuzzSupport::Text(data, size));
    if (!document) {
        return 0;
    }
    Platform::Random random(size);
    for (int i = 0; i < 4; ++i) {
        const std::string name = HornRush::NicknameGenerator::RandomNicknameFrom(*document, random);
        HR_FUZZ_CHECK(!name.empty() && name.back() >= '0' && name.back() <= '9');
    }
    return 0;
}
