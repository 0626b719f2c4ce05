/*
 * Turns a raw "Ai" row into a usable rotation behaviour by reading its two text pairs into numbers
 * once, at load time. FromRow either gives a complete object or an error that names the table, row
 * and column. The random methods then draw from the parsed values, each with a form that takes its
 * own stream, so a caller can supply a seeded one.
 */
#include "game/data/config/AiConfig.h"

#include <fmt/format.h>

#include <tuple>

#include "engine/core/Random.h"
#include "game/data/config/ConfigText.h"

namespace Script::Data::Config {

namespace {
// The first two parts of "a,b" (further parts are ignored).
std::string ReadPair(const std::string& text, int32_t& a, int32_t& b) {
    // Both numbers are parsed before either output is written, so a failure leaves a and b
    // untouched. "1000,2000,5" reads as 1000 and 2000; an empty result means success.
    const auto parts = SplitText(text, ',');
    if (parts.size() < 2) return fmt::format("\"{}\" is not two numbers separated by \",\"", text);
    const auto x = ParseWhole(parts[0]);
    const auto y = ParseWhole(parts[1]);
    if (!x || !y) return fmt::format("\"{}\" holds a part that is not a whole number", text);
    a = *x;
    b = *y;
    return {};
}
}  // namespace

engine::db::Result<AiConfig> AiConfig::FromRow(const Ai& row) {
    AiConfig c;
    c.row = row;
    // The tuples hold pointers, so ReadPair writes directly into c. The first bad pair ends the
    // loop and c is discarded.
    for (auto [column, text, lo, hi] :
         {std::tuple{"MaxSpeedDuration", &row.MaxSpeedDuration, &c.maxSpeedDurationMin,
                     &c.maxSpeedDurationMax},
          std::tuple{"Static", &row.Static, &c.staticTimeMin, &c.staticTimeMax}}) {
        std::string err = ReadPair(*text, *lo, *hi);
        if (!err.empty())
            return engine::db::Status::Fail(
                engine::db::ErrorKind::Malformed,
                fmt::format("table \"Ai\", row with ID {}: column \"{}\" {}", row.ID, column, err));
    }
    return c;
}

float AiConfig::RandomSpeedDurationMillSeconds() const {
    return RandomSpeedDurationMillSeconds(engine::Random::Shared());
}

float AiConfig::RandomSpeedDurationMillSeconds(engine::RandomStream& random) const {
    // The stored numbers are milliseconds and the result is seconds: a draw of 1500 gives 1.5.
    return static_cast<float>(random.Range(maxSpeedDurationMin, maxSpeedDurationMax)) / 1000.0f;
}

bool AiConfig::NeedBack() const { return NeedBack(engine::Random::Shared()); }

bool AiConfig::NeedBack(engine::RandomStream& random) const {
    // When IsBack is 0 the test stops before the draw, so such a ring takes no number from the
    // stream. Adding or removing a draw would shift later results of a seeded stream. The upper
    // end is exclusive, so 50 of the 100 values turn the ring back.
    return IsBack() > 0 && random.Range(0, 100) < 50;
}

}  // namespace Script::Data::Config
