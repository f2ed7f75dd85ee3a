/*
 * Turns sprite names or SVG text into checked SpriteAsset objects and answers which names share a
 * prefix. A lookup goes through Load, which asks the asset map first, then reads the file and
 * hands its text to Parse; Register skips the disk and goes straight to Parse. Parse settles the
 * size, the nine-slice borders and a possible plain colour, and stores only the markup that
 * SvgSanitizer returns. The name listing is built separately, from a folder walk plus the loaded
 * assets, without parsing the files it finds. Assets belong to the map, so a returned pointer
 * lasts until Clear, SetResourceRoot or a Register of the same name.
 */
#include "platform/render/SpriteLibrary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/SvgSanitizer.h"

namespace Platform {
namespace {

// "120", "120px", "120.5" -> number; units other than px (or percentages) are not sizes we
// can use, so they read as absent and the viewBox decides.
float ParseLength(const char* text) {
    // Zero stands for "absent" throughout: a missing attribute, "50%", "12em" and a negative
    // number all end up as 0.
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (end == text || !std::isfinite(v)) {
        return 0;
    }
    std::string_view rest(end);
    if (!rest.empty() && rest != "px") {
        return 0;
    }
    return v > 0 ? v : 0;
}

// Commas and white space both separate. Reading stops at the first thing that is not a number, so
// callers check how many values came back before using them.
std::vector<float> ParseNumbers(const char* text) {
    std::vector<float> out;
    if (text == nullptr) {
        return out;
    }
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    float v;
    while (in >> v) {
        // A number too large for a float is no usable size or border.
        out.push_back(std::isfinite(v) ? v : 0.0f);
    }
    return out;
}

// Splits "Run12" into ("Run", 12); a name without trailing digits has suffix -1.
std::pair<std::string_view, long> SplitNumber(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') {
        --i;
    }
    // More than nine digits count as part of the name, which keeps the number within a 32-bit
    // long.
    if (i == name.size() || name.size() - i > 9) {
        return {name, -1};
    }
    long n = 0;
    std::from_chars(name.data() + i, name.data() + name.size(), n);
    return {name.substr(0, i), n};
}

// Checks a name before it becomes a path. Folders are allowed, so "ui/Button" passes, while
// "ui/../Button" fails on its middle part.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // No way out of the sprite folder.
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen: for "ui/" the last round starts at
    // the end of the name, finds an empty part and refuses it.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        std::string_view part =
            name.substr(start, end == std::string_view::npos ? name.size() - start : end - start);
        if (part == ".." || part == "." || part.empty()) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

// #rgb or #rrggbb; nothing else counts as a plain colour.
std::optional<Color> HexColour(std::string_view text) {
    if (text.size() != 4 && text.size() != 7) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    if (text.size() == 4) {
        const unsigned r = value >> 8 & 0xF;
        const unsigned g = value >> 4 & 0xF;
        const unsigned b = value & 0xF;
        // Multiplying by 17 doubles a hex digit, as the short form requires: "#f80" gives 15, 8
        // and 0, which become 255, 136 and 0, the same as "#ff8800".
        value = (r * 17) << 16 | (g * 17) << 8 | b * 17;
    }
    return Color((value >> 16 & 0xFF) / 255.0f, (value >> 8 & 0xFF) / 255.0f, (value & 0xFF) / 255.0f);
}

// The colour of an SVG that is one opaque rectangle filling its whole box, and nothing else.
std::optional<Color> SolidColour(const pugi::xml_node& root, float width, float height,
                                 const std::optional<std::array<float, 4>>& viewBox) {
    // Any other attribute on the root, such as a style or an opacity, could change how the
    // rectangle looks, so its presence rules out the shortcut.
    for (const pugi::xml_attribute& a : root.attributes()) {
        const std::string_view n = a.name();
        if (n != "xmlns" && n != "width" && n != "height" && n != "viewBox" && n != "version" &&
            n != "data-slice") {
            return std::nullopt;
        }
    }
    pugi::xml_node only;
    for (const pugi::xml_node& child : root.children()) {
        // Comments and text between the tags draw nothing and are passed over; a second element of
        // whatever kind ends the search.
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (only) {
            return std::nullopt;
        }
        only = child;
    }
    if (!only || std::string_view(only.name()) != "rect") {
        return std::nullopt;
    }
    // The rectangle is measured in viewBox units when there is a viewBox, otherwise in the units
    // of the sprite's own size.
    const float boxX = viewBox ? (*viewBox)[0] : 0.0f;
    const float boxY = viewBox ? (*viewBox)[1] : 0.0f;
    const float boxW = viewBox ? (*viewBox)[2] : width;
    const float boxH = viewBox ? (*viewBox)[3] : height;
    std::optional<Color> fill;
    for (const pugi::xml_attribute& a : only.attributes()) {
        const std::string_view n = a.name();
        if (n == "fill") {
            // A fill that is not plain hex leaves this empty, and so does a missing fill
            // attribute; either way the caller gets no solid colour.
            fill = HexColour(a.value());
        } else if (n == "x") {
            if (ParseLength(a.value()) != boxX) {
                return std::nullopt;
            }
        } else if (n == "y") {
            if (ParseLength(a.value()) != boxY) {
                return std::nullopt;
            }
        } else if (n == "width") {
            if (ParseLength(a.value()) != boxW) {
                return std::nullopt;
            }
        } else if (n == "height") {
            if (ParseLength(a.value()) != boxH) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;  // strokes, rounded corners, opacity, transforms ...
        }
    }
    // A missing x or y means 0 in SVG, which fits only a box starting at 0. Width and height have
    // no such usable default here and must be written out.
    if ((boxX != 0.0f && !only.attribute("x")) || (boxY != 0.0f && !only.attribute("y")) ||
        !only.attribute("width") || !only.attribute("height")) {
        return std::nullopt;
    }
    return fill;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary library;
    return library;
}

SpriteLibrary::SpriteLibrary() {
    root_ = Files::ResourcesRoot();
}

// Assets are stored by name alone, so those read under the old root have to go or they would
// answer for files under the new one.
void SpriteLibrary::SetResourceRoot(std::filesystem::path root) {
    root_ = std::move(root);
    Clear();
}

// Registered sprites go too and must be registered again. nextId_ is left running, so sprites
// loaded afterwards do not repeat the ids of the dropped ones.
void SpriteLibrary::Clear() {
    assets_.clear();
    listing_.clear();
    listed_ = false;
    byPrefix_.clear();
}

std::filesystem::path SpriteLibrary::PathFor(std::string_view name) const {
    return root_ / "sprites" / (std::string(name) + ".svg");
}

const SpriteAsset* SpriteLibrary::Find(std::string_view name) {
    return Load(name, true);
}

const SpriteAsset* SpriteLibrary::TryFind(std::string_view name) {
    return Load(name, false);
}

// Both public lookups end here and differ only in warn. A stored nullptr is a known failure and is
// answered without touching the disk again.
const SpriteAsset* SpriteLibrary::Load(std::string_view name, bool warn) {
    if (auto it = assets_.find(name); it != assets_.end()) {
        if (it->second == nullptr && warn) {
            Log::WarnOnce("sprite:" + std::string(name), "Sprite \"" + std::string(name) + "\" is missing");
        }
        return it->second.get();
    }
    std::unique_ptr<SpriteAsset> asset;
    // A refused name is handled like a missing file: no path is built from it and the result is
    // nullptr.
    if (SafeName(name)) {
        std::ifstream in(PathFor(name), std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            asset = Parse(name, text.str(), warn);
        }
    }
    if (asset == nullptr && warn) {
        Log::WarnOnce("sprite:" + std::string(name), "Sprite \"" + std::string(name) + "\" is missing");
    }
    // Taken before the move below. The asset itself lives on the heap, so the pointer stays good
    // when the map grows.
    const SpriteAsset* result = asset.get();
    // Only remember misses when warned about; a quiet probe must not hide a later warning.
    if (asset != nullptr || warn) {
        assets_.emplace(std::string(name), std::move(asset));
    }
    return result;
}

// Replaces whatever the name held, and the old asset is destroyed with it. Unusable text stores a
// nullptr, which from then on also hides a sprite file of that name until Clear or a later
// successful Register.
const SpriteAsset* SpriteLibrary::Register(std::string_view name, std::string svg) {
    auto asset = Parse(name, std::move(svg), true);
    const SpriteAsset* result = asset.get();
    assets_.insert_or_assign(std::string(name), std::move(asset));
    // Before the folder has been listed there is nothing to update, since NamesWithPrefix adds the
    // names in assets_ after its walk. Clearing byPrefix_ ends the life of the vectors it handed
    // out by reference.
    if (listed_ && result != nullptr && std::find(listing_.begin(), listing_.end(), name) == listing_.end()) {
        listing_.emplace_back(name);
        byPrefix_.clear();
    }
    return result;
}

std::unique_ptr<SpriteAsset> SpriteLibrary::Parse(std::string_view name, std::string svg, bool warn) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // On a parse error root stays empty, both sizes stay 0 and the size check further down turns
    // the sprite away.
    if (doc.load_buffer(svg.data(), svg.size())) {
        root = doc.child("svg");
    }
    float width = 0;
    float height = 0;
    std::optional<std::array<float, 4>> viewBox;
    if (root) {
        width = ParseLength(root.attribute("width").value());
        height = ParseLength(root.attribute("height").value());
        auto box = ParseNumbers(root.attribute("viewBox").as_string(nullptr));
        if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
            viewBox = std::array<float, 4>{box[0], box[1], box[2], box[3]};
            // The viewBox fills in only what is missing and keeps the proportions: with "0 0 200
            // 100" and a height of 50 the width becomes 50 * 200 / 100 = 100.
            if (width <= 0 && height <= 0) {
                width = box[2];
                height = box[3];
            } else if (width <= 0) {
                width = height * box[2] / box[3];
            } else if (height <= 0) {
                height = width * box[3] / box[2];
            }
        }
    }
    // Sizes out of any sensible range (a damaged file) would overflow the raster arithmetic.
    constexpr float kMaxUnits = 1e6f;
    // Written as a negated "all good" so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(width > 0 && height > 0 && width <= kMaxUnits && height <= kMaxUnits)) {
        if (warn) {
            Log::WarnOnce("sprite:" + std::string(name),
                          "Sprite \"" + std::string(name) + "\" is not a readable SVG with a size");
        }
        return nullptr;
    }
    SpriteInsets slice;
    auto s = ParseNumbers(root.attribute("data-slice").as_string(nullptr));
    // One number serves all four sides. Counts other than one or four leave the borders at their
    // defaults.
    if (s.size() == 1) {
        slice = {s[0], s[0], s[0], s[0]};
    } else if (s.size() == 4) {
        slice = {s[0], s[1], s[2], s[3]};
    }
    // Borders that overlap would leave no middle to stretch; ignore them.
    if (!(slice.left >= 0 && slice.top >= 0 && slice.right >= 0 && slice.bottom >= 0) ||
        slice.left + slice.right >= width || slice.top + slice.bottom >= height) {
        // All four borders are dropped even if only one axis is too tight: 40 and 60 on a width of
        // 100 add up to 100 and leave nothing between them.
        slice = {};
    }
    if (SvgSanitizer::Depth(doc) > SvgSanitizer::kMaxDepth) {
        if (warn) {
            Log::WarnOnce("sprite:" + std::string(name),
                          "Sprite \"" + std::string(name) + "\" nests its elements more than " +
                              std::to_string(SvgSanitizer::kMaxDepth) + " deep and is left out");
        }
        return nullptr;
    }
    // The rasteriser never sees the file as it is, only what our XML reader made of it.
    auto safe = SvgSanitizer::ForRasteriser(doc, width, height, viewBox);
    if (!safe) {
        if (warn) {
            Log::WarnOnce("sprite:" + std::string(name),
                          "Sprite \"" + std::string(name) + "\" cannot be drawn safely and is left out");
        }
        return nullptr;
    }
    // An id is spent only on a sprite that passed the checks above, and a replaced sprite gets a
    // new one although its name stays the same.
    auto asset =
        std::make_unique<SpriteAsset>(std::string(name), std::move(*safe), width, height, slice, nextId_++);
    // root is a handle into doc, so the colour has to be read while doc is still alive.
    asset->SetSolid(SolidColour(root, width, height, viewBox));
    return asset;
}

