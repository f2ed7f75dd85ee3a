#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/render/SdlHandles.h"

namespace Platform {

// A folder of ARGB rasters kept between runs in the cache folder. Each file is named by the SHA-1
// of a key the caller makes of everything its pixels depend on (a changed input simply misses;
// nothing else invalidates a file), with the size in the name when the caller knows it before
// reading, else only in the file's header. A file that does not read back whole (wrong length,
// header or checksum) is ignored and written anew. Files are replaced atomically without waiting
// for the disk (a cut-short file reads as damaged), and the oldest go when there are more than
// maxFiles.
class RasterFolder {
public:
    RasterFolder(std::string name, std::size_t maxFiles, bool sizeInName);

    // Empty when there is no cache folder.
    std::filesystem::path Path() const;
    // The raster kept under the key; width and height are what it must measure when the size is in
    // the name (ignored otherwise). nullptr when there is none.
    SurfacePtr Find(std::string_view key, int width = 0, int height = 0) const;
    // The same as a texture of that renderer; on the software renderer the file is read straight
    // into the texture's pixels (a full-screen picture is megabytes: no surface in between).
    TexturePtr FindTexture(SDL_Renderer* renderer, std::string_view key, int width = 0, int height = 0) const;
    // Keeps an ARGB raster under the key; failures only cost a remake.
    void Keep(std::string_view key, const SDL_Surface& argb) const;

private:
    std::filesystem::path FileFor(std::string_view key, int width, int height) const;
    // The key's file, opened past a header that fits; sets the size from it when it is not in the name.
    std::ifstream Open(std::string_view key, int& width, int& height, std::uint64_t& checksum) const;

    std::string name_;
    std::size_t maxFiles_;
    bool sizeInName_;
};

}  // namespace Platform
