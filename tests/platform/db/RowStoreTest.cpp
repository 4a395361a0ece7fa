// The rows a query keeps: every kind of value read back as it went in, from memory and from the
// temporary file past the memory budget, in any order; a temporary file that cannot be made is a
// database error.

#include "EngineFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/QueryTableModel.h"
#include "platform/db/RowCodec.h"
#include "platform/db/RowStore.h"

#include <QDir>
#include <QTemporaryFile>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace zarno::db;

namespace {

// Checks that RowStore returns every value it was given, both from memory and from its temporary
// file, and that a Query over spilled rows behaves as if nothing had spilled. The helpers build
// one labelled value per column, fill many identical rows, and compare each value read back by
// identity, type, null-ness, variant type and, for reals, sign. Two stores are filled: one with a
// 64 MiB budget that keeps every row in memory, and one with a zero budget that spills them all.
// SpilledQueryTest builds a 3000-row host table that a Query reads with its rows in the temporary
// file, and a QueryTableModel reads it too. ScopedTemporaryFolder points TMPDIR at a path no file
// can be made in, so the spill has to fail.
struct Case
{
    const char* what;
    Value value;
};

std::vector<Case> everyKindOfValue()
{
    // The explicit length of 4 keeps both zero characters; without a length the text would end at
    // the first zero.
    const QString zeros = QString::fromUtf16(u"a\0b\0", 4);
    const QDateTime morning(QDate(2026, 12, 15), QTime(8, 30, 5));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it only comes back intact if
    // integers never pass through a double; 9007199254740994.0 * 4 is a whole real past 2^53 that
    // must still come back as a real.
    return {
        {"null", Value()},
        {"zero", Value::integer(0)},
        {"negative", Value::integer(-1)},
        {"largest integer", Value::integer(std::numeric_limits<std::int64_t>::max())},
        {"smallest integer", Value::integer(std::numeric_limits<std::int64_t>::min())},
        {"big integer", Value::integer(9007199254740993LL)},
        {"real", Value::floating(1.25)},
        {"real without an exact form", Value::floating(0.1)},
        {"whole real", Value::floating(42)},
        {"negative whole real", Value::floating(-7)},
        {"negative zero", Value::floating(-0.0)},
        {"real past 2^53", Value::floating(9007199254740994.0 * 4)},
        {"huge real", Value::floating(1e300)},
        {"not a number", Value::floating(std::numeric_limits<double>::quiet_NaN())},
        {"infinity", Value::floating(-std::numeric_limits<double>::infinity())},
        {"empty text", Value::text(QString(""))},
        {"ASCII text", Value::text("Picanha")},
        {"Latin-1 text", Value::text(QString::fromUtf8("Açougue São João"))},
        {"text beyond Latin-1", Value::text(QString::fromUtf8("€ 10 — 𝄞 ĳ"))},
        {"text with zero characters", Value::text(zeros)},
        {"date", Value::date(QDate(2026, 3, 5))},
        {"date before 1899", Value::date(QDate(1800, 1, 1))},
        {"date-time", Value::dateTime(morning)},
        {"date-time at midnight", Value::dateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 0)))},
        {"blob", Value::blob(QByteArray("\x00\x01\xff\x00", 4))},
        {"empty blob", Value::blob(QByteArray())},
    };
}

// Every case in a column of its own, on several rows: the first of each block stores the values
// whole, the rows after it refer back to it.
void fill(RowStore& store, const std::vector<Case>& cases, int rows)
{
    // reset sets one column per case and must come before the first append.
    store.reset(static_cast<int>(cases.size()));
    for (int r = 0; r < rows; ++r) {
        std::vector<Value> row;
        for (const Case& c : cases)
            row.push_back(c.value);
        // Every row holds the same values, which is what lets later rows in a block refer back to
        // the first.
        store.append(row);
    }
}

