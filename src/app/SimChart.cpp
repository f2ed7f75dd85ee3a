/*
 * Draws a simulation summary as one SVG picture: a headline, then three bar panels with one row
 * per card, for share of play, damage by team and blue's win rate. For each panel Svg picks an
 * axis and calls DrawPanel, which draws the frame and hands back the function that turns a value
 * into an x; bars, numbers and marker lines are all placed with it. Everything is appended to one
 * Canvas string, and since SVG paints in document order, the order of calls decides what covers
 * what.
 */
#include "app/SimChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace HornRush::App {

namespace {

constexpr int kWidth = 960;
constexpr int kLabelWidth = 150;  // card names left of the bars
constexpr int kBarsLeft = kLabelWidth + 20;
// 960 - 170 - 90 leaves 700 pixels, so the longest bar ends at x = 870 and its number starts just
// after it.
constexpr int kBarsWidth = kWidth - kBarsLeft - 90;  // room for the value after the longest bar
constexpr int kRow = 30;
constexpr int kPanelHead = 56;
constexpr int kPanelGap = 28;

constexpr const char* kBlue = "#2f6bff";
constexpr const char* kRed = "#e8383d";
constexpr const char* kGold = "#ffc83d";
constexpr const char* kInk = "#1d2747";
constexpr const char* kGrid = "#c8cdd8";
constexpr const char* kBand = "#dcecd3";  // the field green, light: the bars stay readable on it

// Works character by character, so the ampersands it adds are not escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// An axis from 0 to at least `max` in a few equal steps of 1, 2 or 5 times a power of ten.
struct Axis {
    double end = 1.0;
    double step = 0.25;
};

// Takes the first round step that is at least a quarter of max, which gives two to four intervals.
// For 130 the quarter is 32.5 and the power 10; 10 and 20 are too small, so the step is 50 and the
// axis ends at 150. Zero, negative and NaN input get the default axis from 0 to 1, as they have no
// usable logarithm.
Axis NiceAxis(double max) {
    if (!(max > 0)) {
        return {};
    }
    const double rough = max / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when even 5 times the power is too small: for 30 the quarter is 7.5 and the power 1, so
    // the step becomes 10.
    double step = 10.0 * power;
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    }
    // The small subtraction keeps a quotient that rounding left just above a whole number from
    // adding an empty interval.
    const double intervals = std::max(1.0, std::ceil(max / step - 1e-9));
    return {step * intervals, step};
}

// Collects SVG elements in drawing order. Only the string given to Text is escaped; colours,
// anchors and weights go in as they are, so they must be plain constants.
class Canvas {
public:
    std::string body;

    void Text(double x, double y, const std::string& text, int size, const char* anchor = "start",
              const char* weight = "normal", const char* fill = kInk) {
        body += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"{}\" "
            "text-anchor=\"{}\" font-weight=\"{}\" fill=\"{}\">{}</text>\n",
            x, y, size, anchor, weight, fill, Escape(text));
    }
    void Rect(double x, double y, double w, double h, const char* fill) {
        body += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" rx=\"3\" fill=\"{}\" "
            "stroke=\"none\"/>\n",
            x, y, std::max(0.0, w), h, fill);
    }
    void Line(double x1, double y1, double x2, double y2, const char* stroke, double width,
              bool dashed = false) {
        body += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" "
            "stroke-width=\"{:.1f}\"{}/>\n",
            x1, y1, x2, y2, stroke, width, dashed ? " stroke-dasharray=\"6 4\"" : "");
    }
};

struct Panel {
    std::string heading;
    std::string note;
    Axis axis;
    std::string (*tick)(double) = nullptr;
};

// Frame, heading, grid and axis labels of a panel whose rows start at `top`; returns the x of a value.
auto DrawPanel(Canvas& c, const Panel& p, double top, std::size_t rows) {
    const double height = static_cast<double>(rows) * kRow;
    c.Text(20, top - 30, p.heading, 17, "start", "bold");
    c.Text(kWidth - 20, top - 30, p.note, 13, "end", "normal", "#5a6275");
    // The closure copies the panel, so it stays usable after DrawPanel returns. Clamping keeps a
    // value beyond the axis at the plot's edge: on an axis to 0.1, 0.08 lands at 170 + 0.8 * 700 =
    // 730, and 0.2 at 870.
    auto x = [=](double v) { return kBarsLeft + std::clamp(v / p.axis.end, 0.0, 1.0) * kBarsWidth; };
    // Rounded, not truncated, because a quotient such as 2.9999 would lose the last grid line.
    const int intervals = static_cast<int>(std::lround(p.axis.end / p.axis.step));
    for (int i = 0; i <= intervals; ++i) {
        const double v = p.axis.step * i;
        c.Line(x(v), top - 6, x(v), top + height, kGrid, 1.0);
        c.Text(x(v), top + height + 16, p.tick(v), 12, "middle", "normal", "#5a6275");
    }
    return x;
}

std::string PercentTick(double v) {
    return fmt::format("{:.0f}%", v * 100.0);
}

std::string NumberTick(double v) {
    return fmt::format("{:.0f}", v);
}

}  // namespace

