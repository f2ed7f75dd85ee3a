#include "platform/picture/Picture.h"
#include "platform/picture/PictureHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

namespace {

std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string Be(std::uint32_t v, int bytes) {
    std::string out = Le(v, bytes);
    return {out.rbegin(), out.rend()};
}

std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    return kPlaceholder.substr(0, 16) + Be(w, 4) + Be(h, 4) + kPlaceholder.substr(24);
}

// A bitmap header of 29 bytes made the decoder ask for gigabytes before any check.
std::string BmpHeader(std::uint32_t w, std::uint32_t h) {
    return "BM" + std::string(12, '\0') + Le(40, 4) + Le(w, 4) + Le(h, 4) + Le(1, 2) + Le(32, 2) + "\0";
}

// A small screen, then a graphics-control extension, then a frame much larger than the screen.
std::string GifHeader(std::uint32_t frameW, std::uint32_t frameH) {
    return "GIF89a" + Le(10, 2) + Le(10, 2) + std::string(3, '\0') + "\x21\xF9\x04" + std::string(4, '\0') +
           std::string(1, '\0') + "\x2C" + Le(0, 4) + Le(frameW, 2) + Le(frameH, 2) + std::string(1, '\0');
}

// fuzz_picture (a timeout): SDL_image's PNG reader goes on past the end of a file cut short with
// the bytes of its last read, here a transparency chunk over and over, for ever.
const std::string kPngCutShort(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03"
    "\x00\x00\x00\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x14\x74\x52\x4e"
    "\x53\x78\x9c\x63\x60\x34\xf1\xff\x3f\x1c\xdb\x9c\x38\xfc\x1f\x86\x01\xd0\x3a\x10"
    "\xa5\xce\xa7\x60\x0c",
    65);

std::string JpegHeader(std::uint32_t w, std::uint32_t h) {
    return "\xFF\xD8\xFF\xE0" + Be(16, 2) + std::string(14, 'j') + "\xFF\xC0" + Be(17, 2) + "\x08" +
           Be(h, 2) + Be(w, 2) + std::string(10, '\0');
}

std::string WebpLosslessHeader(std::uint32_t w, std::uint32_t h) {
    return "RIFF" + Le(100, 4) + "WEBPVP8L" + Le(90, 4) + "\x2F" + Le((w - 1) | (h - 1) << 14, 4);
}

}  // namespace

TEST(PictureHeader, SizesAreReadBeforeAnyPixelIsDecoded) {
    struct Case {
        std::string bytes;
        const char* format;  // nullptr: not readable
        long long width;
        long long height;
    };
    const std::vector<Case> cases = {
        {kPlaceholder, "PNG", 8, 8},
        {PngHeader(70000, 3), "PNG", 70000, 3},
        {BmpHeader(40000, 40000), "BMP", 40000, 40000},
        {BmpHeader(300, static_cast<std::uint32_t>(-200)), "BMP", 300, 200},  // rows stored top first
        {"BM" + std::string(12, '\0') + Le(12, 4) + Le(5, 2) + Le(6, 2), "BMP", 5, 6},
        {GifHeader(60000, 50000), "GIF", 60000, 50000},
        {GifHeader(3, 4), "GIF", 10, 10},
        {JpegHeader(640, 480), "JPG", 640, 480},
        {WebpLosslessHeader(16384, 9), "WEBP", 16384, 9},
        {BmpHeader(0, 10), nullptr, 0, 0},
        {BmpHeader(static_cast<std::uint32_t>(-5), 10), nullptr, 0, 0},
        {kPlaceholder.substr(0, 20), nullptr, 0, 0},
        {kPlaceholder.substr(0, kPlaceholder.size() - 1), nullptr, 0, 0},  // the end chunk cut short
        {kPngCutShort, nullptr, 0, 0},
        {GifHeader(60000, 50000).substr(0, 24), nullptr, 0, 0},
        {JpegHeader(640, 480).substr(0, 27), nullptr, 0, 0},
        {"\xFF\xD8\xFF\xE0" + Be(0, 2), nullptr, 0, 0},
        {"P6\n40000 40000\n255\n", nullptr, 0, 0},  // a format whose size is not read here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const auto header = Platform::PictureHeader::Read(c.bytes);
        ASSERT_EQ(header.has_value(), c.format != nullptr);
        if (header) {
            EXPECT_STREQ(header->format, c.format);
            EXPECT_EQ(header->width, c.width);
            EXPECT_EQ(header->height, c.height);
        }
    }
}

