/*
 * Draws a panel of frame figures and a bar graph over a finished scene. Frame times arrive from
 * outside through Stats; DrawOver adds the scene's draw counts, gathers the numbers with
 * ReadFigures, and lets WriteCells turn them into cached texts about four times a second. Layout
 * and drawing then run on each visible frame from those cached texts and their measured widths,
 * while the graph reads the frame times directly. ReadFigures has to come before WriteCells, which
 * relies on the counter count and values it stored.
 */
#include "platform/app/DebugOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace Platform {
namespace {

// Layout in the game's virtual screen units (1280 to the window's height), turned into whole
// pixels when drawn so bars and rows stay sharp at any window size.
constexpr float kVirtualHeight = 1280.0f;
// At a window 1280 pixels high these are pixels one to one; at 640 they halve before rounding.
constexpr float kMargin = 8.0f;
constexpr float kPadding = 10.0f;
constexpr float kFontSize = 15.0f;
constexpr float kCaptionSize = 12.0f;
constexpr float kRowHeight = 20.0f;
constexpr float kSpacing = 8.0f;  // between a name and its value
constexpr float kColumnGap = 12.0f;
constexpr float kMinValueWidth = 48.0f;  // so a column does not twitch as digits come and go
constexpr float kGraphWidth = 240.0f;    // at least two units a bar
constexpr float kGraphHeight = 48.0f;
constexpr float kGap = 6.0f;
// Frame rate and times above the graph, the counts below it.
constexpr int kLinesAboveGraph = 2;
constexpr float kTargetFrame = 1.0f / 60.0f;
// The graph's top is two to four target frames: a steady 60 Hz sits at mid-height at most, and one
// long hitch (the first frame of a scene) runs off the top instead of flattening the rest.
constexpr float kGraphFloor = 2.0f * kTargetFrame;
constexpr float kGraphCeiling = 4.0f * kTargetFrame;

constexpr Color kPanel = Color::FromHex(0x0B1020, 0.75f);
constexpr Color kGraphBack = Color::FromHex(0x1D2747, 0.95f);
constexpr Color kName = Color::FromHex(0x9FB0D8);
constexpr Color kValue = Color::White();
constexpr Color kBar = Color::FromHex(0x5BD16A);
constexpr Color kSlowBar = Color::FromHex(0xFF5A5F);
constexpr Color kTargetLine = Color::FromHex(0xFFC83D);

constexpr double kMiB = 1024.0 * 1024.0;

using Buffer = std::array<char, DebugOverlay::kValueCapacity>;

// Text into a fixed buffer: the cells never allocate.
template <typename... Args>
std::string_view Format(Buffer& buffer, fmt::format_string<Args...> format, Args&&... args) {
    // format_to_n reports the length the whole text would have had, even when it stopped at the
    // end of the buffer, so the view is cut to the buffer's size. The view points into that buffer
    // and holds only until the next Format into it.
    const auto out = fmt::format_to_n(buffer.data(), buffer.size(), format, std::forward<Args>(args)...);
    return {buffer.data(), std::min(out.size, buffer.size())};
}

// Headless frames take microseconds, drawn ones milliseconds.
std::string_view Duration(Buffer& buffer, float seconds) {
    // 0.00025 s reads "250 µs" and 0.0125 s reads "12.5 ms".
    return seconds < 0.001f ? Format(buffer, "{:.0f} µs", 1e6f * seconds)
                            : Format(buffer, "{:.1f} ms", 1e3f * seconds);
}

// A rectangle in pixels from the top-left corner; the overlay's view has y up from that corner.
void Fill(RenderContext& pixels, float left, float top, float width, float height, Color color) {
    // The transform places the rectangle's centre: left 8, top 8, width 100 and height 20 give
    // (58, -18).
    pixels.FillRect(Affine2D::Translate({left + 0.5f * width, -(top + 0.5f * height)}), {width, height},
                    color);
}

}  // namespace

// Only a reference is kept, so the world must outlive the overlay.
DebugOverlay::DebugOverlay(const World& world) : world_(world) {}

