#include "platform/render/SvgRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// Version 2 sums the pixels eight bytes at a time; files of version 1 read as damaged and are
// written anew.
constexpr char kMagic[8] = {'H', 'R', 'S', 'V', 'G', 'R', 'A', '2'};

struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;  // FNV-1a of the pixels, taken as 64-bit words
};

// Word by word: a byte-wise FNV over a full-screen raster costs milliseconds on every start.
std::uint64_t Checksum(const char* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        h = (h ^ word) * 0x100000001b3ull;
    }
    for (; i < size; ++i) {
        h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    }
    return h;
}

std::filesystem::path FileFor(std::string_view svg, int width, int height) {
    const SDL_version* v = IMG_Linked_Version();
    std::string key(svg);
    key += "\n" + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
    return SvgRasterCache::Folder() /
           (Crypto::Sha1Hex(key) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".argb");
}

bool WorthKeeping(int width, int height) {
    return width > 0 && height > 0 && static_cast<long>(width) * height >= SvgRasterCache::kMinPixels;
}

// Leaves room for one more file: the least recently written go first.
void MakeRoom(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".argb") {
            files.emplace_back(entry.last_write_time(ec), entry.path());
        }
    }
    if (files.size() < SvgRasterCache::kMaxFiles) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + SvgRasterCache::kMaxFiles <= files.size(); ++i) {
        std::filesystem::remove(files[i].second, ec);
    }
}

}  // namespace

std::filesystem::path SvgRasterCache::Folder() {
    const std::filesystem::path cache = Files::CacheDir();
    return cache.empty() ? cache : cache / "svg-rasters";
}

SurfacePtr SvgRasterCache::Find(std::string_view svg, int width, int height) {
    if (!WorthKeeping(width, height) || Folder().empty()) {
        return nullptr;
    }
    // Read straight into the surface: a full-screen raster is megabytes, not worth copying twice.
    std::ifstream in(FileFor(svg, width, height), std::ios::binary);
    Header header;
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height)) {
        return nullptr;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out == nullptr) {
        return nullptr;
    }
    // SDL packs 32-bit rows without padding, as the file does.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    char* pixels = static_cast<char*>(out->pixels);
    if (static_cast<std::size_t>(out->pitch) != static_cast<std::size_t>(width) * 4 ||
        !in.read(pixels, static_cast<std::streamsize>(size)) ||
        in.peek() != std::ifstream::traits_type::eof() || Checksum(pixels, size) != header.checksum) {
        return nullptr;  // short, longer than its size, or damaged
    }
    return out;
}

void SvgRasterCache::Keep(std::string_view svg, const SDL_Surface& argb) {
    if (!WorthKeeping(argb.w, argb.h) || argb.format == nullptr ||
        argb.format->format != SDL_PIXELFORMAT_ARGB8888 || Folder().empty()) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(argb.w) * 4;
    std::string bytes(sizeof(Header) + row * static_cast<std::size_t>(argb.h), '\0');
    char* data = bytes.data() + sizeof(Header);
    for (int y = 0; y < argb.h; ++y) {
        std::memcpy(data + static_cast<std::size_t>(y) * row,
                    static_cast<const char*>(argb.pixels) + static_cast<std::ptrdiff_t>(y) * argb.pitch, row);
    }
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<std::uint32_t>(argb.w);
    header.height = static_cast<std::uint32_t>(argb.h);
    header.checksum = Checksum(data, bytes.size() - sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::filesystem::path folder = Folder();
    if (!Files::CreateDirectories(folder)) {
        return;
    }
    MakeRoom(folder);
    std::string error;
    // A lost or cut-short raster costs one rasterisation at the next start (Find checks what it
    // reads): no need to wait for the disk.
    if (!Files::WriteFileAtomic(FileFor(svg, argb.w, argb.h), bytes, Files::Durability::Nothing, &error)) {
        Log::Debug("SVG raster not kept: {}", error);
    }
}

}  // namespace Platform
