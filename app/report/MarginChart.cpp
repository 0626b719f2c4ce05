/*
 * Turns report rows into a picture held as RGBA bytes. The constructor does all the drawing, axes
 * and grid first, then the bars over them, then the legend, so a chart is complete once it exists
 * and WritePng only hands the bytes on. RowOfMargin and BarColumn map values to pixels, and Fill
 * and Label write into the buffer, dropping whatever falls outside it. The rows are kept by
 * reference, so the caller's vector must outlive the chart.
 */
#include "app/report/MarginChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/PngFile.h"
#include "engine/ui/Font.h"

namespace gapshot::report {
namespace {

// The plot area inside the picture, in pixels.
constexpr int kLeft = 90, kRight = MarginChart::kWidth - 30;
constexpr int kTop = 70, kBottom = MarginChart::kHeight - 60;
// The margins the vertical axis shows, as fractions.
constexpr double kLowest = -0.2, kHighest = 1.0;
constexpr MarginChart::Colour kInk = {0x1E, 0x2A, 0x40};
constexpr MarginChart::Colour kGrid = {0xDD, 0xE2, 0xEA};
constexpr MarginChart::Colour kThreshold = {0xFF, 0x9F, 0x1A};

// A round step between level labels that leaves at most a dozen of them.
int LabelStep(size_t levels) {
    // The division drops the remainder: 100 levels give 20 at step 5 but 10 at step 10, so step 10
    // is taken.
    for (int step : {1, 2, 5, 10, 25, 50, 100, 250, 500, 1000})
        if (levels / static_cast<size_t>(step) <= 12) return step;
    return 1000;
}

}  // namespace

MarginChart::MarginChart(const std::vector<LevelRow>& rows)
    : rows_(rows), rgba_(static_cast<size_t>(kWidth) * kHeight * 4, 0xFF) {
    DrawAxes();
    DrawBars();
    DrawLegend();
}

int MarginChart::BarColumn(size_t index) const {
    // No rows count as one, which avoids dividing by zero. With 10 levels a bar is 108 pixels wide
    // and index 0 lands on 90 + 54 = 144.
    const double width = static_cast<double>(kRight - kLeft) / std::max<size_t>(rows_.size(), 1);
    return kLeft + static_cast<int>((static_cast<double>(index) + 0.5) * width);
}

int MarginChart::RowOfMargin(double margin) const {
    // Clamping keeps extreme margins inside the plot. Rows grow downwards, hence the subtraction
    // from kBottom: margin 0.4 lies halfway between -0.2 and 1, so 205 of the 410 pixels, which is
    // row 275.
    const double m = std::clamp(margin, kLowest, kHighest);
    return kBottom -
           static_cast<int>(std::lround((m - kLowest) / (kHighest - kLowest) * (kBottom - kTop)));
}

const MarginChart::Colour& MarginChart::ColourOf(const LevelRow& row) {
    // The flag is tested first, so a flagged boss level does not get the boss colour.
    if (Flagged(row)) return kFlagged;
    return row.boss ? kBoss : kLevel;
}

void MarginChart::Fill(int x0, int y0, int x1, int y1, const Colour& c) {
    // Corners may come in either order, as a bar for a negative margin starts below the zero line.
    // The far edges are excluded, so equal edges paint nothing.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
            uint8_t* p = &rgba_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 0xFF;
        }
}