void DebugOverlay::SetVisible(bool visible) {
    // Only the change from hidden to shown clears; calling this again while visible keeps the
    // history. The zero countdown makes the next DrawOver rewrite the texts at once, so old ones
    // are not drawn.
    if (visible && !visible_) {
        stats_.Clear();
        figures_ = {};
        refreshIn_ = 0.0f;
    }
    visible_ = visible;
    if (!visible) {
        lastDrawCalls_ = 0;
    }
}

std::string_view DebugOverlay::CellName(int index) const {
    return index >= 0 && index < cellCount_ ? cells_[static_cast<std::size_t>(index)].name
                                            : std::string_view();
}

// An index out of range gives an empty view. A valid view looks into the cell's own buffer, so a
// later refresh can change the text under it; copy it to keep it.
std::string_view DebugOverlay::CellValue(int index) const {
    return index >= 0 && index < cellCount_ ? cells_[static_cast<std::size_t>(index)].Value()
                                            : std::string_view();
}

void DebugOverlay::ReadFigures(Renderer& renderer) {
    figures_.framesPerSecond = stats_.FramesPerSecond();
    figures_.averageFrame = stats_.AverageFrameTime();
    figures_.longestFrame = stats_.LongestFrameTime();
    figures_.ticks = stats_.LastTicks();
    figures_.drawables = stats_.LastDrawables();
    figures_.drawCalls = stats_.LastDrawCalls();
    figures_.bodies = 0;
    // A world without a physics system shows 0 bodies; otherwise the bodies of its physics worlds
    // are added up.
    if (const auto* physics = world_.GetSystem<PhysicsSystem>()) {
        for (PhysicsWorld* lane : physics->Worlds()) {
            figures_.bodies += lane->GetSpace().BodyCount();
        }
    }
    figures_.textures = renderer.Sprites().Count() + renderer.Texts().Count() + renderer.Images().Count();
    // Bytes cover sprites and texts; images count in the number of textures but add nothing here.
    figures_.textureBytes = renderer.Sprites().Bytes() + renderer.Texts().Bytes();
    // The clamp keeps the loops below, and those in WriteCells, inside the fixed counter and cell
    // arrays whatever the source answers.
    figures_.counterCount =
        source_ == nullptr ? 0 : std::clamp(source_->CounterCount(), 0, DebugCounterSource::kMaxCounters);
    for (int i = 0; i < figures_.counterCount; ++i) {
        figures_.counters[static_cast<std::size_t>(i)] = source_->CounterValue(i);
    }
}

void DebugOverlay::SetText(Cell& cell, std::string_view value) {
    value = value.substr(0, kValueCapacity);
    // An unchanged text keeps its measured width. A changed one gets a width of -1, which tells
    // WriteCells to measure it again. The cut to kValueCapacity above keeps the copy inside the
    // cell.
    if (cell.Value() != value) {
        std::copy(value.begin(), value.end(), cell.value.begin());
        cell.length = value.size();
        cell.valueWidth = -1.0f;
    }
}

void DebugOverlay::SetCell(int index, std::string_view name, std::string_view value) {
    Cell& cell = cells_[static_cast<std::size_t>(index)];
    if (cell.name != name) {
        // Only the view is stored, not the characters, so a name must stay alive as long as the
        // cell shows it.
        cell.name = name;
        cell.nameWidth = -1.0f;
    }
    SetText(cell, value);
}

void DebugOverlay::WriteCells(RenderContext& pixels, float fontPixels) {
    // One buffer serves all the cells, because SetCell copies each text before the next one is
    // formatted.
    Buffer buffer{};
    const Figures& f = figures_;
    int n = 0;
    // Even positions land in the left column and odd ones in the right, so the first four cells
    // fill the two lines above the graph. Adding or moving a cell shifts the later ones.
    SetCell(n++, "fps", Format(buffer, "{:.0f}", f.framesPerSecond));
    SetCell(n++, "frame", Duration(buffer, f.averageFrame));
    SetCell(n++, "ticks", Format(buffer, "{}", f.ticks));
    SetCell(n++, "max", Duration(buffer, f.longestFrame));
    SetCell(n++, "bodies", Format(buffer, "{}", f.bodies));
    for (int i = 0; i < f.counterCount; ++i) {
        SetCell(n++, source_->CounterName(i), Format(buffer, "{}", f.counters[static_cast<std::size_t>(i)]));
    }
    SetCell(n++, "sprites", Format(buffer, "{}", f.drawables));
    SetCell(n++, "calls", Format(buffer, "{}", f.drawCalls));
    SetCell(n++, "textures",
            Format(buffer, "{} · {:.1f} MiB", f.textures, static_cast<double>(f.textureBytes) / kMiB));
    cellCount_ = n;
    // Widths hold for one font size only, so a new size measures every cell again, changed or not.
    const bool remeasure = fontPixels != fontPixels_;
    fontPixels_ = fontPixels;
    for (int i = 0; i < cellCount_; ++i) {
        Cell& cell = cells_[static_cast<std::size_t>(i)];
        if (remeasure || cell.nameWidth < 0.0f) {
            cell.nameWidth = pixels.MeasureText(cell.name, fontPixels).x;
        }
        if (remeasure || cell.valueWidth < 0.0f) {
            cell.valueWidth = pixels.MeasureText(cell.Value(), fontPixels).x;
        }
    }
}

