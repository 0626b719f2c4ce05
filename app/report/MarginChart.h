#pragma once
// The level report's chart: one bar per level, its height the level's time margin, boss levels
// and flagged levels in their own colours, the 10 % line across. Drawn by our own code into
// RGBA pixels and written as a PNG.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/report/ReportTable.h"

namespace gapshot::report {

class MarginChart {
  public:
    using Colour = std::array<uint8_t, 3>;
    static constexpr Colour kLevel = {0x4F, 0x7B, 0xFF};
    static constexpr Colour kBoss = {0x8E, 0x2D, 0xE2};
    static constexpr Colour kFlagged = {0xE5, 0x39, 0x35};
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 540;

    explicit MarginChart(const std::vector<LevelRow>& rows);

    // The pixel column at the middle of bar `index`, and the pixel row of a margin (a fraction;
    // clamped to the chart's range), top row 0.
    int BarColumn(size_t index) const;
    int RowOfMargin(double margin) const;
    static const Colour& ColourOf(const LevelRow& row);

    // RGBA8, rows from the top.
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    bool WritePng(const std::string& path, std::string* error) const;

  private:
    void Fill(int x0, int y0, int x1, int y1, const Colour& c);
    void Label(int x, int baseline, const std::string& text, int px, bool centred);
    void DrawAxes();
    void DrawBars();
    void DrawLegend();

    const std::vector<LevelRow>& rows_;
    std::vector<uint8_t> rgba_;
};

}  // namespace gapshot::report
