// Queries: statement lines, binding, typed fields, navigation and errors, on a real SQLite file.

#include "EngineFixture.h"

#include "platform/db/DatabaseError.h"

#include <optional>
#include <vector>

using namespace zarno::db;

// A component named Data_Base is attached to the host handle before each test, so every
// Query("Data_Base") runs on the fixture's file.
class QueryTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_db = std::make_unique<Database>("Data_Base", "SQLITE");
        m_db->attach(m_hostHandle);
    }
    void TearDown() override
    {
        // The component is released while the host handle it is attached to is still open. The
        // base TearDown then closes that handle.
        m_db.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<Database> m_db;
};

// Types follow the declared column types. The computed dobro has no declared type, so it takes the
// first row's value, 1.25*2=2.5, a Float. An unknown field name throws.
TEST_F(QueryTest, FieldsAreTypedAndFoundByNameInAnyCase)
{
    Query q("Data_Base");
    q.sql().add("SELECT id, nome, peso, criado, foto, peso * 2 AS dobro, NULL AS nada FROM item");
    q.sql().add("ORDER BY id");
    q.open();
    EXPECT_EQ(q.fieldByName("ID").type(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("Nome").type(), FieldType::Text);
    EXPECT_EQ(q.fieldByName("PESO").type(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("criado").type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("foto").type(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("dobro").type(), FieldType::Float) << "computed: from the first value";

    EXPECT_EQ(q.fieldByName("nome").asString(), "Picanha");
    EXPECT_DOUBLE_EQ(q.fieldByName("peso").asFloat(), 1.25);
    // The stored 46086.5 reads as 05/03/2026 at 12:00, and its text shows the time because the
    // value has a fractional part.
    EXPECT_EQ(q.fieldByName("criado").asDateTime(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    EXPECT_EQ(q.fieldByName("criado").asString(), "05/03/2026 12:00:00");
    EXPECT_EQ(q.fieldByName("foto").asBytes(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(q.fieldByName("nada").isNull());
    EXPECT_THROW(q.fieldByName("missing"), DatabaseError);

    // Row id 3 is all NULL, and the accessors give "", 0.0 and an invalid date instead of
    // throwing.
    q.last();
    EXPECT_TRUE(q.fieldByName("nome").isNull());
    EXPECT_EQ(q.fieldByName("nome").asString(), "");
    EXPECT_EQ(q.fieldByName("peso").asFloat(), 0.0);
    EXPECT_FALSE(q.fieldByName("criado").asDateTime().isValid());
}

// The DATE declared on item.criado still yields DateTime through the view column and through the
// subquery.
TEST_F(QueryTest, DeclaredDateTypeSurvivesViewsAndSubqueries)
{
    Query q("Data_Base");
    q.sql().setLines({"SELECT v.criado, s.criado AS sub", "FROM v_item v JOIN (SELECT id, criado FROM item) s",
                      "ON s.id = v.id ORDER BY v.id"});
    q.open();
    EXPECT_EQ(q.field(0).type(), FieldType::DateTime);
    EXPECT_EQ(q.field(1).type(), FieldType::DateTime);
    q.next();
    // The second row's criado is 46087, whole, so its text carries no time.
    EXPECT_EQ(q.field(1).asString(), "06/03/2026");
}

// Three uses of k in different cases make one parameter. With 1, the rows id=1 and id=2 (k+1)
// match, giving 2.
TEST_F(QueryTest, RepeatedParameterTakesOneValueEverywhere)
{
    Query q("Data_Base");
    q.sql().add("SELECT id FROM item WHERE id = :k OR id = :K + 1 OR :k IS NULL ORDER BY id");
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName("k").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // Once cleared, ":k IS NULL" is true for every row, so all three come back.
    q.paramByName("K").clear(); // null: every row
    q.sql().add("");            // changing the statement closes the query, the value stays
    EXPECT_FALSE(q.isActive());
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// Each typed setter is written through INSERT and read back by SELECT from the same table.
TEST_F(QueryTest, TypedBindingOfEveryKind)
{
    hostExec("CREATE TABLE tipos (i INTEGER, f NUMBER, t VARCHAR(10), d DATE, dt DATE, b BLOB, n VARCHAR(5))");
    Query ins("Data_Base");
    ins.sql().add("INSERT INTO tipos VALUES (:i, :f, :t, :d, :dt, :b, :n)");
    ins.paramByName("i").setAsInteger(42);
    ins.paramByName("f").setAsFloat(0.5);
    ins.paramByName("t").setAsString("ação");
    ins.paramByName("d").setAsDate(QDate(2026, 12, 15));
    ins.paramByName("dt").setAsDateTime(QDateTime(QDate(2026, 12, 15), QTime(8, 30, 5)));
    // The byte array is built with an explicit length of 2, so the leading zero byte is kept, as
    // the size check below confirms.
    ins.paramByName("b").set(Value::blob(QByteArray("\0z", 2)));
    ins.paramByName("n").clear();
    ins.execSQL();
    EXPECT_EQ(ins.rowsAffected(), 1);

    Query q("Data_Base");
    q.sql().add("SELECT * FROM tipos");
    q.open();
    EXPECT_EQ(q.fieldByName("i").asInteger(), 42);
    EXPECT_DOUBLE_EQ(q.fieldByName("f").asFloat(), 0.5);
    EXPECT_EQ(q.fieldByName("t").asString(), QString::fromUtf8("ação"));
    // A value set with setAsDate has no time, so its text is the date alone.
    EXPECT_EQ(q.fieldByName("d").asString(), "15/12/2026");
    EXPECT_EQ(q.fieldByName("dt").asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(8, 30, 5)));
    EXPECT_EQ(q.fieldByName("b").asBytes().size(), 2);
    EXPECT_TRUE(q.fieldByName("n").isNull());
}

// Statement errors get the Database category, SQLite's own message, and the statement lines joined
// with "\n".
TEST_F(QueryTest, ErrorsCarryTheDatabaseMessageAndTheStatement)
{
    Query q("Data_Base");
    q.sql().setLines({"SELECT nome", "FROM tabela_inexistente"});
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Database);
        EXPECT_EQ(e.message(), "no such table: tabela_inexistente");
        EXPECT_EQ(e.statement(), "SELECT nome\nFROM tabela_inexistente");
    }
    EXPECT_FALSE(q.isActive());

    Query unbound("Data_Base");
    unbound.sql().add("SELECT * FROM item WHERE id = :id");
    // Opening with a parameter that has no value throws, and asking for a name the statement lacks
    // throws too.
    EXPECT_THROW(unbound.open(), DatabaseError) << "a parameter without a value";
    EXPECT_THROW(unbound.paramByName("other"), DatabaseError) << "a parameter the statement lacks";

    Query noRows("Data_Base");
    noRows.sql().add("DELETE FROM item WHERE id = 99");
    // open() on a DELETE throws, and the count afterwards is still the three SetUp rows.
    EXPECT_THROW(noRows.open(), DatabaseError);
    EXPECT_EQ(hostCount("item"), 3) << "nothing changed";
}

// Each heap query fails on open and is destroyed. The close and re-attach that follow succeed, and
// a new query opens on the component.
TEST_F(QueryTest, ATemporaryQueryIsReleasedWhenItsStatementFails)
{
    for (int i = 0; i < 3; ++i) {
        auto q = std::make_unique<Query>("Data_Base");
        q->sql().add("SELECT * FROM item WHERE");
        EXPECT_THROW(q->open(), DatabaseError);
    }
    // The database can still close and reopen: no dataset was left behind.
    m_db->close();
    m_db->attach(m_hostHandle);
    Query q("Data_Base");
    q.sql().add("SELECT 1 X");
    q.open();
    EXPECT_TRUE(q.isActive());
}

TEST_F(QueryTest, NavigationAcrossRowsFetchedOnDemand)
{
    hostExec("CREATE TABLE seq (n INTEGER)");
    hostExec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
             "INSERT INTO seq SELECT x FROM c");
    Query q("Data_Base");
    q.sql().add("SELECT n FROM seq ORDER BY n");
    q.open();
    // Right after open, the cursor is on row 1, bof() is true and only that row has been fetched.
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fetchedCount(), 1) << "rows come as they are needed";
    q.next();
    q.next();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 3);
    q.prior();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 2);
    q.first();
    EXPECT_TRUE(q.bof());
    // prior() on the first row stays there.
    q.prior();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
    // last() fetches the remaining rows and sets eof() at once, while on row 1000.
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1000);
    q.next();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1000) << "next at the end stays on the last row";
    EXPECT_EQ(q.recordCount(), 1000);

    int walked = 0;
    // When stepping with next(), eof() turns true only on the step past row 1000, so the walk
    // counts each of the 1000 rows once.
    for (q.first(); !q.eof(); q.next())
        ++walked;
    EXPECT_EQ(walked, 1000);
}