std::string SimChart::Svg(const SimReport::Summary& s, const std::string& title) {
    const std::size_t rows = s.cards.size();
    // The extra 24 pixels hold the tick labels, which DrawPanel writes 16 below the last row.
    const double panelHeight = static_cast<double>(rows) * kRow + 24;
    // Must match the steps by which top advances below. Ten cards give 110 + 3 * (56 + 324 + 28) =
    // 1334.
    const double height = 110 + 3 * (kPanelHead + panelHeight + kPanelGap);
    Canvas c;
    c.Rect(0, 0, kWidth, height, "#ffffff");
    c.Text(20, 36, title, 20, "start", "bold");
    c.Text(20, 62,
           fmt::format("{} matches: blue won {:.1f}%, red {:.1f}%, ties {:.1f}%; knock-outs {:.1f}%; median "
                       "length {:.0f} s",
                       s.matches, s.Rate(s.blueWins) * 100, s.Rate(s.redWins) * 100, s.Rate(s.ties) * 100,
                       s.Rate(s.knockOuts) * 100, s.medianSeconds),
           14);

    // top is the first row's upper edge, not the panel's: the heading sits 30 above it, inside
    // kPanelHead.
    double top = 110 + kPanelHead;
    auto label = [&](std::size_t i, double rowTop) {
        c.Text(kLabelWidth, rowTop + kRow * 0.62, s.cards[i].id + " (" + s.cards[i].type + ")", 14, "end");
    };

    // Share of the cards played.
    double maxShare = 0.0;
    for (const auto& card : s.cards) {
        maxShare = std::max(maxShare, card.share);
    }
    // The axis reaches at least 10%, so the 8% line stays at its true place even when every share
    // is small.
    const Panel share{"Share of the cards played", "dashed: 8% floor", NiceAxis(std::max(maxShare, 0.1)),
                      PercentTick};
    auto xs = DrawPanel(c, share, top, rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const double rowTop = top + static_cast<double>(i) * kRow;
        label(i, rowTop);
        c.Rect(kBarsLeft, rowTop + 5, xs(s.cards[i].share) - kBarsLeft, kRow - 10, kGold);
        c.Text(xs(s.cards[i].share) + 6, rowTop + kRow * 0.62,
               fmt::format("{:.1f}%", s.cards[i].share * 100.0), 13);
    }
    // Drawn after the bars so that they don't hide it.
    c.Line(xs(0.08), top - 6, xs(0.08), top + rows * kRow, kInk, 1.5, true);
    top += panelHeight + kPanelGap + kPanelHead;

    // Damage by team.
    std::int64_t maxDamage = 0;
    for (const auto& card : s.cards) {
        maxDamage = std::max({maxDamage, card.blueDamage, card.redDamage});
    }
    // Both teams share one axis, scaled to the largest damage of either, so blue and red bars
    // compare directly.
    const Panel damage{"Damage dealt by its bulls", "blue bars: blue's bulls, red bars: red's",
                       NiceAxis(static_cast<double>(std::max<std::int64_t>(maxDamage, 1))), NumberTick};
    auto xd = DrawPanel(c, damage, top, rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const double rowTop = top + static_cast<double>(i) * kRow;
        label(i, rowTop);
        // Each row holds two bars of 10 pixels with a gap of 1 between them: blue starts 4 below
        // the row's top, red 15 below.
        const double half = (kRow - 8) / 2.0;
        c.Rect(kBarsLeft, rowTop + 4, xd(s.cards[i].blueDamage) - kBarsLeft, half - 1, kBlue);
        c.Rect(kBarsLeft, rowTop + 4 + half, xd(s.cards[i].redDamage) - kBarsLeft, half - 1, kRed);
        c.Text(std::max(xd(s.cards[i].blueDamage), xd(s.cards[i].redDamage)) + 6, rowTop + kRow * 0.62,
               fmt::format("{} / {}", s.cards[i].blueDamage, s.cards[i].redDamage), 13);
    }
    top += panelHeight + kPanelGap + kPanelHead;

    // Blue's win rate when blue played the card.
    const Panel wins{"Blue's win rate in matches where blue played the card", "band: 35-65%, dashed: even",
                     Axis{1.0, 0.25}, PercentTick};
    auto xw = DrawPanel(c, wins, top, rows);
    // Has to come after DrawPanel, whose grid it covers, and before the bars, which it would
    // otherwise hide. It runs from x = 415 to 625.
    c.Rect(xw(0.35), top - 6, xw(0.65) - xw(0.35), rows * kRow + 6, kBand);
    for (std::size_t i = 0; i < rows; ++i) {
        const double rowTop = top + static_cast<double>(i) * kRow;
        const auto& card = s.cards[i];
        label(i, rowTop);
        // Without a match there is no rate to show, and a bare 0% would read as losing every time.
        if (card.matchesBluePlayed == 0) {
            c.Text(kBarsLeft + 6, rowTop + kRow * 0.62, "never played by blue", 13, "start", "normal",
                   "#5a6275");
            continue;
        }
        c.Rect(kBarsLeft, rowTop + 5, xw(card.blueWinRateWhenPlayed) - kBarsLeft, kRow - 10, kBlue);
        // Right of the band, so the even line never runs through the number.
        c.Text(std::max(xw(card.blueWinRateWhenPlayed), xw(0.65)) + 6, rowTop + kRow * 0.62,
               fmt::format("{:.1f}% of {}", card.blueWinRateWhenPlayed * 100.0, card.matchesBluePlayed), 13);
    }
    // The band has covered the grid line at 50%, so the even mark is drawn last, over band and
    // bars.
    c.Line(xw(0.5), top - 6, xw(0.5), top + rows * kRow, kInk, 1.5, true);

    // The viewBox equals the size, so one unit in the coordinates above is one pixel at natural
    // scale.
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1:.0f}\" viewBox=\"0 0 {0} "
        "{1:.0f}\">\n"
        "{2}</svg>\n",
        kWidth, height, c.body);
}

}  // namespace HornRush::App
