/*
 * Lays out and draws multi-line text whose characters may need several faces. Both entry points
 * split the text into lines of single-face runs, give each run a width in pixels and take the
 * widest line as the block's width. Render then draws those runs once for the fill and, with an
 * outline, again for the stroke, so both passes share their positions, and blits the fill over the
 * stroke. Measure stops after the layout and works out the height as the fill pass does. Layout
 * must come before WidthOf and Draw, which read the widths stored in the runs.
 */
#include "platform/render/RunText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/SurfaceOps.h"

namespace Platform {
namespace {

struct Run {
    int face = FontLibrary::kMainFace;
    std::string utf8;
    int width = 0;  // laid out, in pixels
};
using Line = std::vector<Run>;

// Encodes a decoded code point back to UTF-8, the form in which SDL_ttf measures and draws a run.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Runs of one face each; invisible characters dropped, one no face has left to the main face.
std::vector<Line> Split(std::string_view text) {
    FontLibrary& fonts = FontLibrary::Instance();
    // Starting with one line keeps lines.back() valid and makes empty text one empty line; a
    // trailing '\n' likewise adds an empty line that counts towards the height.
    std::vector<Line> lines(1);
    for (char32_t c : FontLibrary::Decode(text)) {
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        if (FontLibrary::IsInvisible(c)) {
            continue;
        }
        const int found = fonts.FaceFor(c);
        const int face = found == FontLibrary::kNoFace ? FontLibrary::kMainFace : found;
        Line& line = lines.back();
        // A character no face has continues a main-face run instead of breaking it, because the
        // fallback is chosen before this comparison.
        if (line.empty() || line.back().face != face) {
            line.push_back(Run{face, {}, 0});
        }
        Append(line.back().utf8, c);
    }
    return lines;
}

// A bitmap face's pictures are scaled to the main line's height.
int LaidOutWidth(const Run& run, int pixelSize, int lineHeight) {
    FontLibrary& fonts = FontLibrary::Instance();
    TTF_Font* font = fonts.Font(pixelSize, 0, run.face);
    int w = 0;
    int h = 0;
    // A run that cannot be measured takes no room, so the runs after it close up.
    if (font == nullptr || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) {
        return 0;
    }
    return fonts.IsBitmapFace(run.face) && h > 0 ? w * lineHeight / h : w;
}

void Layout(std::vector<Line>& lines, int pixelSize, int lineHeight) {
    for (Line& line : lines) {
        for (Run& run : line) {
            run.width = LaidOutWidth(run, pixelSize, lineHeight);
        }
    }
}

int WidthOf(const Line& line) {
    int width = 0;
    for (const Run& run : line) {
        width += run.width;
    }
    return width;
}

SurfacePtr Blank(int width, int height) {
    // Sides are raised to 1, so text with no visible characters still gives a surface rather than
    // the null that means failure.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s != nullptr) {
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

// The top byte is red, then green, then blue; the lowest byte is dropped, so 0x10162B80 gives 16,
// 22, 43 at full alpha.
SDL_Color Opaque(std::uint32_t rgba) {
    return SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                     static_cast<Uint8>(rgba >> 8), 0xFF};
}

// One pass (the fill, or the outline grown by `outline` on every side) of the laid-out lines.
SurfacePtr Draw(const std::vector<Line>& lines, int pixelSize, int outline, std::uint32_t rgba, int align,
                int blockWidth) {
    FontLibrary& fonts = FontLibrary::Instance();
    TTF_Font* main = fonts.Font(pixelSize, outline);
    TTF_Font* mainFill = fonts.Font(pixelSize);
    if (main == nullptr || mainFill == nullptr) {
        return nullptr;
    }
    const int fillHeight = TTF_FontHeight(mainFill);
    const int lineHeight = TTF_FontHeight(main);
    // Line spacing comes from the fill font in both passes; the outlined font's own spacing could
    // let the stroke drift from the fill line by line.
    const int skip = TTF_FontLineSkip(mainFill);
    const int height = lineHeight + static_cast<int>(lines.size() - 1) * skip;
    SurfacePtr block = Blank(blockWidth + 2 * outline, height);
    if (block == nullptr) {
        return nullptr;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int lineWidth = WidthOf(lines[l]);
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre and right. The
        // outline is not added here: Render shifts the fill instead.
        int x = align < 0 ? 0 : align > 0 ? blockWidth - lineWidth : (blockWidth - lineWidth) / 2;
        const int top = static_cast<int>(l) * skip;
        for (const Run& run : lines[l]) {
            const bool bitmap = fonts.IsBitmapFace(run.face);
            // A picture glyph takes no outline; the fill pass draws it.
            if (!(bitmap && outline > 0)) {
                TTF_Font* font = fonts.Font(pixelSize, bitmap ? 0 : outline, run.face);
                SurfacePtr drawn(
                    font != nullptr ? TTF_RenderUTF8_Blended(font, run.utf8.c_str(), Opaque(rgba)) : nullptr);
                drawn = SurfaceOps::ToArgb(std::move(drawn));
                if (drawn != nullptr) {
                    // Blending lets a run's transparent pixels leave earlier runs visible where
                    // their boxes overlap.
                    SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_BLEND);
                    SDL_Rect at{x, top, drawn->w, drawn->h};
                    if (bitmap) {
                        // Uses the width the layout reserved, so the picture ends where the next
                        // run begins.
                        at = {x, top + (lineHeight - fillHeight) / 2, run.width, fillHeight};
                        SDL_BlitScaled(drawn.get(), nullptr, block.get(), &at);
                    } else {
                        // On the main face's baseline.
                        at.y = top + TTF_FontAscent(main) - TTF_FontAscent(font);
                        // With a main ascent of 30 and a run ascent of 24, the run starts 6 pixels
                        // below the top of the line.
                        SDL_BlitSurface(drawn.get(), nullptr, block.get(), &at);
                    }
                }
            }
            // Advances for undrawn runs too, so text after a picture stays in place in the outline
            // pass.
            x += run.width;
        }
    }
    return block;
}

}  // namespace