void DebugOverlay::DrawOver(RenderContext& context, int sceneDrawables) {
    lastDrawCalls_ = 0;
    if (!visible_) {
        return;
    }
    Renderer& renderer = context.GetRenderer();
    // Recorded before the panel is drawn, so the overlay's own calls stay out of the scene's
    // figure.
    stats_.RecordDrawn(sceneDrawables, context.DrawCalls());
    ReadFigures(renderer);

    // A view of whole output pixels with the origin in the top-left corner and y up.
    const int outW = renderer.Width();
    const int outH = renderer.Height();
    Camera view;
    view.SetScreenSize(outW, outH);
    // A virtual height equal to the output height makes one unit one pixel. At 1920 by 1080 the
    // centre is (960, -540), so x runs from 0 to 1920 and y from 0 down to -1080.
    view.SetVirtualHeight(static_cast<float>(outH));
    view.SetCenter({0.5f * static_cast<float>(outW), -0.5f * static_cast<float>(outH)});
    RenderContext pixels(renderer, view);

    const float scale = static_cast<float>(outH) / kVirtualHeight;
    const auto px = [scale](float units) { return std::round(units * scale); };
    // Small windows keep a legible size: at 640 pixels high, 15 units round to 8 pixels and are
    // raised to 10. The row height below then becomes 12 rather than 10, so lines do not collide.
    const float fontPixels = std::max(10.0f, px(kFontSize));

    refreshIn_ -= stats_.LatestFrameTime();
    if (refreshIn_ <= 0.0f || cellCount_ == 0) {
        WriteCells(pixels, fontPixels);
        refreshIn_ = kRefreshSeconds;
    }

    // Two columns of name and value; each column as wide as its widest name and value. A last
    // cell alone on its line may run across both.
    const int paired = cellCount_ - cellCount_ % 2;
    // With nine cells, paired is 8: the ninth sits alone on the fifth line, and its value is left
    // out of the column width so a long text does not push the right column away.
    std::array<float, 2> nameWidth{};
    std::array<float, 2> valueWidth{px(kMinValueWidth), px(kMinValueWidth)};
    for (int i = 0; i < cellCount_; ++i) {
        const Cell& cell = cells_[static_cast<std::size_t>(i)];
        nameWidth[i % 2] = std::max(nameWidth[i % 2], cell.nameWidth);
        if (i < paired) {
            valueWidth[i % 2] = std::max(valueWidth[i % 2], cell.valueWidth);
        }
    }
    const float padding = px(kPadding);
    const float spacing = px(kSpacing);
    const float columnGap = px(kColumnGap);
    const float rowHeight = std::max(fontPixels + 2.0f, px(kRowHeight));
    const float graphHeight = px(kGraphHeight);
    const float gap = px(kGap);
    // Offsets count from the panel's inner left edge; rounding up starts each column on a whole
    // pixel without cutting into the text before it.
    const std::array<float, 2> nameX{0.0f, std::ceil(nameWidth[0] + spacing + valueWidth[0] + columnGap)};
    const std::array<float, 2> valueX{std::ceil(nameWidth[0] + spacing),
                                      std::ceil(nameX[1] + nameWidth[1] + spacing)};
    float inner = std::max(px(kGraphWidth), valueX[1] + std::ceil(valueWidth[1]));
    if (paired < cellCount_) {
        // The lone value may run under the right column, but the panel still widens if it reaches
        // past that.
        inner = std::max(inner, valueX[0] + std::ceil(cells_[static_cast<std::size_t>(paired)].valueWidth));
    }
    const int lines = (cellCount_ + 1) / 2;

    const float left = px(kMargin);
    const float top = px(kMargin);
    const float width = inner + 2.0f * padding;
    const float height = 2.0f * padding + rowHeight * static_cast<float>(lines) + graphHeight + 2.0f * gap;
    Fill(pixels, left, top, width, height, kPanel);

    // Scaled to the longest frame held in whole target frames, within bounds; the caption names
    // the top.
    const float range = std::clamp(std::ceil(stats_.LongestFrameTime() / kTargetFrame) * kTargetFrame,
                                   kGraphFloor, kGraphCeiling);
    // A longest frame of 40 ms is 2.4 target frames, rounded up to 3, so the top is 50 ms; 100 ms
    // would need 6 and is held at 4, about 67 ms. The caption is formatted again only when this
    // step changes.
    if (range != graphRange_) {
        graphRange_ = range;
        Buffer buffer{};
        SetText(caption_, Format(buffer, "{:.0f} ms", 1e3f * range));
    }
    const TextDrawStyle captionStyle{
        .fontSize = std::max(9.0f, px(kCaptionSize)), .color = kName, .alignX = -1, .alignY = 1};

    TextDrawStyle nameStyle{.fontSize = fontPixels, .color = kName, .alignX = -1, .alignY = 0};
    TextDrawStyle valueStyle = nameStyle;
    valueStyle.color = kValue;
    // Counts pixels downwards from the window's top; it is negated wherever text is placed, since
    // the view has y up.
    float y = top + padding;
    for (int line = 0; line < lines; ++line) {
        if (line == kLinesAboveGraph) {
            y += gap;
            DrawGraph(pixels, left + padding, y, inner, graphHeight, range);
            pixels.DrawText(caption_.Value(), Affine2D::Translate({left + padding + 3.0f, -(y + 2.0f)}),
                            captionStyle);
            y += graphHeight + gap;
        }
        const float middle = -(y + 0.5f * rowHeight);
        for (int column = 0; column < 2; ++column) {
            const int index = 2 * line + column;
            if (index >= cellCount_) {
                break;
            }
            const Cell& cell = cells_[static_cast<std::size_t>(index)];
            const float x = left + padding;
            pixels.DrawText(cell.name, Affine2D::Translate({x + nameX[column], middle}), nameStyle);
            pixels.DrawText(cell.Value(), Affine2D::Translate({x + valueX[column], middle}), valueStyle);
        }
        y += rowHeight;
    }
    // The separate context counts only what the overlay drew through it.
    lastDrawCalls_ = pixels.DrawCalls();
}

