#include "platform/render/RasterFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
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

// Leaves room for one more file: the least recently written go first.
void MakeRoom(const std::filesystem::path& folder, std::size_t maxFiles) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".argb") {
            files.emplace_back(entry.last_write_time(ec), entry.path());
        }
    }
    if (files.size() < maxFiles) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + maxFiles <= files.size(); ++i) {
        std::filesystem::remove(files[i].second, ec);
    }
}

// A kept raster's file, opened and past a header that fits (the size asked for, when one is);
// not open when there is none.
std::ifstream OpenRaster(const std::filesystem::path& file, int& width, int& height,
                         std::uint64_t& checksum) {
    std::ifstream in(file, std::ios::binary);
    Header header{};
    constexpr std::uint32_t kMaxSide = 16384;
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 || header.height == 0 ||
        header.width > kMaxSide || header.height > kMaxSide ||
        (width > 0 && (header.width != static_cast<std::uint32_t>(width) ||
                       header.height != static_cast<std::uint32_t>(height)))) {
        in.close();
        return in;
    }
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    checksum = header.checksum;
    return in;
}

// Reads the pixels (rows of width * 4 bytes, no padding) that follow the header; false when the
// file is short, longer than its size, or damaged.
bool ReadPixels(std::ifstream& in, std::uint64_t checksum, char* pixels, int pitch, int width, int height) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return static_cast<std::size_t>(pitch) == static_cast<std::size_t>(width) * 4 &&
           in.read(pixels, static_cast<std::streamsize>(size)) &&
           in.peek() == std::ifstream::traits_type::eof() && Checksum(pixels, size) == checksum;
}

}  // namespace

RasterFolder::RasterFolder(std::string name, std::size_t maxFiles, bool sizeInName)
    : name_(std::move(name)), maxFiles_(maxFiles), sizeInName_(sizeInName) {}

std::filesystem::path RasterFolder::Path() const {
    const std::filesystem::path cache = Files::CacheDir();
    return cache.empty() ? cache : cache / name_;
}

std::filesystem::path RasterFolder::FileFor(std::string_view key, int width, int height) const {
    std::string file = Crypto::Sha1Hex(key);
    if (sizeInName_) {
        file += "-" + std::to_string(width) + "x" + std::to_string(height);
    }
    return Path() / (file + ".argb");
}

std::ifstream RasterFolder::Open(std::string_view key, int& width, int& height,
                                 std::uint64_t& checksum) const {
    if (Path().empty() || (sizeInName_ && (width <= 0 || height <= 0))) {
        return {};
    }
    if (!sizeInName_) {
        width = height = 0;  // the header says
    }
    return OpenRaster(FileFor(key, width, height), width, height, checksum);
}

SurfacePtr RasterFolder::Find(std::string_view key, int width, int height) const {
    std::uint64_t checksum = 0;
    std::ifstream in = Open(key, width, height, checksum);
    if (!in.is_open()) {
        return nullptr;
    }
    // Read straight into the surface: a full-screen raster is megabytes, not worth copying twice.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out == nullptr ||
        !ReadPixels(in, checksum, static_cast<char*>(out->pixels), out->pitch, width, height)) {
        return nullptr;
    }
    return out;
}

TexturePtr RasterFolder::FindTexture(SDL_Renderer* renderer, std::string_view key, int width,
                                     int height) const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        // A GPU texture is uploaded from memory anyway; a streaming one would keep a second copy.
        SurfacePtr surface = Find(key, width, height);
        return surface != nullptr ? TexturePtr(SDL_CreateTextureFromSurface(renderer, surface.get()))
                                  : nullptr;
    }
    std::uint64_t checksum = 0;
    std::ifstream in = Open(key, width, height, checksum);
    if (!in.is_open()) {
        return nullptr;
    }
    // A software texture is a surface of its own; streaming access lets the file go straight in.
    TexturePtr texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    void* pixels = nullptr;
    int pitch = 0;
    if (texture == nullptr || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) {
        return nullptr;
    }
    const bool read = ReadPixels(in, checksum, static_cast<char*>(pixels), pitch, width, height);
    SDL_UnlockTexture(texture.get());
    return read ? std::move(texture) : nullptr;
}

void RasterFolder::Keep(std::string_view key, const SDL_Surface& argb) const {
    if (argb.w <= 0 || argb.h <= 0 || argb.format == nullptr ||
        argb.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return;
    }
    const std::filesystem::path folder = Path();
    if (folder.empty()) {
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
    if (!Files::CreateDirectories(folder)) {
        return;
    }
    MakeRoom(folder, maxFiles_);
    std::string error;
    // A lost or cut-short raster costs one remake (Find checks what it reads): no need to wait
    // for the disk.
    if (!Files::WriteFileAtomic(FileFor(key, argb.w, argb.h), bytes, Files::Durability::Nothing, &error)) {
        Log::Debug("Raster not kept in {}: {}", name_, error);
    }
}

}  // namespace Platform
