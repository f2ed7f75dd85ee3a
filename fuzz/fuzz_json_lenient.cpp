// The lenient JSON reader (store files, settings, outbox lines): it never raises, agrees with
// the strict reader on what is JSON, and the UTF-8 helpers it leans on keep their promises.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/json/Reader.h"
#include "platform/json/Utf8.h"
#include "platform/json/Value.h"
#include "platform/json/Writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Platform::Json;
    const std::string_view text = FuzzSupport::Text(data, size);

    const std::optional<Value> lenient = ParseLenient(text);
    bool strictOk = true;
    try {
        (void)ParseStrict(text);
    } catch (const ParseError&) {
        strictOk = false;
    }
    HR_FUZZ_CHECK(lenient.has_value() == strictOk);

    const std::string repaired = RepairUtf8(text);
    HR_FUZZ_CHECK(IsValidUtf8(repaired));
    if (IsValidUtf8(text)) {
        HR_FUZZ_CHECK(repaired == text);
    }
    (void)StripBom(text);

    if (lenient) {
        const std::string written = Write(*lenient);
        HR_FUZZ_CHECK(IsValidUtf8(written));
        HR_FUZZ_CHECK(ParseLenient(written).has_value());
        // A deep copy is a separate document with the same content.
        const Value copy = lenient->DeepCopy();
        HR_FUZZ_CHECK(copy == *lenient);
    }
    return 0;
}