SurfacePtr RunText::Render(std::string_view text, int pixelSize, int outline, std::uint32_t rgba,
                           std::uint32_t outlineRgba, int align) {
    TTF_Font* main = FontLibrary::Instance().Font(pixelSize);
    if (main == nullptr) {
        return nullptr;
    }
    std::vector<Line> lines = Split(text);
    Layout(lines, pixelSize, TTF_FontHeight(main));
    int blockWidth = 0;
    for (const Line& line : lines) {
        blockWidth = std::max(blockWidth, WidthOf(line));
    }
    SurfacePtr fill = Draw(lines, pixelSize, 0, rgba, align, blockWidth);
    if (fill == nullptr || outline <= 0) {
        return fill;
    }
    SurfacePtr stroke = Draw(lines, pixelSize, outline, outlineRgba, align, blockWidth);
    // Without a stroke the plain fill is still returned, then without the margin of `outline`
    // pixels on each side.
    if (stroke == nullptr) {
        return fill;
    }
    // As the text cache composes a main-face text: the fill over the outline, moved in by it.
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(fill.get(), nullptr, stroke.get(), &at);
    return stroke;
}

// Gives {0, 0} without a main font. Empty text measures 0 wide and one line high, although Render
// makes its surface at least 1 pixel wide.
std::pair<int, int> RunText::Measure(std::string_view text, int pixelSize) {
    TTF_Font* main = FontLibrary::Instance().Font(pixelSize);
    if (main == nullptr) {
        return {0, 0};
    }
    std::vector<Line> lines = Split(text);
    Layout(lines, pixelSize, TTF_FontHeight(main));
    int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, WidthOf(line));
    }
    const int height = TTF_FontHeight(main) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(main);
    return {width, height};
}

}  // namespace Platform