void DebugOverlay::DrawGraph(RenderContext& pixels, float left, float top, float width, float height,
                             float range) const {
    Fill(pixels, left, top, width, height, kGraphBack);
    const int count = stats_.Count();
    // The newest frame at the right edge; bars fill whole pixels side by side.
    const int first = FrameStats::kFrames - count;
    for (int i = 0; i < count; ++i) {
        // One bar's right edge is computed just like the next one's left edge, so rounding leaves
        // neither gaps nor overlaps.
        const float x0 = left + std::floor(width * static_cast<float>(first + i) / FrameStats::kFrames);
        const float x1 = left + std::floor(width * static_cast<float>(first + i + 1) / FrameStats::kFrames);
        const float t = stats_.FrameTime(i);
        // With a 50 ms range and a 48 pixel graph, 25 ms gives 24 pixels. Any time above zero gets
        // at least one pixel, and longer frames stop at the top edge.
        const float h = std::clamp(std::round(height * t / range), t > 0.0f ? 1.0f : 0.0f, height);
        if (x1 > x0 && h > 0.0f) {
            Fill(pixels, x0, top + height - h, x1 - x0, h, t > kSlowFrame ? kSlowBar : kBar);
        }
    }
    // Drawn after the bars so that it stays visible across them; with a range of two target frames
    // it lies at half height.
    const float line = top + height - std::round(height * kTargetFrame / range);
    Fill(pixels, left, line, width, 1.0f, kTargetLine);
}

}  // namespace Platform
