#include "platform/picture/Picture.h"

#include <gtest/gtest.h>

#include <string>

using Platform::Picture;

namespace {

std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// The 8x8 placeholder picture a picture service sends for users without a photo.
const std::string kPlaceholder = FromHex(
    "89504e470d0a1a0a0000000d49484452000000080000000808020000004b6d29dc0000004149444154081d558e510a003008426b"
    "ecfe576e"
    "6a23ac8f4af341595581ca64ef9273b8b70b6d211d7e728d4bd5412c834618612e3222481927b509fbcd0e0a4e7b2b231111e46d"
    "a4db0000"
    "000049454e44ae426082");

}  // namespace

TEST(Picture, DecodesAndReEncodesToTheSamePixels) {
    ASSERT_EQ(kPlaceholder.size(), 122u);
    const auto placeholder = Picture::Decode(kPlaceholder);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->Width(), 8);
    EXPECT_EQ(placeholder->Height(), 8);
    EXPECT_EQ(placeholder->Rgba().size(), 8u * 8u * 4u);

    const std::string again = placeholder->EncodePng();
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again, kPlaceholder);                  // another encoder, other bytes ...
    EXPECT_EQ(Picture::Decode(again), placeholder);  // ... the same pixels
}

TEST(Picture, RejectsBytesThatAreNoPicture) {
    for (const std::string& bytes :
         {std::string(), std::string("not a picture"), kPlaceholder.substr(0, 40)}) {
        EXPECT_FALSE(Picture::Decode(bytes).has_value()) << bytes.size();
    }
    EXPECT_TRUE(Picture().EncodePng().empty());
}

TEST(Picture, KeepsEveryPixel) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 3 * 2; ++i) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(i * 40), 7, static_cast<std::uint8_t>(255 - i), 255});
    }
    const Picture picture(3, 2, rgba);
    const auto back = Picture::Decode(picture.EncodePng());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, picture);
}