// RowCodec::identical alone is not enough. The extra checks catch a date read back as a plain
// number or string, and a null that turns into a typed empty value.
void expectSame(const Value& got, const Value& want, const char* what, int row)
{
    EXPECT_TRUE(RowCodec::identical(got, want)) << what << " on row " << row << ": " << got.asString().toStdString();
    EXPECT_EQ(got.type(), want.type()) << what;
    EXPECT_EQ(got.isNull(), want.isNull()) << what;
    EXPECT_EQ(got.toVariant().typeId(), want.toVariant().typeId()) << what << ": dates stay dates";
    if (want.type() == FieldType::Float) {
        // -0.0 and 0.0 compare equal, so only signbit tells a lost sign apart.
        EXPECT_EQ(std::signbit(got.asFloat()), std::signbit(want.asFloat())) << what;
    }
}

// Sets TMPDIR for the lifetime of the object and restores it afterwards. It records whether TMPDIR
// was set at all, so that a variable that was unset is removed again rather than left empty.
class ScopedTemporaryFolder
{
public:
    // Both members are read before qputenv, so they hold the value from before the change.
    explicit ScopedTemporaryFolder(const QByteArray& folder) : m_saved(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", folder);
    }
    ~ScopedTemporaryFolder()
    {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_saved;
    bool m_had;
};

} // namespace

TEST(RowStoreTest, EveryKindOfValueComesBackFromMemoryAndFromTheTemporaryFile)
{
    const std::vector<Case> cases = everyKindOfValue();
    // More closed blocks than the store keeps decoded, so that the first ones are read back from
    // their bytes, and an open block.
    const int rows = (RowStore::kCachedBlocks + 2) * RowStore::kBlockRows + 3;
    // 64 << 20 is 67108864 bytes, enough to keep every row in memory; a budget of 0 sends every
    // block to the file, so isSpilled must be true only for the zero budget.
    for (const std::size_t budget : {std::size_t(64) << 20, std::size_t(0)}) {
        RowStore store(budget);
        fill(store, cases, rows);
        ASSERT_EQ(store.rowCount(), rows);
        EXPECT_EQ(store.isSpilled(), budget == 0);
        for (int r = 0; r < rows; ++r) {
            // row returns a pointer to cases.size() consecutive values, indexed by column.
            const Value* row = store.row(r);
            for (std::size_t c = 0; c < cases.size(); ++c)
                expectSame(row[c], cases[c].value, cases[c].what, r);
        }
    }
}

TEST(RowStoreTest, RowsAreReadInAnyOrderAcrossTheMemoryBudget)
{
    RowStore store(std::size_t(64) << 20);
    store.reset(3);
    const int rows = 20 * RowStore::kBlockRows + 11;
    std::vector<Value> row;
    for (int i = 0; i < rows; ++i) {
        // The text changes every 10 rows and the date every 100, so values repeat across
        // neighbouring rows; for example, row 250 holds "Cliente 25" and 46002.0.
        row = {Value::integer(i), Value::text(QStringLiteral("Cliente %1").arg(i / 10)), Value::date(46000.0 + i / 100)};
        store.append(row);
        // The budget is frozen at what the first 4 * kBlockRows + 1 rows use, so the blocks closed
        // before that stay in memory and the later blocks spill.
        if (i == 4 * RowStore::kBlockRows)
            store.setMemoryBudget(store.bytesInMemory()); // the blocks from here on go to the file
    }
    ASSERT_TRUE(store.isSpilled());
    EXPECT_GT(store.bytesInMemory(), 0u);
    EXPECT_LE(store.bytesInMemory(), store.memoryBudget());

    // A fixed seed makes any failing sequence of reads repeat.
    std::mt19937 random(30);
    std::uniform_int_distribution<int> any(0, rows - 1);
    int r = 0;
    for (int step = 0; step < 5000; ++step) {
        // jumps anywhere, and short walks back and forth over block edges
        r = step % 3 == 0 ? any(random) : std::clamp(r + (step % 2 ? 1 : -1) * (step % 7), 0, rows - 1);
        const Value* values = store.row(r);
        ASSERT_EQ(values[0].asInteger(), r);
        ASSERT_EQ(values[1].asString(), QStringLiteral("Cliente %1").arg(r / 10));
        // The exact comparison is sound because 46000 plus a small whole number is exact in a
        // double.
        ASSERT_EQ(values[2].asFloat(), 46000.0 + r / 100);
    }
}

class SpilledQueryTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_db = std::make_unique<Database>("Data_Base", "SQLITE");
        m_db->attach(m_hostHandle);
        hostExec("CREATE TABLE mov (n INTEGER, cliente VARCHAR(40), peso NUMBER, dia DATE)");
        // Builds 3000 rows with n from 1 to 3000, cliente "Cliente " || (n / 7), peso n * 0.5, and
        // dia 46000 + n. The CASE has no ELSE, so dia is NULL whenever n % 5 is 0.
        hostExec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                 "INSERT INTO mov SELECT x, 'Cliente ' || (x / 7), x * 0.5, CASE WHEN x % 5 THEN 46000 + x END "
                 "FROM c");
    }
    void TearDown() override
    {
        // Releases the Database before EngineFixture::TearDown runs, which is the reverse of the
        // order SetUp built them in.
        m_db.reset();
        EngineFixture::TearDown();
    }
    static void openAll(Query& q)
    {
        // Ordering by n makes row i hold n = i + 1.
        q.sql().add("SELECT n, cliente, peso, dia FROM mov ORDER BY n");
        q.open();
    }
    std::unique_ptr<Database> m_db;
};

TEST_F(SpilledQueryTest, RowsStayOpenAndWalkBothWaysWhenKeptInTheTemporaryFile)
{
    Query q("Data_Base");
    // The budget is set before open, so every fetched row goes to the temporary file.
    q.setRowMemoryBudget(0);
    openAll(q);
    EXPECT_EQ(q.recordCount(), 3000);
    EXPECT_TRUE(q.rowsSpilled());

    int expected = 1;
    for (q.first(); !q.eof(); q.next(), ++expected) {
        ASSERT_EQ(q.fieldByName("N").asInteger(), expected);
        ASSERT_EQ(q.field(1).asString(), QStringLiteral("Cliente %1").arg(expected / 7));
        // dia is null exactly on multiples of 5, for example n = 5.
        ASSERT_EQ(q.fieldByName("dia").isNull(), expected % 5 == 0);
    }
    // expected starts at 1 and rises once per row, so 3000 rows leave it at 3001.
    EXPECT_EQ(expected, 3001);
    // This walks back from the last row to the first, which proves that prior also works on
    // spilled rows.
    for (q.last(); !q.bof(); q.prior())
        --expected;
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
    // moveTo is zero-based: row 1235 holds n = 1236, so peso is 618.
    q.moveTo(1235);
    EXPECT_DOUBLE_EQ(q.fieldByName("peso").asFloat(), 1236 * 0.5);
    EXPECT_EQ(q.fieldByName("dia").asVariant().typeId(), QMetaType::QDateTime);

    QueryTableModel model;
    model.setQuery(&q);
    EXPECT_EQ(model.rowCount(), 3000);
    EXPECT_EQ(model.data(model.index(2999, 0)).toString(), "3000");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Cliente 0");
    // Model row 4 holds n = 5, whose dia is NULL.
    EXPECT_EQ(model.data(model.index(4, 3)).toString(), "") << "a null stays a null";
}

TEST_F(SpilledQueryTest, ATemporaryFileThatCannotBeMadeIsADatabaseError)
{
    QTemporaryFile notAFolder;
    ASSERT_TRUE(notAFolder.open());
    const ScopedTemporaryFolder folder(QFile::encodeName(notAFolder.fileName()) + "/rows");

    // The default budget keeps all 3000 rows in memory, so the unusable TMPDIR never matters here.
    Query kept("Data_Base"); // within the budget: no file needed
    openAll(kept);
    EXPECT_EQ(kept.recordCount(), 3000);
    EXPECT_FALSE(kept.rowsSpilled());

    Query q("Data_Base");
    q.setRowMemoryBudget(0);
    openAll(q);
    try {
        // open has already succeeded, so it has not yet reached the spill; recordCount fetches the
        // remaining rows and is where the failure surfaces.
        q.recordCount();
        FAIL() << "the rows past the budget had nowhere to go";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.category(), DatabaseError::Category::Database);
        EXPECT_NE(error.message().find("temporary file"), std::string::npos) << error.message();
    }
    // Exactly one block was fetched before the file was needed.
    EXPECT_EQ(q.fetchedCount(), RowStore::kBlockRows) << "the rows kept before the failure are still there";
    q.first();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
}