TEST(Picture, PicturesPastSixteenMegapixelsAreRefusedFromTheirHeader) {
    for (const std::string& bytes : {PngHeader(4097, 4096), PngHeader(1, 70000000), BmpHeader(40000, 40000),
                                     GifHeader(60000, 50000), JpegHeader(65535, 65535)}) {
        EXPECT_FALSE(Picture::Decode(bytes).has_value()) << bytes.size();
    }
    // A header that lies about the size of real pixels is no picture either.
    EXPECT_FALSE(Picture::Decode(PngHeader(16, 16)).has_value());
}

// fuzz_picture: SDL_image's GIF loader wrote past its LZW stack on crafted data (AddressSanitizer:
// a bad free; a code size of 1 did too), and after a frame it could not start it decoded whatever
// descriptor followed, 49966 x 32566 pixels here (a timeout at 1.8 GB). No GIF is decoded, a
// well-formed one neither.
TEST(Picture, GifsAreNotDecoded) {
    const std::string wellFormed(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        35);
    ASSERT_TRUE(Platform::PictureHeader::Read(wellFormed).has_value());
    const std::vector<std::string> found = {
        std::string("\x47\x49\x46\x38\x39\x61\x01\x2d\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00\x21"
                    "\xf9\x04\x00\x00\x00\x00\x00\x2c\x00\x46\x38\x39\x61\x01\x2d\x01\x00\x80\x00\x00"
                    "\xff\x00\x00\x00\x00\x00\x21\xf9\x04\x00\x00\x00\x00\x00\x2c\x00\x00\x14\xd8\x2e"
                    "\xc3\x36\x7f\x00\x00\x00\x00\x00\x01\x42\x02\x01\x00\x00",
                    74),  // hidden frame
        std::string("\x47\x49\x46\x38\x39\x61\x01\x97\x01\x00\x00\x00\x00\x2c\x26\x00\x00\x00\xff\xf9"
                    "\x04\x00\x02\x01\x47\x49\x46\x38\x39\x61\x09\x00\x02\x02\x7e\x01\x00\x21\xf9\x02"
                    "\x44\x01\x02\x02\x44\x01\x00\x21\x30\x02\x44\xf3\x39\x01\x00\x21\xf9\x02\x44\x00"
                    "\x2c\xd8\xff\x02\x00\x00\x02\x44\x01\x00\x02\x42\x4d\x02\x02\x02\x49\x44\x41\x54"
                    "\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x49\x46\x38\x37\x61",
                    99),  // code size one
        std::string("\x47\x49\x46\x38\x39\x61\x09\x00\x02\x02\x7e\x01\x00\x21\xf9\x02\x44\x01\x02\x02"
                    "\x44\x01\x00\x21\x30\x02\x44\xf3\x39\x01\x00\x21\xf9\x02\x44\x00\x2c\xd8\xff\x02"
                    "\x00\x00\x02\x44\x01\x00\x02\x42\x4d\x02\x02\x02\x49\x44\xf9\x02\x44\x00\x2c\xd8"
                    "\xff\x02\x00\x47\x00\x02\x44\x01\x02\x02\xb7\xbd\xb6\x38\x39\x61\x01\x2d\x00\x00"
                    "\x00\x00\x00\x2c\x00\x00",
                    86),  // stack overrun
    };
    EXPECT_FALSE(Picture::Decode(wellFormed).has_value());
    for (const std::string& bytes : found) {
        EXPECT_FALSE(Picture::Decode(bytes).has_value()) << bytes.size();
    }
}

// fuzz_picture (LeakSanitizer): a JPEG header with "<svg" further on went to SDL_image's SVG
// reader, which guesses the format from marks anywhere in the first bytes, and leaked there.
TEST(Picture, BytesAreDecodedOnlyAsTheFormatTheirHeaderNames) {
    std::string bytes = "\xFF\xD8\xFF\xFF\xC5I" + std::string(11, '\x04') + "<svg" + std::string(2, '\x04') +
                        "_" + std::string(33, '\x04') + "END";
    EXPECT_FALSE(Picture::Decode(bytes).has_value());
    const std::string svg = R"(<svg width="2" height="2"><rect width="2" height="2" fill="red"/></svg>)";
    EXPECT_FALSE(Picture::Decode(svg).has_value());  // not a picture format of downloads
}
