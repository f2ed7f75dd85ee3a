#pragma once

#include <array>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace Platform {

// Turns a sprite's SVG into the text handed to SDL_image's rasteriser. That rasteriser has its
// own small XML reader and reads past its buffers on some inputs (a gradient with exactly one
// stop: a valid SVG for a solid colour), so a damaged or hostile sprite file must never reach it
// as it is. The rasteriser gets the document as our XML reader understood it instead: elements
// and attributes only (it draws no text, styles or comments), no ">" inside attribute values (its
// reader ends a tag there), the native size and view box we read written out as plain numbers
// (it leaks its image when it finds no size of its own), one-stop gradients given a second copy of their stop
// (the same solid colour), and no attribute holding a number past 1e9 (its float maths overflows).
class SvgSanitizer {
public:
    // Drawings nest a handful of groups; a file nesting deeper is damaged or hostile, and walking
    // it element by element would exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // How deep elements nest below `node` (its children count 1), measured without recursion;
    // stops counting past kMaxDepth + 1.
    static int Depth(const pugi::xml_node& node);

    // Changes `doc` (whose root is the <svg> element) in place and returns its text; nullopt when
    // it cannot be made safe (nesting past kMaxDepth included). `viewBox`: the one we read (x, y, width,
    // height), if usable.
    static std::optional<std::string> ForRasteriser(pugi::xml_document& doc, float width, float height,
                                                    const std::optional<std::array<float, 4>>& viewBox);
};

}  // namespace Platform
