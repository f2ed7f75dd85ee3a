// XML documents in the game's value layout: reading never crashes; what reads writes back to a
// text that reads as the same value.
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
    const auto back = Platform::Xml::Read(again);
    HR_FUZZ_CHECK(back.has_value() && *back == *value);
    HR_FUZZ_CHECK(Platform::Xml::ReadTypeName(again) == type);
    return 0;
}