// Answers are kept per prefix, empty ones included. Asking for further prefixes leaves earlier
// references valid, because an unordered_map does not move its elements when it grows.
const std::vector<std::string>& SpriteLibrary::NamesWithPrefix(std::string_view prefix) {
    if (auto it = byPrefix_.find(prefix); it != byPrefix_.end()) {
        return it->second;
    }
    if (!listed_) {
        // Set before the walk, so a folder that is absent or unreadable gives a short or empty
        // listing once and is not tried again until Clear.
        listed_ = true;
        std::error_code ec;
        const auto dir = root_ / "sprites";
        // The walk's paths all start with dir, so the names come lexically: asking the file
        // system for canonical paths costs a dozen readlink calls a file.
        for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".svg") {
                // sprites/bulls/Run2.svg becomes "bulls/Run2", with forward slashes on every
                // platform, which is the form Find expects.
                auto rel = it->path().lexically_relative(dir).replace_extension();
                listing_.push_back(rel.generic_string());
            }
        }
        // Sprites that exist only through Register have no file for the walk to find. Null entries
        // are remembered failures and stay out.
        for (const auto& [name, asset] : assets_) {
            if (asset != nullptr && std::find(listing_.begin(), listing_.end(), name) == listing_.end()) {
                listing_.push_back(name);
            }
        }
    }
    std::vector<std::string> out;
    for (const auto& name : listing_) {
        if (name.size() >= prefix.size() && std::string_view(name).substr(0, prefix.size()) == prefix) {
            out.push_back(name);
        }
    }
    // "Run" sorts as ("Run", -1) and so comes before "Run2" and "Run10". The full name comes last
    // to settle ties such as "Run02" and "Run2", which split into the same pair.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        auto [ab, an] = SplitNumber(a);
        auto [bb, bn] = SplitNumber(b);
        return std::tie(ab, an, a) < std::tie(bb, bn, b);
    });
    return byPrefix_.emplace(std::string(prefix), std::move(out)).first->second;
}

}  // namespace Platform
