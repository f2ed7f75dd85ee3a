// XML documents in the game's value layout: reading never crashes; what reads writes back to a
// text that reads back and writes the same text again.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);
    const auto type = Platform::Xml::ReadTypeName(text);
    const auto value = Platform::Xml::Read(text);
    if (!value) {
        return 0;
    }
    const std::string again = Platform::Xml::Write(*value, type ? *type : std::string_view());
    // Compared as text: a NaN read from "NaN" is the same value but never equal to itself.
    const auto back = Platform::Xml::Read(again);
    HR_FUZZ_CHECK(back.has_value());
    HR_FUZZ_CHECK(Platform::Xml::Write(*back, type ? *type : std::string_view()) == again);
    HR_FUZZ_CHECK(Platform::Xml::ReadTypeName(again) == type);
    return 0;
}