// Rows read one after another share a text equal to the one of the row before; every change from
// one row to the next must still come through, however small.
TEST_F(QueryTest, TextOfEachRowSurvivesRepeatsAndSmallChanges)
{
    // stored is inserted into both t and d. when stays invalid for rows that do not read as dates,
    // and those rows skip the date check.
    struct Row
    {
        const char* stored; // SQL literal
        std::optional<QString> text;
        QDateTime when; // the same literal in a DATE column, when it reads as a date
    };
    const QDateTime may5(QDate(2026, 5, 5), QTime(0, 0));
    const QDateTime may6(QDate(2026, 5, 6), QTime(0, 0));
    // The order covers an exact repeat, a same-length change, a prefix, an empty text, NULL
    // between two empty texts, a one-letter non-ASCII change and repeated dates.
    const std::vector<Row> rows = {
        {"'Picanha'", QString("Picanha"), {}},
        {"'Picanha'", QString("Picanha"), {}},
        {"'Alcatra'", QString("Alcatra"), {}}, // same length
        {"'Alcatr'", QString("Alcatr"), {}},   // a prefix of the one before
        {"''", QString(""), {}},
        {"NULL", std::nullopt, {}},
        {"''", QString(""), {}},
        {"'Coração'", QString::fromUtf8("Coração"), {}},
        {"'Coraçao'", QString::fromUtf8("Coraçao"), {}},
        {"'2026-05-05'", QString("2026-05-05"), may5},
        {"'2026-05-05'", QString("2026-05-05"), may5},
        {"'2026-05-06'", QString("2026-05-06"), may6},
    };
    hostExec("CREATE TABLE repeats (n INTEGER PRIMARY KEY, t VARCHAR(20), d DATE)");
    // n is the vector index, so ORDER BY n returns the rows in vector order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        hostExec("INSERT INTO repeats VALUES (" + std::to_string(i) + ", " + rows[i].stored + ", " +
                 rows[i].stored + ")");

    Query q("Data_Base");
    q.sql().add("SELECT t, d FROM repeats ORDER BY n");
    q.open();
    for (const Row& expected : rows) {
        ASSERT_FALSE(q.eof());
        SCOPED_TRACE(expected.stored);
        EXPECT_EQ(q.fieldByName("t").isNull(), !expected.text.has_value());
        EXPECT_EQ(q.fieldByName("t").asString(), expected.text.value_or(QString()));
        if (expected.when.isValid())
            EXPECT_EQ(q.fieldByName("d").asDateTime(), expected.when);
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

// A column that changed on every row for a while is no longer compared; its texts stay right,
// repeats included.
TEST_F(QueryTest, TextStaysRightInAColumnThatChangesOnEveryRow)
{
    // Rows 1 to 60 all differ ("nota 1" to "nota 60"). Then integer division makes runs: 61 to 69
    // give "igual 6", 70 to 79 give "igual 7", and 100 gives "igual 10".
    hostExec("CREATE TABLE notes (n INTEGER PRIMARY KEY, t VARCHAR(20))");
    hostExec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100) "
             "INSERT INTO notes SELECT x, CASE WHEN x <= 60 THEN 'nota ' || x ELSE 'igual ' || (x / 10) END "
             "FROM c");
    Query q("Data_Base");
    q.sql().add("SELECT n, t FROM notes ORDER BY n");
    q.open();
    for (int n = 1; n <= 100; ++n) {
        ASSERT_FALSE(q.eof());
        // C++ n / 10 truncates like SQLite's integer division, so the expected text matches the
        // stored one.
        const QString expected = n <= 60 ? QString("nota %1").arg(n) : QString("igual %1").arg(n / 10);
        EXPECT_EQ(q.fieldByName("t").asString(), expected) << "row " << n;
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

// An empty result still opens active, with eof() and isEmpty() true, and its fields exist and read
// as null.
TEST_F(QueryTest, EmptyResult)
{
    Query q("Data_Base");
    q.sql().add("SELECT * FROM item WHERE id < 0");
    q.open();
    EXPECT_TRUE(q.isActive());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.fieldByName("nome").isNull());
}

TEST_F(QueryTest, ClosingTheDatabaseClosesItsDatasets)
{
    // Two differently cased names reach the same component.
    Query a("Data_Base"), b("DATA_BASE");
    a.sql().add("SELECT * FROM item");
    b.sql().add("SELECT * FROM item");
    a.open();
    b.open();
    m_db->close();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    // close() on an attached component leaves the host handle valid.
    EXPECT_TRUE(EngineSession::instance().isValid(m_hostHandle));
}
