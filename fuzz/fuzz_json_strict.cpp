// The strict JSON reader: every text either reads or raises ParseError, and what it reads writes
// back to a text that reads again.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/json/Reader.h"
#include "platform/json/Value.h"
#include "platform/json/Writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Platform::Json;
    Value value;
    try {
        value = ParseStrict(FuzzSupport::Text(data, size));
    } catch (const ParseError&) {
        return 0;
    }
    // Our own output must always be readable, and after one cycle the text is stable: numbers
    // are written with a fixed number of digits, broken UTF-8 is already repaired. (The first
    // cycle may still change a text: a whole double such as -0.0 is written "-0", which reads
    // back as the integer 0.)
    const std::string first = Write(value);
    const std::string second = Write(ParseStrict(first));
    HR_FUZZ_CHECK(Write(ParseStrict(second)) == second);
    (void)TextForm(value);
    return 0;
}
