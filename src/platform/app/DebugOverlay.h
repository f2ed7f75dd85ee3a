#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/DebugCounterSource.h"
#include "platform/app/FrameStats.h"
#include "platform/render/FrameOverlay.h"

namespace Platform {

class RenderContext;
class Renderer;
class World;

// The developer's view of what frames cost (F3 in a window, --debug-overlay in a picture): a
// translucent panel in the top-left corner with frames a second, the last FrameStats::kFrames frame
// times as bars against a 1/60 s line, ticks per frame, physics bodies, the game's own counters,
// what the scene drew and the texture caches, in two columns of name and value. It only draws:
// taps go through it to the widgets below. Hidden, it costs the frame loop one flag check; shown,
// it draws a few rectangles and labels whose texts change a few times a second, and allocates
// nothing.
class DebugOverlay final : public FrameOverlay {
public:
    // The numbers behind the texts, read on every drawn frame.
    struct Figures {
        float framesPerSecond = 0.0f;
        float averageFrame = 0.0f;  // seconds
        float longestFrame = 0.0f;
        int ticks = 0;
        int drawables = 0;
        int drawCalls = 0;
        std::size_t bodies = 0;
        std::size_t textures = 0;
        std::size_t textureBytes = 0;
        int counterCount = 0;
        std::array<std::int64_t, DebugCounterSource::kMaxCounters> counters{};
    };

    // Texts change at most this often, so digits stay readable and the text cache is not refilled
    // every frame.
    static constexpr float kRefreshSeconds = 0.25f;
    // Bars of frames longer than this are tinted: a frame that missed the display's 1/60 s slot,
    // not the jitter of one that just made it.
    static constexpr float kSlowFrame = 1.25f / 60.0f;

    explicit DebugOverlay(const World& world);

    bool Visible() const { return visible_; }
    // Shown anew, it starts from empty figures rather than those of the last time it showed.
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!visible_); }

    FrameStats& Stats() { return stats_; }
    const FrameStats& Stats() const { return stats_; }
    // The game's counters; nullptr for none. The source must outlive its use here.
    void SetCounterSource(const DebugCounterSource* source) { source_ = source; }

    void DrawOver(RenderContext& context, int sceneDrawables) override;

    const Figures& LastFigures() const { return figures_; }
    // The figures as last written, name and value, in reading order (left to right, then down).
    int CellCount() const { return cellCount_; }
    std::string_view CellName(int index) const;
    std::string_view CellValue(int index) const;
    // Draw calls the overlay itself made in the last DrawOver (0 while hidden).
    int LastDrawCalls() const { return lastDrawCalls_; }

    // Bytes a value text holds at most.
    static constexpr std::size_t kValueCapacity = 32;

private:
    static constexpr int kMaxCells = 10 + DebugCounterSource::kMaxCounters;
    struct Cell {
        std::string_view name;
        std::array<char, kValueCapacity> value{};
        std::size_t length = 0;
        float nameWidth = -1.0f;  // pixels; below 0 until measured
        float valueWidth = -1.0f;
        std::string_view Value() const { return {value.data(), length}; }
    };

    void ReadFigures(Renderer& renderer);
    // Rewrites the cells' texts from the figures; a text that comes out the same is kept, and only
    // changed ones are measured again.
    void WriteCells(RenderContext& pixels, float fontPixels);
    void SetCell(int index, std::string_view name, std::string_view value);
    static void SetText(Cell& cell, std::string_view value);
    void DrawGraph(RenderContext& pixels, float left, float top, float width, float height,
                   float range) const;

    const World& world_;
    const DebugCounterSource* source_ = nullptr;
    bool visible_ = false;
    FrameStats stats_;
    Figures figures_;
    std::array<Cell, kMaxCells> cells_{};
    int cellCount_ = 0;
    float refreshIn_ = 0.0f;
    float fontPixels_ = 0.0f;  // the size the cells were measured at
    Cell caption_;             // the graph's top, in milliseconds
    float graphRange_ = 0.0f;
    int lastDrawCalls_ = 0;
};

}  // namespace Platform
