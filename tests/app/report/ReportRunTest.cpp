// The level report through the real binary: a short run writes the table, the odds and the
// chart into the folder it is given, and keeps its profile apart from the player's.
#include "app/report/ReportRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/report/MarginChart.h"
#include "app/report/ReportTable.h"
#include "tests/app/GapshotProcess.h"

namespace {

using gapshot::report::LevelRow;
using gapshot::report::MarginChart;

std::vector<std::vector<std::string>> Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream parts(line);
        for (std::string cell; std::getline(parts, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

class ReportRun : public apptest::TempDirTest {};

TEST_F(ReportRun, WritesTheTableTheOddsAndTheChart) {
    const auto report = dir / "report";
    const auto run = apptest::RunGapshot({"--report", report.string(), "--levels", "1-3"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("levels played: 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("needed a revive: none"), std::string::npos) << run.out;

    const auto table = Csv(apptest::ReadFile(report / "levels.csv"));
    ASSERT_EQ(table.size(), 4u);
    ASSERT_EQ(table[0].size(), 13u);
    EXPECT_EQ(table[0][0], "level");
    std::vector<LevelRow> rows;
    for (size_t i = 1; i < table.size(); ++i) {
        const auto& cells = table[i];
        ASSERT_EQ(cells.size(), 13u);
        LevelRow row;
        row.level = std::stoi(cells[0]);
        row.won = cells[2] == "1";
        row.used = std::stod(cells[4]);
        row.allowed = std::stod(cells[5]);
        row.margin = std::stod(cells[6]) / 100;
        row.revives = std::stoi(cells[9]);
        EXPECT_EQ(row.level, static_cast<int>(i));
        EXPECT_TRUE(row.won) << "level " << i;
        EXPECT_GT(row.used, 5) << "level " << i;
        EXPECT_GT(row.allowed, row.used) << "level " << i;
        // One time per tower, adding up to the level's.
        std::istringstream towerTimes(cells[12]);
        double sum = 0;
        int towers = 0;
        for (double t; towerTimes >> t; ++towers)
            sum += t;
        EXPECT_EQ(towers, std::stoi(cells[3])) << "level " << i;
        EXPECT_NEAR(sum, row.used, 0.05 * towers + 0.05) << "level " << i;
        // Both are written rounded, to a tenth of a second and of a point.
        EXPECT_NEAR(row.margin, 1 - row.used / row.allowed, 0.005) << "level " << i;
        // Winning pays: the level's reward at the least.
        EXPECT_GT(std::stoi(cells[10]), 0) << "level " << i;
        rows.push_back(row);
    }

    // Every outcome of both draws, measured within two points of its table.
    const auto odds = Csv(apptest::ReadFile(report / "odds.csv"));
    ASSERT_EQ(odds.size(), 1u + 8 + 3);
    for (size_t i = 1; i < odds.size(); ++i) {
        ASSERT_EQ(odds[i].size(), 5u);
        EXPECT_LE(std::abs(std::stod(odds[i][4]) - std::stod(odds[i][2])), 2.0) << odds[i][1];
    }

    // The chart: each level's bar in its colour, from the zero line up to its margin.
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> png(
        stbi_load((report / "margins.png").string().c_str(), &w, &h, &channels, 4),
        stbi_image_free);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, MarginChart::kWidth);
    ASSERT_EQ(h, MarginChart::kHeight);
    const MarginChart layout(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& colour = MarginChart::ColourOf(rows[i]);
        const int x = layout.BarColumn(i);
        const int top = layout.RowOfMargin(rows[i].margin);
        // Inside the bar, clear of the dashed 10 % line drawn over it.
        const int line = layout.RowOfMargin(gapshot::report::kLeastMargin);
        const int probe = std::abs(top + 3 - line) <= 3 ? line + 5 : top + 3;
        const unsigned char* inside = png.get() + 4 * (probe * w + x);
        const unsigned char* above = png.get() + 4 * ((top - 3) * w + x);
        EXPECT_TRUE(inside[0] == colour[0] && inside[1] == colour[1] && inside[2] == colour[2])
            << "bar of level " << rows[i].level;
        EXPECT_FALSE(above[0] == colour[0] && above[1] == colour[1] && above[2] == colour[2])
            << "above the bar of level " << rows[i].level;
    }
    // Its own profile, inside the report's folder.
    EXPECT_TRUE(std::filesystem::exists(report / "profile" / "user.db"));
}

TEST_F(ReportRun, AFolderThatCannotBeMadeIsAClearFailure) {
    const auto blocker = dir / "file";
    { std::ofstream(blocker) << "x"; }
    const auto run =
        apptest::RunGapshot({"--report", (blocker / "report").string(), "--levels", "1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot make the report folder"), std::string::npos) << run.err;
}

}  // namespace