// Text in the ink colour, blended by the glyphs' coverage; nothing when there is no font.
void MarginChart::Label(int x, int baseline, const std::string& text, int px, bool centred) {
    const auto font = engine::Font::Default();
    const engine::FontFace* face = font ? font->face(engine::FontStyle::Normal) : nullptr;
    if (!face) return;
    if (centred) x -= static_cast<int>(font->MeasureLine(text, static_cast<float>(px)) / 2);
    const float scale = face->ScaleForPixelHeight(static_cast<float>(px));
    float pen = static_cast<float>(x);
    for (char ch : text) {
        const int glyph = face->GlyphIndex(static_cast<char32_t>(static_cast<unsigned char>(ch)));
        const engine::GlyphBitmap bitmap = face->Rasterize(glyph, static_cast<float>(px));
        for (int gy = 0; gy < bitmap.height; ++gy)
            for (int gx = 0; gx < bitmap.width; ++gx) {
                const int cx = static_cast<int>(pen) + bitmap.xoff + gx;
                const int cy = baseline + bitmap.yoff + gy;
                if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) continue;
                const int a = bitmap.alpha[static_cast<size_t>(gy * bitmap.width + gx)];
                uint8_t* p =
                    &rgba_[(static_cast<size_t>(cy) * kWidth + static_cast<size_t>(cx)) * 4];
                // Coverage 255 gives pure ink and 0 leaves the pixel alone; 128 over white turns
                // red 255 into 142. The alpha byte stays opaque.
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>((kInk[k] * a + p[k] * (255 - a)) / 255);
            }
        pen += static_cast<float>(face->AdvanceUnits(glyph)) * scale;
    }
}

void MarginChart::DrawAxes() {
    Label(kWidth / 2, 40, "Time margin per level: 1 - time used / time allowed", 26, true);
    for (int pct = -20; pct <= 100; pct += 20) {
        const int y = RowOfMargin(pct / 100.0);
        Fill(kLeft, y, kRight, y + 1, kGrid);
        Label(kLeft - 12 - 12 * static_cast<int>(std::to_string(pct).size()), y + 7,
              fmt::format("{}%", pct), 18, false);
    }
    const int zero = RowOfMargin(0);
    Fill(kLeft, zero, kRight, zero + 2, kInk);
    Fill(kLeft - 2, kTop, kLeft, kBottom, kInk);
    if (rows_.empty()) return;
    const int step = LabelStep(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Labels go by level number, not index, so a range starting at 7 still shows round levels;
        // the first bar is labelled in either case.
        if (rows_[i].level % step != 0 && i != 0) continue;
        const int x = BarColumn(i);
        Fill(x, kBottom, x + 1, kBottom + 6, kInk);
        Label(x, kBottom + 26, std::to_string(rows_[i].level), 18, true);
    }
    Label(kWidth / 2, kHeight - 8, "level", 18, true);
}

void MarginChart::DrawBars() {
    const double width = static_cast<double>(kRight - kLeft) / std::max<size_t>(rows_.size(), 1);
    const int gap = width >= 4 ? 1 : 0;
    const int zero = RowOfMargin(0);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int x0 = kLeft + static_cast<int>(static_cast<double>(i) * width);
        // Both edges are computed from the index, so rounding does not add up along the axis. With
        // 100 levels of 10.8 pixels, bar 0 fills columns 90 to 98 and bar 1 fills 100 to 109. The
        // maximum keeps a bar one pixel wide when there are more levels than columns.
        const int x1 =
            std::max(x0 + 1, kLeft + static_cast<int>(static_cast<double>(i + 1) * width) - gap);
        Fill(x0, RowOfMargin(rows_[i].margin), x1, zero, ColourOf(rows_[i]));
    }
    // The 10 % line, dashed, over the bars.
    const int y = RowOfMargin(kLeastMargin);
    for (int x = kLeft; x < kRight; x += 12)
        Fill(x, y, std::min(x + 7, kRight), y + 2, kThreshold);
}

void MarginChart::DrawLegend() {
    struct Entry {
        const Colour& colour;
        const char* text;
    };
    const Entry entries[] = {{kLevel, "level"},
                             {kBoss, "boss level"},
                             {kFlagged, "under 10% or revived"},
                             {kThreshold, "10%"}};
    int x = kLeft + 10;
    for (const auto& e : entries) {
        Fill(x, 52, x + 14, 66, e.colour);
        Label(x + 20, 65, e.text, 16, false);
        // Text width is estimated at 9 pixels a character, so "level" moves the next entry by 75.
        x += 30 + 9 * static_cast<int>(std::string(e.text).size());
    }
}

bool MarginChart::WritePng(const std::string& path, std::string* error) const {
    return engine::backend::WritePng(path, kWidth, kHeight, rgba_, error);
}

}  // namespace gapshot::report
