// configdb: builds config.db from the readable sources in assets/config.
//   configdb <assets/config folder> <output config.db> [<summary.csv>]
// The database is written under a temporary name and moved into place only when complete.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/db/Connection.h"
#include "tools/configdb/Design.h"
#include "tools/configdb/LevelGenerator.h"

namespace fs = std::filesystem;
using engine::db::Status;

namespace {

// Fills a new database at path and returns the first failure. The argument of step is evaluated
// before step runs, so a later call is still made after a failure; its status is then dropped in
// favour of the earlier one.
Status WriteDatabase(const std::string& path, const configdb::Content& c) {
    engine::db::Connection db;
    Status s = db.Open(path);
    auto step = [&](Status next) {
        if (s.ok()) s = std::move(next);
    };
    using namespace Script::Data::Config;
    step(db.CreateTable<Ai>());
    step(db.CreateTable<Tower>());
    step(db.CreateTable<BasicData>());
    step(db.CreateTable<TowerModelBroken>());
    step(db.CreateTable<UpgradeConsumption>());
    // The inserts need their tables, and step alone would not hold them back.
    if (!s.ok()) return s;
    step(db.InsertAll(c.ais));
    step(db.InsertAll(c.towers));
    step(db.InsertAll(c.items));
    step(db.InsertAll(c.models));
    step(db.InsertAll(c.prices));
    // Closed here so that the caller renames or removes a file this connection no longer holds.
    db.Close();
    return s;
}

// Writes one row per level. Per-tower values share a single column, separated by spaces, so the
// number of columns does not change with the number of towers.
bool WriteSummary(const std::string& path, const configdb::Content& c) {
    std::ofstream out(path);
    out << "level,boss,towers,refGunLevel,refDamage,diamondsAfter,floors,floorHp,rings,"
           "needTime,refSeconds\n";
    auto join = [](const auto& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i)
            s += fmt::format("{}{:.4g}", i ? " " : "", static_cast<double>(v[i]));
        return s;
    };
    for (const auto& l : c.levels)
        out << fmt::format("{},{},{},{},{},{},{},{},{},{},{}\n", l.level, l.boss ? 1 : 0, l.towers,
                           l.refGunLevel, l.refDamage, l.diamondsAfter, join(l.floors),
                           join(l.floorHp), join(l.rings), join(l.needTime), join(l.refSeconds));
    // A file that could not be opened also gives false, since the stream stays in its failed state
    // through the writes.
    return static_cast<bool>(out);
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 for any step that fails, 0 when all is written.
// Loading, generating and validating come before the first change on disk, so a bad design leaves
// the existing database alone.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr,
                     "usage: configdb <assets/config folder> <config.db> [<summary.csv>]\n");
        return 2;
    }
    configdb::Design design;
    std::string error;
    if (!configdb::LoadDesign(argv[1], design, error)) {
        std::fprintf(stderr, "configdb: %s\n", error.c_str());
        return 1;
    }
    const configdb::Content content = configdb::Generate(design);
    const auto problems = configdb::Validate(design, content);
    if (!problems.empty()) {
        for (const auto& p : problems)
            std::fprintf(stderr, "configdb: %s\n", p.c_str());
        std::fprintf(stderr, "configdb: %zu problems; no database written\n", problems.size());
        return 1;
    }

    const std::string out = argv[2];
    // Sits beside the target, so the later rename stays within one folder.
    const std::string part = out + ".part";
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    // Clears what an interrupted run may have left, so the tables are created in a new file.
    fs::remove(part, ec);
    if (Status s = WriteDatabase(part, content); !s.ok()) {
        std::fprintf(stderr, "configdb: %s\n", s.message().c_str());
        fs::remove(part, ec);
        return 1;
    }
    fs::rename(part, out, ec);
    if (ec) {
        std::fprintf(stderr, "configdb: cannot move %s into place: %s\n", part.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Runs after the database is in place: a summary that cannot be written gives exit code 1, but
    // the new database stays.
    if (argc == 4 && !WriteSummary(argv[3], content)) {
        std::fprintf(stderr, "configdb: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("configdb: %s: %zu levels, %zu towers, %zu behaviours, %zu items\n", out.c_str(),
                content.levels.size(), content.towers.size(), content.ais.size(),
                content.items.size());
    return 0;
}
