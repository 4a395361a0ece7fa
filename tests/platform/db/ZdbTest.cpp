// zdb as scripts use it: output lines, CSV, parameter values and errors.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built zdb binary as a child process and checks its standard output, standard error and
// exit code as a script would see them. Each ZdbTest starts from an empty SQLite file in a
// temporary folder, because zdb only opens databases. run passes --db, --sqlite, then any extra
// options, and puts the SQL last. The tests cover tab-separated output with a header of names and
// then types, CSV quoting with CRLF line ends, how --param values get their type, errors, and that
// a bad database path leaves nothing behind.
struct ZdbRun
{
    int exitCode;
    QString out;
    QString err;
};

ZdbRun zdb(const QStringList& args)
{
    QProcess p;
    p.start(QString(ZARNO_BINARY_DIR) + "/bin/zdb", args);
    // Waits at most 30000 ms. The exit code and output are collected whether or not the process
    // finished in that time.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class ZdbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = m_dir.filePath("z.db");
        QFile created(m_db); // zdb opens a database, it never creates one
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
        created.close();
        // The table is created through zdb itself, so an exit code other than 0 here fails the
        // test before any of its checks run.
        ASSERT_EQ(run("CREATE TABLE t (id INTEGER, nome VARCHAR(20), valor NUMBER, dia DATE)").exitCode, 0);
    }
    ZdbRun run(const QString& sql, QStringList extra = {})
    {
        // The SQL is always the last argument, after the fixed options and the extras.
        return zdb(QStringList{"--db", m_db, "--sqlite"} + extra + QStringList{sql});
    }
    QTemporaryDir m_dir;
    QString m_db;
};

} // namespace

TEST_F(ZdbTest, PrintsNamesTypesAndRows)
{
    ZdbRun ins = run("INSERT INTO t VALUES (:id, :nome, :valor, :dia)",
                  {"--param", "id=1", "--param", "nome=text:007", "--param", "valor=2.5", "--param",
                   "dia=date:05/03/2026 14:07:09"});
    ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
    // An INSERT prints the number of rows it affected.
    EXPECT_EQ(ins.out, "1\n");
    ASSERT_EQ(run("INSERT INTO t VALUES (2, 'a,\"b\"', NULL, 46086)").exitCode, 0);

    ZdbRun sel = run("SELECT id,\n nome, valor, dia FROM t ORDER BY id");
    ASSERT_EQ(sel.exitCode, 0) << sel.err.toStdString();
    // The inserted 46086 is a whole number, so dia prints with no time part, while the date
    // parameter given with a time prints it back in full; a NULL prints as an empty field.
    EXPECT_EQ(sel.out, "id\tnome\tvalor\tdia\n"
                       "integer\ttext\tfloat\tdatetime\n"
                       "1\t007\t2.5\t05/03/2026 14:07:09\n"
                       "2\ta,\"b\"\t\t05/03/2026\n");

    ZdbRun csv = run("SELECT id, nome FROM t ORDER BY id", {"--csv"});
    // A field that holds a comma is wrapped in quotes and its inner quotes are doubled.
    EXPECT_EQ(csv.out, "id,nome\r\ninteger,text\r\n1,007\r\n2,\"a,\"\"b\"\"\"\r\n");
}

TEST_F(ZdbTest, ParamValuesAreTypedByHowTheyRead)
{
    ZdbRun r = run("SELECT typeof(:a) a, typeof(:b) b, typeof(:c) c, typeof(:d) d, typeof(:e) e",
                {"--param", "a=12", "--param", "b=1.5", "--param", "c=null", "--param", "d=date:01/01/2026",
                 "--param", "e=12x"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The output is matched by its end because the names and types lines come first. In order: 12
    // is an integer, 1.5 a real, "null" a NULL, a date: value a real day number, and 12x text
    // because it does not read wholly as a number.
    EXPECT_TRUE(r.out.endsWith("integer\treal\tnull\treal\ttext\n")) << r.out.toStdString();
}

TEST_F(ZdbTest, ErrorsGoToStandardErrorWithNonZeroExit)
{
    ZdbRun r = run("SELECT * FROM nada");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.trimmed(), "no such table: nada");
    EXPECT_TRUE(r.out.isEmpty());

    ZdbRun p = run("SELECT 1", {"--param", "x=1"});
    EXPECT_NE(p.exitCode, 0);
    EXPECT_TRUE(p.err.contains("Parameter 'x' not found"));

    // Without SQL zdb prints its usage and exits with 2, not the 1 used for errors.
    ZdbRun usage = zdb({"--db", m_db});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("usage: zdb"));
}

// A mistyped name must not leave a new empty database behind that the next run then "finds".
TEST(ZdbOpening, NeverCreatesADatabase)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.db");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.db"));
    const QString folder = dir.filePath("folder.db");
    const QString oracleError = "ORA-12154: TNS:could not resolve the connect identifier specified";
    struct Case
    {
        const char* name;
        QStringList args;
        QString error;
    };
    const std::vector<Case> cases = {
        {"plain SQLite, missing file", {"--sqlite", "--db", missing, "SELECT 1"},
         "could not resolve the database file " + missing},
        {"plain SQLite, a folder", {"--sqlite", "--db", folder, "SELECT 1"},
         "could not resolve the database file " + folder},
        {"Oracle dialect, missing file", {"--db", missing, "SELECT 1 FROM dual"}, oracleError},
        {"translation on a missing file", {"--translate", "--db", missing, "SELECT 1 FROM dual"}, oracleError},
    };
    // Each case runs on the same folder, so the listing check also proves that no earlier case
    // left a file behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZdbRun r = zdb(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // Without --sqlite, a missing file gives the same Oracle-style error whether or not
        // --translate is passed.
        EXPECT_EQ(r.err.trimmed(), c.error);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"folder.db"})
            << "nothing created";
    }
}
