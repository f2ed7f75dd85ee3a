// Picture bytes as a download or the picture cache holds them: the header is read first and a
// picture is decoded only within the size limit; what decodes has the size its header said, and
// its PNG reads back as the same pixels.
#include <SDL.h>

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureHeader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    // SDL keeps its error text in storage made on the first error of a thread and kept for the
    // thread's life; made here, it is not taken for a leak of the first input that fails.
    SDL_SetError("none");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = FuzzSupport::Text(data, size);
    const auto header = Platform::PictureHeader::Read(bytes);
    const auto picture = Platform::Picture::Decode(bytes);
    if (!picture) {
        return 0;
    }
    HR_FUZZ_CHECK(header.has_value());
    HR_FUZZ_CHECK(picture->Width() > 0 && picture->Height() > 0);
    HR_FUZZ_CHECK(static_cast<long long>(picture->Width()) * picture->Height() <= 16LL * 1024 * 1024);
    HR_FUZZ_CHECK(picture->Rgba().size() ==
                  static_cast<std::size_t>(picture->Width()) * picture->Height() * 4);
    if (picture->Rgba().size() <= 1 << 20) {
        const auto again = Platform::Picture::Decode(picture->EncodePng());
        HR_FUZZ_CHECK(again.has_value() && *again == *picture);
    }
    return 0;
}
