#include "platform/render/SvgRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

constexpr char kMagic[8] = {'H', 'R', 'S', 'V', 'G', 'R', 'A', '1'};

struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;  // FNV-1a of the pixels
};

std::uint64_t Checksum(const char* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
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
    const auto bytes = Files::ReadFile(FileFor(svg, width, height));
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!bytes || bytes->size() != sizeof(Header) + pixels) {
        return nullptr;
    }
    Header header;
    std::memcpy(&header, bytes->data(), sizeof header);
    const char* data = bytes->data() + sizeof header;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) || header.checksum != Checksum(data, pixels)) {
        return nullptr;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out == nullptr) {
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<char*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                    data + static_cast<std::size_t>(y) * row, row);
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
    // A lost raster costs one rasterisation at the next start: no need to wait for the rename.
    if (!Files::WriteFileAtomic(FileFor(svg, argb.w, argb.h), bytes, Files::Durability::Contents, &error)) {
        Log::Debug("SVG raster not kept: {}", error);
    }
}

}  // namespace Platform
