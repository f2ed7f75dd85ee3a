#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteAsset.h"

namespace Platform {

// The process-wide list of sprites. A sprite "Name" is the file sprites/Name.svg under the
// resources root. Assets are read once and kept; a missing or malformed sprite is reported
// once and then treated as absent (drawn as nothing). Works without any renderer, so
// widgets know native sizes in headless runs too.
class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    // Folder that holds sprites/. Defaults to the packaged resources folder.
    void SetResourceRoot(std::filesystem::path root);
    const std::filesystem::path& ResourceRoot() const { return root_; }

    // The asset, or nullptr (logged once) when the sprite is missing or its SVG is unreadable.
    const SpriteAsset* Find(std::string_view name);
    // Same without the warning, for "is there such a sprite" questions.
    const SpriteAsset* TryFind(std::string_view name);

    // Adds or replaces a sprite from SVG text (generated art, tests). Returns nullptr when the
    // text is not a usable SVG.
    const SpriteAsset* Register(std::string_view name, std::string svg);

    // Names of the sprites starting with prefix, ordered by their numeric suffix
    // ("Run2" before "Run10"), then by name. The folder is listed once; the answer stays valid
    // until the next Register of a new name or Clear.
    const std::vector<std::string>& NamesWithPrefix(std::string_view prefix);

    // Drops every loaded asset (tests, resource root change).
    void Clear();

private:
    SpriteLibrary();
    const SpriteAsset* Load(std::string_view name, bool warn);
    std::unique_ptr<SpriteAsset> Parse(std::string_view name, std::string svg, bool warn);
    std::filesystem::path PathFor(std::string_view name) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::filesystem::path root_;
    // nullptr entries remember names that are missing, so the disk is asked once.
    std::unordered_map<std::string, std::unique_ptr<SpriteAsset>, Hash, std::equal_to<>> assets_;
    std::vector<std::string> listing_;
    bool listed_ = false;
    // Answers of NamesWithPrefix (a bull's death asks for its frames): emptied whenever the
    // listing gains a name or is dropped.
    std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> byPrefix_;
    std::uint32_t nextId_ = 1;
};

}  // namespace Platform
