/*
 * Runs the table mapping against real SQLite files, each test in its own temporary directory.
 * Structs declare their table through a static DbTable, and the connection uses that declaration
 * to create tables and to write and read rows. Failures are expected as a status with a kind and a
 * message, never as a partly written batch. Where a test needs data the mapping would not write
 * itself, it changes the file through a second, raw SQLite connection.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/db/Connection.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;
using namespace engine::db;

namespace {

// The main mapped row. Its key is id, and the column order here is also the order of values in the
// raw INSERT statements further down.
struct Hero {
    int id = 0;
    std::string name;
    int64_t gold = 0;
    // nullopt maps to NULL, which is distinct from an empty string; the defaulted comparison tells
    // the two apart.
    std::optional<std::string> note;

    static const Table<Hero>& DbTable() {
        static const Table<Hero> t = Table<Hero>("hero")
                                         .Key("id", &Hero::id)
                                         .Column("name", &Hero::name)
                                         .Column("gold", &Hero::gold)
                                         .Column("note", &Hero::note);
        return t;
    }
    bool operator==(const Hero&) const = default;
};

// No primary key: rows are only ever read whole.
struct Step {
    int n = 0;
    std::string label;
    static const Table<Step>& DbTable() {
        static const Table<Step> t =
            Table<Step>("step").Column("n", &Step::n).Column("label", &Step::label);
        return t;
    }
};

// The same table as Hero, declared by an older build without the last two columns.
struct OldHero {
    int id = 0;
    std::string name;
    static const Table<OldHero>& DbTable() {
        static const Table<OldHero> t =
            Table<OldHero>("hero").Key("id", &OldHero::id).Column("name", &OldHero::name);
        return t;
    }
};

// Its table name holds a quote and a second SQL statement, so it must be refused before any SQL is
// built from it.
struct BadName {
    int id = 0;
    static const Table<BadName>& DbTable() {
        static const Table<BadName> t =
            Table<BadName>("hero\"; DROP TABLE hero; --").Key("id", &BadName::id);
        return t;
    }
};

// Maps two different fields to one column name, which makes the declaration invalid.
struct TwiceNamed {
    int a = 0, b = 0;
    static const Table<TwiceNamed>& DbTable() {
        static const Table<TwiceNamed> t =
            Table<TwiceNamed>("twice").Key("a", &TwiceNamed::a).Column("a", &TwiceNamed::b);
        return t;
    }
};

class DbTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/gapshot-db-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Only the name is fixed here. The file appears when a test opens or writes it, which lets
        // some tests put their own content there first.
        path = (dir / "test.db").string();
    }
    void TearDown() override {
        // The connection is closed before its directory is deleted, so no open database file is
        // removed underneath it.
        c.Close();
        fs::remove_all(dir);
    }
    void OpenWithTable() {
        ASSERT_TRUE(c.Open(path).ok());
        ASSERT_TRUE(c.CreateTable<Hero>().ok());
    }
    // Writes behind the mapping's back, as another program would.
    void Raw(const std::string& sql) {
        // This second connection lives only for the call, so it holds no lock on the file when the
        // test goes on with its own connection.
        SQLite::Database raw(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec(sql);
    }
    std::vector<Hero> All() {
        auto r = c.SelectAll<Hero>();
        EXPECT_TRUE(r.ok()) << r.status().message();
        return r.value();
    }

    fs::path dir;
    std::string path;
    Connection c;
};

TEST_F(DbTest, RowsRoundTripThroughEveryOperation) {
    OpenWithTable();
    // The gold value is above 2,147,483,647, so it survives only if the column is carried as 64
    // bits all the way.
    const Hero a{1, "Ann", 5'000'000'000LL, std::nullopt};
    const Hero b{2, "Bo'b\"; DROP TABLE hero; --", -3, std::string("")};
    ASSERT_TRUE(c.InsertOrReplace(a).ok());
    ASSERT_TRUE(c.InsertAll(std::vector<Hero>{b, Hero{3, "Cy", 0, "x"}}).ok());
    EXPECT_EQ(All().size(), 3u);

    // Text from outside travels as a bound value: stored verbatim, the table intact.
    auto found = c.Find<Hero>(2);
    ASSERT_TRUE(found.ok());
    ASSERT_TRUE(found.value().has_value());
    EXPECT_EQ(*found.value(), b);  // an empty note stays empty, apart from NULL
    EXPECT_EQ(*c.Find<Hero>(1).value(), a);

    // Insert-or-replace replaces the row with the same key.
    ASSERT_TRUE(c.InsertOrReplace(Hero{1, "Ann II", 7, "r"}).ok());
    EXPECT_EQ(c.Find<Hero>(1).value()->name, "Ann II");

    // Update rewrites the row found by the key in the struct, so the test reads the row, changes
    // one field and writes it back.
    Hero changed = *c.Find<Hero>(3).value();
    changed.gold = 99;
    ASSERT_TRUE(c.Update(changed).ok());
    ASSERT_TRUE(
        c.UpdateAll(std::vector<Hero>{Hero{1, "A", 1, std::nullopt}, Hero{2, "B", 2, "n"}}).ok());
    const std::vector<Hero> rows = All();
    // Index 0 to 2 stand for ids 1 to 3: the rows come back in key order, although row 1 was
    // replaced after the others were inserted.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Hero{1, "A", 1, std::nullopt}));
    EXPECT_EQ(rows[1], (Hero{2, "B", 2, "n"}));
    EXPECT_EQ(rows[2].gold, 99);

    // A key without a row is a successful lookup with an empty optional. Update, in contrast,
    // treats a missing row as an error.
    auto none = c.Find<Hero>(42);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().has_value());
}

TEST_F(DbTest, CreateTableKeepsRowsAndAddsNewColumns) {
    ASSERT_TRUE(c.Open(path).ok());
    ASSERT_TRUE(c.CreateTable<OldHero>().ok());
    ASSERT_TRUE(c.InsertOrReplace(OldHero{4, "Old"}).ok());
    // The table already exists with id and name only, so this call has to add gold and note
    // without touching the stored row.
    ASSERT_TRUE(c.CreateTable<Hero>().ok());
    ASSERT_TRUE(c.CreateTable<Hero>().ok());  // a second call changes nothing
    // The old row reads gold as 0, not NULL. A NULL there would make the row malformed, because
    // gold is not optional.
    EXPECT_EQ(All(), (std::vector<Hero>{Hero{4, "Old", 0, std::nullopt}}));
}

TEST_F(DbTest, ManyRowWritesAreAllOrNothing) {
    OpenWithTable();
    // This stored row is what the batches below collide with or try to change.
    ASSERT_TRUE(c.InsertOrReplace(Hero{2, "kept", 1, {}}).ok());

    // The second row collides with the stored key: the first is not kept either.
    Status s = c.InsertAll(std::vector<Hero>{Hero{1, "new", 0, {}}, Hero{2, "dup", 0, {}}});
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("\"hero\""), std::string::npos) << s.message();
    EXPECT_EQ(All().size(), 1u);

    // An update of a key with no row fails the batch and leaves the first row as it was.
    s = c.UpdateAll(std::vector<Hero>{Hero{2, "changed", 1, {}}, Hero{9, "ghost", 0, {}}});
    // The batch first changes row 2, then finds no row 9. The name still being "kept" afterwards
    // shows that the first change was undone.
    EXPECT_EQ(s.kind(), ErrorKind::NotFound);
    EXPECT_NE(s.message().find("no row with id the integer 9"), std::string::npos) << s.message();
    EXPECT_EQ(c.Find<Hero>(2).value()->name, "kept");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no row with id"));
}

TEST_F(DbTest, NestedTransactionsCommitOrRollBackTogether) {
    OpenWithTable();
    {
        Transaction outer(c);
        ASSERT_TRUE(outer.began().ok());
        ASSERT_TRUE(c.InsertAll(std::vector<Hero>{Hero{1, "a", 0, {}}, Hero{2, "b", 0, {}}}).ok());
        // The batch has closed its own level by now, so only the outer transaction is still
        // counted.
        EXPECT_EQ(c.transactionDepth(), 1);
    }  // not committed
    EXPECT_EQ(c.transactionDepth(), 0);
    // The batch had succeeded, yet its rows go too: an inner success is final only once the
    // outermost transaction commits.
    EXPECT_TRUE(All().empty());

    {
        Transaction outer(c);
        // Row 1 is written directly in the outer transaction, so it must outlive the failure of
        // the batch that follows.
        ASSERT_TRUE(c.InsertOrReplace(Hero{1, "a", 0, {}}).ok());
        EXPECT_FALSE(
            c.InsertAll(std::vector<Hero>{Hero{2, "b", 0, {}}, Hero{1, "dup", 0, {}}}).ok());
        ASSERT_TRUE(outer.Commit().ok());  // the failed inner batch rolled back alone
    }
    EXPECT_EQ(All(), (std::vector<Hero>{Hero{1, "a", 0, {}}}));
}

TEST_F(DbTest, AFileThatIsNotADatabaseFailsToOpen) {
    // SQLite reads a file's header on first use rather than on opening, so Open has to read from
    // the file to fail at this point.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    Status s = c.Open(path);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.kind(), ErrorKind::NotADatabase);
    EXPECT_TRUE(s.unreadable());
    EXPECT_NE(s.message().find(path), std::string::npos);
    EXPECT_FALSE(c.isOpen());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "not a database"));

    // Every operation on the unopened connection reports instead of crashing.
    EXPECT_EQ(c.CreateTable<Hero>().kind(), ErrorKind::NotOpen);
    EXPECT_EQ(c.SelectAll<Hero>().status().kind(), ErrorKind::NotOpen);
    EXPECT_EQ(c.InsertOrReplace(Hero{}).kind(), ErrorKind::NotOpen);
    EXPECT_EQ(c.Begin().kind(), ErrorKind::NotOpen);
}

TEST_F(DbTest, AnEmptyFileOpensAsAnEmptyDatabase) {
    // SQLite treats a file of zero bytes as a new, empty database, unlike the 4096 bytes of text
    // in the test above.
    std::ofstream(path, std::ios::binary).close();
    ASSERT_TRUE(c.Open(path).ok());
    ASSERT_TRUE(c.CreateTable<Hero>().ok());
    EXPECT_TRUE(All().empty());
}

// One bad row and the part of the error message that must identify it.
struct MalformedCase {
    const char* insert;  // raw SQL writing one bad row as row 2
    const char* message;
};

class MalformedRowTest : public DbTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedRowTest, NamesTableRowAndColumn) {
    OpenWithTable();
    ASSERT_TRUE(c.InsertOrReplace(Hero{1, "fine", 0, {}}).ok());
    // The row is added after a good row 1, so the message has to name row 2, not merely the table.
    Raw(GetParam().insert);
    auto r = c.SelectAll<Hero>();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status().kind(), ErrorKind::Malformed);
    EXPECT_NE(r.status().message().find(GetParam().message), std::string::npos)
        << r.status().message();
    // The key lookup of the same row reports it the same way.
    auto f = c.Find<Hero>(2);
    EXPECT_EQ(f.status().kind(), ErrorKind::Malformed) << f.status().message();
}

// SQLite columns accept values of other types, so a reader cannot rely on the declared type. The
// cases cover text, NULL and a fraction in an integer column, and binary data in a text column.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRowTest,
    ::testing::Values(
        MalformedCase{
            "INSERT INTO hero VALUES (2, 'x', 'lots', NULL)",
            "table \"hero\", row 2: column \"gold\" holds the text \"lots\", not an integer"},
        MalformedCase{"INSERT INTO hero VALUES (2, 'x', NULL, NULL)",
                      "row 2: column \"gold\" holds NULL, not an integer"},
        MalformedCase{"INSERT INTO hero VALUES (2, 'x', 1.5, NULL)",
                      "column \"gold\" holds the real number 1.5"},
        MalformedCase{"INSERT INTO hero VALUES (2, x'00ff', 1, NULL)",
                      "column \"name\" holds binary data"}));

TEST_F(DbTest, IntegersOutsideTheFieldRangeAreMalformed) {
    ASSERT_TRUE(c.Open(path).ok());
    ASSERT_TRUE(c.CreateTable<Step>().ok());
    // SQLite stores 3,000,000,000 as a 64-bit integer, but the field is an int with a maximum of
    // 2,147,483,647. The read must fail instead of wrapping the value.
    Raw("INSERT INTO step VALUES (3000000000, 'big')");
    auto r = c.SelectAll<Step>();
    EXPECT_EQ(r.status().kind(), ErrorKind::Malformed);
    EXPECT_NE(r.status().message().find("outside the 32-bit range"), std::string::npos);
}

TEST_F(DbTest, TablesWithoutKeyReadInStoredOrder) {
    ASSERT_TRUE(c.Open(path).ok());
    ASSERT_TRUE(c.CreateTable<Step>().ok());
    // The n values 3, 1, 3 are neither sorted nor unique, so sorting or merging rows would show up
    // in the labels.
    ASSERT_TRUE(c.InsertAll(std::vector<Step>{{3, "c"}, {1, "a"}, {3, "again"}}).ok());
    auto r = c.SelectAll<Step>();
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.value().size(), 3u);
    EXPECT_EQ(r.value()[0].label, "c");
    EXPECT_EQ(r.value()[2].label, "again");
    // Key operations need a key.
    EXPECT_EQ(c.Find<Step>(1).status().kind(), ErrorKind::Declaration);
    EXPECT_EQ(c.Update(Step{}).kind(), ErrorKind::Declaration);
}

TEST_F(DbTest, WritesToAVanishedTableFail) {
    OpenWithTable();
    ASSERT_TRUE(c.InsertOrReplace(Hero{1, "a", 0, {}}).ok());
    Raw("DROP TABLE hero");
    Status s = c.Update(Hero{1, "b", 0, {}});
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("no such table"), std::string::npos) << s.message();
    // The failed write must leave no transaction open, or later writes would silently become part
    // of it.
    EXPECT_EQ(c.transactionDepth(), 0);
}

TEST_F(DbTest, InvalidDeclarationsNeverReachTheDatabase) {
    OpenWithTable();
    // This row is the witness: it must still be there after all the refused declarations.
    ASSERT_TRUE(c.InsertOrReplace(Hero{1, "a", 0, {}}).ok());
    Status s = c.CreateTable<BadName>();
    EXPECT_EQ(s.kind(), ErrorKind::Declaration);
    EXPECT_NE(s.message().find("not a plain identifier"), std::string::npos);
    EXPECT_EQ(c.SelectAll<BadName>().status().kind(), ErrorKind::Declaration);
    EXPECT_EQ(c.CreateTable<TwiceNamed>().kind(), ErrorKind::Declaration);
    EXPECT_EQ(All().size(), 1u);
}

}  // namespace
